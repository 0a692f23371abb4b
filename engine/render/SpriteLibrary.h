#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Bitmap.h"

namespace engine {

// Pictures for interface images by name: "icons/coin" is sprites/icons/coin.png in the asset folder. Each
// file is read once; one that is missing or broken is reported once (file and reason) and the image draws
// as a plain rectangle of its colour.
class SpriteLibrary {
public:
    explicit SpriteLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // nullptr when the picture cannot be had.
    const Bitmap* Find(std::string_view name);

private:
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<Bitmap>, std::less<>> sprites_;
};

}  // namespace engine

/*
 * Loads PNG pictures on first request and keeps each outcome in a map, so asking again for the
 * same name touches neither the disk nor the log.
 */
#include "engine/render/SpriteLibrary.h"

#include <cstring>

#include <stb_image.h>

#include "engine/core/Log.h"

namespace engine {

const Bitmap* SpriteLibrary::Find(std::string_view name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second.get();
    std::unique_ptr<Bitmap> bitmap;
    const std::filesystem::path relative = std::filesystem::path("sprites") / (std::string(name) + ".png");
    const std::filesystem::path file = folder_ / relative;
    if (name.empty() || name.find("..") != std::string_view::npos ||
        std::filesystem::path(name).is_absolute()) {
        Log::Error("sprite \"{}\": not a name under sprites/", name);
    } else {
        int width = 0, height = 0, channels = 0;
        // The final 4 forces four channels whatever the file holds, so the copy of width * height
        // * 4 bytes fits Rgba8.
        stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
        if (!pixels) {
            Log::Error("{}: cannot read the picture: {}", relative.string(), stbi_failure_reason());
        } else {
            bitmap = std::make_unique<Bitmap>(width, height, Bitmap::Format::Rgba8);
            std::memcpy(bitmap->Pixels(), pixels,
                        static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
            stbi_image_free(pixels);
        }
    }
    // A failure is stored too, as null. Bitmaps have their own allocations, so returned pointers
    // survive later insertions.
    return sprites_.emplace(std::string(name), std::move(bitmap)).first->second.get();
}

}  // namespace engine

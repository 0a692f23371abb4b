#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// An engine object kept as a project asset file rather than in a scene: settings, installers, catalogues.
// Derived types declare fields like components do and are loaded from data/*.json by the AssetDatabase,
// which owns them for the life of its world. A file: {"type": "TypeName", "fields": {...}}.
class DataAsset : public Object {
    ENGINE_TYPE(DataAsset, Object)

public:
    DataAsset() = default;
    ~DataAsset() override = default;

    // The file it was loaded from, relative to the asset folder ("data/vibro.json"); empty when made in code.
    const std::string& AssetPath() const { return assetPath_; }
    void SetAssetPath(std::string_view path) { assetPath_ = path; }

private:
    std::string assetPath_;
};

}  // namespace engine

#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;

// Draws the mesh of the MeshFilter on the same object with a material, while active and enabled.
//
// The material named in the file is shared by every renderer that names it: changing it changes them all.
// GetMaterial() gives this renderer its own copy, made once, from then on drawn instead of the shared one;
// SetSharedMaterial drops the copy. A copied object (Instantiate) shares the original's shared material and
// starts without a copy of its own.
class MeshRenderer : public Component {
    ENGINE_TYPE(MeshRenderer, Component)

public:
    Ref<Material> material;

    static void DeclareFields(FieldList<MeshRenderer>& f);

    // The shared material, or nullptr (the renderer then draws in the default white).
    Material* SharedMaterial() const { return material.Get(); }
    void SetSharedMaterial(Material* shared);
    // This renderer's own material: a copy of the shared one (or of the default), made on first use.
    Material& GetMaterial();
    bool HasOwnMaterial() const { return own_ != nullptr; }
    // What is drawn: the own copy, else the shared material; nullptr when neither exists.
    const Material* DrawnMaterial() const { return own_ ? own_.get() : material.Get(); }

    // The filter on the same object, looked up again when the one seen last is gone.
    MeshFilter* Filter() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<Material> own_;
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine

/*
 * Settles which material and mesh filter a renderer uses, and keeps it entered in the RenderSystem
 * while it is enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_DEFINE_TYPE(MeshRenderer)

void MeshRenderer::DeclareFields(FieldList<MeshRenderer>& f) {
    f("material", &MeshRenderer::material);
}

void MeshRenderer::SetSharedMaterial(Material* shared) {
    material = shared;
    // Destroys the copy, so references handed out by GetMaterial end here.
    own_.reset();
}

Material& MeshRenderer::GetMaterial() {
    if (!own_) {
        // Copied once: later changes to the shared material no longer show on this renderer.
        own_ = material ? material->Clone() : RenderSystem::DefaultMaterial().Clone();
    }
    return *own_;
}

MeshFilter* MeshRenderer::Filter() const {
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_.Get();
}

void MeshRenderer::OnEnable() {
    world().Service<RenderSystem>().Add(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* system = world().FindService<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine

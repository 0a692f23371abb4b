/*
 * Enters an enabled light into the world's RenderSystem and takes it out again when disabled;
 * disabling only looks the system up, so with none found there is nothing to do.
 */
#include "engine/render/Light.h"

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_DEFINE_TYPE(Light)

void Light::DeclareFields(FieldList<Light>& f) {
    f("color", &Light::color)("intensity", &Light::intensity)("ambientColor", &Light::ambientColor)(
        "rimStrength", &Light::rimStrength)("specular", &Light::specular);
}

void Light::OnEnable() {
    world().Service<RenderSystem>().Add(*this);
}

void Light::OnDisable() {
    if (auto* system = world().FindService<RenderSystem>()) system->Remove(*this);
}

}  // namespace engine

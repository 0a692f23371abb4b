/*
 * Gives the type registry one call per type, so a component added to this folder stays unknown to
 * it until it has a line here; PhysicsRaycaster has its own function instead.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/CameraFit.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>();
    TypeRegistry::Register<CameraFit>();
    TypeRegistry::Register<Light>();
    TypeRegistry::Register<Material>();
    TypeRegistry::Register<MeshFilter>();
    TypeRegistry::Register<MeshRenderer>();
    TypeRegistry::Register<ParticleSystem>();
}

}  // namespace engine

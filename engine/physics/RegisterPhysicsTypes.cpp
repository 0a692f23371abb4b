/*
 * Enters the body, the box, sphere and capsule colliders and three joint types in the core type
 * registry, one call per type; a type absent from this list is not registered by this function.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/DirectJoints.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Rigidbody>();
    TypeRegistry::Register<BoxCollider>();
    TypeRegistry::Register<SphereCollider>();
    TypeRegistry::Register<CapsuleCollider>();
    TypeRegistry::Register<ConfigurableJoint>();
    TypeRegistry::Register<FixedJoint>();
    TypeRegistry::Register<DirectJoints>();
}

}  // namespace engine

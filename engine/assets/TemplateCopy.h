#pragma once

namespace engine {

class GameObject;
class Transform;
class World;

// Copies a tree into template storage, as World::Instantiate copies into the live scene: declared fields
// are copied and references to objects inside the tree point at the copies. Templates whose objects are
// instances of other templates are built with it.
GameObject& CopyIntoTemplateStorage(World& world, const GameObject& original, Transform* parent);

}  // namespace engine

/*
 * Copies an object tree into template storage in two passes. CopyNode first creates the objects
 * and components, noting in the context which copy stands for which original and listing the
 * component pairs. CopyIntoTemplateStorage then walks the pairs and fills in fields and enabled
 * flags, using the finished map.
 */
#include "engine/assets/TemplateCopy.h"

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;

// Works from parent to child, because each child is created under its parent's copy. The position,
// rotation and scale copied are local, so the tree keeps its shape under whatever parent the root
// gets.
GameObject& CopyNode(World& world, const GameObject& original, Transform* parent, CopyContext& context,
                     ComponentPairs& pairs) {
    GameObject& copy = world.CreateTemplateObject(original.Name(), parent);
    context.map[&original] = &copy;
    copy.SetLayer(original.Layer());
    copy.SetActive(original.ActiveSelf());
    const Transform& t = original.transform();
    copy.transform().SetLocalPositionAndRotation(t.LocalPosition(), t.LocalRotation());
    copy.transform().SetLocalScale(t.LocalScale());
    for (const auto& c : original.Components()) {
        // Every component here was made from its registered type, so the type can make another.
        Component* made = copy.AddComponent(c->Type());
        // Without a copy there is no map entry and no pair, so the second pass skips this
        // component.
        if (!made) continue;
        made->SetName(c->Name());
        context.map[c.get()] = made;
        pairs.emplace_back(c.get(), made);
    }
    for (const Transform* child : t.Children()) CopyNode(world, child->gameObject(), &copy.transform(), context, pairs);
    return copy;
}

}  // namespace

GameObject& CopyIntoTemplateStorage(World& world, const GameObject& original, Transform* parent) {
    CopyContext context;
    ComponentPairs pairs;
    GameObject& root = CopyNode(world, original, parent, context, pairs);
    // Fields after every object exists, so that references within the tree can be remapped.
    for (auto& [from, to] : pairs) {
        from->Type().CopyFields(*from, *to, context);
        to->SetEnabled(from->Enabled());
    }
    return root;
}

}  // namespace engine

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/base/CustomHostageSetup.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

class BubblePoint;

// The figure of a saved hostage, rising at a fixed spot of the scene and cheering there. It wears the skin
// the hostages wear: before its first frame it takes the entry of customHostageSetups for the selected
// hostage skin, tints its body with the skin's colour and switches the skin's items on; its stand takes the
// current colour theme's Hostage colour.
class SavedHostage final : public engine::Component {
    ENGINE_TYPE(SavedHostage, engine::Component)

public:
    static constexpr float kCheerDegrees = 28.0f;
    static constexpr float kCheerSeconds = 0.35f;

    // Where its saved bubble points.
    engine::Ref<game::BubblePoint> point;
    // The body's renderer and those of the other parts in the skin's colour (the figure is built of shapes).
    engine::Ref<engine::MeshRenderer> renderer;
    std::vector<engine::Ref<engine::MeshRenderer>> bodyPartRenderers;
    // Painted with the theme's Hostage colour.
    std::vector<engine::Ref<engine::MeshRenderer>> themeRenderers;
    // The raised arms, waved about their z axis while the figure stands there.
    std::vector<engine::Ref<engine::GameObject>> cheeringArms;
    std::vector<CustomHostageSetup> customHostageSetups;

    game::BubblePoint* BubblePoint() const { return point.Get(); }
    // The skin chosen before the first frame, or nullptr before that (or when the list lacks the skin).
    const CustomHostageSetup* CurrentSetup() const { return customHostageSetup; }

    void Start() override;

    static void DeclareFields(engine::FieldList<SavedHostage>& f);

private:
    const CustomHostageSetup* customHostageSetup = nullptr;
};

}  // namespace game

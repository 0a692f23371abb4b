#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// A hint (a label, a hand and the scene point it shows) that listens to the pointer relay's releases while
// it is enabled; hearing one does nothing yet.
class Hint final : public engine::Component {
    ENGINE_TYPE(Hint, engine::Component)

public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> handImage;
    // The scene point the hand shows.
    engine::Ref<engine::GameObject> targetPoint;

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(engine::FieldList<Hint>& f);

private:
    void OnPointerUp() {}
};

}  // namespace game

#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// The one-line goal of a tutorial level ("Cut the rope!"), on the tutorial's root: shown on the start
// screen while the tutorial is, gone with it.
class TutorialGoal : public engine::Component {
    ENGINE_TYPE(TutorialGoal, engine::Component)

public:
    std::string text;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(engine::FieldList<TutorialGoal>& f);

private:
    void Show(bool shown) const;

    bool started = false;
};

}  // namespace game

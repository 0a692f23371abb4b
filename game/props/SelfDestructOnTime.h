#pragma once

#include "engine/core/Component.h"

namespace game {

// Removes its object at the first physics step once more than _lifeTime seconds have passed since it was
// created (at exactly _lifeTime it is still there).
class SelfDestructOnTime final : public engine::Component {
    ENGINE_TYPE(SelfDestructOnTime, engine::Component)

public:
    float _lifeTime = 0.0f;

    double StartTime() const { return _startTime; }

    void Awake() override;
    void FixedUpdate() override;

    static void DeclareFields(engine::FieldList<SelfDestructOnTime>& f);

private:
    double _startTime = 0.0;
};

}  // namespace game

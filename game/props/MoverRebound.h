#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "engine/core/LayerMask.h"
#include "game/props/MoverBase.h"

namespace game {

// A mover that also turns back when its trigger meets an object on a layer of reboundCheckLayer, at most
// once every 0.5 s, heading back the way it came from where it is; it may start half-way between the ends,
// and then travels first towards the start.
class MoverRebound final : public MoverBase {
    ENGINE_TYPE(MoverRebound, MoverBase)

public:
    enum class Axis : int32_t { X = 0, Y = 1 };
    static constexpr double kReboundInterval = 0.5;

    Axis axis = Axis::X;
    bool startInCenter = false;
    engine::LayerMask reboundCheckLayer = engine::LayerMask::None();

    // Engine time of the last turn on contact; 0 before the first.
    double LastTime() const { return lastTime; }

    // Also while pausing at an end: the object then leaves that end the new way, which may count as an
    // immediate arrival there and a further pause.
    void OnTriggerEnter(engine::Collider& other) override;

    static void DeclareFields(engine::FieldList<MoverRebound>& f);

protected:
    glm::vec3 AxisDirection() const override;
    void BeforeFirstWait() override;

private:
    double lastTime = 0.0;
};

inline std::span<const std::pair<const char*, MoverRebound::Axis>> EnumNames(MoverRebound::Axis) {
    using A = MoverRebound::Axis;
    static constexpr std::array<std::pair<const char*, A>, 2> kNames{{{"X", A::X}, {"Y", A::Y}}};
    return kNames;
}

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace game {

// What Mover and MoverRebound share: a wait of startDuration, then trips of executionTime seconds between
// the start position (progress 0) and `offset` units along a world axis (progress 1), with a pause of
// `duration` at each end. The first moving frame finds progress at 0 heading back, which counts as an
// arrival at the near end: the first trip out begins startDuration + duration (and a frame) after start-up.
// An object with colliders moves as a kinematic body. The waits are made once, when the mover is created,
// and reused for every pause. Keep a trip slow enough that the object travels less than half its thickness in
// a fixed step (0.02 s): one that jumps farther can leap over a body resting on its face when it turns.
class MoverBase : public engine::Component {
    ENGINE_TYPE(MoverBase, engine::Component)

public:
    // Signed distance from the start position to the far end along the axis.
    float offset = 0.0f;
    float executionTime = 1.0f;
    float startDuration = 0.0f;
    float duration = 0.0f;

    const glm::vec3& OrigPos() const { return origPos; }
    const glm::vec3& EndPos() const { return endPos; }
    bool Moving() const { return moving; }
    bool MoveForward() const { return moveForward; }
    float Progress() const { return progress; }

    void Awake() override;
    // Takes the ends and starts the first wait; a mover whose executionTime is not above 0 logs that once,
    // naming its object, and never moves.
    void Start() override;
    void Update() override;
    void CheckFields(std::vector<std::string>& problems) const override;

    static void DeclareFields(engine::FieldList<MoverBase>& f);

protected:
    virtual glm::vec3 AxisDirection() const = 0;
    // Between taking the ends and the first wait.
    virtual void BeforeFirstWait() {}
    glm::vec3 PositionAt(float at) const;
    bool Usable() const { return usable; }

    glm::vec3 origPos{0.0f};
    glm::vec3 endPos{0.0f};
    bool moving = false;
    bool moveForward = false;
    float progress = 0.0f;

private:
    engine::Routine StartMoving();
    engine::Routine Interval();

    engine::Wait startDurationWFS;
    engine::Wait durationWFS;
    bool usable = false;
};

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/props/LogCustomSetup.h"

namespace game {

// The wooden log prop, whose look follows the selected rope skin: before its first frame it switches on the
// GraphicObject of the first entry for that skin. Without one it logs that once, naming its object, and
// shows whatever the scene shows.
class Log final : public engine::Component {
    ENGINE_TYPE(Log, engine::Component)

public:
    std::vector<LogCustomSetup> logCustomSetups;

    // The look chosen, or nullptr before the first frame or without a match.
    const LogCustomSetup* CurrentSetup() const { return logCustomSetup; }

    void Start() override;
    // Every rope skin needs a look: whichever the player selects.
    void CheckFields(std::vector<std::string>& problems) const override;

    static void DeclareFields(engine::FieldList<Log>& f);

private:
    const LogCustomSetup* logCustomSetup = nullptr;
};

}  // namespace game

#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace game {

class Hostage;

// The tally of the current level's hostages still in play. It turns their news into three events and
// decides nothing about screens or level numbers itself.
class HostageManager : public engine::Component {
    ENGINE_TYPE(HostageManager, engine::Component)

public:
    static constexpr float kRecountDelay = 0.2f;

    // A listed hostage has been removed as saved.
    engine::Event<> OnHostageSaved;
    // The last listed hostage has been removed while the state is Game: the level is won.
    engine::Event<> OnHostagesSaved;
    // A listed hostage reported damage while the state is Game: the level is lost.
    engine::Event<> OnHostageDamaged;

    // Counts `hostage` as saved. Hostages it does not list are ignored, so repeated reports are harmless.
    void RemoveHostage(Hostage* hostage);
    // Recounts the current level's hostages 0.2 s from now (the rebuilt level has started by then).
    void Reset();

    // The hostages still in play, in hierarchy order.
    const std::vector<engine::Ref<Hostage>>& LevelHostages() const { return levelHostages; }

    void Start() override;

private:
    void OnStateChanged();
    void ResetState();
    void HostageDamaged();
    engine::Routine UpdateElementsCount();
    void CountHostages();

    std::vector<engine::Ref<Hostage>> levelHostages;
};

}  // namespace game

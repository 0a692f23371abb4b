/*
 * Checks how the tally of a level's hostages turns saves and hits into events, and when those
 * events end the level. Launch builds a level with the wanted number of hostages, Record logs the
 * tally's three events in one list, and BeginAim enters Game, which is when the tally takes its
 * list of hostages. Record has to follow Launch, because it adds its handlers to the tally of the
 * launched scene.
 */
#include "game/gameplay/HostageManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Hostage.h"
#include "support/GameSceneTest.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;

class HostageTallyTest : public GameSceneTest {
protected:
    void Record() {
        HostageManager& tally = Hostages();
        tally.OnHostageSaved.Add(engine::HandlerKey::Of(this, 1), [this] { events_.push_back("saved"); });
        tally.OnHostagesSaved.Add(engine::HandlerKey::Of(this, 2), [this] { events_.push_back("all saved"); });
        tally.OnHostageDamaged.Add(engine::HandlerKey::Of(this, 3), [this] { events_.push_back("damaged"); });
    }
    // Reads the hostages from the level that is live at the time of the call. The pointers last
    // only as long as the hostages do, and a saved one goes after about 0.1 s.
    std::vector<Hostage*> LiveHostages() const {
        return Levels().CurrentLevelContainer()->gameObject().GetComponentsInChildren<Hostage>();
    }
    std::vector<std::string> events_;
};

TEST_F(HostageTallyTest, TheLastSavedHostageWinsTheLevel) {
    Launch({.hostages = 2});
    Record();
    BeginAim();
    EXPECT_EQ(Hostages().LevelHostages().size(), 2u);
    SaveHostages(1);
    EXPECT_THAT(events_, ElementsAre("saved"));
    EXPECT_EQ(Manager().CurrentGameState(), GameState::Game);
    SaveHostages(1);  // the first again: no longer listed
    EXPECT_THAT(events_, ElementsAre("saved"));
    // The first hostage stays in the level for a moment after being saved, so index 1 is still the
    // second one. Removing it empties the list, which raises "saved" and then "all saved".
    Hostages().RemoveHostage(LiveHostages()[1]);
    EXPECT_THAT(events_, ElementsAre("saved", "saved", "all saved"));
    EXPECT_EQ(Manager().CurrentGameState(), GameState::Complete);
    EXPECT_THAT(Haptics(), ElementsAre("medium_impact", "medium_impact", "success", "success"));
}

TEST_F(HostageTallyTest, ASavedHostageLeavesPlayShortlyAfter) {
    Launch();
    BeginAim();
    const engine::Ref<Hostage> hostage = LiveHostages()[0];
    SaveHostages();
    Frames(1);
    EXPECT_TRUE(hostage) << "removed 0.1 s later";
    // Together with the frame before it, this passes the 0.1 s after which a saved hostage is
    // destroyed.
    Seconds(0.12f);
    EXPECT_FALSE(hostage);
}

TEST_F(HostageTallyTest, AHostageReportingItselfSavedCountsLikeTheDetector) {
    Launch();
    Record();
    BeginAim();
    Hostage* hostage = LiveHostages()[0];
    hostage->OnHostageIsSaved.Invoke(hostage);
    // The first report took the hostage off the list, so the second finds nothing to remove and
    // raises nothing.
    hostage->OnHostageIsSaved.Invoke(hostage);
    EXPECT_THAT(events_, ElementsAre("saved", "all saved"));
}

TEST_F(HostageTallyTest, OutsideGameNothingCompletesOrIsLost) {
    Launch({.hostages = 2});
    Record();
    BeginAim();
    DamageHostage();
    EXPECT_THAT(events_, ElementsAre("damaged"));
    DamageHostage();
    SaveHostages();  // still listed hostages saved after the loss
    // Both saves are still announced, but emptying the list outside Game raises no "all saved",
    // and the second hit adds no "damaged".
    EXPECT_THAT(events_, ElementsAre("damaged", "saved", "saved"));
    EXPECT_EQ(Manager().CurrentGameState(), GameState::Losing);
}

TEST_F(HostageTallyTest, HostagesAreListedOnEnteringGame) {
    Launch({.hostages = 3});
    EXPECT_TRUE(Hostages().LevelHostages().empty());
    // Switched off before Game is entered, which is when the list is taken: 3 - 1 = 2.
    LiveHostages()[1]->gameObject().SetActive(false);
    BeginAim();
    EXPECT_EQ(Hostages().LevelHostages().size(), 2u) << "inactive hostages are not listed";
}

// A win follows from a removal that empties the list. A list that is empty from the start has no
// such removal, so the state stays at Game.
TEST_F(HostageTallyTest, ALevelWithoutHostagesIsNeverWon) {
    Launch({.hostages = 0});
    Record();
    BeginAim();
    Frames(10);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(Manager().CurrentGameState(), GameState::Game);
}

}  // namespace
}  // namespace game::test

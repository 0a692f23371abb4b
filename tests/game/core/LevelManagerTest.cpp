/*
 * Checks which level is built, what is stored for the next launch, and which reports and events go
 * with each build. A win picks the next index and stores it at once, the return to Main builds the
 * level at that index, and the new copy reports its start when the next frame runs. Two stored
 * values steer this: the index, and a flag that moves play from the level list to the pool. Tests
 * write both before Launch, so that the scene finds them when it starts.
 */
#include "game/core/LevelManager.h"

#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/store/KeyValueStore.h"
#include "game/base/Constants.h"
#include "game/base/Statistics.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/gameplay/Player.h"
#include "game/meta/Key.h"
#include "support/GameSceneTest.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Keys = Constants::StoreKeyNames;

class LevelManagerTest : public GameSceneTest {
protected:
    int StoredIndex() const { return Stored(Keys::CURRENT_LEVEL_NUMBER); }
    // What the file holds, read through a second connection: the value a killed process leaves behind.
    int32_t OnDisk(const char* key) const {
        return engine::KeyValueStore::Open(run_.Dir() / "progress.db")->GetInt(key);
    }
    // Wins the live level and plays on to the next one; returns the index stored by the win.
    int WinAndContinue() {
        WinLevel();
        // Read before moving on, so it is the value written by the win and not one written while
        // the next level is built.
        const int index = StoredIndex();
        NextLevel();
        return index;
    }
    // Counts OnStageLoaded and OnLevelTransition raises, in order, from the scene's first frame on.
    Setup Recording(Setup setup = {}) {
        // Replaces any hook already in the given setup, so a caller cannot combine this with a
        // beforeFirstFrame of its own.
        setup.beforeFirstFrame = [this] {
            LevelManager& levels = *LevelManager::Instance();
            levels.OnStageLoaded.Add(engine::HandlerKey::Of(this, 1), [this] { events_.push_back("stage loaded"); });
            levels.OnLevelTransition.Add(engine::HandlerKey::Of(this, 2), [this](bool value) {
                events_.push_back(value ? "transition true" : "transition false");
            });
        };
        return setup;
    }

    // Keeps growing across launches within a test; a test that launches in a loop has to clear it
    // before the part it checks.
    std::vector<std::string> events_;
};

TEST_F(LevelManagerTest, AFreshInstallBuildsTheFirstLevelAndReportsItsStart) {
    Launch(Recording());
    // Leaves time for a late event, so the empty log below means that none was raised and not that
    // none had come yet.
    Frames(5);
    EXPECT_EQ(LiveLevel(), "Level0");
    EXPECT_THAT(LevelStartReports(), ElementsAre("0 easy"));
    EXPECT_THAT(events_, IsEmpty()) << "the first level of a launch raises neither event";
    const Level& live = *Levels().CurrentLevelContainer();
    EXPECT_EQ(live.transform().Parent(), &levelParent_->transform());
    EXPECT_EQ(live.transform().Position(), levelParent_->transform().Position());
    EXPECT_EQ(LevelCopies(), 1u);
}

TEST_F(LevelManagerTest, AWinStoresTheNextIndexAtOnceAndMainBuildsIt) {
    // For k = 1 the launch builds Level1, the win stores 2 while Level1 is still the live level,
    // and the return to Main builds Level2.
    for (int k : {0, 1, 3}) {
        SCOPED_TRACE(k);
        Store(Keys::CURRENT_LEVEL_NUMBER, k);
        Launch(Recording());
        EXPECT_EQ(LiveLevel(), "Level" + std::to_string(k));
        events_.clear();
        WinLevel();
        EXPECT_EQ(StoredIndex(), k + 1);
        EXPECT_EQ(OnDisk(Keys::CURRENT_LEVEL_NUMBER), k + 1);
        EXPECT_EQ(Stored(Keys::ALL_LEVELS_COMPLETED), 0);
        EXPECT_EQ(ReportCount("LevelWin"), 1u);
        NextLevel();
        EXPECT_EQ(LiveLevel(), "Level" + std::to_string(k + 1));
        EXPECT_EQ(LevelStartReports().back(), std::to_string(k + 1) + " easy");
        EXPECT_THAT(events_, ElementsAre("stage loaded", "transition false"));
        engine::Log::ClearLines();
    }
}

TEST_F(LevelManagerTest, WinningTheLastLevelMovesToThePoolForGood) {
    Store(Keys::CURRENT_LEVEL_NUMBER, 4);
    Launch({.levels = 5, .pool = 5});
    WinLevel();
    EXPECT_EQ(OnDisk(Keys::ALL_LEVELS_COMPLETED), 1);
    const int drawn = StoredIndex();
    EXPECT_GE(drawn, 0);
    // A pool of five leaves out its last two entries, so 5 - 2 = 3 and the draw is one of 0, 1 and
    // 2.
    EXPECT_LT(drawn, 3);
    NextLevel();
    EXPECT_EQ(LiveLevel(), "Pool" + std::to_string(drawn));

    // From now on every win draws again, never one of the pool's last two entries; a new launch keeps it.
    Relaunch();
    EXPECT_EQ(LiveLevel(), "Pool" + std::to_string(drawn));
    std::set<int> seen;
    // If the draws are even and independent, the chance that one of the three never turns up in 40
    // is about 3 x (2/3)^40, well below one in a million.
    for (int i = 0; i < 40; ++i) {
        seen.insert(WinAndContinue());
        // Searching backwards from position 0 can only match at the start, which makes this a test
        // for the prefix "Pool".
        ASSERT_EQ(LiveLevel().rfind("Pool", 0), 0u) << LiveLevel();
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(LevelManagerTest, APoolOfFewerThanThreeLevelsIsDrawnOverWhole) {
    // Leaving out two entries would leave 1 - 2 = -1 or 2 - 2 = 0 to draw from, so pools this
    // small are used in full.
    for (int pool : {1, 2}) {
        SCOPED_TRACE(pool);
        Store(Keys::ALL_LEVELS_COMPLETED, 1);
        Store(Keys::CURRENT_LEVEL_NUMBER, 0);
        Launch({.pool = pool});
        std::set<int> seen;
        // With two entries and even draws, the chance that 20 wins miss one of them is about two
        // in a million.
        for (int i = 0; i < 20; ++i) seen.insert(WinAndContinue());
        std::set<int> all;
        for (int i = 0; i < pool; ++i) all.insert(i);
        EXPECT_EQ(seen, all);
    }
}

TEST_F(LevelManagerTest, AStoredIndexOutsideTheActiveListPlaysItsFirstEntryAndStoresIt) {
    // Five entries have the indices 0 to 4, so 5 is the first one past the end, and -3 covers the
    // other side. The flag chooses the list whose first entry is built: the levels for 0, the pool
    // for 1.
    const struct {
        int allCompleted, stored;
        const char* built;
    } cases[] = {{0, 99, "Level0"}, {0, 5, "Level0"}, {0, -3, "Level0"}, {1, 5, "Pool0"}, {1, 40, "Pool0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store(Keys::ALL_LEVELS_COMPLETED, c.allCompleted);
        Store(Keys::CURRENT_LEVEL_NUMBER, c.stored);
        Launch({.levels = 5, .pool = 5});
        EXPECT_EQ(LiveLevel(), c.built);
        EXPECT_EQ(OnDisk(Keys::CURRENT_LEVEL_NUMBER), 0);
        EXPECT_EQ(LevelStartReports().back(), "0 easy");
        EXPECT_TRUE(capture_.Contains("stored level index " + std::to_string(c.stored) + " is outside"));
    }
    // Play then goes on from there.
    Store(Keys::ALL_LEVELS_COMPLETED, 0);
    Store(Keys::CURRENT_LEVEL_NUMBER, 99);
    Launch();
    // The win counts on from the corrected index 0 and stores 1; had 99 been kept, it would have
    // had to go on from there.
    EXPECT_EQ(WinAndContinue(), 1);
    EXPECT_EQ(LiveLevel(), "Level1");
}

TEST_F(LevelManagerTest, ALossBuildsTheSameLevelAgain) {
    Store(Keys::CURRENT_LEVEL_NUMBER, 1);
    Launch();
    Frames(1);
    // Kept only to compare addresses, since the object is gone after the rebuild.
    const Level* first = Levels().CurrentLevelContainer();
    BeginAim();
    DamageHostage();
    Manager().PrepareGame();
    Frames(1);
    EXPECT_NE(Levels().CurrentLevelContainer(), first);
    EXPECT_EQ(LiveLevel(), "Level1");
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(Statistics::Level(), 1);
    // One report for each copy that started, both with the same index because a loss does not
    // advance it.
    EXPECT_THAT(LevelStartReports(), ElementsAre("1 easy", "1 easy"));
}

TEST_F(LevelManagerTest, ARebuildReportsAnotherStartOnceTheCopyHasStarted) {
    Launch(Recording());
    Levels().RestartLevel();  // as a skin selection does
    // The new copy exists already, but its report and both events wait for its start in the next
    // frame.
    EXPECT_THAT(LevelStartReports(), ElementsAre("0 easy"));
    EXPECT_THAT(events_, IsEmpty());
    Frames(1);
    EXPECT_THAT(LevelStartReports(), ElementsAre("0 easy", "0 easy"));
    EXPECT_THAT(events_, ElementsAre("stage loaded", "transition false"));
    EXPECT_EQ(LevelCopies(), 1u);
    Frames(3);
    EXPECT_EQ(events_.size(), 2u) << "the copy unsubscribed after its start";
}

// A subscriber ahead of the level flow overwrites the stored index on entering Complete; only outside
// debug does the flow store its own index after it.
TEST_F(LevelManagerTest, DebugAlwaysBuildsTheDebugLevelAndStoresNothingOnComplete) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        Store(Keys::CURRENT_LEVEL_NUMBER, 0);
        // No index is negative here, so this value would show that the handler never ran.
        int storedByTheWin = -1;
        Launch({.debug = debug,
                .debugLevel = 2,
                .beforeFirstFrame = [this, &storedByTheWin] {
                    // Subscribed before the first frame in order to come ahead of the level flow,
                    // which is what lets it see the index the win stored and then write over it.
                    GameManager::Instance()->OnStateChanged.Add(engine::HandlerKey::Of(this, 3), [this, &storedByTheWin] {
                        if (Manager().CurrentGameState() != GameState::Complete) return;
                        storedByTheWin = StoredIndex();
                        // A marker that the level flow does not write by itself: in debug it
                        // survives, otherwise the flow replaces it with 1.
                        Store(Keys::CURRENT_LEVEL_NUMBER, 42);
                    });
                }});
        // The debug level is built whatever the stored index says, at launch with 0 stored and
        // again after the win.
        EXPECT_EQ(LiveLevel(), debug ? "Level2" : "Level0");
        WinLevel();
        EXPECT_EQ(storedByTheWin, 1) << "the win advances and stores the index in both modes";
        EXPECT_EQ(StoredIndex(), debug ? 42 : 1);
        NextLevel();
        EXPECT_EQ(LiveLevel(), debug ? "Level2" : "Level1");
    }
}

TEST_F(LevelManagerTest, TheKeyIsSwitchedOffUnlessTheLevelCounterIsAMultipleOfThree) {
    const struct {
        int counter;
        bool shown;
    } cases[] = {{1, false}, {2, false}, {3, true}, {4, false}, {6, true}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        // Set before the launch, because the level reads the counter when it starts.
        Statistics::SetLevel(c.counter);
        Launch({.keys = true});
        Key* key = Levels().CurrentLevelContainer()->Key();
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->gameObject().ActiveSelf()) << "the level has not started yet";
        // The key is switched off by the start of the level, which comes with this frame: 3 and 6
        // leave no remainder and keep it, while 4 leaves 1 and hides it.
        Frames(1);
        EXPECT_EQ(key->gameObject().ActiveSelf(), c.shown);
    }
}

TEST_F(LevelManagerTest, ALevelFindsItsPlayerAndKeyAmongItsChildren) {
    Launch({.keys = true});
    Level& live = *Levels().CurrentLevelContainer();
    ASSERT_NE(live.Player(), nullptr);
    EXPECT_TRUE(live.Player()->transform().IsChildOf(live.transform()));
    // The field is read only after Player() has been called, because that call is what fills it.
    EXPECT_EQ(live.player.Get(), live.Player()) << "kept once found";
    ASSERT_NE(live.Key(), nullptr);
    EXPECT_TRUE(live.Key()->transform().IsChildOf(live.transform()));
}

TEST_F(LevelManagerTest, AnEmptyLevelListBuildsNothingAndSaysSo) {
    Launch({.levels = 0});
    EXPECT_EQ(Levels().CurrentLevelContainer(), nullptr);
    EXPECT_TRUE(capture_.Contains("levels is empty"));
    // With no level to play, entering Game and preparing again still has to run through, and the
    // container stays null from start to end.
    BeginAim();
    Frames(3);
    Manager().PrepareGame();
    Frames(3);
    EXPECT_EQ(Levels().CurrentLevelContainer(), nullptr);
}

}  // namespace
}  // namespace game::test

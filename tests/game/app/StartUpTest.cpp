/*
 * Runs the real start-up sequence over the shipped asset files: scene 0 installs the application
 * container and leads on to scene 1, and scene 1 entered alone goes back through scene 0. The
 * constructor registers the types and installs the scene loader, then a test loads a scene
 * directly and steps frames. Outcomes are read from the active scene index, the log, the recorded
 * SDK calls and the haptic journal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/assets/AssetCheck.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/ads_analytics/AnalyticsTypes.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/app/AppAnalyticsInstaller.h"
#include "game/app/AppContainer.h"
#include "game/app/AppTypes.h"
#include "game/app/InitializationControll.h"
#include "game/app/VibroSettings.h"
#include "support/ScratchRun.h"

namespace game::test {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

// The shipped init and game scenes, loaded through the asset database as the executable loads them.
class StartUpTest : public ::testing::Test {
protected:
    StartUpTest() {
        ropeshot::RegisterAllTypes();
        RegisterAppTypes();
        RegisterAnalyticsTypes();
        // The analytics counters are static and would otherwise carry over from an earlier test in
        // the same process.
        MyAnalyticsManager::ResetForNewProcess();
        world_.MakeCurrent();
        engine::InstallSceneLoader(world_);
    }
    // Scene changes requested during a frame need further frames to take effect, so the counts
    // passed here are part of what a test expects.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world_.Tick(0.02f);
    }

    ScratchRun run_;
    engine::World world_;
    engine::LogCapture capture_;
};

TEST_F(StartUpTest, TheShippedScenesAndDataAssetsAreValid) {
    // The check covers the whole asset directory, but only lines that mention the init scene or a
    // path under data/ fail this test.
    for (const std::string& line : engine::CheckAssets(engine::Paths::AssetDir())) {
        EXPECT_THAT(line, ::testing::Not(::testing::AnyOf(::testing::HasSubstr("scenes/init.json"),
                                                         ::testing::HasSubstr("data/"))))
            << line;
    }
}

TEST_F(StartUpTest, TheInitSceneInstallsTheAppContainerAndMovesOnToTheGameScene) {
    // Stored before the scene is loaded, so that start-up finds it: 41 plus the first level start
    // gives the 42 expected below.
    engine::Prefs::SetInt(MyAnalyticsManager::kTotalLevelStartCounterKey, 41);
    ASSERT_TRUE(world_.LoadSceneNow(0));
    AppContainer* app = AppContainer::Instance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->gameObject().Home(), engine::ObjectHome::Persistent);
    EXPECT_NO_THROW(app->Component<VibroSettings>());
    EXPECT_TRUE(VibroSettings::VibroEnabled());
    Frames(3);
    EXPECT_EQ(world_.ActiveSceneIndex(), 1);
    EXPECT_EQ(AppContainer::Instance(), app) << "the container outlives the init scene";
    EXPECT_TRUE(AppAnalyticsInstaller::AnalyticsInitialized);
    EXPECT_THAT(run_.SdkCalls(), Contains("social.activate_app"));
    EXPECT_THAT(run_.SdkCalls(), Contains("app_analytics.set_analytics_collection_enabled"));
    EXPECT_THAT(run_.SdkCalls(), Contains("game_analytics.initialize"));
    EXPECT_THAT(run_.SdkCalls(), Contains("attribution.init"));
    // The game scene's first level start counts on top of the stored 41, so they were loaded before it.
    EXPECT_EQ(MyAnalyticsManager::TotalLevelStartCounter(), 42) << "the counters were loaded at start-up";
    // With the container in place, the game scene must not log the warning about a missing one.
    EXPECT_EQ(capture_.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(capture_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(StartUpTest, EnteringTheGameSceneFirstGoesBackThroughTheInitScene) {
    ASSERT_TRUE(world_.LoadSceneNow(1));
    EXPECT_EQ(AppContainer::Instance(), nullptr);
    EXPECT_TRUE(capture_.Contains(InitializationControll::kWarning));
    EXPECT_EQ(run_.Journal("haptic"), std::vector<nlohmann::json>{"vibrate"});
    // One frame carries out the return to scene 0, and the two frames after it lead to scene 1
    // again.
    Frames(1);
    EXPECT_EQ(world_.ActiveSceneIndex(), 0);
    ASSERT_NE(AppContainer::Instance(), nullptr);
    Frames(2);
    EXPECT_EQ(world_.ActiveSceneIndex(), 1);
    EXPECT_EQ(run_.Journal("haptic").size(), 1u) << "the second entry finds the container";
}

}  // namespace
}  // namespace game::test

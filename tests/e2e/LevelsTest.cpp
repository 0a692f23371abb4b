#include <algorithm>
#include <cmath>
#include <limits>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rope/RopePhysics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/base/Constants.h"
#include "game/base/Statistics.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/HitFlash.h"
#include "game/gameplay/LandingCheer.h"
#include "game/gameplay/SavedHostage.h"
#include "game/gameplay/SavedHostagesManager.h"
#include "game/gameplay/Rope.h"
#include "game/meta/Key.h"
#include "game/props/ColorManager.h"
#include "game/meta/CustomRopeItem.h"
#include "game/meta/CustomizationManager.h"
#include "game/props/MoverBase.h"
#include "game/props/Rotator.h"
#include "game/props/Teleport.h"
#include "game/ui/CompleteScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/QuickReleaseHint.h"
#include "game/ui/TutorialViewer.h"
#include "game/ui/SceneUI.h"
#include "HeadlessRun.h"
#include "LevelFiles.h"
#include "TestFolder.h"
#include "support/Frame.h"

namespace ropeshot {
namespace {

using namespace ropeshot::test;

using game::test::kFrame;

// Whole games through the automation interface, headless and in-process: the shipped scenes, the shipped
// levels and the committed winning scripts, each run from a fresh install unless it says otherwise.
class LevelsTest : public testing::Test {
protected:
    // The drags of a level's committed script, shifted by `offset` seconds, followed by `extra` events.
    static nlohmann::json Script(int level, double offset, const nlohmann::json& extra = nlohmann::json::array()) {
        nlohmann::json events = nlohmann::json::array();
        const nlohmann::json drags = ReadJson(ScriptFile(level));
        for (auto e : drags["events"]) {
            e["t"] = e["t"].get<double>() + offset;
            events.push_back(e);
        }
        for (const auto& e : extra) events.push_back(e);
        std::stable_sort(events.begin(), events.end(),
                         [](const nlohmann::json& a, const nlohmann::json& b) { return a["t"] < b["t"]; });
        return {{"events", events}};
    }

    void Start(const nlohmann::json& script, std::optional<int> level = std::nullopt) {
        RunOptions o = HeadlessRun(dir_ / "data", dir_ / "script.json", script.at("events"));
        if (level) o.level = LevelTemplate(*level);
        runner_ = std::make_unique<Runner>(o);
        ASSERT_TRUE(runner_->Init());
    }
    // A run that failed (a tap on a missing element) stops advancing; the loops stop with it.
    void RunUntil(double seconds) {
        while (runner_->ExitCode() == 0 && runner_->Clock() + 1e-6 < seconds) runner_->Frame(kFrame);
    }
    // Until the state is `state` or `seconds` have gone by; true when the state was reached.
    bool RunUntilState(game::GameState state, double seconds) {
        while (runner_->ExitCode() == 0 && runner_->Clock() + 1e-6 < seconds) {
            runner_->Frame(kFrame);
            if (Manager() && Manager()->CurrentGameState() == state) return true;
        }
        return false;
    }
    nlohmann::json Stop() {
        EXPECT_EQ(runner_->Shutdown(), 0);
        return runner_->Report();
    }

    static game::GameManager* Manager() { return game::GameManager::Instance(); }
    static size_t FireworksInFlight() {
        const engine::ParticleSystem* fireworks = Manager()->fireworksParticleSystem.Get();
        return fireworks ? fireworks->Particles().size() : 0;
    }
    static game::LevelManager& Levels() { return *game::LevelManager::Instance(); }
    static std::string LevelText() { return Manager()->sceneUI->GameScreen()->currentLevel->GetText(); }
    static std::string LiveLevelName() {
        const game::Level* live = Levels().CurrentLevelContainer();
        return live ? live->gameObject().Name() : "";
    }

    const TestFolder folder_{"e2e-levels"};
    const std::filesystem::path& dir_ = folder_.Path();
    std::unique_ptr<Runner> runner_;
    engine::LogCapture log_;
};

// Every authored level, played alone (--level) with its committed script, is won and never lost.
class EveryLevelTest : public LevelsTest, public testing::WithParamInterface<int> {};

TEST_P(EveryLevelTest, ItsScriptWinsIt) {
    const int level = GetParam();
    const auto script = ReadJson(ScriptFile(level));
    ASSERT_TRUE(script.contains("events"));
    Start(script, level);
    EXPECT_TRUE(RunUntilState(game::GameState::Complete, script["events"].back()["t"].get<double>() + 8.0))
        << LevelName(level) << " is not won by its script";
    const auto states = States(Stop());
    EXPECT_EQ(std::count(states.begin(), states.end(), "Losing"), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelTest, testing::ValuesIn(LevelNumbers()),
                         [](const testing::TestParamInfo<int>& param) { return "Level" + std::to_string(param.param); });

// The tutorial levels show a drag whose dots start at the thrower and pass through a rope, and say the goal
// on the start screen until play starts.
struct TutorialLevel {
    int number;
    const char* goal;
};

void PrintTo(const TutorialLevel& level, std::ostream* out) { *out << "level " << level.number; }

class TutorialLevelTest : public LevelsTest, public testing::WithParamInterface<TutorialLevel> {};

TEST_P(TutorialLevelTest, ItsDotsRunFromTheThrowerThroughARope) {
    const TutorialLevel& level = GetParam();
    Start(Script(level.number, 3.0), level.number);
    RunUntil(0.5);
    const game::MainScreen* main = Manager()->sceneUI->MainScreen();
    ASSERT_NE(main->goal.Get(), nullptr);
    EXPECT_TRUE(main->goal->ActiveInHierarchy());
    EXPECT_EQ(main->goalText->GetText(), level.goal);

    // Late in the hand's drag the dots show the throw it would make.
    RunUntil(1.6);
    game::Level& live = *Levels().CurrentLevelContainer();
    const game::TutorialViewer* viewer = live.gameObject().GetComponentInChildren<game::TutorialViewer>();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->IsShown());
    const auto& points = viewer->Points();
    ASSERT_GE(points.size(), 2u);
    const glm::vec3 origin = live.ThrowOrigin();
    EXPECT_LT(glm::distance(glm::vec2(points[0]), glm::vec2(origin)), 0.01f) << "the path starts at the thrower";
    float nearest = std::numeric_limits<float>::infinity();
    for (const engine::RopePhysics* rope : live.gameObject().GetComponentsInChildren<engine::RopePhysics>()) {
        for (const auto& link : rope->Links()) {
            const glm::vec2 p(link->transform().Position());
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const glm::vec2 a(points[i]), b(points[i + 1]);
                const float along = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
                nearest = std::min(nearest, glm::distance(p, a + (b - a) * along));
            }
        }
    }
    // Through a rope or between the two rope ends at a knot, where a level-flying arrow 0.9 long cuts both.
    EXPECT_LT(nearest, 0.15f) << "the path passes through a rope";

    // The first aim (the level's script, 3 s late) starts play: the tutorial and its goal go.
    RunUntil(4.5);
    EXPECT_EQ(Manager()->CurrentGameState(), game::GameState::Game);
    EXPECT_FALSE(main->goal->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialLevelTest,
                         testing::Values(TutorialLevel{1, "Cut the rope!"},
                                         TutorialLevel{2, "Drop him into the green zone!"}),
                         [](const testing::TestParamInfo<TutorialLevel>& param) {
                             return "Level" + std::to_string(param.param.number);
                         });

TEST_F(LevelsTest, AReleaseTooQuickToThrowSaysSoAndThrowsNothing) {
    // Past the start distance in 0.02 s and let go 0.1 s later: too soon for a throw.
    const nlohmann::json flick = {{{"t", 1.0}, {"drag", {{"from", {0, 0}}, {"to", {-1.0, -2.0}}, {"hold", 0.12}}}}};
    Start({{"events", flick}}, 1);
    RunUntil(1.05);
    const engine::GameObject* hintObject = runner_->World().Find("QuickReleaseHint");
    ASSERT_NE(hintObject, nullptr);
    const auto* hint = hintObject->GetComponent<game::QuickReleaseHint>();
    EXPECT_FALSE(hint->IsShown());
    RunUntil(1.3);
    EXPECT_EQ(Manager()->CurrentGameState(), game::GameState::Game) << "the flick still starts play";
    EXPECT_TRUE(hint->IsShown());
    RunUntil(3.5);
    EXPECT_FALSE(hint->IsShown()) << "it goes again by itself";
    const auto report = Stop();
    for (const auto& e : report["events"]) EXPECT_NE(e.value("haptic", ""), "medium_impact") << "no throw";
}

TEST_F(LevelsTest, ALevelWithoutATutorialSaysNoGoal) {
    Start(Script(3, 0.0), 3);
    RunUntil(0.5);
    EXPECT_FALSE(Manager()->sceneUI->MainScreen()->goal->ActiveInHierarchy());
}

// The script of the bomb over the lid drops the bomb on the lid: the blast jolts the camera, which ends where
// it stood.
TEST_F(LevelsTest, ABombBlastJoltsTheCameraAndItComesBackToItsPlace) {
    const int level = LevelNumber("bomb_on_lid");
    Start(Script(level, 0.0), level);
    RunUntil(1.0);
    const engine::Camera* camera = engine::Camera::Main(runner_->World());
    ASSERT_NE(camera, nullptr);
    const glm::vec3 home = camera->transform().Position();
    float furthest = 0.0f;
    while (runner_->Clock() < 5.0) {
        RunUntil(runner_->Clock() + static_cast<double>(kFrame));
        furthest = std::max(furthest, glm::distance(camera->transform().Position(), home));
    }
    EXPECT_GT(furthest, 0.05f) << "the blast is felt";
    EXPECT_EQ(camera->transform().Position(), home);
}

// The losing throw of the pendulum drops the hostage on the spikes: they flash and jump, then look as before.
TEST_F(LevelsTest, TheSpikesThatTakeAHostageFlashAndComeBack) {
    Start(ReadJson(kScripts.parent_path() / "pendulum.lose.json"), LevelNumber("pendulum"));
    RunUntil(1.0);
    std::vector<std::pair<const engine::MeshRenderer*, engine::Color>> looks;
    for (const engine::Collider* collider :
         Levels().CurrentLevelContainer()->gameObject().GetComponentsInChildren<engine::Collider>()) {
        if (collider->gameObject().Layer() != game::Constants::GameConst::LAYER_DESTROYER_ID) continue;
        for (engine::MeshRenderer* r : collider->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
            looks.emplace_back(r, r->GetMaterial().GetColor());
        }
    }
    ASSERT_FALSE(looks.empty());
    bool flashed = false;
    while (runner_->Clock() < 7.0) {
        RunUntil(runner_->Clock() + static_cast<double>(kFrame));
        for (const auto& [renderer, colour] : looks) {
            if (glm::distance(renderer->DrawnMaterial()->GetColor().ToVec4(), game::HitFlash::kFlashColor.ToVec4()) <
                0.05f) {
                flashed = true;
            }
        }
    }
    EXPECT_EQ(Manager()->CurrentGameState(), game::GameState::Losing);
    EXPECT_TRUE(flashed) << "what took the hostage shows";
    for (const auto& [renderer, colour] : looks) EXPECT_EQ(renderer->DrawnMaterial()->GetColor(), colour);
}

// Each saved hostage vanishes at the touch and stands cheering on the landing where it came down, through
// the 2 s before the complete screen; the figures of the saved display rise as before.
TEST_F(LevelsTest, ASavedHostageStandsCheeringOnItsLanding) {
    const int number = LevelNumber("bomb_on_lid");
    Start(Script(number, 0.0), number);
    ASSERT_TRUE(RunUntilState(game::GameState::Complete, 12.0));
    game::Level* level = Levels().CurrentLevelContainer();
    ASSERT_NE(level, nullptr);
    const auto landings = level->gameObject().GetComponentsInChildren<game::LandingCheer>();
    ASSERT_FALSE(landings.empty());
    const auto standing = [&] {
        int onLandings = 0;
        for (const game::SavedHostage* figure : level->gameObject().GetComponentsInChildren<game::SavedHostage>()) {
            const glm::vec3 at = figure->transform().Position();
            for (const game::LandingCheer* landing : landings) {
                const glm::vec3 pad = landing->transform().Position();
                if (std::abs(at.x - pad.x) <= landing->halfWidth + 1e-4f &&
                    std::abs(at.y - (pad.y + landing->standHeight)) < 1e-4f && std::abs(at.z - pad.z) < 1e-4f) {
                    ++onLandings;
                }
            }
        }
        return onLandings;
    };
    EXPECT_EQ(standing(), 2) << "one figure per saved hostage";
    EXPECT_EQ(Manager()->savedHostagesManager->SavedHostages().size(), 2u);
    RunUntil(runner_->Clock() + 2.1);
    EXPECT_TRUE(Manager()->sceneUI->CompleteScreen()->IsShown());
    EXPECT_EQ(standing(), 2);
}

// On a level with a key (its counter a multiple of 3) a projectile through the key counts it at once, as
// before, and a copy of the key flies up to the keys indicator and is gone on arrival.
TEST_F(LevelsTest, ACollectedKeyFliesToItsIndicator) {
    {
        auto store = engine::KeyValueStore::Open(dir_ / "data" / Runner::kStoreFileName);
        ASSERT_NE(store, nullptr);
        store->SetInt(game::Constants::StoreKeyNames::PLAYER_LEVEL, 3);
        ASSERT_TRUE(store->Save());
    }
    Start({{"events", nlohmann::json::array()}}, 3);
    RunUntil(1.0);
    game::Key* key = Levels().CurrentLevelContainer()->Key();
    ASSERT_NE(key, nullptr);
    const glm::vec3 from = key->transform().Position();
    engine::GameObject& thrown = runner_->World().CreateGameObject("Thrown");
    thrown.SetLayer(game::Constants::GameConst::LAYER_AMMUNATION_ID);
    key->OnTriggerEnter(thrown.AddComponent<engine::BoxCollider>());
    EXPECT_EQ(game::Statistics::Keys(), 1);
    RunUntil(runner_->Clock() + 0.3);
    EXPECT_EQ(Levels().CurrentLevelContainer()->Key(), nullptr) << "the key itself is gone at once";
    const engine::GameObject* flying = runner_->World().Find("FlyingKey");
    ASSERT_NE(flying, nullptr);
    EXPECT_GT(flying->transform().Position().y, from.y + 1.0f) << "on its way up to the indicator";
    RunUntil(runner_->Clock() + static_cast<double>(game::Key::kFlightSeconds));
    EXPECT_EQ(runner_->World().Find("FlyingKey"), nullptr);
}

// The levels built around a moving part (a sliding mount, a rebounder, a windmill, a teleport, a ferry over
// a pit with the clean-up zone under it, a sliding log, and the later levels that combine them): each is won
// through it. The level's committed script, played with every mover, rebounder, rotator and teleport of the
// level switched off before they start, does not win.
class MovingPartLevelTest : public LevelsTest, public testing::WithParamInterface<const char*> {};

TEST_P(MovingPartLevelTest, ItsScriptFailsWithTheMovingPartStopped) {
    const int level = LevelNumber(GetParam());
    ASSERT_GT(level, 0);
    const auto script = ReadJson(ScriptFile(level));
    Start(script, level);
    // Until the game scene has built the level; its parts stop before their first trip.
    const auto built = [] {
        const game::LevelManager* levels = game::LevelManager::Instance();
        return levels ? levels->CurrentLevelContainer() : nullptr;
    };
    while (runner_->ExitCode() == 0 && !built() && runner_->Clock() < 1.0) runner_->Frame(kFrame);
    const game::Level* live = built();
    ASSERT_NE(live, nullptr);
    int stopped = 0;
    for (game::MoverBase* mover : live->gameObject().GetComponentsInChildren<game::MoverBase>()) {
        mover->SetEnabled(false);
        ++stopped;
    }
    for (game::Teleport* teleport : live->gameObject().GetComponentsInChildren<game::Teleport>()) {
        teleport->SetEnabled(false);
        ++stopped;
    }
    // Rotators that turn something solid; the portals' swirls are looks.
    for (game::Rotator* rotator : live->gameObject().GetComponentsInChildren<game::Rotator>()) {
        if (!rotator->GetComponent<engine::Rigidbody>()) continue;
        rotator->SetEnabled(false);
        ++stopped;
    }
    ASSERT_GT(stopped, 0) << LevelName(level) << " has no moving part";
    EXPECT_FALSE(RunUntilState(game::GameState::Complete, script["events"].back()["t"].get<double>() + 8.0))
        << LevelName(level) << " is won by its script without its moving part";
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Levels, MovingPartLevelTest,
                         testing::Values("sliding_mount", "rising_bumper", "windmill", "portal_over_wall", "ferry",
                                         "log_lift", "log_before_rope", "sliding_block", "portal_nook",
                                         "bomb_through_portal", "sliding_doors", "windmill_window", "sliding_lid",
                                         "two_bumpers", "lift_mount", "bomb_on_sliding_mount", "portal_lift",
                                         "two_portals", "log_gate_pit"),
                         [](const testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

TEST_F(LevelsTest, EveryLevelFileHasAWinningScript) {
    std::set<std::string> levels, scripts;
    for (const auto& entry : std::filesystem::directory_iterator(kLevels)) levels.insert(entry.path().stem().string());
    for (const auto& entry : std::filesystem::directory_iterator(kScripts)) {
        scripts.insert(entry.path().stem().stem().string());
    }
    EXPECT_EQ(levels, scripts);
}

// The first level is won about 3.5 s in; its complete screen offers the way on (no thanks) 6 s later.
constexpr double kLeaveFirstLevel = 10.0;
// The browser tests win the first level with real touches read from this file (web/test/browser.test.mjs): a
// press, moves and a release in reference-canvas pixels, given after the game camera has settled.
TEST_F(LevelsTest, AFreshInstallWinsTheFirstLevelWithTheTouchesOfTheBrowserTest) {
    const auto touches = ReadJson(kScripts / "level-01.touch.json");
    Start(touches);
    EXPECT_TRUE(RunUntilState(game::GameState::Complete, touches["events"].back()["t"].get<double>() + 8.0));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(LevelsTest, AFreshInstallWinsTheFirstLevelAndSeesLevelTwo) {
    Start(Script(1, 0.0, {{{"t", kLeaveFirstLevel}, {"tap", "NoThanksButton"}}}));
    RunUntil(0.5);
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_EQ(LiveLevelName(), "Level01");
    ASSERT_TRUE(RunUntilState(game::GameState::Complete, 8.0));
    RunUntil(runner_->Clock() + 1.0);
    const game::ColorSet& theme = game::ColorManager::Instance()->ColorSet();
    const std::vector<engine::Color> colours = {theme.Wall, theme.ObjectMount, theme.ReboundObject, theme.Hostage,
                                                theme.TrajectoryColor};
    const engine::ParticleSystem* confetti = runner_->World().Find("Confetti")->GetComponent<engine::ParticleSystem>();
    ASSERT_GT(confetti->Particles().size(), 0u) << "confetti rains on the win";
    for (const engine::Particle& p : confetti->Particles()) {
        EXPECT_NE(std::find(colours.begin(), colours.end(), p.color), colours.end()) << "in the theme's colours";
    }
    EXPECT_EQ(Manager()->fireworksParticleSystem->palette, colours) << "the fireworks too";
    RunUntil(kLeaveFirstLevel - 0.1);
    EXPECT_GT(FireworksInFlight(), 0u) << "the win is celebrated";
    RunUntil(kLeaveFirstLevel + 0.5);
    EXPECT_EQ(Manager()->CurrentGameState(), game::GameState::Main);
    EXPECT_EQ(FireworksInFlight(), 0u) << "the fireworks went with the level";
    EXPECT_TRUE(confetti->Particles().empty());
    EXPECT_EQ(LevelText(), "LEVEL 2");
    RunUntil(kLeaveFirstLevel + 1.0);
    EXPECT_EQ(LiveLevelName(), "Level02");
    const auto report = Stop();
    EXPECT_EQ(report["statistics"]["Level"], 2);
    EXPECT_EQ(report["store"]["CurrentLevelNumber"], 1);
    EXPECT_EQ(States(report), (std::vector<std::string>{"Game", "Complete", "Main"}));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(LevelsTest, ProgressSurvivesARestartOfTheGame) {
    Start(Script(1, 0.0, {{{"t", kLeaveFirstLevel}, {"tap", "NoThanksButton"}}}));
    RunUntil(kLeaveFirstLevel + 1.0);
    Stop();
    runner_.reset();
    // A second launch over the same data folder opens on the second level and wins it with its own script.
    Start(Script(2, 0.0));
    RunUntil(0.5);
    EXPECT_EQ(LevelText(), "LEVEL 2");
    EXPECT_EQ(LiveLevelName(), "Level02");
    EXPECT_TRUE(RunUntilState(game::GameState::Complete, 10.0));
    const auto report = Stop();
    EXPECT_EQ(report["statistics"]["Level"], 3);
    EXPECT_EQ(report["store"]["CurrentLevelNumber"], 2);
}

TEST_F(LevelsTest, RestartBuildsAFreshCopyOfTheSameLevel) {
    // A throw into the floor starts the game and cuts nothing; the restart button then rebuilds the level,
    // and the level's own script wins the fresh copy.
    const nlohmann::json miss = {{{"t", 1.0}, {"drag", {{"from", {0, 0}}, {"to", {0, 1}}, {"hold", 0.5}}}},
                                 {{"t", 2.5}, {"tap", "RestartButton"}}};
    Start(Script(1, 3.0, miss));
    RunUntil(2.4);
    ASSERT_EQ(Manager()->CurrentGameState(), game::GameState::Game);
    const game::Level* before = Levels().CurrentLevelContainer();
    RunUntil(2.7);
    EXPECT_EQ(Manager()->CurrentGameState(), game::GameState::Main);
    const game::Level* after = Levels().CurrentLevelContainer();
    EXPECT_NE(after, before);
    EXPECT_EQ(LiveLevelName(), "Level01");
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_EQ(Levels().CurrentLevelNumber(), 0);
    const game::Rope* rope = after ? after->gameObject().GetComponentInChildren<game::Rope>() : nullptr;
    ASSERT_NE(rope, nullptr);
    EXPECT_FALSE(rope->IsTorn());
    EXPECT_TRUE(RunUntilState(game::GameState::Complete, 12.0));
    const auto report = Stop();
    EXPECT_EQ(States(report), (std::vector<std::string>{"Game", "Main", "Game", "Complete"}));
    EXPECT_EQ(report["statistics"]["Level"], 2);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

// Whether the level places a copy of `part` (a template file) among its top objects.
bool Places(const std::string& levelTemplate, const std::string& part) {
    const auto level = ReadJson(kAssets / levelTemplate);
    for (const auto& child : level["root"]["children"]) {
        if (child.value("template", "") == part) return true;
    }
    return false;
}

bool HasTutorial(const std::string& levelTemplate) { return Places(levelTemplate, "templates/ui/tutorial.json"); }

TEST_F(LevelsTest, TheSceneListsEveryLevelFileInOrderAndPoolsThoseWithoutATutorial) {
    std::vector<std::string> files;
    for (const int number : LevelNumbers()) files.push_back(LevelTemplate(number));
    EXPECT_EQ(SceneList("levels"), files);

    std::set<std::string> withoutTutorial;
    for (const auto& file : files) {
        if (!HasTutorial(file)) withoutTutorial.insert(file);
    }
    const auto pool = SceneList("levelsWithoutTutotials");
    EXPECT_EQ(std::set<std::string>(pool.begin(), pool.end()), withoutTutorial);
    EXPECT_EQ(std::set<std::string>(pool.begin(), pool.end()).size(), pool.size()) << "a level twice in the pool";
    // The draw after the last level takes an index below the pool's size less two.
    EXPECT_GE(pool.size(), 3u);
}

// The key shows only on counters 3, 6, 9, ...: every listed level in such a place must carry one.
TEST_F(LevelsTest, EveryThirdListedLevelHasAKey) {
    const auto list = SceneList("levels");
    for (std::size_t i = 2; i < list.size(); i += 3) {
        EXPECT_TRUE(Places(list[i], "templates/level/key.json")) << list[i] << " is level " << i + 1;
    }
}

TEST_F(LevelsTest, WinningTheLastListedLevelMovesOnToThePool) {
    // An install that has come as far as the last listed level wins it with its script; the next level is
    // then drawn from the pool, and the live level is that pool entry.
    const int last = LevelNumbers().back();
    const auto levels = SceneList("levels");
    const auto pool = SceneList("levelsWithoutTutotials");
    ASSERT_EQ(ListIndex(last), static_cast<int>(levels.size()) - 1);
    ASSERT_GE(pool.size(), 3u);
    {
        auto store = engine::KeyValueStore::Open(dir_ / "data" / Runner::kStoreFileName);
        ASSERT_NE(store, nullptr);
        store->SetInt(game::Constants::StoreKeyNames::CURRENT_LEVEL_NUMBER, ListIndex(last));
        store->SetInt(game::Constants::StoreKeyNames::PLAYER_LEVEL, last);
        ASSERT_TRUE(store->Save());
    }
    const double lastDrag = ReadJson(ScriptFile(last))["events"].back()["t"].get<double>();
    // Won within 8 s of the last drag (as every level is), the complete screen offers no thanks 6 s later.
    const double tap = lastDrag + 14.5;
    Start(Script(last, 0.0, {{{"t", tap}, {"tap", "NoThanksButton"}}}));
    RunUntil(0.5);
    EXPECT_EQ(LiveLevelName(), fmt::format("Level{:02}", last));
    ASSERT_TRUE(RunUntilState(game::GameState::Complete, lastDrag + 8.0));
    RunUntil(tap + 1.0);
    EXPECT_EQ(Manager()->CurrentGameState(), game::GameState::Main);
    EXPECT_EQ(LevelText(), fmt::format("LEVEL {}", last + 1));
    const int drawn = Levels().CurrentLevelNumber();
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, static_cast<int>(pool.size()) - 2);
    const auto drawnLevel = ReadJson(kAssets / pool[static_cast<size_t>(drawn)]);
    EXPECT_EQ(LiveLevelName(), drawnLevel["root"]["name"].get<std::string>());
    const auto report = Stop();
    EXPECT_EQ(report["store"]["AllLevelsCompleted"], 1);
    EXPECT_EQ(report["store"]["CurrentLevelNumber"], drawn);
    EXPECT_EQ(report["statistics"]["Level"], last + 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(LevelsTest, ALossLeadsBackToTheSameLevel) {
    // An install that has come as far as the pendulum level, and a throw that lets the hostage go over the
    // spikes (found with ropeshot_solve --lose); the losing screen's tap target then rebuilds that level.
    const int level = LevelNumber("pendulum");
    const int index = ListIndex(level);
    ASSERT_GE(index, 0);
    {
        auto store = engine::KeyValueStore::Open(dir_ / "data" / Runner::kStoreFileName);
        ASSERT_NE(store, nullptr);
        store->SetInt(game::Constants::StoreKeyNames::CURRENT_LEVEL_NUMBER, index);
        store->SetInt(game::Constants::StoreKeyNames::PLAYER_LEVEL, level);
        ASSERT_TRUE(store->Save());
    }
    nlohmann::json script = ReadJson(std::filesystem::path(ROPESHOT_E2E_DIR) / "pendulum.lose.json");
    const double lastDrag = script["events"].back()["t"].get<double>();
    // The losing screen shows a second after the loss and takes the tap from then on.
    script["events"].push_back({{"t", lastDrag + 6.0}, {"tap", "TapToRetry"}});
    Start(script);
    RunUntil(0.5);
    EXPECT_EQ(LiveLevelName(), fmt::format("Level{:02}", level));
    EXPECT_EQ(LevelText(), fmt::format("LEVEL {}", level));
    ASSERT_TRUE(RunUntilState(game::GameState::Losing, lastDrag + 5.5));
    const game::Level* lost = Levels().CurrentLevelContainer();
    RunUntil(lastDrag + 6.5);
    EXPECT_EQ(Manager()->CurrentGameState(), game::GameState::Main);
    EXPECT_NE(Levels().CurrentLevelContainer(), lost);
    EXPECT_EQ(LiveLevelName(), fmt::format("Level{:02}", level));
    EXPECT_EQ(LevelText(), fmt::format("LEVEL {}", level));
    EXPECT_EQ(Levels().CurrentLevelNumber(), index);
    const auto report = Stop();
    EXPECT_EQ(States(report), (std::vector<std::string>{"Game", "Losing", "Main"}));
    EXPECT_EQ(report["statistics"]["Level"], level);
    EXPECT_EQ(report["store"]["CurrentLevelNumber"], index);
}

TEST_F(LevelsTest, ASkinChangeRebuildsTheLevelInTheNewSkin) {
    Start(Script(1, 30.0));
    RunUntil(1.0);
    game::CustomizationManager* skins = game::CustomizationManager::Instance();
    ASSERT_NE(skins, nullptr);
    ASSERT_GE(skins->customRopeItems.size(), 2u);
    const game::Level* before = Levels().CurrentLevelContainer();
    game::CustomRopeItem* chain = skins->customRopeItems[1].Get();
    ASSERT_NE(chain, nullptr);
    chain->Unlock(true, false);
    RunUntil(1.5);
    EXPECT_EQ(skins->RopeType(), game::Enums::Customization::RopeType::Chain);
    const game::Level* after = Levels().CurrentLevelContainer();
    EXPECT_NE(after, before);
    EXPECT_EQ(LiveLevelName(), "Level01");
    const game::Rope* rope = after ? after->gameObject().GetComponentInChildren<game::Rope>() : nullptr;
    ASSERT_NE(rope, nullptr);
    ASSERT_NE(rope->CurrentSetup(), nullptr);
    EXPECT_EQ(rope->CurrentSetup()->RopeType, game::Enums::Customization::RopeType::Chain);
    runner_->RequestStop();
    Stop();
}

}  // namespace
}  // namespace ropeshot

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessRun.h"
#include "app/Runner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/SdkSettings.h"
#include "engine/store/KeyValueStore.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "game/base/Enums.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Ammunition.h"
#include "game/gameplay/HostageManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Rope.h"
#include "game/meta/Chest.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/CustomAmmunitionItem.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/GiftItemViewer.h"
#include "game/meta/GiftManager.h"
#include "game/meta/Key.h"
#include "game/meta/KeysMiniGameHandler.h"
#include "game/meta/ShopWindow.h"
#include "game/meta/TabsHandler.h"
#include "game/ui/Button.h"
#include "game/ui/CompleteScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/SceneUI.h"
#include "support/Frame.h"

namespace ropeshot {
namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, int32_t>;

using game::test::kFrame;

// From a win: the complete screen 2 s later, the gift bar 1 s after that (with the bonus offer, or the gift's
// claim 0.5 s on), the quiet way out 3 s after the offer.
constexpr double kBarMoves = 3.0;
constexpr double kClaimShown = 3.5;
constexpr double kNoThanksShown = 6.0;
constexpr double kLoseItShown = 6.5;

Json Tap(double t, const char* name) { return {{"t", t}, {"tap", name}}; }
Json Ad(double t, const char* answer) { return {{"t", t}, {"ad", answer}}; }

// Every unlock flag of the catalogue set, but for the keys in `except`.
Values EverySkinUnlocked(const std::vector<std::string>& except = {}) {
    Values flags;
    const auto add = [&](const char* prefix, auto names) {
        for (const auto& [name, value] : names) {
            if (static_cast<int>(value) == 0) continue;
            const std::string key = std::string(prefix) + std::to_string(static_cast<int>(value)) + "UnlockStatus";
            if (std::find(except.begin(), except.end(), key) == except.end()) flags[key] = 1;
        }
    };
    using C = game::Enums::Customization;
    add("CustomPlayerType", EnumNames(C::PlayerType{}));
    add("CustomHostageType", EnumNames(C::HostageType{}));
    add("CustomRopeType", EnumNames(C::RopeType{}));
    add("CustomAmmunitionType", EnumNames(C::AmmunitionType{}));
    return flags;
}

// The shipped scenes headless, the rewards played through the automation interface: taps by element name
// and the ad stand-in's answers from the script. A win is stood in for by the tally's event (the levels'
// own play is LevelsTest's), so the runs hold to their timetable whatever the level. Ads are short; the
// first interstitial waits unless a test lets it come.
class RewardsRunTest : public testing::Test {
protected:
    void SetUp() override {
        game::MyAdsManager::ResetForNewProcess();
        // One folder per process: suites of several checkouts may run at once.
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("e2e-rewards-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::ofstream(dir_ / engine::SdkSettings::kFileName)
            << R"({"ads": {"interstitial_seconds": 1, "rewarded_seconds": 1, "rewarded_first_seconds": 0.5,
                          "rewarded_reload_seconds": 1}})";
    }
    void TearDown() override {
        runner_.reset();
        game::MyAdsManager::ResetForNewProcess();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The store as an earlier run left it.
    void Seed(const Values& values) {
        auto store = engine::KeyValueStore::Open(dir_ / Runner::kStoreFileName);
        ASSERT_NE(store, nullptr);
        for (const auto& [key, value] : values) store->SetInt(key, value);
        ASSERT_TRUE(store->Save());
    }
    // Starts a run (a new process over the same folder) with these script events; the first interstitial is
    // allowed `firstInterstitial` seconds in.
    void Start(Json events = Json::array(), float firstInterstitial = 1000.0f) {
        if (runner_) Stop();
        runner_.reset();
        game::MyAdsManager::ResetForNewProcess();
        std::stable_sort(events.begin(), events.end(), [](const Json& a, const Json& b) { return a["t"] < b["t"]; });
        RunOptions o = test::HeadlessRun(dir_, dir_ / "script.json", events, 3);
        o.seconds = 600;
        runner_ = std::make_unique<Runner>(o);
        // "PrizeChest" and "CoinChest" name whichever closed chest holds the prize or coins when the tap comes.
        runner_->Hooks().locateElement = [this](std::string_view name) -> std::optional<glm::vec2> {
            std::string target(name);
            if (name == "PrizeChest" || name == "CoinChest") {
                for (const auto& chest : Room().chests) {
                    if (!chest->Opened && chest->WithAward == (name == "PrizeChest")) {
                        target = chest->gameObject().Name();
                        break;
                    }
                }
            }
            return engine::FindElementScreenCenter(runner_->World(), target);
        };
        ASSERT_TRUE(runner_->Init());
        game::MyAdsManager* ads = game::MyAdsManager::instance.Get();
        ASSERT_NE(ads, nullptr);
        ads->interstitialFirstTimer = firstInterstitial;
        ads->interstitialLoopTimer = 1000.0f;
    }
    void RunUntil(double seconds) {
        while (runner_->ExitCode() == 0 && runner_->Clock() + 1e-6 < seconds) runner_->Frame(kFrame);
        ASSERT_EQ(runner_->ExitCode(), 0) << "a scripted tap found nothing to tap";
    }
    // The first aim and every hostage saved, as the tally reports them.
    void Win() {
        game::GameManager& manager = Manager();
        ASSERT_EQ(manager.CurrentGameState(), game::GameState::Main) << runner_->Clock() << " s, " << LevelText();
        manager.GameStarted();
        manager.HostageManager()->OnHostagesSaved.Invoke();
        ASSERT_EQ(manager.CurrentGameState(), game::GameState::Complete);
    }
    // Frames until `seconds`, running each step at its time.
    void RunSteps(double seconds, std::multimap<double, std::function<void()>> steps) {
        for (const auto& [t, step] : steps) {
            RunUntil(t);
            step();
        }
        RunUntil(seconds);
    }
    // Stand-in wins from `t` on, each complete screen left by the quiet way out: no thanks, or lose it when
    // the win fills the bar (`percents` is the bar before the first of them). Returns when the next level is
    // up.
    static double WinsLeftQuietly(double t, int count, int32_t& percents, Json& events,
                                  std::multimap<double, std::function<void()>>& steps, RewardsRunTest* test) {
        for (int i = 0; i < count; ++i) {
            steps.emplace(t, [test] { test->Win(); });
            percents += 20;
            const bool full = percents >= 100;
            const double leave = t + (full ? kLoseItShown : kNoThanksShown) + 0.1;
            events.push_back(Tap(leave, full ? "LooseItButton" : "NoThanksButton"));
            if (full) percents = 0;
            t = leave + 0.6;
        }
        return t;
    }
    Json Stop() {
        EXPECT_EQ(runner_->Shutdown(), 0);
        return runner_->Report();
    }

    static game::GameManager& Manager() { return *game::GameManager::Instance(); }
    static game::SceneUI& Ui() { return *Manager().sceneUI; }
    static game::CompleteScreen& Complete() { return *Ui().CompleteScreen(); }
    static game::GiftManager& Gift() { return *Complete().giftManager; }
    static game::KeysMiniGameHandler& Room() { return *Ui().ChestScreen()->secondScreen; }
    static game::CustomizationManager& Skins() { return *game::CustomizationManager::Instance(); }
    static std::string LevelText() { return Ui().GameScreen()->currentLevel->GetText(); }
    static game::Level& Live() { return *game::LevelManager::Instance()->CurrentLevelContainer(); }
    int32_t Stored(const std::string& key, int32_t fallback = 0) const { return runner_->Store()->GetInt(key, fallback); }
    static bool Shown(game::Button* button) { return button && button->IsShown(); }
    // The complete screen's shown buttons, by the names a script taps.
    static std::vector<std::string> Offers() {
        std::vector<std::string> shown;
        game::CompleteScreen& c = Complete();
        const std::pair<game::Button*, const char*> buttons[] = {
            {c.GetBonusProgressButton(), "bonus"}, {c.ClaimButton(), "claim"}, {c.NoThanksButton(), "no thanks"},
            {c.LooseItButton(), "lose it"}, {c.NextLevelButton(), "next level"}, {c.ContinueButton(), "continue"}};
        for (const auto& [button, name] : buttons) {
            if (Shown(button)) shown.emplace_back(name);
        }
        return shown;
    }
    // The ad stand-in's show requests of a format.
    std::vector<Json> Requests(const char* format) const {
        std::vector<Json> out;
        const Json report = runner_->Report();
        for (const Json& e : report["events"]) {
            if (e.contains("ad") && e["ad"].value("format", "") == format && e["ad"].contains("request") &&
                e["ad"]["request"] == "show") {
                out.push_back(e["ad"]);
            }
        }
        return out;
    }
    size_t Logged(const std::string& line) const {
        size_t count = 0;
        for (const engine::LogLine& l : log_.Lines()) count += l.text == line ? 1u : 0u;
        return count;
    }
    static game::Enums::Customization::AmmunitionType WornAmmunition() {
        game::Player* player = Live().gameObject().GetComponentInChildren<game::Player>();
        EXPECT_NE(player, nullptr);
        game::Ammunition* weapon = player ? player->Ammunition() : nullptr;
        EXPECT_NE(weapon, nullptr);
        return weapon && weapon->CustomAmmunitionSetup() ? weapon->CustomAmmunitionSetup()->AmmunitionType
                                                         : game::Enums::Customization::AmmunitionType::Arrow;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Runner> runner_;
    engine::LogCapture log_;
};

TEST_F(RewardsRunTest, AWinMovesTheBarByTwentyAndTheBonusVideoByTwentyMore) {
    struct Case {
        const char* answer;
        int32_t percents;
        size_t extraProgressionReports;
    };
    for (const Case& c : {Case{"watch", 40, 1}, Case{"skip", 20, 0}, Case{"fail", 20, 0}}) {
        SCOPED_TRACE(c.answer);
        std::filesystem::remove(dir_ / Runner::kStoreFileName);
        engine::Log::ClearLines();
        // The bonus at 5.4 s, once the bar has counted up; its video closes at once or a second later.
        Start({Ad(5.3, c.answer), Tap(5.4, "BonusButton"), Tap(7.8, "ContinueButton")});
        RunUntil(1.0);
        Win();
        RunUntil(5.3);
        EXPECT_EQ(Gift().Percents(), 20);
        EXPECT_EQ(Gift().percentsText->GetText(), "20%");
        EXPECT_EQ(Offers(), std::vector<std::string>{"bonus"});
        RunUntil(7.7);
        EXPECT_EQ(Gift().Percents(), c.percents);
        EXPECT_EQ(Gift().percentsText->GetText(), std::to_string(c.percents) + "%");
        EXPECT_EQ(Offers(), std::vector<std::string>{"continue"}) << "a failed video still leaves a way on";
        RunUntil(8.0);
        EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Main);
        EXPECT_EQ(LevelText(), "LEVEL 2");
        EXPECT_EQ(Logged("Analytics - Log: RV_endLevel_extraProgression"), c.extraProgressionReports);
        EXPECT_TRUE(Requests("interstitial").empty()) << "no interstitial follows the continue button";
        // A new launch finds the bar where this one left it.
        Start();
        RunUntil(0.2);
        EXPECT_EQ(Gift().Percents(), c.percents);
        EXPECT_EQ(Stored("Level"), 2);
        Stop();
        runner_.reset();
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RewardsRunTest, FiveWinsFillTheBarAndTheClaimedGiftIsWornOnTheNextLevel) {
    Json events = Json::array();
    std::multimap<double, std::function<void()>> steps;
    int32_t percents = 0;
    const double fifth = WinsLeftQuietly(1.0, 4, percents, events, steps, this);
    steps.emplace(fifth, [this] { Win(); });
    // Claimed twice in quick succession: one video, one skin.
    events.push_back(Ad(fifth + kClaimShown + 0.1, "watch"));
    events.push_back(Tap(fifth + kClaimShown + 0.2, "ClaimButton"));
    events.push_back(Tap(fifth + kClaimShown + 0.3, "ClaimButton"));
    events.push_back(Tap(fifth + kClaimShown + 2.0, "ContinueButton"));
    Start(events);
    RunSteps(fifth + kBarMoves + 0.1, steps);
    EXPECT_EQ(Gift().Percents(), 100);
    EXPECT_EQ(Stored("GiftPercents"), 100);
    RunUntil(fifth + kClaimShown + 0.1);
    EXPECT_EQ(Offers(), std::vector<std::string>{"claim"});
    game::CustomItem* prize = Complete().Prize();
    ASSERT_NE(prize, nullptr);
    auto* weapon = dynamic_cast<game::CustomAmmunitionItem*>(prize);
    ASSERT_NE(weapon, nullptr) << "the first gift comes from the projectiles";
    RunUntil(fifth + kClaimShown + 1.9);
    EXPECT_EQ(Offers(), std::vector<std::string>{"continue"});
    EXPECT_TRUE(prize->IsUnlocked());
    EXPECT_EQ(Skins().AmmunitionType(), weapon->AmmunitionType());
    EXPECT_EQ(Requests("rewarded").size(), 1u);
    EXPECT_EQ(Logged("Analytics - Log: RV_openSkin"), 1u);
    RunUntil(fifth + kClaimShown + 2.6);
    EXPECT_EQ(LevelText(), "LEVEL 6");
    EXPECT_EQ(WornAmmunition(), weapon->AmmunitionType());
    EXPECT_EQ(Gift().Percents(), 0);
    EXPECT_EQ(Stored("CurrentSkinIdType"), 1) << "the next gift comes from the next category";

    const std::string flag = "CustomAmmunitionType" + std::to_string(weapon->Id()) + "UnlockStatus";
    const auto type = weapon->AmmunitionType();
    Start();
    RunUntil(0.3);
    EXPECT_EQ(Stored(flag), 1);
    EXPECT_EQ(Gift().Percents(), 0);
    EXPECT_EQ(WornAmmunition(), type);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RewardsRunTest, AFullBarLostClaimedInVainOrLeftUndecided) {
    // Lost: the bar is emptied and the skin stays locked. A claim whose video fails gives nothing and leaves
    // the continue button. Left undecided (the game quits with the gift on show): the next launch finds the
    // bar at 80, and the next win offers a gift again.
    enum class Way { Lose, FailedClaim, Quit };
    for (const Way way : {Way::Lose, Way::FailedClaim, Way::Quit}) {
        SCOPED_TRACE(static_cast<int>(way));
        std::filesystem::remove(dir_ / Runner::kStoreFileName);
        Seed({{"GiftPercents", 80}});
        Json events = Json::array();
        if (way == Way::Lose) events.push_back(Tap(1.0 + kLoseItShown + 0.1, "LooseItButton"));
        if (way == Way::FailedClaim) {
            events = {Ad(1.0 + kLoseItShown + 0.1, "fail"), Tap(1.0 + kLoseItShown + 0.2, "ClaimButton"),
                      Tap(1.0 + kLoseItShown + 0.5, "ContinueButton")};
        }
        Start(events);
        RunUntil(1.0);
        Win();
        RunUntil(1.0 + kClaimShown + 0.1);
        EXPECT_EQ(Offers(), std::vector<std::string>{"claim"});
        game::CustomItem* prize = Complete().Prize();
        ASSERT_NE(prize, nullptr);
        RunUntil(1.0 + kLoseItShown + 0.05);
        EXPECT_EQ(Offers(), (std::vector<std::string>{"claim", "lose it"}));
        if (way == Way::FailedClaim) {
            RunUntil(1.0 + kLoseItShown + 0.4);
            EXPECT_EQ(Offers(), std::vector<std::string>{"continue"});
        }
        RunUntil(1.0 + kLoseItShown + 0.7);
        EXPECT_FALSE(prize->IsUnlocked());
        EXPECT_EQ(Manager().CurrentGameState(), way == Way::Quit ? game::GameState::Complete : game::GameState::Main);
        EXPECT_EQ(Stored("GiftPercents"), way == Way::Lose ? 0 : 100);
        Start();
        RunUntil(0.3);
        EXPECT_EQ(Gift().Percents(), way == Way::Lose ? 0 : 80);
        EXPECT_EQ(Stored("Level"), 2);
        Stop();
        runner_.reset();
    }
}

TEST_F(RewardsRunTest, LeavingFromTheFourthCounterOnShowsAnInterstitialOverTheNextLevel) {
    struct Case {
        int32_t level;  // the counter of the level won
        int32_t keys;
        size_t interstitials;
        bool chestRoom;
    };
    for (const Case& c : {Case{2, 0, 0, false}, Case{3, 0, 1, false}, Case{3, 3, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", keys " << c.keys);
        std::filesystem::remove(dir_ / Runner::kStoreFileName);
        Seed({{"Level", c.level}, {"CurrentLevelNumber", c.level - 1}, {"Keys", c.keys}});
        Start({Ad(1.0 + kNoThanksShown, "watch"), Tap(1.0 + kNoThanksShown + 0.1, "NoThanksButton")}, 0.0f);
        RunUntil(1.0);
        Win();
        RunUntil(1.0 + kNoThanksShown + 0.2);
        EXPECT_EQ(Requests("interstitial").size(), c.interstitials);
        EXPECT_EQ(Ui().ChestScreen()->IsShown(), c.chestRoom);
        if (c.chestRoom) {
            EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Complete);
        } else {
            // The next level is already up behind the advertisement.
            EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Main);
            EXPECT_EQ(LevelText(), "LEVEL " + std::to_string(c.level + 1));
        }
        if (c.interstitials) {
            EXPECT_EQ(Requests("interstitial").front()["placement"], "default");
            EXPECT_TRUE(game::MyAdsManager::IsShowingAds());
            RunUntil(1.0 + kNoThanksShown + 2.0);
            EXPECT_FALSE(game::MyAdsManager::IsShowingAds());
            EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Main);
        }
        Stop();
        runner_.reset();
    }
}

TEST_F(RewardsRunTest, ThreeKeysOverLevelsThreeSixAndNineOpenTheChestRoomWherePrizeCoinsAndKeysAreWon) {
    Seed({{"Level", 3}, {"CurrentLevelNumber", 2}});
    // A projectile through the level's key, as its trigger reports it (the key is offered 0.1 s after the
    // level is up).
    const auto collect = [this] {
        game::Key* key = Live().Key();
        ASSERT_NE(key, nullptr) << LevelText();
        key->OnCollected.Invoke();
    };
    Json events = Json::array();
    std::multimap<double, std::function<void()>> steps;
    double t = 1.0;
    int32_t percents = 0;
    for (int level = 3; level <= 8; level += 3) {
        steps.emplace(t - 0.2, collect);
        t = WinsLeftQuietly(t, 3, percents, events, steps, this);
    }
    steps.emplace(t - 0.2, collect);
    steps.emplace(t, [this] { Win(); });
    // Level 9 left with three keys: the entry page, then the room. "CoinChest" and "PrizeChest" are found
    // when tapped (the draw decides where the prize is).
    const double room = t + kNoThanksShown + 0.6;
    for (const Json& e : {Tap(room - 0.5, "NoThanksButton"), Tap(room, "ChestRoomButton"),
                          Tap(room + 0.5, "CoinChest"), Tap(room + 1.0, "PrizeChest"),
                          Tap(room + 2.5, "ChestClaimButton"), Tap(room + 3.0, "CoinChest"),
                          Ad(room + 3.5, "watch"), Tap(room + 3.6, "GetKeysButton"),
                          Tap(room + 5.5, "CoinChest"), Tap(room + 6.0, "CoinChest"),
                          Tap(room + 9.2, "ChestNoThanksButton")}) {
        events.push_back(e);
    }
    runner_.reset();
    Start(events);
    ASSERT_FALSE(HasFailure());
    int32_t paid = 0;
    game::CustomItem* prize = nullptr;
    steps.emplace(room + 0.1, [&] {
        ASSERT_EQ(Stored("Keys"), 3);
        EXPECT_TRUE(Room().IsShown());
        EXPECT_EQ(Room().coins->GetText(), "0");
        EXPECT_TRUE(Requests("interstitial").empty()) << "the chest room comes instead of an interstitial";
        prize = Room().Prize();
    });
    steps.emplace(room + 0.6, [&] {
        paid = Stored("Coins");
        EXPECT_GE(paid, 20);
        EXPECT_LE(paid, 199);
        EXPECT_EQ(Room().coins->GetText(), std::to_string(paid));
    });
    steps.emplace(room + 2.4, [&] {
        // The prize has grown to the middle of the room, whole on the screen.
        const engine::Rect shown = Room().giftItemViewer->RectTransform()->ScreenRect();
        const glm::vec2 screen = runner_->World().Service<engine::Input>().ScreenSize();
        EXPECT_GE(shown.min.x, 0.0f);
        EXPECT_GE(shown.min.y, 0.0f);
        EXPECT_LE(shown.max.x, screen.x);
        EXPECT_LE(shown.max.y, screen.y);
        EXPECT_NEAR(shown.Center().y, screen.y / 2, 1.0f);
    });
    steps.emplace(room + 2.6, [&] {
        ASSERT_NE(prize, nullptr);
        EXPECT_TRUE(prize->IsUnlocked());
        EXPECT_EQ(Stored("Keys"), 1);
    });
    steps.emplace(room + 5.0, [&] {
        EXPECT_EQ(Stored("Keys"), 2) << "the video's keys";
        EXPECT_EQ(Logged("Analytics - Log: RV_Key"), 1u);
    });
    steps.emplace(room + 9.0, [&] {
        EXPECT_EQ(Stored("Keys"), 0);
        EXPECT_TRUE(Shown(Room().noThanksButton.Get()));
    });
    RunSteps(room + 9.4, steps);
    EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Main);
    EXPECT_EQ(LevelText(), "LEVEL 10");
    EXPECT_FALSE(Ui().ChestScreen()->IsShown());
    const int32_t coins = Stored("Coins");
    EXPECT_GT(coins, paid);

    Start();
    RunUntil(0.3);
    EXPECT_EQ(Stored("Coins"), coins);
    EXPECT_EQ(Stored("Keys"), 0);
    EXPECT_EQ(Stored("Level"), 10);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RewardsRunTest, TheShopSwitchesTabsSelectsASkinAndUnlocksOneForAVideo) {
    Seed({{"CustomRopeType1UnlockStatus", 1}});
    Start({Tap(1.0, "ShopButton"), Tap(1.3, "TabRope"), Tap(1.6, "Chain"), Ad(2.0, "watch"),
           Tap(2.1, "UnlockSkinButton"), Tap(4.0, "ShopClaimButton"), Tap(4.1, "ShopClaimButton"),
           Tap(4.5, "ShopCloseButton")});
    RunUntil(1.2);
    game::ShopWindow& shop = *Ui().MainScreen()->ShopWindow();
    engine::World& world = runner_->World();
    EXPECT_TRUE(shop.IsShown());
    EXPECT_EQ(world.GetTime().TargetFrameRate(), game::GameManager::kShopFrameRate);
    RunUntil(1.5);
    EXPECT_EQ(shop.tabsHandler->CurrentTabNumber(), 2);
    const game::Level* before = &Live();
    RunUntil(1.8);
    EXPECT_EQ(Skins().RopeType(), game::Enums::Customization::RopeType::Chain);
    EXPECT_EQ(Stored("CurrentRopeTypeId"), 1);
    EXPECT_NE(&Live(), before) << "the level is rebuilt in the new skin";
    const game::Rope* rope = Live().gameObject().GetComponentInChildren<game::Rope>();
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->CurrentSetup()->RopeType, game::Enums::Customization::RopeType::Chain);
    RunUntil(3.9);
    ASSERT_NE(shop.PendingPrize(), nullptr);
    auto* prize = dynamic_cast<game::CustomAmmunitionItem*>(shop.PendingPrize());
    ASSERT_NE(prize, nullptr) << "the first free skin is a projectile, whichever tab the user was on";
    EXPECT_EQ(Logged("Analytics - Log: RV_menueRopes"), 1u);
    RunUntil(4.3);
    EXPECT_TRUE(prize->IsUnlocked());
    EXPECT_EQ(Skins().AmmunitionType(), prize->AmmunitionType());
    EXPECT_EQ(WornAmmunition(), prize->AmmunitionType());
    EXPECT_EQ(Stored("CurrentSkinIdType"), 1) << "claimed twice, given once";
    RunUntil(4.7);
    EXPECT_FALSE(shop.IsShown());
    EXPECT_EQ(world.GetTime().TargetFrameRate(), game::GameManager::kPlayFrameRate);
    const Json report = runner_->Report();
    std::vector<std::string> banner;
    for (const Json& e : report["events"]) {
        if (e.contains("ad") && e["ad"]["format"] == "banner" && e["t"].get<double>() > 0.5) {
            banner.push_back(e["ad"]["request"].get<std::string>());
        }
    }
    EXPECT_EQ(banner, (std::vector<std::string>{"display", "hide", "display"}));

    const auto type = prize->AmmunitionType();
    Start();
    RunUntil(0.3);
    EXPECT_EQ(Skins().RopeType(), game::Enums::Customization::RopeType::Chain);
    EXPECT_EQ(WornAmmunition(), type);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RewardsRunTest, WithNothingLeftToUnlockOnlyTheNextLevelIsOffered) {
    // Everything unlocked from the start, or the last locked skin claimed as the gift on this visit: from
    // then on the bar is gone and the next-level button comes after the screen's pause.
    const std::string last = "CustomAmmunitionType8UnlockStatus";
    for (const bool claimHere : {false, true}) {
        SCOPED_TRACE(claimHere ? "last skin claimed here" : "everything unlocked");
        std::filesystem::remove(dir_ / Runner::kStoreFileName);
        Values store = EverySkinUnlocked(claimHere ? std::vector<std::string>{last} : std::vector<std::string>{});
        store["GiftPercents"] = 80;
        Seed(store);
        // The second visit, won at 9 s, is the same in both cases.
        Json events = {Tap(9.0 + kBarMoves + 0.1, "NextLevelButton")};
        if (claimHere) {
            for (const Json& e : {Ad(1.0 + kClaimShown + 0.1, "watch"), Tap(1.0 + kClaimShown + 0.2, "ClaimButton"),
                                  Tap(7.5, "ContinueButton")}) {
                events.push_back(e);
            }
        } else {
            events.push_back(Tap(1.0 + kBarMoves + 0.1, "NextLevelButton"));
        }
        Start(events);
        RunUntil(1.0);
        Win();
        RunUntil(1.0 + kBarMoves + 0.05);
        if (claimHere) {
            RunUntil(7.0);
            EXPECT_EQ(Stored(last), 1);
            EXPECT_EQ(Offers(), std::vector<std::string>{"continue"});
            EXPECT_FALSE(Gift().IsShown());
        } else {
            EXPECT_EQ(Offers(), std::vector<std::string>{"next level"});
            EXPECT_FALSE(Gift().IsShown());
        }
        RunUntil(8.9);
        EXPECT_EQ(Manager().CurrentGameState(), game::GameState::Main);
        EXPECT_EQ(LevelText(), "LEVEL 2");
        RunUntil(9.0);
        Win();
        RunUntil(9.0 + kBarMoves - 0.1);
        EXPECT_TRUE(Offers().empty());
        RunUntil(9.0 + kBarMoves + 0.05);
        EXPECT_EQ(Offers(), std::vector<std::string>{"next level"});
        EXPECT_FALSE(Gift().IsShown());
        EXPECT_EQ(Stored("GiftPercents"), claimHere ? 0 : 80) << "a bar with nothing to give stays still";
        RunUntil(9.0 + kBarMoves + 0.4);
        EXPECT_EQ(LevelText(), "LEVEL 3");
        EXPECT_TRUE(Requests("interstitial").empty());
        Stop();
        runner_.reset();
    }
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RewardsRunTest, StoredValuesOutOfRangeAreReadSoundlyAndSaidOnce) {
    // A bar past full, more keys than the chest room takes and a debt of coins: the bar is read as a full,
    // undecided one (80), the keys as three, the coins as none, each with one warning.
    Seed({{"GiftPercents", 250}, {"Keys", 7}, {"Coins", -50}});
    Start({Tap(1.0 + kLoseItShown + 0.1, "LooseItButton"), Tap(1.0 + kLoseItShown + 0.6, "ChestRoomButton")});
    RunUntil(0.3);
    EXPECT_EQ(Gift().Percents(), 80);
    EXPECT_EQ(Stored("Keys"), 3);
    Win();
    RunUntil(1.0 + kLoseItShown + 0.8);
    ASSERT_TRUE(Room().IsShown());
    EXPECT_EQ(Room().coins->GetText(), "0");
    EXPECT_EQ(Stored("Coins"), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 3u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ropeshot

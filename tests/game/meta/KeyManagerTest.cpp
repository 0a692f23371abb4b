#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/base/Constants.h"
#include "game/base/Statistics.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/meta/CustomAmmunitionItem.h"
#include "game/meta/CustomHostageItem.h"
#include "game/meta/CustomPlayerItem.h"
#include "game/meta/CustomRopeItem.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/Key.h"
#include "game/meta/KeyManager.h"
#include "game/meta/KeysIndicator.h"
#include "game/ui/Button.h"
#include "game/ui/GameScreen.h"
#include "game/ui/SceneUI.h"
#include "support/GameSceneTest.h"

namespace game::test {
namespace {

using Layers = Constants::GameConst;

constexpr std::string_view kAvailable = "Key available";
constexpr std::string_view kCollected = "Key collected";
constexpr std::string_view kRemoved = "Ах ты, гля какой, ты уже собирал ключ тут!";

// Long enough for the key routines (0.1 s) of both the return to Main and the started level.
constexpr float kSettle = 0.3f;

struct Progress {
    int32_t level = 3;
    int32_t keys = 0;
    bool everythingUnlocked = false;
};

// The game scene with a key in every level template and a skin catalogue holding one skin beyond the
// defaults (an ammunition skin), made before the managers, as the scene file orders them.
class KeyManagerTest : public GameSceneTest {
protected:
    void Launch(Progress progress) {
        Statistics::SetLevel(progress.level);
        Statistics::SetKeys(progress.keys);
        Store("CustomAmmunitionType1UnlockStatus", progress.everythingUnlocked ? 1 : 0);
        engine::Log::ClearLines();
        GameSceneTest::Launch({.keys = true, .beforeManagers = [this] { MakeCatalogue(); }});
    }

    KeyManager& Keys() const { return *Levels().keyManager; }
    KeysIndicator& Indicator() const { return *Keys().keysIndicator; }
    Key* LiveKey() const {
        Level* level = Levels().CurrentLevelContainer();
        return level ? level->Key() : nullptr;
    }
    std::vector<bool> Icons() const {
        std::vector<bool> shown;
        for (const auto& icon : Indicator().keys) shown.push_back(icon->ActiveSelf());
        return shown;
    }
    float IndicatorAlpha() const { return Indicator().canvasGroup->Alpha(); }
    size_t Logged(std::string_view text) const {
        size_t count = 0;
        for (const engine::LogLine& line : capture_.Lines()) count += line.text == text ? 1u : 0u;
        return count;
    }
    size_t KeyLogLines() const { return Logged(kAvailable) + Logged(kCollected) + Logged(kRemoved); }

    // Something on `layer` enters the live key's trigger, as the physics step reports it.
    void Hit(int layer) {
        Key* key = LiveKey();
        ASSERT_NE(key, nullptr);
        engine::GameObject& thing = world_->CreateGameObject("Thrown");
        thing.SetLayer(layer);
        thing.transform().SetPosition({0, 100, 0});
        key->OnTriggerEnter(thing.AddComponent<engine::BoxCollider>());
    }

    // A hostage is lost; a second later the losing screen's tap leads back to Main.
    void LoseAndRetry() {
        DamageHostage();
        Seconds(1.2f);
        Manager().PrepareGame();
        Frames(1);
    }
    void PressRestart() {
        Click(Ui().GameScreen()->RestartButton());
        Frames(1);
    }

    // From the level before `level`: won, and back to Main on `level`, whose copy starts the next frame.
    void ArriveAt(int32_t level) {
        Launch({.level = level - 1});
        WinLevel();
        NextLevel();
        Seconds(kSettle);
        ASSERT_EQ(Statistics::Level(), level);
    }

private:
    void MakeCatalogue() {
        engine::World& w = *world_;
        auto& catalogue = w.CreateGameObject("Catalogue").AddComponent<CustomizationManager>();
        catalogue.customPlayerItemsContainer = &Tiles<CustomPlayerItem>("Players", 1);
        catalogue.customHostageItemsContainer = &Tiles<CustomHostageItem>("Hostages", 1);
        catalogue.customRopeItemsContainer = &Tiles<CustomRopeItem>("Ropes", 1);
        catalogue.customAmmunationItemsContainer = &Tiles<CustomAmmunitionItem>("Ammunition", 2);
    }
    template <typename Item>
    engine::GameObject& Tiles(const char* name, int count) {
        engine::GameObject& container = world_->CreateGameObject(name);
        for (int type = 0; type < count; ++type) {
            engine::GameObject& go = world_->CreateGameObject("Tile" + std::to_string(type), &container.transform());
            go.AddComponent<engine::Image>();
            Item& tile = go.AddComponent<Item>();
            tile.lockedIconObject = &world_->CreateGameObject("Lock", &go.transform());
            if constexpr (std::is_same_v<Item, CustomAmmunitionItem>) {
                tile.ammunitionType = static_cast<Enums::Customization::AmmunitionType>(type);
            }
        }
        return container;
    }
};

TEST_F(KeyManagerTest, LevelsThatAreNotAMultipleOfThreeLeaveTheKeyAlone) {
    for (int32_t level : {1, 4}) {
        SCOPED_TRACE(level);
        Launch({.level = level});
        Seconds(kSettle);
        // Won, and on to the next level (2 or 5), also not a key level.
        WinLevel();
        NextLevel();
        Seconds(kSettle);
        Key* key = LiveKey();
        ASSERT_NE(key, nullptr);
        EXPECT_FALSE(key->gameObject().ActiveSelf()) << "the level switched it off";
        EXPECT_EQ(key->OnCollected.Count(), 0u);
        EXPECT_FALSE(Keys().currentKey);
        EXPECT_EQ(KeyLogLines(), 0u);
        Frames(1);
        EXPECT_EQ(LiveKey(), key) << "not destroyed";
    }
}

TEST_F(KeyManagerTest, AProjectileThroughTheOfferedKeyGivesOneKeyAndFlashesTheIndicator) {
    Launch({.level = 3});
    Seconds(kSettle);
    EXPECT_EQ(Logged(kAvailable), 1u);
    engine::Ref<Key> key = LiveKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->OnCollected.Count(), 1u);
    EXPECT_EQ(Icons(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(IndicatorAlpha(), 0.0f);

    BeginAim();
    Hit(Layers::LAYER_AMMUNATION_ID);
    EXPECT_EQ(Statistics::Keys(), 1);
    EXPECT_EQ(Stored("Keys"), 1);
    EXPECT_EQ(Logged(kCollected), 1u);
    EXPECT_EQ(Icons(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(Indicator().IsShown());
    EXPECT_EQ(Keys().lastLevelWithKey, 3);
    Frames(1);
    EXPECT_FALSE(key) << "the key object is destroyed";

    // Faded in over 1 s from the pickup, out over 1 s from 2 s after it (default ease, out-quad); one
    // frame of slack either way.
    const auto fadeIn = [](float t) { return engine::EvaluateEase(engine::kDefaultEase, t); };
    Seconds(0.5f - kFrame);
    EXPECT_NEAR(IndicatorAlpha(), fadeIn(0.5f), 0.05f);
    Seconds(0.6f);
    EXPECT_EQ(IndicatorAlpha(), 1.0f);
    Seconds(0.8f);  // 1.9 s after the pickup
    EXPECT_EQ(IndicatorAlpha(), 1.0f);
    EXPECT_TRUE(Indicator().IsShown());
    Seconds(0.6f);  // 2.5 s
    EXPECT_FALSE(Indicator().IsShown());
    EXPECT_NEAR(IndicatorAlpha(), 1.0f - fadeIn(0.5f), 0.05f);
    Seconds(0.6f);
    EXPECT_EQ(IndicatorAlpha(), 0.0f);
    EXPECT_EQ(Icons(), (std::vector<bool>{true, false, false})) << "the icons stay as the count says";
    EXPECT_EQ(Logged(kCollected), 1u);
}

TEST_F(KeyManagerTest, OnlyTheAmmunitionLayerCollects) {
    for (int layer : {0, Layers::LAYER_HOSTAGE_ID, Layers::LAYER_WRECK_ID, Layers::LAYER_ROPE_ID}) {
        SCOPED_TRACE(layer);
        Launch({.level = 3});
        Seconds(kSettle);
        BeginAim();
        Hit(layer);
        Frames(1);
        EXPECT_EQ(Statistics::Keys(), 0);
        EXPECT_EQ(Logged(kCollected), 0u);
        ASSERT_NE(LiveKey(), nullptr);
        EXPECT_EQ(LiveKey()->OnCollected.Count(), 1u) << "still offered";
        EXPECT_EQ(Icons(), (std::vector<bool>{false, false, false}));
        EXPECT_FALSE(Indicator().IsShown());
    }
}

TEST_F(KeyManagerTest, ALevelPlayedAgainAfterItsKeyWasCollectedRemovesTheKey) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart button" : "lost, then retried");
        Launch({.level = 3});
        Seconds(kSettle);
        BeginAim();
        Hit(Layers::LAYER_AMMUNATION_ID);
        if (restart) PressRestart();
        else LoseAndRetry();
        Seconds(kSettle);
        EXPECT_EQ(Statistics::Level(), 3);
        EXPECT_EQ(LiveKey(), nullptr) << "the new copy's key is destroyed";
        EXPECT_GE(Logged(kRemoved), 1u);
        EXPECT_EQ(Logged(kAvailable), 1u) << "only the first attempt offered it";
        EXPECT_EQ(Statistics::Keys(), 1);
        EXPECT_EQ(Icons(), (std::vector<bool>{true, false, false}));
    }
    // The memory of the collected level does not outlive the run: the next launch offers the key again.
    engine::Log::ClearLines();
    Relaunch();
    Seconds(kSettle);
    EXPECT_EQ(Logged(kAvailable), 1u);
    ASSERT_NE(LiveKey(), nullptr);
    EXPECT_EQ(LiveKey()->OnCollected.Count(), 1u);
}

TEST_F(KeyManagerTest, TheKeyIsRemovedInsteadOfOfferedWhenItWouldBeWorthNothing) {
    const struct {
        const char* name;
        Progress progress;
        bool offered;
    } cases[] = {{"two keys held", {.keys = 2}, true},
                 {"three keys held", {.keys = 3}, false},
                 {"every skin unlocked", {.everythingUnlocked = true}, false},
                 {"level 6 with three keys", {.level = 6, .keys = 3}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch(c.progress);
        Seconds(kSettle);
        EXPECT_EQ(Logged(kAvailable), c.offered ? 1u : 0u);
        EXPECT_EQ(Logged(kRemoved), c.offered ? 0u : 1u);
        EXPECT_EQ(LiveKey() != nullptr, c.offered);
        EXPECT_EQ(Statistics::Keys(), c.progress.keys);
    }
}

TEST_F(KeyManagerTest, TwoSubscriptionsAndTwoHitsCountOneKey) {
    // Arriving from the level before, both the return to Main and the started level offer the key.
    ArriveAt(3);
    EXPECT_EQ(Logged(kAvailable), 2u);
    ASSERT_NE(LiveKey(), nullptr);
    EXPECT_EQ(LiveKey()->OnCollected.Count(), 2u);
    BeginAim();
    Hit(Layers::LAYER_AMMUNATION_ID);
    Hit(Layers::LAYER_AMMUNATION_ID);  // a second projectile in the same step, before the key is gone
    Frames(1);
    EXPECT_EQ(LiveKey(), nullptr);
    EXPECT_EQ(Statistics::Keys(), 1);
    EXPECT_EQ(Logged(kCollected), 1u);
    EXPECT_EQ(Icons(), (std::vector<bool>{true, false, false}));
}

TEST_F(KeyManagerTest, AKeyStillThereWhenTheLevelIsWonCountsNothing) {
    ArriveAt(3);
    ASSERT_NE(LiveKey(), nullptr);
    ASSERT_EQ(LiveKey()->OnCollected.Count(), 2u);
    BeginAim();
    SaveHostages();
    ASSERT_EQ(Manager().CurrentGameState(), GameState::Complete);
    EXPECT_EQ(LiveKey()->OnCollected.Count(), 0u) << "both subscriptions are taken off";
    Hit(Layers::LAYER_AMMUNATION_ID);  // a projectile still in flight
    Frames(1);
    EXPECT_NE(LiveKey(), nullptr);
    EXPECT_EQ(Statistics::Keys(), 0);
    EXPECT_EQ(Logged(kCollected), 0u);
}

TEST_F(KeyManagerTest, TheCountStopsAtThree) {
    Launch({.level = 3, .keys = 2});
    Seconds(kSettle);
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, false}));
    BeginAim();
    Hit(Layers::LAYER_AMMUNATION_ID);
    EXPECT_EQ(Statistics::Keys(), 3);
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, true}));
    // Won and played on to level 6: three keys are held, so that level's key goes.
    SaveHostages();
    for (int next = 4; next <= 6; ++next) {
        NextLevel();
        Seconds(kSettle);
        if (next < 6) WinLevel();
    }
    ASSERT_EQ(Statistics::Level(), 6);
    EXPECT_EQ(LiveKey(), nullptr);
    EXPECT_EQ(Logged(kCollected), 1u);
    EXPECT_EQ(Statistics::Keys(), 3);
    // A count the game never writes, read back as stored, still shows no more icons than there are.
    Store("Keys", 5);
    Indicator().UpdateInfo();
    EXPECT_EQ(Icons(), (std::vector<bool>{true, true, true}));
    Store("Keys", 1);
    Indicator().UpdateInfo();
    EXPECT_EQ(Icons(), (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace game::test

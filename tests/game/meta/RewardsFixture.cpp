/*
 * Builds a small world in code for the reward screens' tests and stands in for the user and the ad
 * network. Build comes first, because the world does not exist until then and the element helpers,
 * Frames and LockedTiles depend on it. The screens are made in the callback passed to Build, after
 * which a test clicks buttons, answers videos and reads the log or the catalogue. The ads manager
 * keeps class-wide state that outlives a world, so it is reset around each one.
 */
#include "RewardsFixture.h"

#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/meta/CustomAmmunitionItem.h"
#include "game/meta/CustomHostageItem.h"
#include "game/meta/CustomPlayerItem.h"
#include "game/meta/CustomRopeItem.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/GiftItemViewer.h"
#include "game/meta/GiftManager.h"
#include "game/meta/KeysIndicator.h"
#include "game/meta/KeysMiniGameHandler.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/ShopRewardForAds.h"
#include "game/meta/ShopWindow.h"
#include "game/ui/Button.h"

namespace game::test {

namespace {

// Makes a container with `count` child tiles, numbered from 0, each with its own image, lock
// object and icon. The container is what the catalogue is given; the tiles hang below it.
template <typename Item>
engine::GameObject& Tiles(engine::World& world, const char* name, int count) {
    engine::GameObject& container = world.CreateGameObject(name);
    for (int type = 0; type < count; ++type) {
        engine::GameObject& go = world.CreateGameObject(std::string(name) + std::to_string(type), &container.transform());
        go.AddComponent<engine::Image>();
        Item& tile = go.AddComponent<Item>();
        tile.lockedIconObject = &world.CreateGameObject("Lock", &go.transform());
        engine::Image& icon = world.CreateGameObject("Icon", &go.transform()).AddComponent<engine::Image>();
        // Each skin's picture is told apart by its colour.
        icon.SetColor(engine::Color{0.1f * static_cast<float>(type), 0.5f, 0.25f, 1.0f});
        tile.icon = &icon;
        // The type is set at compile time for ammunition tiles alone, so the template also
        // compiles for item classes without this field. The other categories are built with a
        // single tile and keep their default type.
        if constexpr (std::is_same_v<Item, CustomAmmunitionItem>) {
            tile.ammunitionType = static_cast<Enums::Customization::AmmunitionType>(type);
        }
    }
    return container;
}

}  // namespace

// Class-wide state would otherwise carry over from an earlier test in the same process. Analytics
// is reset here but not in Build, so its state spans several Builds within one test.
RewardsFixture::RewardsFixture() {
    MyAdsManager::ResetForNewProcess();
    MyAnalyticsManager::ResetForNewProcess();
}

RewardsFixture::~RewardsFixture() {
    // The world goes before the reset, so that its objects are torn down while the ads manager's
    // state is still the one they worked with.
    world_.reset();
    MyAdsManager::ResetForNewProcess();
}

void RewardsFixture::Build(int lockedSkins, const std::function<void()>& scene) {
    // The old world is destroyed before the new one is made, so a test may call Build repeatedly,
    // but pointers into the previous world are dead from here on.
    world_.reset();
    // A new launch: the ads manager's class-wide state starts over.
    MyAdsManager::ResetForNewProcess();
    world_ = std::make_unique<engine::World>();
    world_->MakeCurrent();
    // A fixed seed makes random draws, such as that of a prize, repeat from run to run.
    world_->GetRandom().Seed(7);
    {
        engine::World::ConstructionScope construction(*world_);
        world_->CreateGameObject("Ads").AddComponent<MyAdsManager>();
        auto& catalogue = world_->CreateGameObject("Catalogue").AddComponent<CustomizationManager>();
        catalogue.customPlayerItemsContainer = &Tiles<CustomPlayerItem>(*world_, "Players", 1);
        catalogue.customHostageItemsContainer = &Tiles<CustomHostageItem>(*world_, "Hostages", 1);
        catalogue.customRopeItemsContainer = &Tiles<CustomRopeItem>(*world_, "Ropes", 1);
        // Type 0 is the default skin, hence the extra tile: with lockedSkins = 2 the types are 0,
        // 1 and 2, and the last two are locked.
        catalogue.customAmmunationItemsContainer = &Tiles<CustomAmmunitionItem>(*world_, "Ammunition", 1 + lockedSkins);
        catalogue_ = &catalogue;
        // catalogue_ is already set, so the callback can use Catalogue(). An empty function is
        // allowed and adds no screens.
        if (scene) scene();
    }
    world_->Tick(kFrame);
}

void RewardsFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) world_->Tick(kFrame);
}

// Rounds to the nearest frame: 0.3 s at 0.02 s a frame gives 15 even if the division lands
// slightly below it.
void RewardsFixture::Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

template <typename T>
T& RewardsFixture::Element(const char* name, engine::Transform* parent) {
    engine::GameObject& go = world_->CreateGameObject(name, parent);
    go.AddComponent<engine::RectTransform>();
    auto& group = go.AddComponent<engine::CanvasGroup>();
    T& element = go.AddComponent<T>();
    // T must have a canvasGroup field; it is wired by hand here, as no scene file does it.
    element.canvasGroup = &group;
    return element;
}

// The template's body is in this source file, so other test files can link only to the types
// instantiated here. A new screen type needs its own line, or its test will not link.
template GiftItemViewer& RewardsFixture::Element<GiftItemViewer>(const char*, engine::Transform*);
template GiftManager& RewardsFixture::Element<GiftManager>(const char*, engine::Transform*);
template KeysIndicator& RewardsFixture::Element<KeysIndicator>(const char*, engine::Transform*);
template KeysMiniGameHandler& RewardsFixture::Element<KeysMiniGameHandler>(const char*, engine::Transform*);
template ChestScreen& RewardsFixture::Element<ChestScreen>(const char*, engine::Transform*);
template ShopWindow& RewardsFixture::Element<ShopWindow>(const char*, engine::Transform*);
template ShopRewardForAds& RewardsFixture::Element<ShopRewardForAds>(const char*, engine::Transform*);

Button& RewardsFixture::MakeButton(const char* name, engine::Transform* parent) {
    engine::GameObject& go = world_->CreateGameObject(name, parent);
    go.AddComponent<engine::RectTransform>();
    auto& group = go.AddComponent<engine::CanvasGroup>();
    go.AddComponent<engine::Image>();
    Button& button = go.AddComponent<Button>();
    button.canvasGroup = &group;
    return button;
}

engine::Text& RewardsFixture::Label(const char* name, engine::Transform* parent) {
    engine::GameObject& go = world_->CreateGameObject(name, parent);
    go.AddComponent<engine::RectTransform>();
    return go.AddComponent<engine::Text>();
}

engine::Image& RewardsFixture::Picture(const char* name, engine::Transform* parent) {
    engine::GameObject& go = world_->CreateGameObject(name, parent);
    go.AddComponent<engine::RectTransform>();
    return go.AddComponent<engine::Image>();
}

void RewardsFixture::Click(Button& button) {
    // The walk starts at the button's own group and ends at the root; objects without a group let
    // the click through. A closed group fails the test and returns from Click before the event is
    // sent, though the calling test carries on.
    for (const engine::Transform* at = &button.transform(); at; at = at->Parent()) {
        const auto* group = at->gameObject().GetComponent<engine::CanvasGroup>();
        const bool open = !group || (group->BlocksRaycasts() && group->Interactable());
        ASSERT_TRUE(open) << button.gameObject().Name() << " takes no clicks: \"" << at->gameObject().Name()
                          << "\" is hidden";
    }
    button.OnPointerClick(engine::PointerEventData{});
}

void RewardsFixture::VideoReady() { MyAdsManager::RewardedLoaded(); }

void RewardsFixture::FinishVideo(bool rewarded) {
    // The reward is reported before the close, so it is already known when the close arrives; an
    // unearned video sends the close alone.
    if (rewarded) MyAdsManager::RewardedReward("default");
    ASSERT_NE(MyAdsManager::instance.Get(), nullptr);
    MyAdsManager::instance->RewardedClosed();
}

std::vector<CustomAmmunitionItem*> RewardsFixture::LockedTiles() const {
    std::vector<CustomAmmunitionItem*> tiles;
    // Reads the current state, so a tile unlocked since Build drops out. The pointers belong to
    // the world and last until the next Build.
    for (const auto& tile : catalogue_->customAmmunitionItems) {
        if (tile && !tile->IsUnlocked()) tiles.push_back(tile.Get());
    }
    return tiles;
}

size_t RewardsFixture::Logged(const std::string& text) const {
    size_t count = 0;
    // Compares whole lines, not parts of them. Build does not clear the log, so a test that counts
    // lines from one step clears it first.
    for (const engine::LogLine& line : log_.Lines()) count += line.text == text ? 1u : 0u;
    return count;
}

}  // namespace game::test

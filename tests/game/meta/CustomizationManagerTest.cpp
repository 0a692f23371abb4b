/*
 * Runs the skin catalogue against a small built world and a real store, and checks what start-up,
 * taps, rewards and random draws do to the tiles, the level and the saved values. The fixture
 * writes flags into the store, then builds the world, so the catalogue reads them as a real start
 * would; the tests then act through the tiles or the manager and compare memory, outlines and
 * store. The store outlives each world, which lets a test launch twice and see what was persisted.
 * The last test builds no fixture scene but loads the shop window's template and checks its tiles
 * against the enumerations.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/meta/CustomAmmunitionItem.h"
#include "game/meta/CustomHostageItem.h"
#include "game/meta/CustomPlayerItem.h"
#include "game/meta/CustomRopeItem.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/MetaTypes.h"
#include "game/ui/GameUiTypes.h"
#include "support/Frame.h"
#include "support/ScratchRun.h"

namespace game::test {
namespace {

using Kind = Enums::Customization;
using Values = std::map<std::string, int32_t>;

// The two outline colours must stay clearly apart, because the tests tell a tile's state by
// comparing its image colour with these.
constexpr engine::Color kUnselected = engine::Color::FromRgba8(0xCCCCCCFFu);
constexpr engine::Color kSelected = engine::Color::FromRgba8(0x33AA55FFu);

// Category indices of the rotation, as the manager counts them.
constexpr int kAmmunition = 0;
constexpr int kPlayer = 1;
constexpr int kHostage = 2;
constexpr int kRope = 3;

// The counts include the default tile, which is unlocked from the start. The full shop therefore
// has 8 + 6 + 6 + 3 = 23 skins left to give.
struct Shop {  // how the shop is filled
    std::array<int, 4> tiles{9, 7, 7, 4};  // by category index: ammunition, player, hostage, rope
    bool allUnlock = false;
};

// The game scene's part that the catalogue talks to: the level flow with one level template, and the
// shop's four tile containers with one tile per skin (the default first), over a real store file.
class CatalogueTest : public ::testing::Test {
protected:
    // The world is torn down before any member is destroyed, while the store, the log capture and
    // the tile lists still exist.
    ~CatalogueTest() override { world_.reset(); }

    // Builds a new world over whatever the store holds, so values a test wants read at start-up
    // must be put there first. It may be called several times in one test: the old world goes
    // before the new one is made, and the setup is kept for Tiles and Relaunch.
    void Launch(Shop setup = {}) {
        setup_ = setup;
        world_.reset();
        world_ = std::make_unique<engine::World>();
        world_->MakeCurrent();
        // A fixed seed makes the random draws the same on each run, so a failure can be repeated.
        world_->GetRandom().Seed(11);
        {
            // Component fields are assigned after AddComponent returns, so the scope spans the
            // whole wiring and closes before the first frame runs.
            engine::World::ConstructionScope scope(*world_);
            engine::GameObject& level = world_->CreateTemplateObject("Level0");
            level.AddComponent<Level>();
            engine::GameObject& managers = world_->CreateGameObject("Managers");
            levels_ = &managers.AddComponent<LevelManager>();
            levels_->levels = {level.GetComponent<Level>()};
            levels_->levelParent = &world_->CreateGameObject("LevelParent");

            engine::GameObject& shop = world_->CreateGameObject("Shop");
            auto& manager = world_->CreateGameObject("Customization").AddComponent<CustomizationManager>();
            manager.customAmmunationItemsContainer = &Tiles<CustomAmmunitionItem>(shop, kAmmunition);
            manager.customPlayerItemsContainer = &Tiles<CustomPlayerItem>(shop, kPlayer);
            manager.customHostageItemsContainer = &Tiles<CustomHostageItem>(shop, kHostage);
            manager.customRopeItemsContainer = &Tiles<CustomRopeItem>(shop, kRope);
            manager.allUnlock = setup.allUnlock;
            manager_ = &manager;
        }
        // One frame after the wiring lets tests read the restored selections straight after
        // Launch. Outline tints need more time, which is what Settle is for.
        Frames(1);
    }
    // Imitates closing and reopening the game: the world is gone before the store quits, and the
    // store is open again before the new world reads it. What survives this came from the store
    // and not from memory.
    void Relaunch() {
        world_.reset();
        run_.Quit();
        run_.Launch();
        Launch(setup_);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world_->Tick(kFrame);
    }
    // Long enough for the 0.1 s outline tints to finish.
    void Settle() { Frames(8); }

    CustomizationManager& Manager() const { return *manager_; }
    // The catalogue's keys only: the level flow keeps analytics counters in the same store.
    Values Stored() {
        Values values;
        for (const auto& [key, value] : run_.Store().All()) {
            // Without this filter the comparisons with an empty or an exact map would fail on the
            // level flow's own counters.
            if (key.starts_with("Custom") || key.starts_with("Current")) values.emplace(key, value);
        }
        return values;
    }
    // An absent key reads as -1. The tests here store no negative values, so -1 means the key was
    // never written.
    int32_t Stored(const std::string& key) { return run_.Store().GetInt(key, -1); }
    void Put(const std::string& key, int32_t value) { run_.Store().SetInt(key, value); }
    // Tests keep this pointer and compare it later: an unchanged pointer means the level was not
    // rebuilt.
    const Level* LiveLevel() const { return levels_->CurrentLevelContainer(); }

    // The type is bounds-checked by at(), so asking for a tile the setup did not create throws.
    // The category is not checked and must be 0 to 3.
    CustomItem& Tile(int category, int type) const { return *tiles_[static_cast<size_t>(category)].at(static_cast<size_t>(type)); }
    // Rope is the fallback: a tile that is none of the first three classes counts as rope.
    static int CategoryOf(const CustomItem& tile) {
        if (dynamic_cast<const CustomAmmunitionItem*>(&tile)) return kAmmunition;
        if (dynamic_cast<const CustomPlayerItem*>(&tile)) return kPlayer;
        if (dynamic_cast<const CustomHostageItem*>(&tile)) return kHostage;
        return kRope;
    }
    // The outline's tint, read as which of the two colours it has reached ("other" mid-way).
    static std::string Outline(const CustomItem& tile) {
        const engine::Color c = tile.GetComponent<engine::Image>()->GetColor();
        // A finished tint may differ from its target by rounding, so the four channel differences
        // are summed and compared with a small limit. Four channels off by 0.00002 each give
        // 0.00008 and match; off by 0.00003 each they give 0.00012 and do not.
        auto near = [&c](const engine::Color& e) {
            return std::abs(c.r - e.r) + std::abs(c.g - e.g) + std::abs(c.b - e.b) + std::abs(c.a - e.a) < 1e-4f;
        };
        return near(kSelected) ? "selected" : near(kUnselected) ? "unselected" : "other";
    }
    static bool BadgeShown(const CustomItem& tile) { return tile.lockedIconObject->ActiveSelf(); }

    // Builds the store key of one skin's unlock flag: category 1 and type 4 give
    // "CustomPlayerType4UnlockStatus". The prefixes must stay in the order of the category
    // indices.
    static std::string FlagKey(int category, int type) {
        static constexpr std::array<const char*, 4> kPrefixes{"CustomAmmunitionType", "CustomPlayerType",
                                                              "CustomHostageType", "CustomRopeType"};
        return fmt::format("{}{}UnlockStatus", kPrefixes[static_cast<size_t>(category)], type);
    }
    // Gives the four selections one form, so that tests can loop over categories; any index
    // outside the first three reads the rope.
    static int32_t Selection(const CustomizationManager& m, int category) {
        switch (category) {
            case kAmmunition: return m.CurrentAmmunitionTypeId();
            case kPlayer: return m.CurrentPlayerTypeId();
            case kHostage: return m.CurrentHostageTypeId();
            default: return m.CurrentRopeTypeId();
        }
    }

    // Members are destroyed in reverse order, so the store declared here outlives the world
    // declared below it.
    ScratchRun run_;
    engine::LogCapture capture_;
    Shop setup_;
    std::unique_ptr<engine::World> world_;
    // These pointers, like those in the tile lists, refer to objects owned by the world. They
    // dangle once it is reset and are set anew by Launch.
    LevelManager* levels_ = nullptr;
    CustomizationManager* manager_ = nullptr;
    std::array<std::vector<CustomItem*>, 4> tiles_;

private:
    // Makes one category's container and fills it with tiles in type order, so a tile's place in
    // the list is also its type number. The Item class and the category index must belong
    // together, as nothing here checks it.
    template <typename Item>
    engine::GameObject& Tiles(engine::GameObject& shop, int category) {
        engine::GameObject& container = world_->CreateGameObject(fmt::format("Container{}", category), &shop.transform());
        auto& list = tiles_[static_cast<size_t>(category)];
        // The pointers left from an earlier launch belong to a world that is gone.
        list.clear();
        for (int type = 0; type < setup_.tiles[static_cast<size_t>(category)]; ++type) {
            engine::GameObject& go = world_->CreateGameObject(fmt::format("Tile{}", type), &container.transform());
            // The image sits on the tile's own object, because Outline looks for it there.
            go.AddComponent<engine::Image>().SetColor(kUnselected);
            Item& tile = go.AddComponent<Item>();
            tile.unselectedColor = kUnselected;
            tile.selectedColor = kSelected;
            tile.lockedIconObject = &world_->CreateGameObject("Lock", &go.transform());
            // Each tile class has its own type field. The branches that do not fit Item are
            // discarded at compile time, so they need not compile for it.
            if constexpr (std::is_same_v<Item, CustomAmmunitionItem>) tile.ammunitionType = Kind::AmmunitionType(type);
            if constexpr (std::is_same_v<Item, CustomPlayerItem>) tile.playerType = Kind::PlayerType(type);
            if constexpr (std::is_same_v<Item, CustomHostageItem>) tile.hostageType = Kind::HostageType(type);
            if constexpr (std::is_same_v<Item, CustomRopeItem>) tile.ropeType = Kind::RopeType(type);
            list.push_back(&tile);
        }
        return container;
    }
};

TEST_F(CatalogueTest, FreshInstallShowsTheDefaultsAndStartUpWritesNothing) {
    for (bool allUnlock : {false, true}) {
        SCOPED_TRACE(allUnlock ? "allUnlock" : "stored unlocks only");
        Launch({.allUnlock = allUnlock});
        Settle();
        // This also guards the second pass, which runs on the same store: anything written by the
        // first launch would mean the second is no longer a fresh install.
        EXPECT_THAT(Stored(), ::testing::IsEmpty());
        for (int category = 0; category < 4; ++category) {
            EXPECT_EQ(Selection(Manager(), category), 0);
            for (int type = 0; type < setup_.tiles[static_cast<size_t>(category)]; ++type) {
                const CustomItem& tile = Tile(category, type);
                // With the switch on, player tile 3 is unlocked and shows no badge, yet its
                // outline stays unselected, since being unlocked does not select it.
                const bool unlocked = allUnlock || type == 0;
                EXPECT_EQ(tile.IsUnlocked(), unlocked) << FlagKey(category, type);
                EXPECT_EQ(BadgeShown(tile), !unlocked) << FlagKey(category, type);
                EXPECT_EQ(Outline(tile), type == 0 ? "selected" : "unselected") << FlagKey(category, type);
            }
        }
        EXPECT_EQ(Manager().currentIdSkinType, kAmmunition);
        EXPECT_EQ(Manager().PlayerType(), Kind::PlayerType::Default);
        EXPECT_EQ(Manager().RopeType(), Kind::RopeType::Rope);
        // Tiles shown unlocked by the switch alone still count as locked.
        EXPECT_TRUE(Manager().GetUnlockAccessibility());
    }
}

TEST_F(CatalogueTest, StartUpRestoresStoredUnlocksAndSelections) {
    // One skin besides the default is unlocked and selected in each category, and the turn stands
    // at 2, the hostages. Each value differs from its default, so a restore that did nothing would
    // show.
    const Values stored{
        {"CustomPlayerType2UnlockStatus", 1},       {"CustomHostageType6UnlockStatus", 1},
        {"CustomRopeType3UnlockStatus", 1},         {"CustomAmmunitionType8UnlockStatus", 1},
        {"CustomRopeType1UnlockStatus", 2},  // only 1 unlocks
        {"CurrentPlayerTypeId", 2},                 {"CurrentHostageTypeId", 6},
        {"CurrentRopeTypeId", 3},                   {"CurrentAmmunitionTypeId", 8},
        {"CurrentSkinIdType", 2},
    };
    for (const auto& [key, value] : stored) Put(key, value);
    Launch();
    Settle();
    // The whole map is compared, so the test fails if start-up adds a key, drops one or tidies the
    // odd flag value 2.
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(Manager().PlayerType(), Kind::PlayerType::Thor);
    EXPECT_EQ(Manager().HostageType(), Kind::HostageType::FootballPlayer);
    EXPECT_EQ(Manager().RopeType(), Kind::RopeType::Liana);
    EXPECT_EQ(Manager().AmmunitionType(), Kind::AmmunitionType::AmericanFootballBall);
    EXPECT_EQ(Manager().currentIdSkinType, kHostage);

    // Type 0 is in each set without a stored flag, as the default needs none. Rope 1 is left out
    // because its flag is 2.
    const std::map<int, std::set<int>> unlocked{
        {kAmmunition, {0, 8}}, {kPlayer, {0, 2}}, {kHostage, {0, 6}}, {kRope, {0, 3}}};
    const std::map<int, int> selected{{kAmmunition, 8}, {kPlayer, 2}, {kHostage, 6}, {kRope, 3}};
    for (const auto& [category, types] : unlocked) {
        for (int type = 0; type < setup_.tiles[static_cast<size_t>(category)]; ++type) {
            EXPECT_EQ(Tile(category, type).IsUnlocked(), types.contains(type)) << FlagKey(category, type);
            EXPECT_EQ(Outline(Tile(category, type)), type == selected.at(category) ? "selected" : "unselected")
                << FlagKey(category, type);
        }
    }
}

TEST_F(CatalogueTest, AStoredSelectionOfALockedSkinShowsTheDefaultAndKeepsTheStore) {
    // The number 4 is a valid player type, but no flag unlocks it, so the selection has to be
    // refused for being locked and not for being out of range.
    Put("CurrentPlayerTypeId", 4);
    Launch();
    EXPECT_EQ(Manager().PlayerType(), Kind::PlayerType::Default);
    EXPECT_TRUE(capture_.Contains("\"CurrentPlayerTypeId\" = 4 names no unlocked skin"));
    // The fallback lives in memory only; start-up does not overwrite the refused value.
    EXPECT_EQ(Stored("CurrentPlayerTypeId"), 4);
}

TEST_F(CatalogueTest, TapsThatChangeNothing) {
    struct Case {
        const char* name;
        int type;
    };
    // The store is empty, so player 0 is already selected and player 3 is locked.
    for (const Case& c : {Case{"the tile already selected", 0}, Case{"a locked tile", 3}}) {
        SCOPED_TRACE(c.name);
        Launch();
        Settle();
        const Level* level = LiveLevel();
        Tile(kPlayer, c.type).OnPointerClick({});
        Settle();
        // A real selection saves the selections of all categories, so an empty store shows that no
        // save took place.
        EXPECT_THAT(Stored(), ::testing::IsEmpty());
        EXPECT_EQ(LiveLevel(), level) << "the level was rebuilt";
        EXPECT_EQ(Outline(Tile(kPlayer, 0)), "selected");
        EXPECT_EQ(Outline(Tile(kPlayer, 3)), "unselected");
        EXPECT_EQ(Manager().PlayerType(), Kind::PlayerType::Default);
    }
}

TEST_F(CatalogueTest, TappingAnUnlockedTileSelectsItAndRebuildsTheLevel) {
    Put(FlagKey(kHostage, 5), 1);
    Launch();
    Settle();
    const Level* level = LiveLevel();
    Tile(kHostage, 5).OnPointerClick({});
    Settle();
    EXPECT_EQ(Manager().HostageType(), Kind::HostageType::Clown);
    EXPECT_EQ(Stored("CurrentHostageTypeId"), 5);
    // The player key did not exist before the tap. It now holds the default 0, although a hostage
    // was tapped.
    EXPECT_EQ(Stored("CurrentPlayerTypeId"), 0) << "every selection is saved together";
    EXPECT_EQ(Outline(Tile(kHostage, 5)), "selected");
    EXPECT_EQ(Outline(Tile(kHostage, 0)), "unselected");
    ASSERT_NE(LiveLevel(), nullptr);
    EXPECT_NE(LiveLevel(), level);
    // The turn moves on for rewards only, so its key is still absent here.
    EXPECT_EQ(Stored(CustomizationManager::CURRENT_SKIN_ID_TYPE), -1) << "a selection is not an unlock";

    // The second start shows that the choice came back from the store, together with the unlock
    // flag that makes it valid.
    Relaunch();
    Settle();
    EXPECT_EQ(Manager().HostageType(), Kind::HostageType::Clown);
    EXPECT_EQ(Outline(Tile(kHostage, 5)), "selected");
    EXPECT_EQ(Outline(Tile(kHostage, 0)), "unselected");
}

TEST_F(CatalogueTest, RewardUnlocksStoreSelectAndAdvanceTheCategory) {
    struct Case {
        const char* caller;
        bool withRestart;
    };
    for (const Case& c : {Case{"shop", true}, Case{"chest room or gift", false}}) {
        SCOPED_TRACE(c.caller);
        // Both passes share one store, and the first leaves player 4 unlocked and selected and the
        // turn at 1. Putting turn, flags and selection back to zero gives the second pass the same
        // start.
        run_.Store().SetInt(CustomizationManager::CURRENT_SKIN_ID_TYPE, kAmmunition);
        for (int type = 1; type < 7; ++type) run_.Store().SetInt(FlagKey(kPlayer, type), 0);
        run_.Store().SetInt("CurrentPlayerTypeId", 0);
        Launch();
        Settle();
        const Level* level = LiveLevel();
        Tile(kPlayer, 4).Unlock(c.withRestart, false);
        Settle();
        EXPECT_EQ(Stored(FlagKey(kPlayer, 4)), 1);
        EXPECT_EQ(Stored("CurrentPlayerTypeId"), 4);
        EXPECT_EQ(Manager().PlayerType(), Kind::PlayerType::DarthVader);
        // The turn advances from where it stood and not from the category of the unlocked tile: it
        // was 0 and becomes 1, although the tile itself belongs to category 1.
        EXPECT_EQ(Manager().currentIdSkinType, kPlayer);
        EXPECT_EQ(Stored(CustomizationManager::CURRENT_SKIN_ID_TYPE), kPlayer);
        EXPECT_FALSE(BadgeShown(Tile(kPlayer, 4)));
        if (c.withRestart) {
            EXPECT_NE(LiveLevel(), level);
            EXPECT_EQ(Outline(Tile(kPlayer, 4)), "selected");
            EXPECT_EQ(Outline(Tile(kPlayer, 0)), "unselected");
        } else {
            // The level's objects take the new skin when the next level is built; the tiles stay as they were.
            EXPECT_EQ(LiveLevel(), level);
            EXPECT_EQ(Outline(Tile(kPlayer, 4)), "unselected");
            EXPECT_EQ(Outline(Tile(kPlayer, 0)), "selected");
        }
    }
}

// The turn is 3, the last index, so the step forward wraps to 0 instead of reaching 4. Both the
// field and the stored value must show the wrap.
TEST_F(CatalogueTest, AnUnlockFromTheLastCategoryTurnsBackToTheFirst) {
    Put(CustomizationManager::CURRENT_SKIN_ID_TYPE, kRope);
    Launch();
    Tile(kRope, 2).Unlock(false, false);
    EXPECT_EQ(Manager().currentIdSkinType, kAmmunition);
    EXPECT_EQ(Stored(CustomizationManager::CURRENT_SKIN_ID_TYPE), kAmmunition);
}

TEST_F(CatalogueTest, TheNextSkinComesFromTheFirstCategoryInTurnThatHasOneLocked) {
    // A case sets the stored turn, the categories with nothing left to give and the tile counts,
    // then names the category the draw must come from and the turn the store must hold afterwards.
    struct Case {
        int storedTurn;
        std::set<int> fullyUnlocked;
        std::array<int, 4> tiles;
        int expectedCategory;
        int expectedStoredTurn;  // -1: never written
    };
    const std::array<int, 4> all{9, 7, 7, 4};
    // In the third case the turn is 2 with hostages and ropes used up, so the search passes 2 and
    // 3 and wraps to 0. In the fourth it starts at 3 and passes 3, 0 and 1 before it finds 2. The
    // damaged turns 7 and INT32_MAX both leave 3 when divided by 4, so expecting 0 tells a fresh
    // start from a mere wrap.
    const Case cases[] = {
        {kAmmunition, {}, all, kAmmunition, -1},
        {kAmmunition, {kAmmunition}, all, kPlayer, kPlayer},
        {kHostage, {kHostage, kRope}, all, kAmmunition, kAmmunition},
        {kRope, {kRope, kAmmunition, kPlayer}, all, kHostage, kHostage},
        {7, {}, all, kAmmunition, kAmmunition},          // a damaged turn starts over
        {INT32_MAX, {}, all, kAmmunition, kAmmunition},  // the largest too, without counting past it
        {kRope, {}, {9, 7, 7, 1}, kAmmunition, kAmmunition},  // a category of only its default never gives one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "turn " << c.storedTurn << ", expected " << c.expectedCategory);
        // The store is closed before its file is removed and opened again afterwards, so no case
        // inherits the flags or the turn of the one before.
        run_.Quit();
        std::filesystem::remove(run_.Dir() / "progress.db");
        run_.Launch();
        Put(CustomizationManager::CURRENT_SKIN_ID_TYPE, c.storedTurn);
        for (int category : c.fullyUnlocked) {
            // Counting starts at 1 because the default skin is unlocked without a flag.
            for (int type = 1; type < all[static_cast<size_t>(category)]; ++type) Put(FlagKey(category, type), 1);
        }
        Launch({.tiles = c.tiles});
        CustomItem* item = Manager().GetRandomLockedItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(CategoryOf(*item), c.expectedCategory);
        EXPECT_FALSE(item->IsUnlocked());
        // The draw alone already stores the turn when it has to move on, before anything is
        // unlocked. When the category in turn can give a skin, the stored value stays as it was.
        if (c.expectedStoredTurn < 0) {
            EXPECT_EQ(Stored(CustomizationManager::CURRENT_SKIN_ID_TYPE), c.storedTurn) << "nothing was written";
        } else {
            EXPECT_EQ(Stored(CustomizationManager::CURRENT_SKIN_ID_TYPE), c.expectedStoredTurn);
        }
    }
}

TEST_F(CatalogueTest, RewardsFollowTheRotationUntilEverySkinIsGiven) {
    Launch();
    // The rotation as a plain model: one skin from the category in turn, skipping empty ones.
    std::array<int, 4> left{8, 6, 6, 3};
    // The first 12 rewards are three full rounds and use up the ropes, leaving 5, 3 and 3. Three
    // rounds of three more empty players and hostages, and the last two rewards are both
    // ammunition: 12 + 9 + 2 = 23.
    int turn = kAmmunition;
    std::set<const CustomItem*> given;
    while (Manager().GetUnlockAccessibility()) {
        while (left[static_cast<size_t>(turn)] == 0) turn = (turn + 1) % 4;
        CustomItem* item = Manager().GetRandomLockedItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(CategoryOf(*item), turn) << "reward " << given.size();
        // The set holds tile addresses, so a failed insert means the same tile was drawn again
        // after its unlock.
        EXPECT_TRUE(given.insert(item).second) << "a skin was given twice";
        item->Unlock(false, false);
        --left[static_cast<size_t>(turn)];
        turn = (turn + 1) % 4;
        ASSERT_LE(given.size(), 23u);
    }
    EXPECT_EQ(given.size(), 23u);
    const Values before = Stored();
    // With nothing left the draw returns null and leaves the store as it was, the turn included.
    EXPECT_EQ(Manager().GetRandomLockedItem(), nullptr);
    EXPECT_EQ(Stored(), before);
}

TEST_F(CatalogueTest, EveryLockedSkinOfTheCategoryCanBeDrawn) {
    Launch();
    std::set<int> drawn;
    // Nothing is unlocked between draws, so the turn stays on ammunition and the same eight skins
    // compete each time. With even odds, 200 draws leave next to no chance of missing one.
    for (int i = 0; i < 200; ++i) {
        // The cast also checks the category: a tile of another class becomes null and stops the
        // test.
        auto* item = dynamic_cast<CustomAmmunitionItem*>(Manager().GetRandomLockedItem());
        ASSERT_NE(item, nullptr);
        drawn.insert(item->Id());
    }
    // The set is sorted, so the ids can be listed in order. The default 0 must not be among them,
    // as it is never locked.
    EXPECT_THAT(drawn, ::testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
}

TEST_F(CatalogueTest, ASecondManagerRemovesItsObject) {
    Launch();
    // The reference turns false once its object is destroyed, where a plain pointer could not be
    // tested. The frame that follows lets the removal take effect.
    engine::Ref<engine::GameObject> second = &world_->CreateGameObject("Second");
    second->AddComponent<CustomizationManager>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(CustomizationManager::Instance(), manager_);
}

// Each list holds every value of its enumeration once, in value order, so the default comes first.
template <typename Item, typename Type>
void ExpectEverySkinOnce(const std::vector<engine::Ref<Item>>& tiles, Type (Item::*type)() const) {
    // The argument only picks the enumeration by its type; its value does not matter. The result
    // pairs each name with its value.
    const auto names = EnumNames(Type{});
    // Equal sizes are required first, because the loop indexes the tiles by the number of names. A
    // failure leaves this helper, while the calling test goes on to the next list.
    ASSERT_EQ(tiles.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(tiles[i]);
        // The getter comes in as a member pointer because each tile class names its own
        // differently.
        EXPECT_EQ(((*tiles[i]).*type)(), names[i].second) << names[i].first;
        EXPECT_EQ(tiles[i]->IsUnlocked(), i == 0) << names[i].first;
        EXPECT_NE(tiles[i]->Icon(), nullptr) << names[i].first;
    }
}

// The shop window's four pages hold the tiles; the scene points the catalogue at them.
TEST_F(CatalogueTest, TheAuthoredCatalogueHoldsOneTilePerSkin) {
    // The component types are registered before the template is loaded, since the template is
    // built from them.
    engine::RegisterUiTypes();
    RegisterGameUiTypes();
    RegisterMetaTypes();
    world_ = std::make_unique<engine::World>();
    world_->MakeCurrent();
    auto& assets = world_->Service<engine::AssetDatabase>();
    assets.SetAssetDir(ROPESHOT_ASSET_DIR);
    const engine::GameObject* shop = assets.Template("templates/ui/shop-window.json");
    ASSERT_NE(shop, nullptr);
    EXPECT_THAT(assets.Errors(), ::testing::IsEmpty());
    CustomizationManager* made = nullptr;
    {
        engine::World::ConstructionScope scope(*world_);
        made = &world_->CreateGameObject("SkinCatalogue").AddComponent<CustomizationManager>();
        const engine::GameObject& window = world_->Instantiate(*shop);
        // Reports a missing page by name and returns null for it, so one run can list all the
        // pages that are absent.
        const auto page = [&window](const char* name) {
            engine::Transform* found = window.transform().Find(std::string("Pages/") + name);
            EXPECT_NE(found, nullptr) << name;
            return found ? &found->gameObject() : nullptr;
        };
        made->customPlayerItemsContainer = page("ShooterPage");
        made->customHostageItemsContainer = page("HostagePage");
        made->customRopeItemsContainer = page("RopePage");
        made->customAmmunationItemsContainer = page("WeaponPage");
    }
    auto& manager = *made;
    // The tile lists are read after this frame, once the manager has had the chance to collect the
    // tiles from the four pages.
    world_->Tick(kFrame);
    ExpectEverySkinOnce(manager.customPlayerItems, &CustomPlayerItem::PlayerType);
    ExpectEverySkinOnce(manager.customHostageItems, &CustomHostageItem::HostageType);
    ExpectEverySkinOnce(manager.customRopeItems, &CustomRopeItem::RopeType);
    ExpectEverySkinOnce(manager.customAmmunitionItems, &CustomAmmunitionItem::AmmunitionType);
    EXPECT_TRUE(manager.GetUnlockAccessibility());
}

}  // namespace
}  // namespace game::test

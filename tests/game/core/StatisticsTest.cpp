/*
 * Checks that the player's level, coins and keys go straight through to the persistent store, and
 * that the type registry and enum name tables hold what scene files refer to. The statistics tests
 * share a fixture whose scratch run is built anew for each test, and they compare Statistics with
 * Prefs and with a second connection to the store. The CoreTypes tests use no fixture: they read
 * the enum names directly and query the registry after filling it.
 */
#include "game/base/Statistics.h"

#include <gtest/gtest.h>

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeInfo.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/base/Constants.h"
#include "game/base/Enums.h"
#include "game/core/GameCoreTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/meta/MetaTypes.h"
#include "game/ui/GameUiTypes.h"
#include "support/ScratchRun.h"

namespace game::test {
namespace {

using Keys = Constants::StoreKeyNames;

class StatisticsTest : public ::testing::Test {
protected:
    ScratchRun run_;
};

TEST_F(StatisticsTest, FreshInstallStartsAtLevelOneWithNothing) {
    EXPECT_EQ(Statistics::Level(), 1);
    EXPECT_EQ(Statistics::Coins(), 0);
    EXPECT_EQ(Statistics::Keys(), 0);
}

TEST_F(StatisticsTest, KeysAreClampedOnWrite) {
    // Keys are held between 0 and 3. The cases cover both bounds, a value inside, values beyond
    // and the extremes of int32_t, so 5 is stored as 3 and -1 as 0.
    const struct {
        int32_t written, stored;
    } cases[] = {{5, 3}, {-1, 0}, {3, 3}, {0, 0}, {2, 2}, {INT32_MIN, 0}, {INT32_MAX, 3}};
    for (const auto& c : cases) {
        Statistics::SetKeys(c.written);
        // The raw store value is compared as well, because a clamp in the getter alone would
        // satisfy the next check and still leave 5 in the store.
        EXPECT_EQ(engine::Prefs::GetInt(Keys::KEYS), c.stored) << "written " << c.written;
        EXPECT_EQ(Statistics::Keys(), c.stored) << "written " << c.written;
    }
}

TEST_F(StatisticsTest, KeysOutsideTheRangeInTheStoreReadBackAsStored) {
    // Writing through Prefs bypasses the clamp in SetKeys. The getter applies no clamp of its own,
    // so 7 comes back as 7 and not as 3.
    engine::Prefs::SetInt(Keys::KEYS, 7);
    EXPECT_EQ(Statistics::Keys(), 7);
}

TEST_F(StatisticsTest, EveryReadGoesToTheStore) {
    Statistics::SetCoins(40);
    engine::Prefs::SetInt(Keys::COINS, 55);  // someone else writes the key directly
    EXPECT_EQ(Statistics::Coins(), 55);
}

// Durable when it returns: a second connection to the file sees the value while the game still runs,
// so a kill right after the write cannot lose it.
TEST_F(StatisticsTest, EachWriteIsOnDiskWhenItReturns) {
    Statistics::SetLevel(4);
    Statistics::SetCoins(120);
    Statistics::SetKeys(2);
    auto other = engine::KeyValueStore::Open(run_.Dir() / "progress.db");
    EXPECT_EQ(other->GetInt(Keys::PLAYER_LEVEL), 4);
    EXPECT_EQ(other->GetInt(Keys::COINS), 120);
    EXPECT_EQ(other->GetInt(Keys::KEYS), 2);
}

TEST(CoreTypes, SkinEnumerationsHaveNamesForFiles) {
    static_assert(engine::NamedEnum<Enums::Customization::PlayerType>);
    static_assert(engine::NamedEnum<Enums::Customization::HostageType>);
    static_assert(engine::NamedEnum<Enums::Customization::RopeType>);
    static_assert(engine::NamedEnum<Enums::Customization::AmmunitionType>);
    // The values are persisted: the names list them in value order from 0.
    const auto inOrder = [](auto names) {
        // An entry whose value differs from its index fails, which catches gaps, duplicates and
        // swaps: value 2 at index 1 returns false. An empty list passes.
        for (size_t i = 0; i < names.size(); ++i) {
            if (static_cast<size_t>(names[i].second) != i) return false;
        }
        return true;
    };
    EXPECT_TRUE(inOrder(EnumNames(Enums::Customization::PlayerType{})));
    EXPECT_TRUE(inOrder(EnumNames(Enums::Customization::HostageType{})));
    EXPECT_TRUE(inOrder(EnumNames(Enums::Customization::RopeType{})));
    EXPECT_TRUE(inOrder(EnumNames(Enums::Customization::AmmunitionType{})));
    // The order check says nothing about length, so the count is pinned too. Nine entries in order
    // mean the values 0 to 8.
    EXPECT_EQ(EnumNames(Enums::Customization::AmmunitionType{}).size(), 9u);
}

TEST(CoreTypes, SceneFilesCanNameEveryComponent) {
    RegisterGameCoreTypes();
    RegisterGameplayTypes();
    RegisterGameUiTypes();
    RegisterMetaTypes();
    for (const char* name :
         {"GameManager", "LevelManager", "Level", "LevelShower", "SceneUI", "CanvasGroupBased", "Button", "MainScreen",
          "GameScreen", "LosingScreen", "CompleteScreen", "ChestScreen", "ShopWindow", "InputHandler", "HostageManager",
          "Hostage", "BubblesManager", "SavedHostagesManager", "Player", "KeyManager", "Key"}) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
        // This check is fatal because the next line dereferences the pointer.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_FALSE(type->IsAbstract()) << name;
    }
    // The loop above has already asserted that LevelManager is registered, so the pointer can be
    // used without another check.
    const engine::TypeInfo* levels = engine::TypeRegistry::Find("LevelManager");
    for (const char* field : {"levels", "levelsWithoutTutotials", "levelParent", "keyManager", "debug", "debugLevel"}) {
        EXPECT_NE(levels->FindField(field), nullptr) << field;
    }
}

}  // namespace
}  // namespace game::test

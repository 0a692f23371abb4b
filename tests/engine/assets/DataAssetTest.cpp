/*
 * Covers data assets, the typed JSON files under "data/": how their fields and references are
 * filled in, and that repeated requests for a path give one shared object. Other tests cover
 * assets that point at each other, lookups by type and broken files. They compare pointers to
 * prove sharing, and the full error list to prove that nothing was reported twice.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetFixture.h"

namespace asset_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DataAssetTest : public AssetFixture {};

TEST_F(DataAssetTest, LoadsFieldsAndReferencesOnceAndIsSharedByScenes) {
    Write("templates/arrow.json", R"json({"root": {"components": [{"type": "Marker", "fields": {"tag": 3}}]}})json");
    // Two fields name the same template but have different types: one must resolve to the
    // template's object, the other to the Marker component on it.
    Write("data/settings.json", R"json({"type": "Settings", "fields": {
        "level": 3, "volume": 0.5, "prefab": {"template": "templates/arrow.json"},
        "marker": {"template": "templates/arrow.json"}, "next": {"asset": "data/more.json"}}})json");
    Write("data/more.json", R"json({"type": "Settings", "fields": {"level": 4}})json");
    Write("scenes/s.json", R"json({"objects": [
        {"name": "User", "components": [{"type": "Probe", "fields": {"settings": {"asset": "data/settings.json"}}}]}]})json");

    // The scene comes first, so the settings are initially reached through a reference, and the
    // direct lookups below must find that same object.
    ASSERT_TRUE(Assets().LoadScene("scenes/s.json")) << ::testing::PrintToString(Assets().Errors());
    Settings* settings = Assets().AssetAs<Settings>("data/settings.json");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Assets().Asset("data/settings.json"), settings);
    EXPECT_EQ(GetWorld().RootObjects()[0]->GetComponent<Probe>()->settings.Get(), settings);

    EXPECT_EQ(settings->level, 3);
    EXPECT_FLOAT_EQ(settings->volume, 0.5f);
    EXPECT_EQ(settings->AssetPath(), "data/settings.json");
    // The name is the file's name without folder and extension: "data/settings.json" gives
    // "settings".
    EXPECT_EQ(settings->Name(), "settings");
    engine::GameObject* arrow = Assets().Template("templates/arrow.json");
    EXPECT_EQ(settings->prefab.Get(), arrow);
    EXPECT_EQ(settings->marker.Get(), arrow->GetComponent<Marker>());
    ASSERT_TRUE(settings->next);
    EXPECT_EQ(settings->next->level, 4);
    EXPECT_THAT(Assets().Errors(), IsEmpty());
}

// The shortest loop between two files: a names b and b names a. Both links must lead to the very
// objects that lookups return, so neither file may end up with a second instance.
TEST_F(DataAssetTest, AssetsMayReferToEachOther) {
    Write("data/a.json", R"json({"type": "Settings", "fields": {"level": 1, "next": {"asset": "data/b.json"}}})json");
    Write("data/b.json", R"json({"type": "Settings", "fields": {"level": 2, "next": {"asset": "data/a.json"}}})json");

    Settings* a = Assets().AssetAs<Settings>("data/a.json");
    ASSERT_NE(a, nullptr) << ::testing::PrintToString(Assets().Errors());
    Settings* b = Assets().AssetAs<Settings>("data/b.json");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->next.Get(), b);
    EXPECT_EQ(b->next.Get(), a);
}

TEST_F(DataAssetTest, TypedLookupOfAnotherTypeIsAnError) {
    Write("data/other.json", R"json({"type": "OtherSettings", "fields": {"x": 2}})json");

    // The mismatch yields null and one error, yet the asset stays usable: the next two lookups, by
    // its own type and by the base type, succeed and add no error.
    EXPECT_EQ(Assets().AssetAs<Settings>("data/other.json"), nullptr);
    EXPECT_NE(Assets().AssetAs<OtherSettings>("data/other.json"), nullptr);
    EXPECT_NE(Assets().AssetAs<engine::DataAsset>("data/other.json"), nullptr);
    EXPECT_THAT(Assets().Errors(), ElementsAre("data/other.json: is a OtherSettings, not a Settings"));
}

TEST_F(DataAssetTest, ABrokenAssetIsNotKeptAndIsNotRetried) {
    // Both fields are wrong in different ways, a string for an integer and an unknown name, to
    // show that loading goes on past the first mistake and reports both.
    Write("data/bad.json", R"json({"type": "Settings", "fields": {"level": "high", "pitch": 2}})json");

    EXPECT_EQ(Assets().Asset("data/bad.json"), nullptr);
    // The second request must again give null. As ElementsAre matches the whole list, errors
    // repeated by another attempt would make the check below fail.
    EXPECT_EQ(Assets().Asset("data/bad.json"), nullptr);
    EXPECT_THAT(Assets().Errors(), ElementsAre("data/bad.json: /fields/level: expected an integer, found string",
                                               "data/bad.json: /fields/pitch: Settings has no field \"pitch\""));
}

}  // namespace
}  // namespace asset_test

/*
 * These tests write small JSON files into the fixture's asset directory, load them through the
 * asset database and look at what appears in the world. They cover building a scene, the order of
 * references and Awake calls, the build list, and what a failed or merely validated scene leaves
 * behind. Awake calls are observed through AwakeLog, which Probe fills, and leftovers through the
 * number of live objects. Error lines are compared word for word, so a change of wording in the
 * engine has to be followed here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetFixture.h"
#include "engine/core/FieldCodec.h"

namespace asset_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SceneLoadingTest : public AssetFixture {};

TEST_F(SceneLoadingTest, BuildsHierarchyTransformsComponentsAndReferences) {
    // References point forward on purpose: "anchor" is used before the object with that id
    // appears, and "rope" is declared after the components that use it. Ids can therefore be
    // resolved only after the whole file has been seen.
    Write("scenes/s.json", R"json({"objects": [
        {"name": "Rope", "layer": 16, "position": [1, 2, 3],
         "components": [
            {"type": "Probe", "fields": {"length": 2.5, "count": 7, "label": "main", "offset": [0, 1, 0],
                                        "target": "anchor", "other": "tip", "chain": ["tip", "rope"],
                                        "anyComponent": {"id": "anchor", "component": "Marker"}}},
            {"type": "Marker", "enabled": false, "fields": {"tag": 4}}],
         "id": "rope",
         "children": [
            {"name": "Tip", "id": "tip", "position": [0, -1, 0], "rotation": [0, 90, 0], "scale": 2,
             "components": [{"type": "Probe"}],
             "children": [{"name": "Deep", "active": false, "scale": [1, 2, 3]}]}]},
        {"name": "Anchor", "id": "anchor", "components": [{"type": "Marker"}]}
    ]})json");

    // The lines below index the root objects, so a failed load has to stop the test here.
    ASSERT_TRUE(Assets().LoadScene("scenes/s.json")) << ::testing::PrintToString(Assets().Errors());
    EXPECT_THAT(Assets().Errors(), IsEmpty());
    EXPECT_THAT(RootNames(), ElementsAre("Rope", "Anchor"));

    engine::GameObject& rope = *GetWorld().RootObjects()[0];
    engine::GameObject& anchor = *GetWorld().RootObjects()[1];
    engine::Transform* tip = rope.transform().Find("Tip");
    ASSERT_NE(tip, nullptr);
    engine::Transform* deep = rope.transform().Find("Tip/Deep");
    ASSERT_NE(deep, nullptr);

    EXPECT_EQ(rope.Layer(), 16);
    EXPECT_TRUE(Near(rope.transform().LocalPosition(), {1, 2, 3}));
    // World position: the parent at (1, 2, 3) is neither rotated nor scaled, so adding the local
    // (0, -1, 0) gives (1, 1, 3).
    EXPECT_TRUE(Near(tip->Position(), {1, 1, 3}));
    EXPECT_TRUE(Near(tip->LocalEulerAngles(), {0, 90, 0}));
    // A single number in the file scales all three axes.
    EXPECT_TRUE(Near(tip->LocalScale(), {2, 2, 2}));
    // Local scale stays as written and is not multiplied by the parent's 2.
    EXPECT_TRUE(Near(deep->LocalScale(), {1, 2, 3}));
    EXPECT_FALSE(deep->gameObject().ActiveSelf());
    EXPECT_TRUE(tip->gameObject().ActiveSelf());

    auto* probe = rope.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->length, 2.5f);
    EXPECT_EQ(probe->count, 7);
    EXPECT_EQ(probe->label, "main");
    EXPECT_TRUE(Near(probe->offset, {0, 1, 0}));
    // The type of the field decides what a plain id gives: "target" receives the object itself,
    // while "other" and "chain" receive the Probe on the object.
    EXPECT_EQ(probe->target.Get(), &anchor);
    EXPECT_EQ(probe->other.Get(), tip->gameObject().GetComponent<Probe>());
    ASSERT_EQ(probe->chain.size(), 2u);
    EXPECT_EQ(probe->chain[0].Get(), tip->gameObject().GetComponent<Probe>());
    EXPECT_EQ(probe->chain[1].Get(), probe);
    // This field can hold different component types, so the file names the component next to the
    // id.
    EXPECT_EQ(probe->anyComponent.Get(), anchor.GetComponent<Marker>());

    auto* marker = rope.GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->tag, 4);
    EXPECT_FALSE(marker->Enabled());
}

TEST_F(SceneLoadingTest, EveryObjectAndReferenceExistsBeforeTheFirstAwakeWhichRunsInHierarchyOrder) {
    Write("scenes/s.json", R"json({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": {"other": "c"}}],
         "children": [{"name": "B", "components": [{"type": "Probe", "fields": {"other": "a"}}]}],
         "id": "a"},
        {"name": "C", "id": "c", "components": [{"type": "Probe", "fields": {"other": "a"}}]},
        {"name": "Sleeper", "active": false, "components": [{"type": "Probe"}]}
    ]})json");

    ASSERT_TRUE(Assets().LoadScene("scenes/s.json")) << ::testing::PrintToString(Assets().Errors());
    // A already sees C, which comes later in the file, and B sees its parent. The order is parent,
    // then its children, then the next root. Sleeper is inactive, so its Probe does not wake and
    // leaves no entry.
    EXPECT_THAT(AwakeLog(), ElementsAre("A other=C", "B other=A", "C other=A"));
}

// A scene's build index is its position in the "scenes" array, counted from 0.
TEST_F(SceneLoadingTest, SceneListGivesBuildIndexesAndDrivesWorldLoadScene) {
    Write("build.json", R"json({"scenes": ["scenes/first.json", "scenes/second.json"]})json");
    Write("scenes/first.json", R"json({"objects": [{"name": "First"}]})json");
    Write("scenes/second.json", R"json({"objects": [{"name": "Second"}, {"name": "Extra"}]})json");

    EXPECT_EQ(Assets().SceneCount(), 2);
    EXPECT_EQ(Assets().ScenePath(0), "scenes/first.json");
    EXPECT_EQ(Assets().ScenePath(1), "scenes/second.json");
    // An index past the end gives an empty path and an error line, which is checked below.
    EXPECT_EQ(Assets().ScenePath(2), "");
    EXPECT_THAT(Assets().Errors(), ElementsAre("build.json: /scenes: no scene with build index 2 (2 listed)"));

    // Connects the world's loading by index to the asset database.
    engine::InstallSceneLoader(GetWorld());
    ASSERT_TRUE(GetWorld().LoadSceneNow(0));
    EXPECT_THAT(RootNames(), ElementsAre("First"));
    // LoadSceneNow showed its result at once; here a frame is run before the roots are compared.
    // The new scene replaces the old one, so First is gone.
    GetWorld().LoadScene(1);
    GetWorld().Tick(0.02f);
    EXPECT_THAT(RootNames(), ElementsAre("Second", "Extra"));
    EXPECT_EQ(GetWorld().ActiveSceneIndex(), 1);
}

// Dropping a bad entry would shift the ones after it, and code that loads by index would get the
// wrong scene. Index 2 has to stay scenes/ok.json although entries 0 and 1 are both unusable.
TEST_F(SceneLoadingTest, SceneListEntriesThatAreBrokenKeepTheirIndex) {
    Write("build.json", R"json({"scenes": [3, "scenes/missing.json", "scenes/ok.json"], "extra": 1})json");
    Write("scenes/ok.json", R"json({"objects": []})json");

    EXPECT_EQ(Assets().ScenePath(2), "scenes/ok.json");
    EXPECT_EQ(Assets().ScenePath(0), "");
    // Three lines in all: asking for the broken entry 0 gives an empty path but adds no error of
    // its own.
    EXPECT_THAT(Assets().Errors(), ElementsAre("build.json: /extra: unknown key (expected scenes)",
                                               "build.json: /scenes/0: expected a scene path, found number",
                                               "build.json: /scenes/1: no scene file \"scenes/missing.json\""));
}

// What the scenes hold is the game's (checked by --check-assets with the game's types registered); the
// engine's part is the build list that the executable starts from.
TEST_F(SceneLoadingTest, TheGamesSceneListNamesTheInitAndGameScenes) {
    // Points the database at the game's own directory in place of the fixture's, before the list
    // is asked for.
    Assets().SetAssetDir(ROPESHOT_ASSET_DIR);
    EXPECT_EQ(Assets().SceneCount(), 2);
    EXPECT_EQ(Assets().ScenePath(0), "scenes/init.json");
    EXPECT_EQ(Assets().ScenePath(1), "scenes/game.json");
    EXPECT_THAT(Assets().Errors(), IsEmpty());
}

// The first two entries are sound and only the third fails, on a string where "length" needs a
// number. Loading is all or nothing, so the sound ones must not appear either.
TEST_F(SceneLoadingTest, ABrokenSceneCreatesNothingAndWakesNothing) {
    Write("templates/good.json", R"json({"root": {"components": [{"type": "Probe"}]}})json");
    Write("scenes/s.json", R"json({"objects": [
        {"name": "Fine", "components": [{"type": "Probe"}], "children": [{"name": "Child"}]},
        {"template": "templates/good.json"},
        {"name": "Broken", "components": [{"type": "Probe", "fields": {"length": "long"}}]}
    ]})json");
    const size_t before = engine::ObjectTable::LiveCount();

    EXPECT_FALSE(Assets().LoadScene("scenes/s.json"));
    EXPECT_THAT(RootNames(), IsEmpty());
    EXPECT_THAT(AwakeLog(), IsEmpty());
    // A frame is run to show that no Awake call was left waiting.
    GetWorld().Tick(0.02f);
    EXPECT_THAT(AwakeLog(), IsEmpty());
    // Only the template stays behind, in template storage: its root and its Probe.
    EXPECT_EQ(engine::ObjectTable::LiveCount(), before + 2);
    EXPECT_NE(Assets().Template("templates/good.json"), nullptr);
}

// Validation reports the same kind of errors as loading, but no object outlives the call and no
// Awake runs.
TEST_F(SceneLoadingTest, ValidatingASceneChecksEverythingAndLeavesNothingBehind) {
    Write("scenes/s.json", R"json({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})json");
    const size_t before = engine::ObjectTable::LiveCount();
    EXPECT_TRUE(Assets().ValidateScene("scenes/s.json"));
    EXPECT_EQ(engine::ObjectTable::LiveCount(), before);
    EXPECT_THAT(AwakeLog(), IsEmpty());

    Write("scenes/bad.json", R"json({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})json");
    EXPECT_FALSE(Assets().ValidateScene("scenes/bad.json"));
    // The indexes in the path count from 0. The list holds this one line, so the sound scene
    // validated earlier added none.
    EXPECT_THAT(Assets().Errors(),
                ElementsAre("scenes/bad.json: /objects/0/components/0/type: unknown component type \"Nope\""));
}

}  // namespace
}  // namespace asset_test

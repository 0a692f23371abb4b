/*
 * These tests follow a template from its file to its copies. Template loads the file once into
 * storage that the world does not run, and Instantiate or a scene entry copies it into the live
 * world. The central rule is that a reference inside a template points into the same copy after
 * copying, at every level of nesting, while the stored original stays unchanged. Probe and Marker
 * carry the references and values that are compared, and AwakeLog shows which objects woke.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetFixture.h"

namespace asset_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A body with an arm and a hand; the root's Probe points at the hand, the hand's at the root.
constexpr const char* kFigure = R"json({"root": {
    "id": "root",
    "components": [{"type": "Probe", "fields": {"length": 1.5, "other": "hand", "target": "arm"}}],
    "children": [{"name": "Arm", "id": "arm", "position": [1, 0, 0], "children": [
        {"name": "Hand", "id": "hand", "components": [{"type": "Probe", "fields": {"other": "root"}},
                                                      {"type": "Marker", "fields": {"tag": 1}}]}]}]}})json";

// Every test here starts with templates/figure.json in place, so its files can refer to it without
// writing it.
class TemplateTest : public AssetFixture {
protected:
    void SetUp() override {
        // The base set-up goes first, so that the fixture is ready before a file is written.
        AssetFixture::SetUp();
        Write("templates/figure.json", kFigure);
    }
};

TEST_F(TemplateTest, LoadsOnceIntoTemplateStorageAndNeverWakes) {
    engine::GameObject* figure = Assets().Template("templates/figure.json");
    ASSERT_NE(figure, nullptr) << ::testing::PrintToString(Assets().Errors());
    EXPECT_EQ(Assets().Template("templates/figure.json"), figure);
    // Another spelling of the same path has to find the stored template and not load a second one.
    EXPECT_EQ(Assets().Template("templates/./figure.json"), figure);
    EXPECT_TRUE(figure->IsTemplate());
    // The file gives the root no name, so it takes the file's name without the extension.
    EXPECT_EQ(figure->Name(), "figure");
    // A template is not among the world's roots, and the frame below does not wake it.
    EXPECT_THAT(RootNames(), IsEmpty());
    GetWorld().Tick(0.02f);
    EXPECT_THAT(AwakeLog(), IsEmpty());

    engine::Transform* hand = figure->transform().Find("Arm/Hand");
    ASSERT_NE(hand, nullptr);
    // The references are resolved in the template itself, before a copy is made.
    EXPECT_EQ(figure->GetComponent<Probe>()->other.Get(), hand->gameObject().GetComponent<Probe>());
}

TEST_F(TemplateTest, CopiesAreIndependentAndTheirReferencesPointAtTheirOwnObjects) {
    engine::GameObject* figure = Assets().Template("templates/figure.json");
    ASSERT_NE(figure, nullptr);
    engine::GameObject& first = GetWorld().Instantiate(*figure);
    engine::GameObject& second = GetWorld().Instantiate(*figure);

    // Each copy is compared only with its own objects. A reference that still led to the template
    // or to the other copy would fail here.
    for (engine::GameObject* copy : {&first, &second}) {
        auto* probe = copy->GetComponent<Probe>();
        engine::Transform* hand = copy->transform().Find("Arm/Hand");
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(probe->other.Get(), hand->gameObject().GetComponent<Probe>());
        EXPECT_EQ(probe->target.Get(), &copy->transform().Find("Arm")->gameObject());
        EXPECT_EQ(hand->gameObject().GetComponent<Probe>()->other.Get(), probe);
    }
    // A change to one copy must reach neither the other copy nor the template.
    first.GetComponent<Probe>()->length = 9;
    EXPECT_FLOAT_EQ(second.GetComponent<Probe>()->length, 1.5f);
    EXPECT_FLOAT_EQ(figure->GetComponent<Probe>()->length, 1.5f);
    // Two entries for each copy, root before hand. No frame has been run, so Instantiate itself
    // wakes the copy. Copies keep the template's names without a suffix.
    EXPECT_THAT(AwakeLog(), ElementsAre("figure other=Hand", "Hand other=figure", "figure other=Hand",
                                        "Hand other=figure"));
}

TEST_F(TemplateTest, InstanceEntriesApplyTransformFieldAndChildOverrides) {
    // In an entry made from a template, "fields" is keyed by component type and "children" by a
    // path inside the template. "Arm/Hand" is listed before "Arm" and renames the hand, so the
    // paths cannot depend on what other overrides do.
    Write("scenes/s.json", R"json({"objects": [
        {"template": "templates/figure.json", "id": "left", "name": "Left", "position": [5, 0, 0],
         "rotation": [0, 0, 90], "scale": 3, "layer": 10,
         "fields": {"Probe": {"length": 4, "label": "overridden"}},
         "children": {"Arm/Hand": {"id": "leftHand", "name": "Paw", "fields": {"Marker": {"tag": 8}}},
                      "Arm": {"position": [2, 0, 0], "active": false}}},
        {"template": "templates/figure.json", "name": "Right"},
        {"name": "Watcher", "components": [{"type": "Probe",
            "fields": {"target": "leftHand", "other": "left", "anyComponent": {"id": "leftHand", "component": "Marker"}}}]}
    ]})json");

    ASSERT_TRUE(Assets().LoadScene("scenes/s.json")) << ::testing::PrintToString(Assets().Errors());
    EXPECT_THAT(RootNames(), ElementsAre("Left", "Right", "Watcher"));
    engine::GameObject& left = *GetWorld().RootObjects()[0];
    engine::GameObject& right = *GetWorld().RootObjects()[1];
    engine::GameObject& watcher = *GetWorld().RootObjects()[2];

    EXPECT_TRUE(Near(left.transform().LocalPosition(), {5, 0, 0}));
    EXPECT_TRUE(Near(left.transform().LocalEulerAngles(), {0, 0, 90}));
    EXPECT_TRUE(Near(left.transform().LocalScale(), {3, 3, 3}));
    EXPECT_EQ(left.Layer(), 10);
    // Only the fields that were named change; the Probe's references keep what the template gave
    // them, as checked further down.
    EXPECT_FLOAT_EQ(left.GetComponent<Probe>()->length, 4);
    EXPECT_EQ(left.GetComponent<Probe>()->label, "overridden");
    // Renamed after every path was matched by the template's names.
    engine::Transform* paw = left.transform().Find("Arm/Paw");
    ASSERT_NE(paw, nullptr);
    EXPECT_EQ(paw->gameObject().GetComponent<Marker>()->tag, 8);
    EXPECT_TRUE(Near(left.transform().Find("Arm")->LocalPosition(), {2, 0, 0}));
    EXPECT_FALSE(left.transform().Find("Arm")->gameObject().ActiveSelf());
    // The reference inside the copy still points into the copy.
    EXPECT_EQ(left.GetComponent<Probe>()->other.Get(), paw->gameObject().GetComponent<Probe>());

    // The second instance has only a new name, so it shows that the overrides on Left did not leak
    // through the shared template.
    EXPECT_FLOAT_EQ(right.GetComponent<Probe>()->length, 1.5f);
    EXPECT_EQ(right.transform().Find("Arm/Hand")->gameObject().GetComponent<Marker>()->tag, 1);
    EXPECT_TRUE(right.transform().Find("Arm")->gameObject().ActiveSelf());

    auto* watch = watcher.GetComponent<Probe>();
    // An id given to an instance, or to a child through its path, can be used by other objects in
    // the scene just like an ordinary one.
    EXPECT_EQ(watch->target.Get(), &paw->gameObject());
    EXPECT_EQ(watch->other.Get(), left.GetComponent<Probe>());
    EXPECT_EQ(watch->anyComponent.Get(), paw->gameObject().GetComponent<Marker>());

    // The overrides were applied to the copy: the template keeps its length of 1.5 and its hand is
    // still called Hand.
    engine::GameObject* figure = Assets().Template("templates/figure.json");
    EXPECT_FLOAT_EQ(figure->GetComponent<Probe>()->length, 1.5f);
    EXPECT_NE(figure->transform().Find("Arm/Hand"), nullptr);
}

TEST_F(TemplateTest, NestedTemplatesKeepEachLevelsReferencesInsideEachCopy) {
    // Ids belong to the file that declares them: both figures carry an inner "hand" and "root",
    // while "a", "b" and "bHand" exist only at the level of the pair. B's "target" is overridden
    // with an id of the pair, but its "other" still comes from the figure. "b" is used before it
    // is declared.
    Write("templates/pair.json", R"json({"root": {"name": "Pair", "children": [
        {"template": "templates/figure.json", "name": "A", "id": "a"},
        {"template": "templates/figure.json", "name": "B", "fields": {"Probe": {"target": "a"}},
         "children": {"Arm/Hand": {"fields": {"Probe": {"chain": ["a", "b"]}}, "id": "bHand"}}, "id": "b"},
        {"name": "Referee", "components": [{"type": "Probe", "fields": {"target": "bHand", "other": "b"}}]}]}})json");
    // A third level: P1 changes one field deep inside its pair and P2 changes nothing. An empty
    // "fields" object is accepted.
    Write("templates/crowd.json", R"json({"root": {"children": [
        {"template": "templates/pair.json", "name": "P1", "fields": {}, "children": {"A": {"fields": {"Probe": {"count": 1}}}}},
        {"template": "templates/pair.json", "name": "P2"}]}})json");

    engine::GameObject* crowd = Assets().Template("templates/crowd.json");
    ASSERT_NE(crowd, nullptr) << ::testing::PrintToString(Assets().Errors());
    engine::GameObject& live = GetWorld().Instantiate(*crowd);

    // Both pairs must be wired alike, each within itself, although they come from the same
    // template.
    for (const char* pairName : {"P1", "P2"}) {
        SCOPED_TRACE(pairName);
        engine::Transform* pair = live.transform().Find(pairName);
        ASSERT_NE(pair, nullptr);
        engine::GameObject& a = pair->Find("A")->gameObject();
        engine::GameObject& b = pair->Find("B")->gameObject();
        engine::GameObject& bHand = pair->Find("B/Arm/Hand")->gameObject();
        auto* bProbe = b.GetComponent<Probe>();
        // The override replaces the figure's own "arm", and "a" means the sibling in this pair,
        // not the one in the other pair.
        EXPECT_EQ(bProbe->target.Get(), &a);
        EXPECT_EQ(bProbe->other.Get(), bHand.GetComponent<Probe>());  // from figure.json, inner level
        ASSERT_EQ(bHand.GetComponent<Probe>()->chain.size(), 2u);
        EXPECT_EQ(bHand.GetComponent<Probe>()->chain[0].Get(), a.GetComponent<Probe>());
        EXPECT_EQ(bHand.GetComponent<Probe>()->chain[1].Get(), bProbe);
        auto* referee = pair->Find("Referee")->gameObject().GetComponent<Probe>();
        EXPECT_EQ(referee->target.Get(), &bHand);
        EXPECT_EQ(referee->other.Get(), bProbe);
        EXPECT_FALSE(a.IsTemplate());
    }
    // The override of P1 stays in P1. P2 keeps 0, since no file sets a count for it.
    EXPECT_EQ(live.transform().Find("P1/A")->gameObject().GetComponent<Probe>()->count, 1);
    EXPECT_EQ(live.transform().Find("P2/A")->gameObject().GetComponent<Probe>()->count, 0);
}

// A reference to a template points at the stored original and makes no copy, which is why a
// template can name itself without endless nesting.
TEST_F(TemplateTest, ReferencesMayNameTemplatesIncludingTheTemplateItself) {
    Write("templates/spawner.json", R"json({"root": {"components": [{"type": "Probe",
        "fields": {"prefab": {"template": "templates/spawner.json"},
                   "anyComponent": {"template": "templates/figure.json", "component": "Probe"},
                   "other": {"template": "templates/figure.json"}}}]}})json");

    engine::GameObject* spawner = Assets().Template("templates/spawner.json");
    ASSERT_NE(spawner, nullptr) << ::testing::PrintToString(Assets().Errors());
    // The reference has already loaded the figure, so this call has to return that same object for
    // the comparisons below to hold.
    engine::GameObject* figure = Assets().Template("templates/figure.json");
    auto* probe = spawner->GetComponent<Probe>();
    EXPECT_EQ(probe->prefab.Get(), spawner);
    EXPECT_EQ(probe->anyComponent.Get(), figure->GetComponent<Probe>());
    // No component is named for "other", so the type of the field picks the Probe on the
    // template's root.
    EXPECT_EQ(probe->other.Get(), figure->GetComponent<Probe>());
}

}  // namespace
}  // namespace asset_test

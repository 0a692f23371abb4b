/*
 * Checks what Instantiate copies and where the references in the copy point. The fixture builds a
 * template tree whose root holds a Linker, with references to a child, to the child's Probe, to
 * itself and to an object outside the tree. The tests copy the tree, a part of it or a live copy,
 * and compare the result with the original. Templates run no hooks, so calls in the log come from
 * copies.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"

namespace engine::test {

// Puts a reference inside a struct, so that remapping has to reach into a single struct and into a
// list of them.
struct Link {
    static constexpr const char* kTypeName = "Link";
    Ref<GameObject> to;
    int weight = 0;
    static void DeclareFields(FieldList<Link>& f) { f("to", &Link::to)("weight", &Link::weight); }
};

// References of every shape a component can declare, plus one member that is not declared.
class Linker : public Component {
    ENGINE_TYPE(Linker, Component)
public:
    Ref<GameObject> object;
    Ref<Probe> probe;
    Ref<Component> anyComponent;
    std::vector<Ref<GameObject>> objects;
    Link link;
    std::vector<Link> links;
    float length = 1.0f;
    // Not in DeclareFields, so the copying does not know it: the fixture sets 99, and a copy has
    // the 7 given here.
    int undeclared = 7;
    static void DeclareFields(FieldList<Linker>& f) {
        f("object", &Linker::object)("probe", &Linker::probe)("anyComponent", &Linker::anyComponent)(
            "objects", &Linker::objects)("link", &Linker::link)("links", &Linker::links)("length", &Linker::length);
    }
};

// Made only with an argument, so a copy cannot make one.
class Unmakeable : public Component {
    ENGINE_TYPE(Unmakeable, Component)
public:
    explicit Unmakeable(int) {}
};

ENGINE_DEFINE_TYPE(Linker)
ENGINE_DEFINE_TYPE(Unmakeable)

namespace {

class InstantiateTest : public WorldTest {
protected:
    // T (Linker) with children A (Probe) and B; the Linker points into the tree and at Outside.
    InstantiateTest()
        : outside(world.CreateGameObject("Outside")),
          t(world.CreateTemplateObject("T")),
          a(world.CreateTemplateObject("A", &t.transform())),
          b(world.CreateTemplateObject("B", &t.transform())),
          linker(t.AddComponent<Linker>()) {
        Probe& probe = a.AddComponent<Probe>();
        linker.object = &b;
        linker.probe = &probe;
        linker.anyComponent = &linker;
        linker.objects = {&a, &outside, nullptr};
        linker.link = {&b, 3};
        linker.links = {{&a, 1}, {&outside, 2}};
        linker.length = 2.5f;
        linker.undeclared = 99;
        // The inactive state and layer 5 differ from what a new object has, so a copy that lost
        // them would be noticed.
        b.SetActive(false);
        b.SetLayer(5);
        a.transform().SetLocalPosition({1, 2, 3});
        a.transform().SetLocalEulerAngles({0, 90, 0});
        a.transform().SetLocalScale({2, 2, 2});
    }

    // Construction follows this order: t has to exist before a and b, which take its transform as
    // parent, and a before b, which makes them children 0 and 1.
    GameObject& outside;
    GameObject& t;
    GameObject& a;
    GameObject& b;
    Linker& linker;
};

TEST_F(InstantiateTest, InnerReferencesPointAtTheCopiesAndOuterOnesStay) {
    GameObject& copy = world.Instantiate(t);
    auto& l = *copy.GetComponent<Linker>();
    // A copy keeps the order of the children, so index 0 is the twin of A and index 1 that of B.
    GameObject& ca = copy.transform().GetChild(0).gameObject();
    GameObject& cb = copy.transform().GetChild(1).gameObject();
    ASSERT_NE(&ca, &a);
    EXPECT_EQ(l.object.Get(), &cb);
    EXPECT_EQ(l.probe.Get(), ca.GetComponent<Probe>());
    EXPECT_EQ(l.anyComponent.Get(), &l);
    EXPECT_EQ(l.objects, (std::vector<Ref<GameObject>>{&ca, &outside, nullptr}));
    EXPECT_EQ(l.link.to.Get(), &cb);
    EXPECT_EQ(l.link.weight, 3);
    ASSERT_EQ(l.links.size(), 2u);
    EXPECT_EQ(l.links[0].to.Get(), &ca);
    EXPECT_EQ(l.links[1].to.Get(), &outside);
    EXPECT_EQ(l.length, 2.5f);
    EXPECT_EQ(l.undeclared, 7) << "undeclared members start from their defaults";
    EXPECT_EQ(linker.object.Get(), &b) << "the original is untouched";
    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_FALSE(cb.ActiveSelf());
    EXPECT_EQ(cb.Layer(), 5);
}

TEST_F(InstantiateTest, LocalPoseCarriesOverUnderTheNewParent) {
    GameObject& parent = world.CreateGameObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& copy = world.Instantiate(t, &parent.transform());
    EXPECT_EQ(copy.transform().Parent(), &parent.transform());
    const Transform& ca = copy.transform().GetChild(0);
    EXPECT_EQ(ca.LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(ca.LocalScale(), glm::vec3(2, 2, 2));
    EXPECT_NEAR(ca.LocalEulerAngles().y, 90.0f, 1e-3f);
    // T sits at its parent's origin and A at local x 1, so under a parent at x 10 the copy of A
    // stands at 11.
    EXPECT_NEAR(ca.Position().x, 11.0f, 1e-5f);

    // The position given here is in world space: the copy ends at (0, 5, 0) although its parent
    // stands at x 10.
    GameObject& placed = world.Instantiate(a, {0, 5, 0}, glm::quat(1, 0, 0, 0), &parent.transform());
    EXPECT_NEAR(glm::distance(placed.transform().Position(), glm::vec3(0, 5, 0)), 0.0f, 1e-5f);
}

TEST_F(InstantiateTest, TemplatesStayAsleepAndCopiesWake) {
    world.Tick(0.02f);
    EXPECT_TRUE(Calls().empty());
    world.Instantiate(t);
    world.Tick(0.02f);
    // Only A carries a Probe, so the log is that of one component, from Awake through its first
    // frame.
    EXPECT_EQ(Calls(), (Sequence{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
    EXPECT_EQ(world.RootObjects().size(), 2u) << "Outside and the copy; templates are not listed";
}

TEST_F(InstantiateTest, ACopyOfAComponentReturnsItsTwin) {
    // The whole object is copied, but the result is the counterpart of the component passed in.
    // Its reference to itself now leads to the copy.
    Linker& copy = world.Instantiate(linker);
    EXPECT_NE(&copy, &linker);
    EXPECT_EQ(copy.anyComponent.Get(), &copy);
}

TEST_F(InstantiateTest, AComponentThatCannotBeMadeIsLeftOutAndReferencesToItReadEmpty) {
    auto& odd = b.AddComponent<Unmakeable>(1);
    linker.anyComponent = &odd;
    LogCapture log;
    GameObject& copy = world.Instantiate(t);
    EXPECT_TRUE(log.Contains("cannot copy component Unmakeable of \"B\""));
    EXPECT_EQ(copy.transform().GetChild(1).gameObject().GetComponent<Unmakeable>(), nullptr);
    // The original component still exists, so a reference that was merely kept would lead back
    // into the template.
    EXPECT_FALSE(copy.GetComponent<Linker>()->anyComponent);
}

TEST_F(InstantiateTest, CopyingALiveObjectUnderItselfCopiesItOnce) {
    GameObject& live = world.Instantiate(t);
    GameObject& copy = world.Instantiate(live, &live.transform());
    // The children are the copies of A and B plus the new copy. That one has just two, so it did
    // not pick itself up while its own parent was being copied.
    EXPECT_EQ(live.transform().ChildCount(), 3u);
    EXPECT_EQ(copy.transform().ChildCount(), 2u);
    EXPECT_EQ(copy.GetComponent<Linker>()->object.Get(), &copy.transform().GetChild(1).gameObject());
}

}  // namespace
}  // namespace engine::test

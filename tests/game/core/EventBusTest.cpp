/*
 * Checks three things: the typed event channels, the relay that turns pointer input into static
 * callbacks, and an object that outlives a scene load. The channel tests call the static channels
 * directly and compare the shared registry with a size taken at the start, because channels made
 * elsewhere may already be in it. The relay tests build a small canvas scene, queue pointer events
 * and tick the world, so that each event travels through the image to the relay and ends as a word
 * in a log. Channels and callbacks are static, so the handlers that log have to be taken off
 * again.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GlobalEvents.h"
#include "game/base/GlobalEventsMaitenance.h"
#include "game/base/OnGameInputEnable.h"
#include "game/core/DontDestroyOnLoad.h"
#include "game/core/GameInput.h"
#include "game/core/Hint.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;

// Event types of their own, so that channels the game or other tests made do not count.
struct Unheard {
    int value = 0;
};
struct Heard {
    int value = 0;
};

// Compares addresses and asks for exactly one match, so a channel listed twice gives false just as
// an absent one does.
bool Registered(GlobalEvents<>& channel) {
    const auto& all = GlobalEventsMaitenance::globalEvents;
    return std::count(all.begin(), all.end(), &channel) == 1;
}

// Writes its name and the event's value into a log it only refers to, so the log has to outlive
// it. Two listeners on one log make the order of calls across objects visible: a call with 1 heard
// by a and then b leaves "a:1", "b:1".
class Listener {
public:
    explicit Listener(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void Hear(Heard e) { log_.push_back(name_ + ":" + std::to_string(e.value)); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

TEST(GlobalEventsTest, ACallNobodyHearsMakesTheChannelAndRegistersNothing) {
    // Taken before this test first touches the channel, so a registration by either the call or
    // the instance lookup would show up as a difference.
    const size_t before = GlobalEventsMaitenance::globalEvents.size();
    GlobalEvents<Unheard>::Call({7});
    GlobalEvents<Unheard>& channel = GlobalEvents<Unheard>::EventSystemInstance();
    EXPECT_EQ(&channel, &GlobalEvents<Unheard>::EventSystemInstance()) << "one channel per type";
    EXPECT_EQ(GlobalEventsMaitenance::globalEvents.size(), before);
    EXPECT_FALSE(Registered(channel));
}

TEST(GlobalEventsTest, TheFirstSubscriberRegistersTheChannelOnceAndCallsRunInSubscriptionOrder) {
    std::vector<std::string> log;
    Listener a(log, "a"), b(log, "b");
    auto& happened = GlobalEvents<Heard>::Happened;
    GlobalEvents<>& channel = GlobalEvents<Heard>::EventSystemInstance();
    const size_t before = GlobalEventsMaitenance::globalEvents.size();

    happened.Add(&a, &Listener::Hear);
    EXPECT_TRUE(Registered(channel));
    happened.Add(&b, &Listener::Hear);
    // The same object and method once more: repeated subscriptions are not merged, so a is called
    // twice and its second call comes after b.
    happened.Add(&a, &Listener::Hear);
    GlobalEvents<Heard>::Call({1});
    EXPECT_THAT(log, ElementsAre("a:1", "b:1", "a:1"));

    // Emptied and filled again: the channel stays registered, still once.
    happened.Remove(&a, &Listener::Hear);
    // a was added twice, so it is removed twice before the channel is expected to be silent.
    happened.Remove(&a, &Listener::Hear);
    happened.Remove(&b, &Listener::Hear);
    log.clear();
    GlobalEvents<Heard>::Call({2});
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Registered(channel));
    happened.Add(&b, &Listener::Hear);
    GlobalEvents<Heard>::Call({3});
    EXPECT_THAT(log, ElementsAre("b:3"));
    EXPECT_TRUE(Registered(channel));
    // The channel was filled, emptied and filled again since the size was taken, yet that accounts
    // for one entry and not two.
    EXPECT_EQ(GlobalEventsMaitenance::globalEvents.size(), before + 1);
    // b is a local while the channel is static; a handler left behind would point at a dead object
    // on the next call.
    happened.Remove(&b, &Listener::Hear);
}

// The relay on a full-screen image of a real canvas, pressed through the engine's pointer input.
class GameInputTest : public ::testing::Test {
protected:
    GameInputTest() {
        world_.MakeCurrent();
        input_.SetScreenSize({1080, 1920});
        engine::GameObject& canvas = world_.CreateGameObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& relay = world_.CreateGameObject("InputRelay", &canvas.transform());
        auto& rect = relay.AddComponent<engine::RectTransform>();
        // Anchors from corner to corner with no size delta stretch the image over its whole
        // parent, so the points used by Touch land on it.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        image_ = &relay.AddComponent<engine::Image>();
        relay_ = &relay.AddComponent<GameInput>();
        // Lambdas cannot be compared, so each is filed under a key made of this object and a
        // number. The destructor builds the same keys again to find them.
        GameInput::OnPointerDown.Add(engine::HandlerKey::Of(this, 1), [this] { log_.push_back("down"); });
        GameInput::OnPointerUp.Add(engine::HandlerKey::Of(this, 2), [this] { log_.push_back("up"); });
        GameInput::OnPointerMove.Add(engine::HandlerKey::Of(this, 3), [this] { log_.push_back("move"); });
    }
    // The callbacks outlive the fixture and the lambdas capture it, so they have to be removed
    // before its members are gone.
    ~GameInputTest() override {
        GameInput::OnPointerDown.Remove(engine::HandlerKey::Of(this, 1));
        GameInput::OnPointerUp.Remove(engine::HandlerKey::Of(this, 2));
        GameInput::OnPointerMove.Remove(engine::HandlerKey::Of(this, 3));
    }
    // Presses, drags by (20, 20) and releases. Each step has a tick of its own, so the three
    // events are handled in separate frames and in this order.
    void Touch() {
        input_.QueueDown({300, 900});
        world_.Tick(0.02f);
        input_.QueueMove({320, 920});
        world_.Tick(0.02f);
        input_.QueueUp({320, 920});
        world_.Tick(0.02f);
    }

    // Has to be declared before input_, whose initialiser asks this world for the service; members
    // are built in declaration order.
    engine::World world_;
    engine::Input& input_ = world_.Service<engine::Input>();
    engine::Image* image_ = nullptr;
    GameInput* relay_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(GameInputTest, RelaysTheImagesPointerEventsToTheStaticCallbacks) {
    EXPECT_EQ(GameInput::OnPointerDown.Count(), 2u) << "an empty handler from the start, and this test's";
    Touch();
    EXPECT_THAT(log_, ElementsAre("down", "move", "up"));
}

TEST_F(GameInputTest, OnGameInputEnableSwitchesTheImageOffUntilItIsSentTrue) {
    GlobalEvents<OnGameInputEnable>::Call({false});
    EXPECT_FALSE(image_->RaycastTarget());
    Touch();
    EXPECT_TRUE(log_.empty());
    GlobalEvents<OnGameInputEnable>::Call({true});
    Touch();
    EXPECT_THAT(log_, ElementsAre("down", "move", "up"));
}

// Switching the object off leaves its subscription in place and switching it on adds another, so n
// handlers become n + 1. Both react to the same event with the same result, so the image still
// ends up off.
TEST_F(GameInputTest, ARelayEnabledTwiceHearsTheBusTwice) {
    const size_t before = GlobalEvents<OnGameInputEnable>::Happened.Count();
    relay_->gameObject().SetActive(false);
    relay_->gameObject().SetActive(true);
    EXPECT_EQ(GlobalEvents<OnGameInputEnable>::Happened.Count(), before + 1);
    GlobalEvents<OnGameInputEnable>::Call({false});
    EXPECT_FALSE(image_->RaycastTarget());
}

TEST_F(GameInputTest, AHintListensToReleasesWhileItIsEnabled) {
    const size_t before = GameInput::OnPointerUp.Count();
    engine::GameObject& hint = world_.CreateGameObject("Hint");
    hint.AddComponent<Hint>();
    EXPECT_EQ(GameInput::OnPointerUp.Count(), before + 1);
    Touch();  // heard, and nothing happens
    hint.SetActive(false);
    EXPECT_EQ(GameInput::OnPointerUp.Count(), before);
}

TEST(DontDestroyOnLoadTest, KeepsItsRootAcrossASceneLoad) {
    engine::World world;
    world.MakeCurrent();
    // Stands in for real scenes by making one object named after the index, so finding "Scene1"
    // later proves that the second load ran.
    world.SetSceneLoader([](engine::World& w, int index) {
        w.CreateGameObject("Scene" + std::to_string(index));
        return true;
    });
    ASSERT_TRUE(world.LoadSceneNow(0));
    engine::GameObject& root = world.CreateGameObject("Kept");
    world.CreateGameObject("Child", &root.transform());
    root.AddComponent<DontDestroyOnLoad>();
    // Has no DontDestroyOnLoad, and shows that the load does remove ordinary objects.
    engine::GameObject& other = world.CreateGameObject("Other");
    // These references turn false when their object is destroyed, so they can be asked after the
    // load, when a plain pointer to Other would dangle.
    const engine::Ref<engine::GameObject> kept(&root), gone(&other);
    world.LoadScene(1);
    world.Tick(0.02f);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
    EXPECT_NE(world.Find("Scene1"), nullptr);
}

}  // namespace
}  // namespace game::test

/*
 * Checks that an event calls its handlers at once, in the order they were added, and that a change
 * made to the list from inside a raise leaves the raise under way as it was. Each table row
 * subscribes listeners that append to one shared sequence; the test body then raises 1 and 2 and
 * compares the whole log, so an entry such as b2 tells who ran and in which raise. A second test
 * uses components as handlers and shows that a destroyed one still runs until its frame ends and
 * is skipped from then on.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Event.h"
#include "engine/core/TypeDefinition.h"

namespace engine::test {
namespace {

using Signal = Event<int>;

// Records its name and the argument; `onRaise` lets a row add or remove handlers from inside a raise.
struct Listener {
    std::string name;
    // Not owned. It must be set before the first raise, because On writes through it unchecked.
    Sequence* seen = nullptr;
    std::function<void()> onRaise;
    void On(int value) {
        seen->push_back(name + std::to_string(value));
        // The callback is taken out before it runs, so it fires once. In the row with a nested
        // raise the inner On(9) finds it empty; otherwise the raises would nest without end.
        if (auto f = std::exchange(onRaise, nullptr)) f();
    }
};

struct RaiseCase {
    const char* name;
    std::function<void(Signal&, Listener&, Listener&, Listener&)> run;  // subscribes, then raises 1 and 2
    Sequence expected;
};

TEST(Event, RaisesSynchronouslyInSubscriptionOrder) {
    const std::vector<RaiseCase> cases = {
        {"subscription order",
         [](Signal& e, Listener& a, Listener& b, Listener&) {
             e.Add(&b, &Listener::On);
             e.Add(&a, &Listener::On);
         },
         {"b1", "a1", "b2", "a2"}},
        {"the same handler twice runs twice",
         [](Signal& e, Listener& a, Listener&, Listener&) {
             e.Add(&a, &Listener::On);
             e.Add(&a, &Listener::On);
         },
         {"a1", "a1", "a2", "a2"}},
        {"Remove takes one subscription, the last added",
         [](Signal& e, Listener& a, Listener& b, Listener&) {
             e.Add(&a, &Listener::On);
             e.Add(&b, &Listener::On);
             e.Add(&a, &Listener::On);
             e.Remove(&a, &Listener::On);
         },
         {"a1", "b1", "a2", "b2"}},
        {"removing what was never added changes nothing",
         [](Signal& e, Listener& a, Listener& b, Listener&) {
             e.Add(&a, &Listener::On);
             e.Remove(&b, &Listener::On);
         },
         {"a1", "a2"}},
        {"added during a raise: runs from the next raise",
         [](Signal& e, Listener& a, Listener& b, Listener& c) {
             e.Add(&a, &Listener::On);
             e.Add(&b, &Listener::On);
             a.onRaise = [&] { e.Add(&c, &Listener::On); };
         },
         {"a1", "b1", "a2", "b2", "c2"}},
        {"removed during a raise: still runs in that raise",
         [](Signal& e, Listener& a, Listener& b, Listener&) {
             e.Add(&a, &Listener::On);
             e.Add(&b, &Listener::On);
             a.onRaise = [&] { e.Remove(&b, &Listener::On); };
         },
         {"a1", "b1", "a2"}},
        {"a handler removing itself during a raise",
         [](Signal& e, Listener& a, Listener& b, Listener&) {
             e.Add(&a, &Listener::On);
             e.Add(&b, &Listener::On);
             a.onRaise = [&] { e.Remove(&a, &Listener::On); };
         },
         {"a1", "b1", "b2"}},
        {"a raise inside a raise sees the list as it is then",
         [](Signal& e, Listener& a, Listener& b, Listener& c) {
             e.Add(&a, &Listener::On);
             e.Add(&b, &Listener::On);
             a.onRaise = [&] {
                 e.Add(&c, &Listener::On);
                 // The inner raise runs to its end first and includes the new handler, giving a9,
                 // b9, c9. The outer one then goes on with the list it began with, so b1 follows
                 // and there is no c1.
                 e.Invoke(9);
             };
         },
         {"a1", "a9", "b9", "c9", "b1", "a2", "b2", "c2"}},
        {"handlers with keys",
         [](Signal& e, Listener& a, Listener& b, Listener&) {
             // Two subscriptions share this key, and Remove drops the later one, which would have
             // logged a11 for the first raise. The key made with 2 has the same owner but counts
             // as another key, so its handler stays.
             const auto key = HandlerKey::Of(&a, 1);
             e.Add(key, [&a](int v) { a.On(v); });
             e.Add(HandlerKey::Of(&a, 2), [&b](int v) { b.On(v); });
             e.Add(key, [&a](int v) { a.On(v + 10); });
             e.Remove(key);
         },
         {"a1", "b1", "a2", "b2"}},
    };
    for (const RaiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sequence seen;
        // The third listener is the variable x but logs as "c", since c is already the loop's row.
        Listener a{"a", &seen, {}}, b{"b", &seen, {}}, x{"c", &seen, {}};
        Signal e;
        c.run(e, a, b, x);
        e.Invoke(1);
        // The second raise goes through the call operator, which must behave as Invoke does.
        e(2);
        EXPECT_EQ(seen, c.expected);
    }
}

class Subscriber : public Component {
    ENGINE_TYPE(Subscriber, Component)
public:
    Sequence* seen = nullptr;
    void On(int v) { seen->push_back(gameObject().Name() + std::to_string(v)); }
};

ENGINE_DEFINE_TYPE(Subscriber)

TEST_F(WorldTest, HandlersOfDeletedComponentsAreSkipped) {
    Sequence seen;
    Signal e;
    GameObject& a = world.CreateGameObject("a");
    GameObject& b = world.CreateGameObject("b");
    for (GameObject* go : {&a, &b}) {
        auto& s = go->AddComponent<Subscriber>();
        s.seen = &seen;
        e.Add(&s, &Subscriber::On);
    }
    // Nothing unsubscribes the component: it still answers raise 1, and once the tick has deleted
    // it the event itself must pass over it in raise 2.
    world.Destroy(a);
    e.Invoke(1);
    world.Tick(0.02f);
    e.Invoke(2);
    EXPECT_EQ(seen, (Sequence{"a1", "b1", "b2"}));
}

}  // namespace

}  // namespace engine::test

/*
 * Checks the dependency container: how a lookup finds a binding, how fields are injected and how
 * installation and initialisation run. Bindings are keyed by the type named in Bind, and a miss
 * climbs to the parent container until one answers or the lookup fails. Init runs the installers,
 * injects the bound components and then calls the registered initializables, once in total unless
 * an installer throws. The small types at the top each stand for one situation, such as a missing
 * dependency or fields spread over a base and a derived class.
 */
#include "game/app/Container.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/app/IInitializable.h"
#include "game/app/IInstaller.h"
#include "game/app/InjectorException.h"

namespace game::test {

// Outside the anonymous namespace, so that their full names are plain.
class IClock {
public:
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};
class Clock final : public IClock {
public:
    explicit Clock(int now = 0) : now_(now) {}
    int Now() const override { return now_; }

private:
    int now_;
};
struct Settings {
    int volume = 0;
};
// No test binds this type, so asking for it is a sure miss.
struct Unbound {};

// The unbound field sits between two that can be filled, which shows both what happens before a
// miss and what is left undone after it.
struct Consumer {
    Inject<IClock> clock;
    Inject<Unbound> unbound;
    Inject<Settings> settings;
    static void DeclareInjections(InjectList<Consumer>& f) {
        f(&Consumer::clock)(&Consumer::unbound)(&Consumer::settings);
    }
};

// A polymorphic family whose fields are spread over two levels.
class BaseService {
public:
    virtual ~BaseService() = default;
    Inject<Settings> settings;
    static void DeclareInjections(InjectList<BaseService>& f) { f(&BaseService::settings); }
};
// Lists just its own field; the container finds the inherited one through Super, so a derived
// class does not repeat what its base declares.
class DerivedService final : public BaseService {
public:
    using Super = BaseService;
    Inject<IClock> clock;
    static void DeclareInjections(InjectList<DerivedService>& f) { f(&DerivedService::clock); }
};

// Only ever handled through its base, and never registered.
class UnregisteredService final : public BaseService {
public:
    using Super = BaseService;
    Inject<IClock> clock;
    static void DeclareInjections(InjectList<UnregisteredService>& f) { f(&UnregisteredService::clock); }
};

// Declares no injections, so injecting it must compile and change nothing.
struct Plain {
    int value = 5;
};

// Counts its own Init calls.
class Starter final : public IInitializable {
public:
    void Init() override { ++inits; }
    int inits = 0;
};

// Throws until a test clears the flag. Runs are counted before the throw, so failed attempts count
// too, and a failed run binds nothing.
class FailingInstaller final : public IInstaller {
public:
    void Install(IContainer& container) override {
        ++runs;
        if (fail) throw std::runtime_error("installer broke");
        container.Bind<Settings>(std::make_shared<Settings>());
    }
    bool fail = true;
    int runs = 0;
};

namespace {

TEST(Container, LookupClimbsTheChainAndAnswersFromTheNearestBinding) {
    Container root;
    Container scene(&root);
    Container object(&scene);
    auto rootSettings = std::make_shared<Settings>();
    rootSettings->volume = 1;
    root.Bind<Settings>(rootSettings);
    EXPECT_EQ(&object.Component<Settings>(), rootSettings.get()) << "two hops up";

    // Bound by reference: the container answers with this very object and not a copy, so it has to
    // outlive the lookups.
    Settings sceneSettings{2};
    scene.Bind<Settings>(sceneSettings);
    EXPECT_EQ(object.Component<Settings>().volume, 2) << "the scene's binding shadows the root's";
    EXPECT_EQ(root.Component<Settings>().volume, 1) << "a top never asks below itself";
}

TEST(Container, MissesFailWithTheFullTypeNameAndTryGetIsTheQuietForm) {
    Container root;
    Container child(&root);
    try {
        child.Component<Settings>();
        FAIL() << "no exception";
    } catch (const InjectorException& e) {
        EXPECT_STREQ(e.what(), "game::test::Settings is not at container");
    }
    // A non-null junk value, never dereferenced, so that the null expected below can come only
    // from TryGetComponent itself.
    Settings* found = reinterpret_cast<Settings*>(0x1);
    EXPECT_FALSE(child.TryGetComponent(found));
    EXPECT_EQ(found, nullptr);

    Settings bound;
    root.Bind<Settings>(bound);
    EXPECT_TRUE(child.TryGetComponent(found));
    EXPECT_EQ(found, &bound);
}

// The key is the type written in Bind, not the class of the object: the Clock is found as IClock,
// but asking for Clock misses.
TEST(Container, BindingIsByTheNamedTypeOnly) {
    Container container;
    Clock clock(7);
    container.Bind<IClock>(clock);
    EXPECT_EQ(container.Component<IClock>().Now(), 7);
    Clock* concrete = nullptr;
    EXPECT_FALSE(container.TryGetComponent(concrete));
    EXPECT_THROW(container.Component<Clock>(), InjectorException);
}

TEST(Container, RebindingKeepsTheLastComponentInTheFirstPlace) {
    Container container;
    auto first = std::make_shared<DerivedService>();
    auto second = std::make_shared<DerivedService>();
    container.Bind<DerivedService>(first);
    Settings settings;
    container.Bind<Settings>(settings);
    Clock clock;
    container.Bind<IClock>(clock);
    container.Bind<DerivedService>(second);

    EXPECT_EQ(&container.Component<DerivedService>(), second.get());
    // Three entries after four Bind calls: the second service took over position 0 instead of
    // joining at the end.
    const std::vector<std::type_index> order = container.BoundTypes();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], std::type_index(typeid(DerivedService)));

    container.Init();
    // Both services are still alive here, but Init works on the current bindings and so reaches
    // just the second.
    EXPECT_FALSE(first->clock) << "the replaced component is not injected";
    EXPECT_EQ(second->clock.Get(), &clock);
    EXPECT_EQ(second->settings.Get(), &settings);
}

// The clock is filled, the unbound type throws, and the settings are not reached although they are
// bound. The clock is not taken back, so a caller that catches the exception holds a half-filled
// object.
TEST(Container, InjectionFillsFieldsInOrderAndStopsAtTheFirstMiss) {
    Container container;
    Clock clock;
    Settings settings;
    container.Bind<IClock>(clock);
    container.Bind<Settings>(settings);
    Consumer consumer;
    try {
        container.Inject(consumer);
        FAIL() << "no exception";
    } catch (const InjectorException& e) {
        EXPECT_STREQ(e.what(), "game::test::Unbound is not at container");
    }
    EXPECT_EQ(consumer.clock.Get(), &clock);
    EXPECT_FALSE(consumer.settings) << "fields after the miss stay unset";

    Plain plain;
    container.Inject(plain);
    EXPECT_EQ(plain.value, 5);
}

TEST(Container, InjectUsesTheRunTimeClassAndInjectOfTUsesT) {
    Container container;
    Clock clock;
    Settings settings;
    container.Bind<IClock>(clock);
    container.Bind<Settings>(settings);

    // Registration makes the derived class's fields known, so that an injection through a base
    // reference can reach them.
    Reflector::Register<DerivedService>();
    DerivedService service;
    BaseService& asBase = service;
    container.Bind<BaseService>(asBase);  // only the base type is named here
    container.Inject(asBase);
    EXPECT_EQ(service.clock.Get(), &clock) << "the derived class's own field";
    EXPECT_EQ(service.settings.Get(), &settings) << "the inherited field";

    DerivedService other;
    // Naming the type turns off the run-time class lookup, even though DerivedService is
    // registered by now.
    container.Inject<BaseService>(other);
    EXPECT_EQ(other.settings.Get(), &settings);
    EXPECT_FALSE(other.clock) << "Inject<T> fills only what T declares";

    engine::LogCapture capture;
    UnregisteredService unknown;
    BaseService& unknownAsBase = unknown;
    // The class is unknown, so the container falls back on the fields of the reference's type:
    // settings are filled, the clock is not. The second call repeats this without a second log
    // line.
    container.Inject(unknownAsBase);
    container.Inject(unknownAsBase);
    EXPECT_EQ(unknown.settings.Get(), &settings);
    EXPECT_FALSE(unknown.clock);
    ASSERT_EQ(capture.Count(engine::LogLevel::Error), 1u) << "once per class";
    EXPECT_TRUE(capture.Contains("game::test::UnregisteredService is injected through a game::test::BaseService "
                                 "reference before its injectable fields are known"));
}

TEST(Container, InitRunsOnceInjectionBeforeInitialisation) {
    Container container;
    Clock clock;
    container.Bind<IClock>(clock);
    Settings settings;
    container.Bind<Settings>(settings);
    auto service = std::make_shared<DerivedService>();
    container.Bind<DerivedService>(service);

    // Looks at the service's field at the moment its own Init runs, which records whether
    // injection came first.
    class Checker final : public IInitializable {
    public:
        explicit Checker(DerivedService& s) : service(s) {}
        void Init() override {
            ++inits;
            injectedFirst = static_cast<bool>(service.clock);
        }
        DerivedService& service;
        int inits = 0;
        bool injectedFirst = false;
    } checker(*service);
    Starter second;
    container.RegisterInitializable(checker);
    container.RegisterInitializable(second);

    container.Init();
    // Empties an injected field, so a second injection pass would show by filling it again.
    service->clock.Set(nullptr);
    container.Init();
    EXPECT_EQ(checker.inits, 1);
    EXPECT_EQ(second.inits, 1);
    EXPECT_TRUE(checker.injectedFirst);
    EXPECT_FALSE(service->clock) << "the second Init injected nothing";
    EXPECT_TRUE(container.Initialized());
}

TEST(Container, InstallerErrorsReachTheCallerAndInitCanBeRetried) {
    FailingInstaller installer;
    Container container(std::vector<IInstaller*>{&installer});
    EXPECT_THROW(container.Init(), std::runtime_error);
    // A failed installation leaves both flags down, and this is what lets the next Init run the
    // installer again.
    EXPECT_FALSE(container.Installed());
    EXPECT_FALSE(container.Initialized());
    installer.fail = false;
    container.Init();
    EXPECT_TRUE(container.Initialized());
    // Installation is complete by now, so this call does nothing: the count stays at 2, one failed
    // run and one good one.
    container.Install();
    EXPECT_EQ(installer.runs, 2);
    EXPECT_NO_THROW(container.Component<Settings>());
}

// A binding to an engine object does not keep it alive. Once the object is destroyed the scene's
// entry counts as a miss, and the lookup goes on to the parent.
TEST(Container, DestroyedEngineObjectsAreNoLongerAnswered) {
    engine::World world;
    world.MakeCurrent();
    Container root;
    Container scene(&root);
    engine::GameObject& kept = world.CreateGameObject("Kept");
    engine::GameObject& doomed = world.CreateGameObject("Doomed");
    root.Bind<engine::GameObject>(kept);
    scene.Bind<engine::GameObject>(doomed);
    EXPECT_EQ(&scene.Component<engine::GameObject>(), &doomed);
    world.Destroy(doomed);
    // The destruction is given a frame to take effect before the lookup is repeated.
    world.Tick(0.02f);
    EXPECT_EQ(&scene.Component<engine::GameObject>(), &kept) << "the lapsed binding lets the chain answer";
}

}  // namespace
}  // namespace game::test

/*
 * Checks how containers find a binding: an object's container asks the scene's, which asks the
 * application's, unless a custom parent is set. Containers run their installers and register their
 * components as they wake, so MakeContainer fills in the editor fields while waking is still held
 * back. Scene loads go to a recording loader in the fixture, which lets the start-up and
 * return-to-init paths run without scene files. Expected results are mostly told apart by the text
 * inside the bound Service.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/app/AMonoInstaller.h"
#include "game/app/ASOInstaller.h"
#include "game/app/AppContainer.h"
#include "game/app/AppStartup.h"
#include "game/app/IComponent.h"
#include "game/app/InitializationControll.h"
#include "game/app/InjectorException.h"
#include "game/app/MonoInstaller.h"
#include "game/app/SOInstaller.h"
#include "game/app/SceneContainer.h"
#include "support/ScratchRun.h"

namespace game::test {
namespace {

// Both installer kinds bind this one type, so the text is the only sign of which binding answered
// a lookup.
struct Service {
    std::string from;
};

// Binds a Service made for it, naming where it came from.
class ServiceMonoInstaller final : public AMonoInstaller {
public:
    // The text is copied when the installer runs, so `from` must be changed before the container
    // wakes; a later change would not reach the bound Service.
    void Install(IContainer& container) override { container.Bind<Service>(std::make_shared<Service>(from)); }
    std::string from = "scene installer";
};
class ServiceSOInstaller final : public ASOInstaller {
public:
    void Install(IContainer& container) override { container.Bind<Service>(std::make_shared<Service>(from)); }
    std::string from = "data-asset installer";
};

// A scene component that binds itself.
class Registrant final : public engine::Component, public IComponent {
public:
    // Binds this very object by reference, so a lookup can be compared by address; the counter
    // shows whether registration ran, and how often.
    void Register(IContainer& container) override {
        ++registrations;
        container.Bind<Registrant>(*this);
    }
    int registrations = 0;
};
// Can be listed among a container's components but does not implement IComponent, so converting
// the entry has to fail.
class NotAComponent final : public engine::Component {};

class SceneContainerTest : public ::testing::Test {
protected:
    SceneContainerTest() {
        world_.MakeCurrent();
        // Only notes the index and reports success. A test that needs something in the loaded
        // scene builds it in onLoad_.
        world_.SetSceneLoader([this](engine::World&, int index) {
            loads_.push_back(index);
            if (onLoad_) onLoad_(index);
            return true;
        });
    }

    // Builds a container on a new object; `configure` sets its editor fields before it wakes.
    template <typename C>
    C& MakeContainer(std::string_view name, const std::function<void(engine::GameObject&, C&)>& configure = {}) {
        // Objects made inside the scope wake when it closes, here as the function returns. The
        // caller therefore gets a container that has already tried to install.
        engine::World::ConstructionScope scope(world_);
        engine::GameObject& go = world_.CreateGameObject(name);
        C& container = go.AddComponent<C>();
        if (configure) configure(go, container);
        return container;
    }

    ScratchRun run_;
    engine::World world_;
    std::vector<int> loads_;
    std::function<void(int)> onLoad_;
};

TEST_F(SceneContainerTest, ContainersChainAppSceneAndObject) {
    AppContainer& app = MakeContainer<AppContainer>("App", [](engine::GameObject& go, AppContainer& c) {
        c.SetMonoInstallers({&go.AddComponent<ServiceMonoInstaller>()});
    });
    ASSERT_EQ(AppContainer::Instance(), &app);
    SceneContainer& scene = MakeContainer<SceneContainer>("Scene");
    MonoContainer& object = MakeContainer<MonoContainer>("Object");
    EXPECT_EQ(SceneContainer::Instance(), &scene);
    // Neither the object nor the scene has an installer, so the lookup climbs two levels to the
    // application's binding.
    EXPECT_EQ(object.Component<Service>().from, "scene installer");
    // Each container binds its own GameObject, so this lookup must end at the first level and not
    // return a parent's object.
    EXPECT_EQ(&object.Component<engine::GameObject>(), &object.gameObject()) << "its own object, bound first";
    EXPECT_EQ(&scene.Component<engine::GameObject>(), &scene.gameObject());
}

TEST_F(SceneContainerTest, CustomTopContainerReplacesTheSceneContainer) {
    // The scene binds a Service too, so the lookup below would give "scene installer" if the
    // custom parent were ignored.
    MakeContainer<SceneContainer>("Scene", [](engine::GameObject& go, SceneContainer& c) {
        c.SetMonoInstallers({&go.AddComponent<ServiceMonoInstaller>()});
    });
    MonoContainer& custom = MakeContainer<MonoContainer>("Custom", [](engine::GameObject& go, MonoContainer& c) {
        auto& installer = go.AddComponent<ServiceMonoInstaller>();
        installer.from = "custom";
        c.SetMonoInstallers({&installer});
    });
    MonoContainer& object = MakeContainer<MonoContainer>(
        "Object", [&](engine::GameObject&, MonoContainer& c) { c.SetCustomTopContainer(true, &custom); });
    EXPECT_TRUE(object.UseCustomTopContainer());
    EXPECT_EQ(object.Component<Service>().from, "custom");
}

TEST_F(SceneContainerTest, DataAssetInstallersRunAfterSceneInstallersAndWin) {
    ServiceSOInstaller asset;
    MonoContainer& container = MakeContainer<MonoContainer>("C", [&](engine::GameObject& go, MonoContainer& c) {
        // Set before the scene installers on purpose: the order of these two calls must not decide
        // which installer runs last.
        c.SetSOInstallers({&asset});
        c.SetMonoInstallers({&go.AddComponent<ServiceMonoInstaller>()});
    });
    EXPECT_EQ(container.Component<Service>().from, "data-asset installer");
}

TEST_F(SceneContainerTest, ComponentListsRegisterThroughInstallersAndContainers) {
    ServiceSOInstaller asset;
    SOInstaller soInstaller;
    Registrant* registrant = nullptr;
    MonoContainer& container = MakeContainer<MonoContainer>("C", [&](engine::GameObject& go, MonoContainer& c) {
        registrant = &go.AddComponent<Registrant>();
        auto& monoInstaller = go.AddComponent<MonoInstaller>();
        // The installer does no binding of its own here; it passes on the listed component, which
        // then binds itself.
        monoInstaller._monoBehaviours = {registrant};
        c.SetMonoInstallers({&monoInstaller});
        c.SetSOInstallers({&soInstaller});
    });
    EXPECT_EQ(&container.Component<Registrant>(), registrant);
    // One registration exactly, although the container has two installers.
    EXPECT_EQ(registrant->registrations, 1);
}

TEST_F(SceneContainerTest, AnEntryThatIsNotAComponentStopsInstallationWithOneErrorLine) {
    engine::LogCapture capture;
    Registrant* later = nullptr;
    MonoContainer& container = MakeContainer<MonoContainer>("Broken", [&](engine::GameObject& go, MonoContainer& c) {
        later = &go.AddComponent<Registrant>();
        // The bad entry comes first, so the valid one after it shows that installation stops there
        // and does not skip ahead.
        c.SetMonoComponents({&go.AddComponent<NotAComponent>(), later});
    });
    EXPECT_FALSE(container.Installed());
    EXPECT_EQ(later->registrations, 0);
    ASSERT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    // The container is named twice because the start-up message wraps the installation error,
    // which carries the name itself; the index 0 points to the failing list entry.
    EXPECT_TRUE(capture.Contains("Broken (MonoContainer): the container did not start: Broken (MonoContainer): "
                                 "_monoComponents[0] (Component on \"Broken\") cannot be converted to IComponent"))
        << capture.Lines().back().text;
    EXPECT_THROW(container.Component<Registrant>(), InjectorException);
}

TEST_F(SceneContainerTest, AppContainerSurvivesTheLoadOfTheGameScene) {
    // Gives the loaded scene a container of its own, whose lookup at the end must still reach the
    // application's Service.
    onLoad_ = [this](int index) {
        if (index == AppStartup::kGameSceneBuildIndex) MakeContainer<SceneContainer>("GameScene");
    };
    AppContainer& app = MakeContainer<AppContainer>("App", [](engine::GameObject& go, AppContainer& c) {
        // AppStartup serves both as an installer and as a component whose Start requests the load.
        c.SetMonoInstallers({&go.AddComponent<AppStartup>(), &go.AddComponent<ServiceMonoInstaller>()});
    });
    world_.Tick(0.02f);  // AppStartup's Start asks for the game scene, loaded at the end of the frame
    EXPECT_EQ(loads_, std::vector<int>{AppStartup::kGameSceneBuildIndex});
    ASSERT_EQ(AppContainer::Instance(), &app);
    ASSERT_NE(SceneContainer::Instance(), nullptr);
    EXPECT_EQ(SceneContainer::Instance()->Component<Service>().from, "scene installer");
}

TEST_F(SceneContainerTest, SceneWithoutTheAppContainerWarnsVibratesAndReturnsToInit) {
    engine::LogCapture capture;
    {
        // The warning and the vibration are checked before any frame has run, so they must come
        // from the component's waking; the load itself is seen only after the Tick.
        engine::World::ConstructionScope scope(world_);
        world_.CreateGameObject("Control").AddComponent<InitializationControll>();
    }
    EXPECT_TRUE(capture.Contains(
        "<color=darkblue>Corestrap:</color> App container not initialized, resolved via init scene load\nLOOK AT: "));
    EXPECT_EQ(run_.Journal("haptic"), std::vector<nlohmann::json>{"vibrate"});
    world_.Tick(0.02f);
    EXPECT_EQ(loads_, std::vector<int>{InitializationControll::kInitSceneBuildIndex});
}

TEST_F(SceneContainerTest, SceneWithTheAppContainerStaysWhereItIs) {
    MakeContainer<AppContainer>("App");
    // Opened after the application container is made, so only warnings from the control's part of
    // the test are counted.
    engine::LogCapture capture;
    world_.CreateGameObject("Control").AddComponent<InitializationControll>();
    world_.Tick(0.02f);
    EXPECT_TRUE(loads_.empty());
    EXPECT_TRUE(run_.Journal("haptic").empty());
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace game::test

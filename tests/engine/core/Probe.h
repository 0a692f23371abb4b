#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine::test {

// Every hook the probes of a test received, as "Name.Hook" in the order they ran. The name is the
// component's own name when set, else its object's.
std::vector<std::string>& Calls();
void Record(std::string text);

// Runs after each hook a probe records (copies included), so a case can create, destroy or deactivate
// from inside any hook.
using Reaction = std::function<void(class Probe&, std::string_view hook)>;
Reaction& OnHook();

class Probe : public Component {
    ENGINE_TYPE(Probe, Component)
public:
    std::string Tag() const { return Name().empty() ? gameObject().Name() : Name(); }

    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void FixedUpdate() override { Hook("FixedUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }

private:
    void Hook(std::string_view hook);
};

// A fresh current world and an empty record for each test.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() {
        Calls().clear();
        OnHook() = nullptr;
        world.MakeCurrent();
    }
    ~WorldTest() override { OnHook() = nullptr; }

    // One frame, marked in the record.
    void Frame(float dt = 0.02f) {
        Record("frame");
        world.Tick(dt);
    }
    GameObject& WithProbe(std::string_view name, Transform* parent = nullptr) {
        GameObject& go = world.CreateGameObject(name, parent);
        go.AddComponent<Probe>();
        return go;
    }

    World world;
};

using Sequence = std::vector<std::string>;

}  // namespace engine::test

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"

namespace bench {

using namespace engine;

// Small components of the kind a level template carries: a few declared fields and a reference to a
// sibling, remapped by every copy.
class Spinner : public Component {
    ENGINE_TYPE(Spinner, Component)
public:
    float speed = 1;
    glm::vec3 axis{0, 1, 0};
    int turns = 0;
    Ref<GameObject> sibling;
    void Start() override { ++turns; }
    static void DeclareFields(FieldList<Spinner>& f) {
        f("speed", &Spinner::speed)("axis", &Spinner::axis)("turns", &Spinner::turns)("sibling", &Spinner::sibling);
    }
};

class Badge : public Component {
    ENGINE_TYPE(Badge, Component)
public:
    std::string label = "badge";
    Color tint;
    Ref<Spinner> partner;
    static void DeclareFields(FieldList<Badge>& f) {
        f("label", &Badge::label)("tint", &Badge::tint)("partner", &Badge::partner);
    }
};

// Overrides nothing that runs per frame.
class Idle : public Component {
    ENGINE_TYPE(Idle, Component)
public:
    int value = 0;
};

class IdleWithUpdate : public Component {
    ENGINE_TYPE(IdleWithUpdate, Component)
public:
    void Update() override {}
};

ENGINE_DEFINE_TYPE(Spinner)
ENGINE_DEFINE_TYPE(Badge)
ENGINE_DEFINE_TYPE(Idle)
ENGINE_DEFINE_TYPE(IdleWithUpdate)

namespace {

// A tree of `count` template objects, ten children per node, breadth first. Every object has a Spinner
// pointing at its previous sibling; every other one a Badge pointing at that sibling's Spinner.
GameObject& BuildTemplate(World& world, int count) {
    std::vector<GameObject*> made{&world.CreateTemplateObject("root")};
    made[0]->AddComponent<Spinner>();
    for (size_t parent = 0; made.size() < static_cast<size_t>(count); ++parent) {
        GameObject* previous = nullptr;
        for (int k = 0; k < 10 && made.size() < static_cast<size_t>(count); ++k) {
            GameObject& go = world.CreateTemplateObject("node", &made[parent]->transform());
            go.transform().SetLocalPosition({static_cast<float>(k), 0, 0});
            auto& spinner = go.AddComponent<Spinner>();
            spinner.speed = static_cast<float>(k);
            spinner.sibling = previous;
            if (previous && made.size() % 2 == 0) go.AddComponent<Badge>().partner = previous->GetComponent<Spinner>();
            previous = &go;
            made.push_back(&go);
        }
    }
    return *made[0];
}

// Copy and start (the Tick runs every Start); the copy is destroyed outside the timed region.
void InstantiateTemplate1000(benchmark::State& state) {
    World world;
    GameObject& original = BuildTemplate(world, 1000);
    for (auto _ : state) {
        GameObject& copy = world.Instantiate(original);
        world.Tick(0.02f);
        state.PauseTiming();
        world.Destroy(copy);
        world.Tick(0.02f);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(InstantiateTemplate1000)->Unit(benchmark::kMicrosecond);

// The same in a steady state: copy, start, destroy, one frame to delete, all timed.
void InstantiateDestroyCycle1000(benchmark::State& state) {
    World world;
    GameObject& original = BuildTemplate(world, 1000);
    for (auto _ : state) {
        GameObject& copy = world.Instantiate(original);
        world.Tick(0.02f);
        world.Destroy(copy);
        world.Tick(0.02f);
    }
}
BENCHMARK(InstantiateDestroyCycle1000)->Unit(benchmark::kMicrosecond);

// One frame (one fixed step) of a world holding 2,000 started components that do nothing per frame.
template <typename T>
void IdleFrame2000(benchmark::State& state) {
    World world;
    for (int i = 0; i < 2000; ++i) world.CreateGameObject("idle").AddComponent<T>();
    world.Tick(0.02f);
    for (auto _ : state) world.Tick(0.02f);
}
BENCHMARK(IdleFrame2000<Idle>)->Name("IdleFrame2000")->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleFrame2000<IdleWithUpdate>)->Name("IdleFrame2000/EmptyUpdate")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench

BENCHMARK_MAIN();

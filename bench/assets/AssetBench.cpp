#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <unistd.h>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"

namespace bench {

using namespace engine;

// A component of the size level objects have: a few values and references to other objects of the file.
class Piece : public Component {
    ENGINE_TYPE(Piece, Component)
public:
    float mass = 1;
    glm::vec3 axis{0, 1, 0};
    std::string label;
    Ref<GameObject> anchor;
    std::vector<Ref<Piece>> links;
    static void DeclareFields(FieldList<Piece>& f) {
        f("mass", &Piece::mass)("axis", &Piece::axis)("label", &Piece::label)("anchor", &Piece::anchor)(
            "links", &Piece::links);
    }
};
ENGINE_DEFINE_TYPE(Piece)

namespace {

std::string Entry(int i, int count) {
    return fmt::format(
        R"({{"name": "Piece{0}", "id": "p{0}", "position": [{0}, 1, 2], "rotation": [0, 45, 0], "layer": 11,
            "components": [{{"type": "Piece", "fields": {{"mass": 2.5, "axis": [1, 0, 0], "label": "piece",
            "anchor": "p{1}", "links": ["p{1}", "p{2}"]}}}}]}})",
        i, (i + 1) % count, (i + 7) % count);
}

// This run's scratch folder, named with the process id (benchmark runs of several checkouts share the
// machine's temporary folder) and removed at exit.
const std::filesystem::path& ScratchRoot() {
    static const struct Root {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / fmt::format("ropeshot-bench-assets-{}", getpid());
        ~Root() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } root;
    return root.path;
}

// The asset folder of the benchmarks: a scene of `count` objects with references across the file, and a
// scene of `count / 10` copies of a ten-object template, each with overrides.
std::filesystem::path WriteAssets(int count) {
    const auto dir = ScratchRoot() / "shared";
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    std::string flat = R"({"objects": [)";
    for (int i = 0; i < count; ++i) flat += (i ? ",\n" : "") + Entry(i, count);
    std::ofstream(dir / "scenes/flat.json") << flat << "]}";

    std::string piece = R"({"root": {"name": "Group", "children": [)";
    for (int i = 0; i < 10; ++i) piece += (i ? ",\n" : "") + Entry(i, 10);
    std::ofstream(dir / "templates/group.json") << piece << "]}}";
    std::string copies = R"({"objects": [)";
    for (int i = 0; i < count / 10; ++i) {
        copies += fmt::format(R"({}{{"template": "templates/group.json", "position": [{}, 0, 0],
            "fields": {{}}, "children": {{"Piece3": {{"fields": {{"Piece": {{"mass": 4}}}}}}}}}})",
                              i ? ",\n" : "", i);
    }
    std::ofstream(dir / "scenes/copies.json") << copies << "]}";
    return dir;
}

const std::filesystem::path& Assets() {
    static const std::filesystem::path dir = [] {
        TypeRegistry::Register<Piece>();
        Log::SetEchoToStderr(false);
        return WriteAssets(1000);
    }();
    return dir;
}

// Reading, building, resolving and waking a scene; each iteration in a fresh world (templates not cached).
void LoadScene(benchmark::State& state, const char* scene) {
    const auto& dir = Assets();
    for (auto _ : state) {
        World world;
        auto& assets = world.Service<AssetDatabase>();
        assets.SetAssetDir(dir);
        if (!assets.LoadScene(scene)) state.SkipWithError("the scene did not load");
        benchmark::DoNotOptimize(world.ObjectCount());
    }
}

void BM_LoadScene1000Objects(benchmark::State& state) { LoadScene(state, "scenes/flat.json"); }
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

void BM_LoadScene100TemplateCopies(benchmark::State& state) { LoadScene(state, "scenes/copies.json"); }
BENCHMARK(BM_LoadScene100TemplateCopies)->Unit(benchmark::kMillisecond);

// An instance of a template of n children that overrides every child, a chain of n templates each
// referring to the next, the last one broken, and a scene of n root objects whose last entry is broken:
// each loads (or fails and is undone) in time linear in n (the big-O line of the output says so).
const std::filesystem::path& ScalingAssets(int n) {
    static std::map<int, std::filesystem::path> dirs;
    auto [it, made] = dirs.try_emplace(n);
    if (!made) return it->second;
    Assets();
    const auto dir = ScratchRoot() / fmt::format("scaling-{}", n);
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    std::string wide = R"({"root": {"children": [)";
    std::string overrides;
    for (int i = 0; i < n; ++i) {
        wide += fmt::format(R"({}{{"name": "c{}"}})", i ? "," : "", i);
        overrides += fmt::format(R"({}"c{}": {{"active": false}})", i ? "," : "", i);
    }
    std::ofstream(dir / "templates/wide.json") << wide << "]}}";
    std::ofstream(dir / "scenes/overrides.json")
        << R"({"objects": [{"template": "templates/wide.json", "children": {)" << overrides << "}}]}";
    std::string roots = R"({"objects": [)";
    for (int i = 0; i < n; ++i) roots += "{},";
    std::ofstream(dir / "scenes/roots.json") << roots << R"({"components": [{"type": "Nope"}]}]})";
    for (int i = 0; i < n; ++i) {
        const std::string next = i + 1 < n ? fmt::format(R"({{"template": "templates/chain{}.json"}})", i + 1) : "7";
        std::ofstream(dir / fmt::format("templates/chain{}.json", i))
            << R"({"root": {"components": [{"type": "Piece", "fields": {"anchor": )" << next << "}}]}}";
    }
    it->second = dir;
    return it->second;
}

// One load per iteration in a fresh world of the scaling folder for n = the benchmark's argument; `loads`
// says whether the load is the one expected (true for a file meant to load, false for a broken one).
void ScalingLoad(benchmark::State& state, const std::function<bool(AssetDatabase&)>& loads) {
    const auto& dir = ScalingAssets(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        World world;
        auto& assets = world.Service<AssetDatabase>();
        assets.SetAssetDir(dir);
        assets.SetLogErrors(false);
        if (!loads(assets)) state.SkipWithError("the load did not go as expected");
    }
    state.SetComplexityN(state.range(0));
}

void BM_ChildOverrides(benchmark::State& state) {
    ScalingLoad(state, [](AssetDatabase& assets) { return assets.LoadScene("scenes/overrides.json"); });
}
BENCHMARK(BM_ChildOverrides)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity()->Unit(benchmark::kMillisecond);

void BM_BrokenEndOfATemplateChain(benchmark::State& state) {
    ScalingLoad(state, [](AssetDatabase& assets) { return !assets.Template("templates/chain0.json"); });
}
BENCHMARK(BM_BrokenEndOfATemplateChain)->RangeMultiplier(4)->Range(1 << 6, 1 << 10)->Complexity()->Unit(benchmark::kMillisecond);

void BM_BrokenSceneOfManyRoots(benchmark::State& state) {
    ScalingLoad(state, [](AssetDatabase& assets) { return !assets.LoadScene("scenes/roots.json"); });
}
BENCHMARK(BM_BrokenSceneOfManyRoots)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench

BENCHMARK_MAIN();

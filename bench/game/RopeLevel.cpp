/*
 * Generates a level with a chosen number of hostages on ropes and makes it loadable through a
 * temporary asset folder. That folder links to the real assets and holds the generated file beside
 * them. The constructor switches the engine's global asset folder and the destructor switches it
 * back, so the object must outlive whatever loads from it. The folder is named by process, so two
 * such objects must not be alive together.
 */
#include "RopeLevel.h"

#include <cmath>
#include <fstream>

#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"

namespace bench {
namespace {

constexpr int kColumns = 16;
constexpr float kLeft = -4.9f;
constexpr float kColumnStep = 0.65f;
constexpr float kTop = 5.4f;
constexpr float kRowStep = 3.6f;
constexpr float kZ = -0.5f;
// The rope's lower end lies this far aside of its upper end: the rope starts tilted by about 20 degrees.
constexpr float kSideways = 0.7f;
// From the rope's lower end down to the hostage's origin, as the shipped levels hang them.
constexpr float kBodyBelowEnd = 0.62f;

nlohmann::json Vec(float x, float y, float z) {
    return nlohmann::json::array({x, y, z});
}

// Each hostage adds a mount, a hostage and a rope. The index makes the ids unique, and the rope
// finds its two ends through them.
nlohmann::json LevelJson(int hostages) {
    const float length = static_cast<float>(kLinksPerRope) / 10.0f;  // the tube rope's 10 links a unit
    // Pythagoras keeps the straight distance between the rope's ends equal to its length: a length
    // of 2 gives a drop of about 1.87. The length must not be below kSideways, or the root is of a
    // negative number.
    const float drop = std::sqrt(length * length - kSideways * kSideways);
    auto children = nlohmann::json::array();
    children.push_back({{"template", "templates/player/player.json"}, {"position", Vec(-4.3f, -7.0f, kZ)}});
    for (int i = 0; i < hostages; ++i) {
        // Fills rows from the left: hostage 17 lands in column 1 of row 1, at x = -4.25 and y =
        // 1.8.
        const float x = kLeft + kColumnStep * static_cast<float>(i % kColumns);
        const float y = kTop - kRowStep * static_cast<float>(i / kColumns);
        const std::string mount = fmt::format("mount{}", i);
        const std::string body = fmt::format("hostage{}", i);
        children.push_back({{"template", "templates/level/mount.json"},
                            {"id", mount},
                            {"name", "Mount"},
                            {"position", Vec(x, y + 0.1f, kZ)}});
        children.push_back({{"template", "templates/gameplay/hostage.json"},
                            {"name", fmt::format("Hostage {}", i)},
                            {"position", Vec(x + kSideways, y - drop - kBodyBelowEnd, kZ)},
                            {"children", {{"Body", {{"id", body}}}}}});
        children.push_back({{"template", "templates/gameplay/rope.json"},
                            {"name", fmt::format("Rope {}", i)},
                            {"position", Vec(x, y, kZ)},
                            {"fields",
                             {{"Rope",
                               {{"attachableObject", {{"id", body}, {"component", "Rigidbody"}}},
                                {"attachableArchorObject", mount}}}}},
                            {"children", {{"End", {{"position", Vec(kSideways, -drop, 0)}}}}}});
    }
    return {{"root",
             {{"name", "RopeLevel"},
              {"components", nlohmann::json::array({{{"type", "Level"}}})},
              {"children", children}}}};
}

}  // namespace

RopeLevel::RopeLevel(int hostages) {
    dir_ = std::filesystem::temp_directory_path() / fmt::format("ropeshot-bench-ropes-{}", getpid());
    std::filesystem::remove_all(dir_);
    previousAssets_ = engine::Paths::AssetDir();
    std::filesystem::create_directories(dir_ / "bench-levels");
    for (const auto& entry : std::filesystem::directory_iterator(previousAssets_)) {
        // The target is made absolute because a relative link would be resolved from the temporary
        // folder.
        std::filesystem::create_directory_symlink(std::filesystem::absolute(entry.path()),
                                                  dir_ / entry.path().filename());
    }
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // asset folder is switched.
    std::ofstream(dir_ / Asset()) << LevelJson(hostages).dump(1);
    engine::Paths::SetAssetDir(dir_);
}

RopeLevel::~RopeLevel() {
    engine::Paths::SetAssetDir(previousAssets_);
    std::error_code ec;
    // remove_all deletes symbolic links without following them, so the real assets stay untouched.
    // The error code keeps a failure from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace bench

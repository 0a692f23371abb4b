#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/LayerMask.h"

namespace engine {

// The world-wide physics settings, read from assets/physics.json:
//   {
//     "gravity": [0, -9.81, 0],
//     "substeps": 1,            // Bullet steps inside each fixed step (1..16)
//     "solverIterations": 10,   // default iterations of the constraint solver (1..255)
//     "sleepThreshold": 0.005,  // kinetic energy per unit mass below which a body may sleep
//     "layers": {"Rope": 16},   // optional names for layer numbers
//     "ignoredPairs": [["Rope", "Rope"], [13, 16]]  // layer pairs that never touch
//   }
// Every key is optional; layers collide with each other unless a pair is listed.
struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int substeps = 1;
    int solverIterations = 10;
    float sleepThreshold = 0.005f;
    std::vector<std::pair<std::string, int>> layerNames;

    PhysicsSettings();

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    // The layers that touch `layer`.
    LayerMask CollisionMask(int layer) const;
    // -1 for an unknown name.
    int LayerNamed(std::string_view name) const;

    // On any problem returns nothing and appends one line per problem, "file: /json/pointer: what is wrong".
    static std::optional<PhysicsSettings> Parse(std::string_view text, const std::string& fileLabel,
                                                std::vector<std::string>& errors);
    static std::optional<PhysicsSettings> Load(const std::filesystem::path& file, std::vector<std::string>& errors);
    // assets/physics.json of the asset folder.
    static std::filesystem::path DefaultFile();

private:
    std::array<uint32_t, kLayerCount> masks_;
};

}  // namespace engine

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <glm/gtc/epsilon.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/assets/TestTypes.h"

namespace asset_test {

inline bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// A scratch asset folder of its own per test, a world, and the log silenced (errors are asserted on
// through AssetDatabase::Errors()).
class AssetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Write(std::string_view relativePath, std::string_view text);
    engine::AssetDatabase& Assets() { return world_->Service<engine::AssetDatabase>(); }
    engine::World& GetWorld() { return *world_; }
    // The live root objects' names, in order.
    std::vector<std::string> RootNames() const;

    std::filesystem::path dir_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::LogCapture> capture_;
};

}  // namespace asset_test

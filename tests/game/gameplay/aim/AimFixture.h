#pragma once

#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/ScratchRun.h"

namespace engine {
class AssetDatabase;
class GameObject;
}  // namespace engine

namespace game {
class CustomizationManager;
}

namespace game::test {

// Registers every loadable type once, as the executable does.
void RegisterTypesOnce();

// A world with physics, the asset folder and a skin catalogue manager (no tiles), stepped by fixed frames.
class AssetWorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    AssetWorldTest();
    ~AssetWorldTest() override;

    void Frames(int count);
    engine::GameObject& Spawn(const std::string& templatePath, const glm::vec3& position = glm::vec3(0.0f));
    // A static box on `layer`, `size` wide.
    engine::GameObject& Block(const char* name, int layer, const glm::vec3& position, const glm::vec3& size);

    ScratchRun run_;
    engine::LogCapture capture_;
    engine::World world_;
    engine::AssetDatabase* assets_ = nullptr;
    CustomizationManager* customization_ = nullptr;
};

}  // namespace game::test

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/ScratchRun.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {
class Button;
class CustomAmmunitionItem;
class CustomizationManager;
}  // namespace game

namespace game::test {

// The parts every reward screen talks to, over a real store file: the ads manager (with no network: the test
// answers its videos), and a skin catalogue whose only locked skins are `lockedSkins` projectiles. The test
// builds its screens in `scene`, inside the same construction, after the catalogue, as the game scene orders
// them; one frame then runs every Start.
class RewardsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    RewardsFixture();
    ~RewardsFixture() override;

    void Build(int lockedSkins, const std::function<void()>& scene);
    void Frames(int count);
    void Seconds(float seconds);

    // An interface element with its own canvas group, as the scene files make one.
    template <typename T>
    T& Element(const char* name, engine::Transform* parent = nullptr);
    game::Button& MakeButton(const char* name, engine::Transform* parent = nullptr);
    engine::Text& Label(const char* name, engine::Transform* parent = nullptr);
    engine::Image& Picture(const char* name, engine::Transform* parent = nullptr);

    // A click as the interface delivers it: only where every canvas group above lets it through.
    static void Click(game::Button& button);
    // A rewarded video becomes available; the one requested closes, earned or not.
    static void VideoReady();
    static void FinishVideo(bool rewarded);

    game::CustomizationManager& Catalogue() const { return *catalogue_; }
    // The locked projectile skins, in their order.
    std::vector<game::CustomAmmunitionItem*> LockedTiles() const;
    size_t Logged(const std::string& text) const;

    ScratchRun run_;
    engine::LogCapture log_;
    std::unique_ptr<engine::World> world_;

private:
    game::CustomizationManager* catalogue_ = nullptr;
};

}  // namespace game::test

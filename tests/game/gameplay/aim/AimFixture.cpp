/*
 * Builds the small world that the projectile and skin tests run in. The constructor registers
 * types, creates the physics and asset services, adds the customization manager and ends with one
 * tick, so a test body starts after the first frame. The helpers then add template copies or plain
 * boxes to that world and advance it in fixed frames.
 */
#include "AimFixture.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/meta/CustomizationManager.h"
#include "game/meta/MetaTypes.h"
#include "game/props/PropsTypes.h"
#include "game/ui/GameUiTypes.h"

namespace game::test {

void RegisterTypesOnce() {
    // A function-local static is initialised once per process, so later fixtures that call this
    // skip the registrations.
    static const bool registered = [] {
        engine::RegisterAssetTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::RegisterAnimTypes();
        engine::RegisterPhysicsTypes();
        RegisterGameCoreTypes();
        RegisterGameplayTypes();
        RegisterGameUiTypes();
        RegisterPropsTypes();
        RegisterMetaTypes();
        return true;
    }();
    (void)registered;
}

AssetWorldTest::AssetWorldTest() {
    RegisterTypesOnce();
    world_.MakeCurrent();
    world_.Service<engine::PhysicsWorld>();
    assets_ = &world_.Service<engine::AssetDatabase>();
    assets_->SetAssetDir(ROPESHOT_ASSET_DIR);
    customization_ = &world_.CreateGameObject("Customization").AddComponent<CustomizationManager>();
    world_.Tick(kFrame);
}

AssetWorldTest::~AssetWorldTest() = default;

void AssetWorldTest::Frames(int count) {
    for (int i = 0; i < count; ++i) world_.Tick(kFrame);
}

engine::GameObject& AssetWorldTest::Spawn(const std::string& templatePath, const glm::vec3& position) {
    const engine::GameObject* original = assets_->Template(templatePath);
    EXPECT_NE(original, nullptr) << templatePath;
    // EXPECT_NE records the failure without leaving the function, so a placeholder object is
    // returned to keep the reference valid while the test runs on.
    if (!original) return world_.CreateGameObject("missing " + templatePath);
    engine::GameObject& copy = world_.Instantiate(*original);
    copy.transform().SetPosition(position);
    return copy;
}

engine::GameObject& AssetWorldTest::Block(const char* name, int layer, const glm::vec3& position,
                                          const glm::vec3& size) {
    engine::GameObject& go = world_.CreateGameObject(name);
    go.SetLayer(layer);
    go.transform().SetPosition(position);
    // No Rigidbody is added here, so the box stays where it is put. Tests that want a moving body
    // add one themselves.
    go.AddComponent<engine::BoxCollider>().SetSize(size);
    return go;
}

}  // namespace game::test

/*
 * Checks how materials store named colours and how renderers share them. A renderer draws the
 * shared material until GetMaterial gives it a copy of its own; from then on changes to either
 * leave the other alone, until a shared material is set again.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

class MaterialTest : public ::testing::Test {
protected:
    MaterialTest() {
        world.MakeCurrent();
        shared.color = kRed;
        shared.SetColor(Material::kTopColor, kBlue);
    }
    MeshRenderer& MakeRenderer() {
        auto& r = world.CreateGameObject("R").AddComponent<MeshRenderer>();
        r.SetSharedMaterial(&shared);
        return r;
    }
    World world;
    // Not owned by the renderers, which only point to it. Declared after the world, it is
    // destroyed first, while they still exist.
    Material shared;
};

TEST_F(MaterialTest, NamedColoursIncludeTheMainColour) {
    EXPECT_EQ(shared.GetColor(Material::kMainColor), kRed);
    shared.SetColor(Material::kMainColor, kBlue);
    EXPECT_EQ(shared.GetColor(), kBlue);
    EXPECT_EQ(shared.GetColor("_TopColor"), kBlue);
    EXPECT_TRUE(shared.HasColor("_TopColor"));
    EXPECT_FALSE(shared.HasColor("_BottomColor"));
    // A name that was never set reads as the clear colour and is not an error.
    EXPECT_EQ(shared.GetColor("_BottomColor"), Color::Clear());
    shared.SetColor("_TopColor", kRed);
    // The main colour lives outside this list, and setting a name again replaces its entry, so one
    // remains.
    EXPECT_EQ(shared.colors.size(), 1u);
}

TEST_F(MaterialTest, OwnMaterialIsCopiedOnceAndLeavesTheSharedOneAlone) {
    MeshRenderer& a = MakeRenderer();
    MeshRenderer& b = MakeRenderer();
    Material& own = a.GetMaterial();
    EXPECT_EQ(&a.GetMaterial(), &own);
    EXPECT_NE(&own, &shared);
    EXPECT_EQ(own.GetColor(Material::kTopColor), kBlue);
    own.SetColor(kBlue);
    EXPECT_EQ(shared.GetColor(), kRed);
    EXPECT_EQ(a.DrawnMaterial(), &own);
    EXPECT_EQ(b.DrawnMaterial(), &shared);
    // A change to the shared material reaches every renderer still drawing it, not the copy.
    shared.SetColor(Color::Black());
    EXPECT_EQ(b.DrawnMaterial()->GetColor(), Color::Black());
    EXPECT_EQ(a.DrawnMaterial()->GetColor(), kBlue);
    // Setting a shared material discards the renderer's copy, so own must not be used from here
    // on.
    a.SetSharedMaterial(&shared);
    EXPECT_FALSE(a.HasOwnMaterial());
    EXPECT_EQ(a.DrawnMaterial(), &shared);
}

TEST_F(MaterialTest, RendererWithoutMaterialCopiesTheDefault) {
    auto& r = world.CreateGameObject("R").AddComponent<MeshRenderer>();
    EXPECT_EQ(r.DrawnMaterial(), nullptr);
    // With nothing to copy from, the renderer clones the default material; painting the clone must
    // not tint the default that others get.
    r.GetMaterial().SetColor(kRed);
    EXPECT_EQ(RenderSystem::DefaultMaterial().GetColor(), Color::White());
}

TEST_F(MaterialTest, CopiedRendererSharesTheMaterialButNotTheCopy) {
    MeshRenderer& a = MakeRenderer();
    a.GetMaterial().SetColor(kBlue);
    // The duplicate starts from the shared material, so it does not inherit the blue of the
    // original's own copy.
    MeshRenderer& copy = world.Instantiate(a);
    EXPECT_EQ(copy.SharedMaterial(), &shared);
    EXPECT_FALSE(copy.HasOwnMaterial());
}

TEST_F(MaterialTest, SharedMaterialThatIsDestroyedReadsAsNone) {
    auto temporary = std::make_unique<Material>();
    auto& r = world.CreateGameObject("R").AddComponent<MeshRenderer>();
    r.SetSharedMaterial(temporary.get());
    // The renderer must notice that its material is gone rather than follow a dangling pointer;
    // GetMaterial then falls back to a white one.
    temporary.reset();
    EXPECT_EQ(r.DrawnMaterial(), nullptr);
    EXPECT_EQ(r.GetMaterial().GetColor(), Color::White());
}

}  // namespace
}  // namespace engine

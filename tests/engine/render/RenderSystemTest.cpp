/*
 * Checks what the render system puts into its draw list, without a window or a graphics context.
 * The fixture sets up a world with a camera and a recording backend; a test adds objects, ticks
 * the world once through Frame and reads the resulting list: passes, order, colours, light,
 * backdrop and particle quads. Positions are chosen against the camera at z = -10, so depths and
 * on-screen sizes can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Member order matters: render is taken from world, so world must be declared first. The recorder
// is declared later still, so it is destroyed before the world.
class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() {
        world.MakeCurrent();
        world.Service<Input>().SetScreenSize({540, 960});
        GameObject& camera = world.CreateGameObject("Camera");
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<Camera>();
        render.SetBackend(&recorder);
        opaque.color = Color{0.8f, 0.4f, 0.4f, 1};
    }
    // Detaches the recorder while it still exists; otherwise the world's render system would be
    // left pointing at a destroyed backend.
    ~RenderSystemTest() override { render.SetBackend(nullptr); }

    // Places a sphere of radius 0.5 with the given material. The material is passed by pointer and
    // may be null, in which case the sphere is drawn in the default white.
    MeshRenderer& Add(std::string_view name, glm::vec3 position, Material* material) {
        GameObject& go = world.CreateGameObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<MeshFilter>().mesh = PrimitiveMesh::Sphere;
        auto& r = go.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(material);
        return r;
    }
    // One tick builds one frame. The list belongs to the render system, so read it, or copy what
    // is needed from it, before asking for the next frame.
    const DrawList& Frame() {
        world.Tick(0.02f);
        return render.LastDrawList();
    }

    World world;
    RenderSystem& render = world.Service<RenderSystem>();
    NullRenderer recorder{true};
    Material opaque;
};

TEST_F(RenderSystemTest, HeadlessNullRendererBuildsNothing) {
    Add("A", {0, 0, 0}, &opaque);
    // With recording off the tick neither fills the list nor counts as a rendered frame, so the
    // count below is 1 after two ticks.
    recorder.SetRecording(false);
    EXPECT_TRUE(Frame().opaque.empty());
    EXPECT_EQ(recorder.FramesRendered(), 0u);
    recorder.SetRecording(true);
    EXPECT_EQ(Frame().opaque.size(), 1u);
    EXPECT_EQ(recorder.FramesRendered(), 1u);
    EXPECT_EQ(render.LastDrawList().viewport, glm::ivec2(540, 960));
}

TEST_F(RenderSystemTest, FadingMovesARendererToTheBlendedPassAndZeroAlphaHidesIt) {
    MeshRenderer& a = Add("A", {0, 0, 0}, &opaque);
    MeshRenderer& b = Add("B", {1, 0, 0}, &opaque);
    Add("C", {2, 0, 0}, nullptr);
    MeshRenderer& hidden = Add("Hidden", {3, 0, 0}, &opaque);
    hidden.gameObject().SetActive(false);
    // Both renderers share opaque, yet GetMaterial gives edits that stay with one renderer: a ends
    // at alpha 0.5 and b at 0. If the edits reached the shared material, the second would hide a
    // as well.
    a.GetMaterial().SetColor(opaque.color.WithAlpha(0.5f));
    b.GetMaterial().SetColor(opaque.color.WithAlpha(0.0f));
    const DrawList& frame = Frame();
    ASSERT_EQ(frame.opaque.size(), 1u);  // C, in the default white
    EXPECT_EQ(frame.opaque[0].color, glm::vec4(1.0f));
    ASSERT_EQ(frame.transparent.size(), 1u);
    EXPECT_FLOAT_EQ(frame.transparent[0].color.a, 0.5f);
    Material glass;
    glass.transparent = true;
    b.SetSharedMaterial(&glass);
    // Glass is blended because of its flag, not its alpha, so b now joins the half-faded a.
    EXPECT_EQ(Frame().transparent.size(), 2u);
}

TEST_F(RenderSystemTest, BlendedDrawsGoBackToFront) {
    Material glass;
    glass.transparent = true;
    Add("Near", {0, 0, -5}, &glass);
    Add("Far", {0, 0, 20}, &glass);
    Add("Middle", {0, 0, 3}, &glass);
    const DrawList& frame = Frame();
    ASSERT_EQ(frame.transparent.size(), 3u);
    // Depth is measured from the camera at z = -10: 20 gives 30, 3 gives 13 and -5 gives 5. The
    // objects are added in another order, so the list must have been sorted.
    EXPECT_FLOAT_EQ(frame.transparent[0].viewDepth, 30.0f);
    EXPECT_FLOAT_EQ(frame.transparent[1].viewDepth, 13.0f);
    EXPECT_FLOAT_EQ(frame.transparent[2].viewDepth, 5.0f);
}

TEST_F(RenderSystemTest, OverlayDrawsComeLastInTheirOwnPassBackToFront) {
    Material marker;
    marker.overlay = true;
    Add("Wall", {0, 0, 0}, &opaque);
    Add("FarMarker", {0, 0, 10}, &marker);
    Add("NearMarker", {0, 0, -5}, &marker);
    const DrawList& frame = Frame();
    EXPECT_EQ(frame.opaque.size(), 1u);
    EXPECT_TRUE(frame.transparent.empty());
    // One marker lies behind the wall and one in front of it; both leave the ordinary passes.
    // Their depths are 20 and 5, the farther one first.
    ASSERT_EQ(frame.overlay.size(), 2u);
    EXPECT_GT(frame.overlay[0].viewDepth, frame.overlay[1].viewDepth);
}

TEST_F(RenderSystemTest, GradientRendererBecomesTheBackdrop) {
    Material gradient;
    gradient.shader = MaterialShader::Gradient;
    gradient.SetColor(Material::kTopColor, Color{0, 0, 1, 1});
    MeshRenderer& backdrop = Add("Background", {0, 0, 50}, &gradient);
    // The top colour was set on the shared material and this one through the renderer. Both must
    // arrive, so the renderer's own values start from the shared ones.
    backdrop.GetMaterial().SetColor(Material::kBottomColor, Color{1, 1, 0, 1});
    const DrawList& frame = Frame();
    EXPECT_TRUE(frame.hasBackground);
    // The backdrop renderer has a sphere mesh, but it is not drawn as geometry too.
    EXPECT_TRUE(frame.opaque.empty());
    EXPECT_EQ(frame.backgroundTop, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(frame.backgroundBottom, glm::vec4(1, 1, 0, 1));
    backdrop.gameObject().SetActive(false);
    EXPECT_FALSE(Frame().hasBackground);
}

// A round shape is drawn with as many segments as its radius on screen needs: fewer for a small or far one,
// more on a larger screen, the full shape up close. Other shapes and meshes of their own are drawn as they are.
TEST_F(RenderSystemTest, RoundShapesTakeTheDetailOfTheirSizeOnScreen) {
    MeshRenderer& sphere = Add("Sphere", {0, 0, 0}, &opaque);
    // Sets scale, position and screen size together, then draws a frame and returns the sphere's
    // triangle count, so no call depends on the values left by the one before.
    auto triangles = [&](float scale, glm::vec3 at, glm::vec2 screen) {
        sphere.transform().SetLocalScale(glm::vec3(scale));
        sphere.transform().SetPosition(at);
        world.Service<Input>().SetScreenSize(screen);
        return Frame().opaque.at(0).mesh->indices.size() / 3;
    };
    const glm::vec2 phone{540, 960};
    const size_t full = Mesh::Builtin(PrimitiveMesh::Sphere).indices.size() / 3;
    // Scale 0.1 makes a radius of 0.05, seen from 10 units away. At z = 40 the distance is 50, so
    // it looks a fifth as large; doubling the screen doubles its radius in pixels.
    const size_t small = triangles(0.1f, {0, 0, 0}, phone);
    EXPECT_LT(small, full / 4);
    EXPECT_LT(triangles(0.1f, {0, 0, 40}, phone), small);   // farther away
    EXPECT_GT(triangles(0.1f, {0, 0, 0}, {1080, 1920}), small);  // the same sphere on a larger screen
    EXPECT_EQ(triangles(8.0f, {0, 0, 0}, phone), full);
    // Squashed, it keeps the detail of its widest axis.
    sphere.transform().SetLocalScale({0.02f, 8.0f, 0.02f});
    EXPECT_EQ(Frame().opaque.at(0).mesh->indices.size() / 3, full);
    // An orthographic camera sizes it by its view height alone.
    Camera::Main()->orthographic = true;
    // Distances of 10 and 50 units must give the same count, unlike with the perspective camera
    // above.
    EXPECT_EQ(triangles(0.1f, {0, 0, 0}, phone), triangles(0.1f, {0, 0, 40}, phone));
    EXPECT_LT(triangles(0.1f, {0, 0, 40}, phone), full / 4);
    EXPECT_EQ(triangles(8.0f, {0, 0, 40}, phone), full);

    MeshFilter& filter = *sphere.GetComponent<MeshFilter>();
    sphere.transform().SetLocalScale(glm::vec3(0.1f));
    filter.mesh = PrimitiveMesh::Box;
    EXPECT_EQ(Frame().opaque.at(0).mesh, &Mesh::Builtin(PrimitiveMesh::Box));
    Mesh& own = filter.DynamicMesh();
    // Assigning into the reference keeps the mesh's address, so the pointer can be compared below.
    // At scale 0.1 a built-in sphere would be reduced, but this one must be drawn as given, and in
    // place of the box chosen before.
    own = Mesh::Sphere(48, 24);
    EXPECT_EQ(Frame().opaque.at(0).mesh, &own);
}

TEST_F(RenderSystemTest, LightComesFromTheFirstEnabledLight) {
    // Copied by value, because later frames may change the list. The scene has no light yet, so
    // this is the default direction.
    const glm::vec3 fallback = Frame().light.direction;
    EXPECT_NEAR(glm::length(fallback), 1.0f, 1e-5f);
    EXPECT_LT(fallback.y, 0.0f);  // from above
    GameObject& go = world.CreateGameObject("Sun");
    auto& light = go.AddComponent<Light>();
    light.intensity = 0.5f;
    // Turning 90 degrees about x swings the forward axis from +z to -y. The intensity is already
    // multiplied into the listed colour, hence 0.5 in each channel.
    go.transform().SetEulerAngles({90, 0, 0});  // straight down
    const DrawList& frame = Frame();
    EXPECT_LT(glm::distance(frame.light.direction, glm::vec3(0, -1, 0)), 1e-5f);
    EXPECT_EQ(frame.light.color, glm::vec3(0.5f));
}

TEST_F(RenderSystemTest, NoCameraDrawsNoSceneButStillTheBackdrop) {
    // Camera::Main is asked while the camera is still active; from here on the scene has none.
    Camera::Main()->gameObject().SetActive(false);
    Add("A", {0, 0, 0}, &opaque);
    Material gradient;
    gradient.shader = MaterialShader::Gradient;
    Add("Background", {0, 0, 0}, &gradient);
    const DrawList& frame = Frame();
    EXPECT_FALSE(frame.hasCamera);
    EXPECT_TRUE(frame.opaque.empty());
    EXPECT_TRUE(frame.hasBackground);
}

TEST_F(RenderSystemTest, ParticlesBecomeCameraFacingQuadsBatchedByBlending) {
    // Play is never called: the system starts by itself, and its burst is emitted in the first
    // tick, after these fields are set. Zero speed and radius keep the particles at the origin,
    // which fixes the corner positions checked below.
    auto burst = [&](bool additive, int count) -> ParticleSystem& {
        GameObject& go = world.CreateGameObject("Fx");
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.bursts = {{0.0f, count}};
        ps.startSpeed = {0, 0};
        ps.startSize = {2, 2};
        ps.radius = 0;
        ps.additive = additive;
        ps.fadeOut = false;
        return ps;
    };
    burst(false, 3);
    burst(true, 2);
    burst(false, 4);
    const DrawList& frame = Frame();
    ASSERT_EQ(frame.particleBatches.size(), 2u);
    EXPECT_FALSE(frame.particleBatches[0].additive);
    // The two blended systems, 3 + 4 quads, share one batch although the additive one was created
    // between them.
    EXPECT_EQ(frame.particleBatches[0].quadCount, 7u);
    EXPECT_TRUE(frame.particleBatches[1].additive);
    EXPECT_EQ(frame.particleBatches[1].quadCount, 2u);
    // 9 quads with 4 corners each.
    ASSERT_EQ(frame.particleVertices.size(), 36u);
    // A quad of size 2 at the origin, facing the camera: corners one unit out along screen x and y.
    const auto& v = frame.particleVertices;
    // Corners 0 and 3 are diagonal opposites, lower left and upper right.
    EXPECT_LT(glm::distance(v[0].position, glm::vec3(-1, -1, 0)), 1e-4f);
    EXPECT_LT(glm::distance(v[3].position, glm::vec3(1, 1, 0)), 1e-4f);
}

}  // namespace
}  // namespace engine

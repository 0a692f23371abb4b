/*
 * Collects what one world shows into a draw list, passes it to the backend and steps the particle
 * systems. Two phase handlers drive it: one calls SimulateParticles, the other DrawFrame, which
 * fills frame_ through BuildDrawList. The camera is read first, because mesh detail, draw depth
 * and the facing of particles come from its view and projection; meshes, particles and the canvas
 * follow in that order. Building only reads the registered lists, so a draw list can also be built
 * outside the Render phase.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererBackend.h"

namespace engine {
namespace {

// At this alpha a full-strength colour changes an 8-bit channel by 255/512, just under half a
// step, so skipping the draw loses nothing visible.
constexpr float kInvisibleAlpha = 1.0f / 512.0f;

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Eases from 0 at edge0 to 1 at edge1 with no kink at either end. The edges must differ, as their
// distance is the divisor.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The camera's axes in world space, worked out once per frame and shared by the particles.
struct Billboard {
    glm::vec3 right;
    glm::vec3 up;
    glm::vec3 toViewer;
};

// axisX and axisY reach from the centre to the edges, so they are half extents. Exactly four
// vertices go in per quad; AddParticles divides by four to count quads.
void AppendQuad(DrawList& out, const glm::vec3& centre, const glm::vec3& axisX, const glm::vec3& axisY,
                float shape, const glm::vec4& color) {
    static constexpr glm::vec2 kCorners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const glm::vec2& c : kCorners) {
        out.particleVertices.push_back({centre + axisX * c.x + axisY * c.y, c, shape, color});
    }
}

void AppendParticles(DrawList& out, const ParticleSystem& system, const Billboard& view) {
    const bool local = system.simulationSpace == ParticleSpace::Local;
    const glm::mat4& toWorld = system.transform().LocalToWorldMatrix();
    for (const Particle& p : system.Particles()) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Size runs linearly from the start size to endSize times it: size 0.2 with endSize 3
        // gives a half extent of 0.1 at birth, 0.2 at mid-life and 0.3 at the end.
        const float half = 0.5f * p.size * (1.0f + (system.endSize - 1.0f) * t);
        glm::vec4 color = p.color.ToVec4();
        // Full alpha holds for the first 60% of life, then eases out: half is left at 80% and none
        // at the end.
        if (system.fadeOut) color.a *= 1.0f - SmoothStep(0.6f, 1.0f, t);
        if (color.a <= kInvisibleAlpha || half <= 0) continue;
        // Only the position goes through the object's matrix; the object's scale does not change
        // the particle's size.
        const glm::vec3 centre = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
        const float angle = glm::radians(p.rotation);
        switch (system.renderMode) {
            case ParticleRenderMode::Billboard:
                AppendQuad(out, centre, view.right * half, view.up * half, 0.0f, color);
                break;
            case ParticleRenderMode::Square: {
                const float c = std::cos(angle) * half;
                const float s = std::sin(angle) * half;
                // Turns both edges within the camera plane and keeps them perpendicular: at 90
                // degrees the x edge points up and the y edge points left.
                AppendQuad(out, centre, view.right * c + view.up * s, view.up * c - view.right * s, 1.0f,
                           color);
                break;
            }
            case ParticleRenderMode::Confetti: {
                // angleAxis expects a unit axis; another length would distort the strip as well as
                // turn it.
                const glm::quat q = glm::angleAxis(angle, p.axis);
                // A strip catching the light as it turns: brightest when it faces the viewer.
                const float facing = std::abs(glm::dot(q * glm::vec3(0, 0, 1), view.toViewer));
                // Ranges from 0.55 edge-on to 1 face-on; the absolute value above lights front and
                // back alike.
                const float shade = 0.55f + 0.45f * facing;
                AppendQuad(out, centre, q * glm::vec3(half, 0, 0), q * glm::vec3(0, half * 0.5f, 0), 1.0f,
                           {color.r * shade, color.g * shade, color.b * shade, color.a});
                break;
            }
        }
    }
}

// The round built-in shapes at the detail their size on screen needs: software GL pays for every triangle,
// and a sphere a few pixels across has the full shape's 2,304.
const Mesh& AtScreenDetail(const MeshFilter& filter, const glm::mat4& model, const DrawList& out) {
    const PrimitiveMesh kind = filter.mesh;
    const bool round = kind == PrimitiveMesh::Sphere || kind == PrimitiveMesh::Capsule || kind == PrimitiveMesh::Cylinder;
    if (filter.HasDynamicMesh() || !round) return filter.SharedMesh();
    // The built-in round shapes have radius 0.5; the cylinder is straight along y.
    const float x = glm::length(glm::vec3(model[0]));
    // Stretching a cylinder along y makes it longer but its circle no wider, so that scale must
    // not raise the segment count.
    const float y = kind == PrimitiveMesh::Cylinder ? 0.0f : glm::length(glm::vec3(model[1]));
    const float z = glm::length(glm::vec3(model[2]));
    const float radius = 0.5f * std::max({x, y, z});
    const float w = (out.projection * out.view * model[3]).w;  // 1 for an orthographic camera
    // At or behind the camera plane the division below has no meaning, so the full mesh is used.
    // Written as a negation, the test catches NaN too.
    if (!(w > 1e-4f)) return filter.SharedMesh();
    // Radius on screen in pixels: radius 0.5, projection scale 2, a viewport 1000 high and w 10
    // give 0.5 * 2 * 0.5 * 1000 / 10 = 50.
    const float pixels = radius * std::abs(out.projection[1][1]) * 0.5f * static_cast<float>(out.cameraViewport.w) / w;
    return Mesh::Builtin(kind, Mesh::RoundSegmentsFor(pixels));
}

}  // namespace

void DrawList::Clear() {
    viewport = {0, 0};
    hasCamera = false;
    view = projection = glm::mat4(1.0f);
    cameraPosition = glm::vec3(0.0f);
    clearColor = {0, 0, 0, 1};
    hasBackground = false;
    light = SceneLight{};
    // Clearing keeps each vector's storage, so reusing one list frame after frame soon stops
    // allocating.
    opaque.clear();
    transparent.clear();
    overlay.clear();
    particleVertices.clear();
    particleBatches.clear();
    canvasVertices.clear();
    canvasIndices.clear();
    canvasBatches.clear();
}

RenderSystem::RenderSystem(World& world) : world_(world) {
    simulateKey_ = world_.AddPhaseHandler(FramePhase::Animation, [this](float dt) { SimulateParticles(dt); });
    renderKey_ = world_.AddPhaseHandler(FramePhase::Render, [this](float) { DrawFrame(); });
}

RenderSystem::~RenderSystem() {
    // Both handlers capture this, so they must go before the system does, while the world is still
    // alive.
    world_.RemovePhaseHandler(simulateKey_);
    world_.RemovePhaseHandler(renderKey_);
}

const Material& RenderSystem::DefaultMaterial() {
    // Never destroyed: objects unregister from the object table, which may be gone at process exit.
    static const Material* material = [] {
        auto* m = new Material();
        m->SetName("Default");
        return m;
    }();
    return *material;
}

void RenderSystem::SimulateParticles(float dt) {
    // A step may disable or destroy objects (stop actions), which changes the list.
    stepping_.assign(particles_.begin(), particles_.end());
    for (ParticleSystem* system : stepping_) {
        // The pointer is looked up in the live list before it is used, since an earlier system's
        // step may have removed it. Systems added during the loop wait for the next call.
        if (std::find(particles_.begin(), particles_.end(), system) != particles_.end()) system->Simulate(dt);
    }
}

bool RenderSystem::Draws() const { return backend_ && backend_->WantsDrawList(); }

void RenderSystem::DrawFrame() {
    // Returning here leaves frame_ as it was, so LastDrawList keeps the last frame drawn.
    if (!Draws()) return;
    BuildDrawList(frame_);
    backend_->NewFrame(frame_.viewport);
    backend_->Render(frame_);
}

void RenderSystem::BuildDrawList(DrawList& out) const {
    out.Clear();
    const glm::vec2 screen = world_.Service<Input>().ScreenSize();
    out.viewport = {static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y))};
    // Without a camera the whole screen is the camera's viewport.
    out.cameraViewport = {0, 0, out.viewport.x, out.viewport.y};

    if (const Camera* camera = MainCamera()) {
        out.hasCamera = true;
        const glm::vec2 origin = camera->PixelOrigin();
        const glm::vec2 size = camera->PixelSize();
        out.cameraViewport = {static_cast<int>(std::lround(origin.x)), static_cast<int>(std::lround(origin.y)),
                              static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
        out.view = camera->ViewMatrix();
        out.projection = camera->ProjectionMatrix();
        out.cameraPosition = camera->transform().Position();
        out.clearColor = camera->backgroundColor.ToVec4();
    }
    if (const Light* light = MainLight()) {
        // A negative intensity counts as zero instead of subtracting light. Ambient below is not
        // scaled by it.
        const float intensity = std::max(light->intensity, 0.0f);
        out.light.direction = light->transform().Forward();
        out.light.color = Rgb(light->color) * intensity;
        out.light.ambient = Rgb(light->ambientColor);
        out.light.rimStrength = light->rimStrength;
        out.light.specular = light->specular;
    }
    // Runs without a light too, on the default direction; a zero-length direction would turn into
    // NaN.
    out.light.direction = glm::normalize(out.light.direction);

    AddMeshes(out);
    // Particles need the camera's axes to face it, and the canvas comes last because it lies over
    // the scene.
    if (out.hasCamera) AddParticles(out);
    if (canvasSource_) canvasSource_(out);
}

void RenderSystem::AddMeshes(DrawList& out) const {
    for (const MeshRenderer* renderer : renderers_) {
        const Material* material = renderer->DrawnMaterial();
        if (!material) material = &DefaultMaterial();
        // A gradient material sets the background colours instead of drawing its mesh. It is
        // handled before the camera and filter checks, so it needs neither, and the last such
        // renderer wins.
        if (material->shader == MaterialShader::Gradient) {
            out.hasBackground = true;
            out.backgroundTop = material->GetColor(Material::kTopColor).ToVec4();
            out.backgroundBottom = material->GetColor(Material::kBottomColor).ToVec4();
            continue;
        }
        const MeshFilter* filter = renderer->Filter();
        if (!out.hasCamera || !filter) continue;
        const glm::vec4 color = material->color.ToVec4();
        if (filter->SharedMesh().indices.empty() || color.a <= kInvisibleAlpha) continue;
        MeshDraw draw;
        draw.model = renderer->transform().LocalToWorldMatrix();
        // The model matrix has to be set by now, as the detail is chosen from its scale and
        // position.
        draw.mesh = &AtScreenDetail(*filter, draw.model, out);
        draw.color = color;
        draw.shader = material->shader;
        draw.viewDepth = (out.view * draw.model[3]).z;
        // Dynamic meshes are drawn from both sides.
        draw.cullBackFaces = !filter->HasDynamicMesh();
        if (material->overlay) {
            out.overlay.push_back(draw);
        } else {
            (material->transparent || color.a < 1.0f ? out.transparent : out.opaque).push_back(draw);
        }
    }
    // Grouping by shader, then mesh, puts draws that share state next to each other; opaque draws
    // need no depth order to blend.
    std::sort(out.opaque.begin(), out.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
        if (a.shader != b.shader) return a.shader < b.shader;
        return a.mesh->Id() < b.mesh->Id();
    });
    const auto backToFront = [](const MeshDraw& a, const MeshDraw& b) { return a.viewDepth > b.viewDepth; };
    // The larger viewDepth is drawn first, 10 before 3. The stable sort keeps equal depths in
    // renderer order, so they do not swap from frame to frame.
    std::stable_sort(out.transparent.begin(), out.transparent.end(), backToFront);
    std::stable_sort(out.overlay.begin(), out.overlay.end(), backToFront);
}

void RenderSystem::AddParticles(DrawList& out) const {
    const glm::mat4& v = out.view;
    // The rows of the view matrix's rotation are the camera's axes in world space; glm indexes
    // column first, hence v[0][0], v[1][0], v[2][0] for right.
    const Billboard view{glm::vec3(v[0][0], v[1][0], v[2][0]), glm::vec3(v[0][1], v[1][1], v[2][1]),
                         -glm::vec3(v[0][2], v[1][2], v[2][2])};
    // One pass per blend mode gives at most two batches, additive last. Their first and count are
    // in quads: 12 vertices make 3.
    for (bool additive : {false, true}) {
        const auto first = static_cast<uint32_t>(out.particleVertices.size() / 4);
        for (const ParticleSystem* system : particles_) {
            if (system->additive == additive) AppendParticles(out, *system, view);
        }
        const auto count = static_cast<uint32_t>(out.particleVertices.size() / 4) - first;
        if (count > 0) out.particleBatches.push_back({first, count, additive});
    }
}

}  // namespace engine

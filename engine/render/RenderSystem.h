#pragma once

#include <functional>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class RendererBackend;
class World;

// The drawing side of one world (world service: world.Service<RenderSystem>()). Cameras, lights, renderers
// and particle systems register themselves while active and enabled. Each frame it steps the particle
// systems (FramePhase::Animation, scaled time) and, in FramePhase::Render, builds the frame's draw list and
// hands it to the installed backend. Without a backend, or with one that wants no draw list (the null
// renderer), the Render phase costs nothing.
class RenderSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Not owned; the caller keeps it alive while installed and uninstalls it (nullptr) before destroying it.
    void SetBackend(RendererBackend* backend) { backend_ = backend; }
    RendererBackend* Backend() const { return backend_; }
    // Whether frames are drawn (or their draw lists built): what is only ever drawn need not be made when not.
    bool Draws() const;

    // Adds the interface drawn over the scene to a frame (the canvas drawing installs itself here).
    using CanvasSource = std::function<void(DrawList&)>;
    void SetCanvasSource(CanvasSource source) { canvasSource_ = std::move(source); }

    // The whole frame as it stands now, for a viewport of Input's screen size.
    void BuildDrawList(DrawList& out) const;
    // The list the last drawn frame was built into.
    const DrawList& LastDrawList() const { return frame_; }

    Camera* MainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
    const Light* MainLight() const { return lights_.empty() ? nullptr : lights_.front(); }
    const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }

    // White, lit, opaque: drawn by renderers without a material and copied by GetMaterial for them.
    static const Material& DefaultMaterial();

    void Add(MeshRenderer& renderer) { renderers_.push_back(&renderer); }
    void Remove(MeshRenderer& renderer) { std::erase(renderers_, &renderer); }
    void Add(Camera& camera) { cameras_.push_back(&camera); }
    void Remove(Camera& camera) { std::erase(cameras_, &camera); }
    void Add(Light& light) { lights_.push_back(&light); }
    void Remove(Light& light) { std::erase(lights_, &light); }
    void Add(ParticleSystem& system) { particles_.push_back(&system); }
    void Remove(ParticleSystem& system) { std::erase(particles_, &system); }

    void SimulateParticles(float dt);
    // Builds and draws one frame through the backend; the Render phase calls it.
    void DrawFrame();

private:
    void AddMeshes(DrawList& out) const;
    void AddParticles(DrawList& out) const;

    World& world_;
    RendererBackend* backend_ = nullptr;
    CanvasSource canvasSource_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<ParticleSystem*> stepping_;
    DrawList frame_;
    int simulateKey_ = 0;
    int renderKey_ = 0;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RendererBackend.h"
#include "engine/render/Screenshot.h"

namespace engine {

class Bitmap;
class Mesh;

// Draws a frame's draw list with OpenGL 3.3 core in the current context: background gradient, opaque
// meshes, blended meshes back to front, particles, then the interface canvas. Meshes and pictures are
// uploaded on first use and again when their version moves on; copies not drawn for a while are freed.
class GlRenderer final : public RendererBackend {
public:
    GlRenderer() = default;
    ~GlRenderer() override;

    bool Init() override;
    void Shutdown() override;
    void NewFrame(glm::ivec2 drawableSize) override;
    void Render(const DrawList& frame) override;

    // The back buffer as drawn by the last Render (call before swapping).
    ScreenPixels ReadPixels() const;

    struct Stats {
        int drawCalls = 0;
        int meshUploads = 0;
        int textureUploads = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    // A vertex array object with its vertex and index buffers.
    struct VertexArray {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
    };
    struct GpuMesh {
        VertexArray arrays;
        GLsizei indexCount = 0;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
    };
    struct GpuTexture {
        GLuint texture = 0;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
    };
    // A mesh program and the places of the uniforms set for every draw.
    struct MeshProgram {
        GlProgram program;
        GLint model = -1;
        GLint normalMatrix = -1;
        GLint color = -1;
    };
    // Made and bound (array and element buffers too), ready for its attributes.
    static VertexArray CreateVertexArray();
    static void Destroy(VertexArray& arrays);

    const GpuMesh& Upload(const Mesh& mesh);
    GLuint Upload(const Bitmap& bitmap);
    void DrawBackground(const DrawList& frame);
    void DrawMeshes(const DrawList& frame);
    // Binds `p` and sets what stays the same over the frame's meshes.
    void PrepareMeshProgram(MeshProgram& p, const DrawList& frame);
    void DrawParticles(const DrawList& frame);
    void DrawCanvas(const DrawList& frame);
    void EnsureQuadIndices(uint32_t quads);
    void Collect();

    bool ready_ = false;
    glm::ivec2 viewport_{0};
    uint64_t frame_ = 0;
    Stats stats_;
    MeshProgram litProgram_;
    MeshProgram unlitProgram_;
    GlProgram backgroundProgram_;
    GlProgram particleProgram_;
    GlProgram canvasPrograms_[3];  // by CanvasMode
    GLuint emptyVao_ = 0;
    VertexArray particles_;
    VertexArray canvas_;
    uint32_t quadIndexCapacity_ = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
};

}  // namespace engine

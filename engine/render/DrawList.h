#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Material.h"

namespace engine {

class Bitmap;
class Mesh;

struct MeshDraw {
    const Mesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    MaterialShader shader = MaterialShader::Lit;
    float viewDepth = 0.0f;  // distance in front of the camera, for back-to-front blending
    bool cullBackFaces = true;
};

struct ParticleVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};  // -1..1 across the quad
    float shape = 0.0f;  // 0: soft round spot, 1: hard-edged quad
    glm::vec4 color{1.0f};
};

// Quads of four vertices each, in vertex order; the backend supplies the indices.
struct ParticleBatch {
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
    bool additive = false;
};

// Interface vertices in screen pixels (origin bottom left). `local` is the point in the element's own frame
// relative to its rectangle's centre and `halfSize` that rectangle's half extent, both in element units,
// so the shader can cut rounded corners with an edge one screen pixel soft at any scale.
struct CanvasVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 local{0.0f};
    glm::vec2 halfSize{0.0f};
    float radius = 0.0f;
    float mode = 0.0f;  // CanvasMode
};

enum class CanvasMode { Shape = 0, Sprite = 1, Glyph = 2 };

// A run of triangles of one mode and texture, drawn in one call.
struct CanvasBatch {
    const Bitmap* texture = nullptr;  // null for plain shapes
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    CanvasMode mode = CanvasMode::Shape;
};

struct SceneLight {
    glm::vec3 direction{0.35f, -0.75f, 0.55f};  // where the light travels, unit length
    glm::vec3 color{1.0f};
    glm::vec3 ambient{0.64f, 0.64f, 0.68f};  // as Light::ambientColor
    float rimStrength = 0.25f;
    float specular = 0.15f;
};

// Everything one frame draws, built on the CPU by the render system; the backends only submit it. Cleared
// and refilled every frame without giving memory back.
struct DrawList {
    glm::ivec2 viewport{0};
    bool hasCamera = false;
    // Where the camera draws the background and the scene: corner and size in pixels. The canvas covers the
    // whole viewport.
    glm::ivec4 cameraViewport{0};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool hasBackground = false;
    glm::vec4 backgroundTop{1.0f};
    glm::vec4 backgroundBottom{1.0f};
    SceneLight light;

    std::vector<MeshDraw> opaque;       // grouped by shader and mesh
    std::vector<MeshDraw> transparent;  // back to front
    std::vector<MeshDraw> overlay;      // back to front, over everything drawn before
    std::vector<ParticleVertex> particleVertices;
    std::vector<ParticleBatch> particleBatches;
    std::vector<CanvasVertex> canvasVertices;
    std::vector<uint32_t> canvasIndices;
    std::vector<CanvasBatch> canvasBatches;

    void Clear();
};

}  // namespace engine

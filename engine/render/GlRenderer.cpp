/*
 * Turns a draw list into OpenGL calls and keeps GPU copies of the meshes and pictures it uses.
 * Init builds the programs and vertex arrays; then NewFrame sets the window size and frame number
 * that Render and the uploads rely on. Render runs the passes in a fixed order, each setting the
 * blend, depth and cull state it needs. Both Upload methods look a copy up by id, refill it when
 * the version differs and stamp it with the frame number, from which Collect later decides what to
 * free. Every call needs the same GL context to be current.
 */
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Copies that no frame has drawn for this many frames give their GPU memory back.
constexpr uint64_t kUnusedFrames = 120;

// With a buffer bound, GL reads the pointer argument of its attribute and draw calls as a byte
// offset into that buffer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// GL stores this in the bound vertex array, together with the buffer bound to GL_ARRAY_BUFFER at
// this moment. Both must therefore be bound first, as CreateVertexArray leaves them.
void Attribute(GLuint index, GLint components, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride, Offset(offset));
}

// Replaces the whole content of the buffer. The binding of GL_ELEMENT_ARRAY_BUFFER is part of the
// vertex array, so for indices the right vertex array must be bound before the call.
void Stream(GLenum target, GLuint buffer, size_t bytes, const void* data) {
    glBindBuffer(target, buffer);
    // Orphaning the old storage lets the driver keep drawing last frame's while this one uploads.
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Alpha has its own factors so that coverage adds up: alpha 0.5 over an opaque pixel gives 0.5 +
// 1.0 * 0.5 = 1.0. With GL_SRC_ALPHA for alpha too it would be 0.25 + 0.5 = 0.75, and the target
// would turn translucent.
void StraightAlphaBlending() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// A renderer that is still ready deletes GL objects here, so it must go before its context does.
GlRenderer::~GlRenderer() {
    Shutdown();
}

GlRenderer::VertexArray GlRenderer::CreateVertexArray() {
    VertexArray arrays;
    glGenVertexArrays(1, &arrays.vao);
    glGenBuffers(1, &arrays.vertices);
    glGenBuffers(1, &arrays.indices);
    glBindVertexArray(arrays.vao);
    glBindBuffer(GL_ARRAY_BUFFER, arrays.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, arrays.indices);
    return arrays;
}

// Clearing the names makes a second call on the same arrays do nothing.
void GlRenderer::Destroy(VertexArray& arrays) {
    if (arrays.vao) glDeleteVertexArrays(1, &arrays.vao);
    if (arrays.vertices) glDeleteBuffers(1, &arrays.vertices);
    if (arrays.indices) glDeleteBuffers(1, &arrays.indices);
    arrays = {};
}

// Does nothing when already initialised. After a failure ready_ stays false, so Render and
// Shutdown return at once; Init may be called again, because Build first drops the program it
// held.
bool GlRenderer::Init() {
    if (ready_) return true;
    Log::Info("OpenGL {} ({}, {})", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples > 1) Log::Info("drawing with {}x multisampling", samples);
    if (std::string why; !gl::ContextSupported(why)) {
        Log::Error("{}", why);
        return false;
    }
    // The chain stops at the first program that fails, and Build has logged the reason by then.
    // The defines make two mesh programs and three canvas programs out of one source pair each.
    if (!litProgram_.program.Build("lit mesh", shaders::kMeshVertex, shaders::kMeshFragment, "#define LIT 1\n") ||
        !unlitProgram_.program.Build("unlit mesh", shaders::kMeshVertex, shaders::kMeshFragment,
                                     "#define LIT 0\n") ||
        !backgroundProgram_.Build("background", shaders::kBackgroundVertex, shaders::kBackgroundFragment) ||
        !particleProgram_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment) ||
        !canvasPrograms_[0].Build("canvas shape", shaders::kCanvasVertex, shaders::kCanvasFragment,
                                  "#define CANVAS_MODE 0\n") ||
        !canvasPrograms_[1].Build("canvas sprite", shaders::kCanvasVertex, shaders::kCanvasFragment,
                                  "#define CANVAS_MODE 1\n") ||
        !canvasPrograms_[2].Build("canvas glyph", shaders::kCanvasVertex, shaders::kCanvasFragment,
                                  "#define CANVAS_MODE 2\n")) {
        return false;
    }
    // These locations are looked up once because they are used for every mesh. A uniform the
    // linker dropped has location -1, which can happen to uNormalMatrix in the unlit program,
    // where the normal is not used.
    for (MeshProgram* p : {&litProgram_, &unlitProgram_}) {
        p->model = p->program.Uniform("uModel");
        p->normalMatrix = p->program.Uniform("uNormalMatrix");
        p->color = p->program.Uniform("uColor");
    }
    // A core profile draws nothing without a vertex array bound, even when the shader reads no
    // attributes, as in DrawBackground.
    glGenVertexArrays(1, &emptyVao_);

    // The attribute numbers below must match the layout locations in kParticleVertex, and those of
    // the canvas further down the ones in kCanvasVertex.
    particles_ = CreateVertexArray();
    constexpr auto kParticleStride = static_cast<GLsizei>(sizeof(ParticleVertex));
    Attribute(0, 3, kParticleStride, offsetof(ParticleVertex, position));
    Attribute(1, 2, kParticleStride, offsetof(ParticleVertex, uv));
    Attribute(2, 1, kParticleStride, offsetof(ParticleVertex, shape));
    Attribute(3, 4, kParticleStride, offsetof(ParticleVertex, color));

    canvas_ = CreateVertexArray();
    constexpr auto kCanvasStride = static_cast<GLsizei>(sizeof(CanvasVertex));
    Attribute(0, 2, kCanvasStride, offsetof(CanvasVertex, position));
    Attribute(1, 2, kCanvasStride, offsetof(CanvasVertex, uv));
    Attribute(2, 4, kCanvasStride, offsetof(CanvasVertex, color));
    Attribute(3, 2, kCanvasStride, offsetof(CanvasVertex, local));
    Attribute(4, 2, kCanvasStride, offsetof(CanvasVertex, halfSize));
    Attribute(5, 2, kCanvasStride, offsetof(CanvasVertex, radius));  // radius and mode, side by side
    glBindVertexArray(0);

    ready_ = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (!ready_) return;
    for (auto& [id, m] : meshes_) Destroy(m.arrays);
    meshes_.clear();
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.texture);
    textures_.clear();
    Destroy(particles_);
    Destroy(canvas_);
    glDeleteVertexArrays(1, &emptyVao_);
    emptyVao_ = 0;
    // The index buffer is gone, so its capacity must go too; otherwise EnsureQuadIndices would
    // skip filling the new buffer after another Init.
    quadIndexCapacity_ = 0;
    litProgram_.program.Destroy();
    unlitProgram_.program.Destroy();
    backgroundProgram_.Destroy();
    particleProgram_.Destroy();
    for (GlProgram& p : canvasPrograms_) p.Destroy();
    ready_ = false;
}

// Call once before Render: the frame number dates the copies used in the frame, and the counters
// start again from zero.
void GlRenderer::NewFrame(glm::ivec2 drawableSize) {
    viewport_ = drawableSize;
    ++frame_;
    stats_ = {};
}

void GlRenderer::Render(const DrawList& frame) {
    if (!ready_) return;
    glViewport(0, 0, viewport_.x, viewport_.y);
    // glClear obeys the depth mask: with depth writes off, the old depth values would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.0f);
    const glm::ivec4& scene = frame.cameraViewport;
    // A backdrop over the whole window writes every pixel, so only depth needs clearing.
    const bool backdropCovers = frame.hasBackground && scene == glm::ivec4(0, 0, viewport_.x, viewport_.y);
    glClear(backdropCovers ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Limits the backdrop, meshes and particles to the camera's rectangle (x, y, width, height).
    // The clear above ignores the viewport and covers the whole window.
    glViewport(scene.x, scene.y, scene.z, scene.w);
    if (frame.hasBackground) DrawBackground(frame);
    if (frame.hasCamera) {
        DrawMeshes(frame);
        DrawParticles(frame);
    }
    // Canvas positions are divided by the size of the whole window, so its viewport must be back
    // before the interface is drawn.
    glViewport(0, 0, viewport_.x, viewport_.y);
    DrawCanvas(frame);

    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    // Runs after the passes, when no reference from Upload is in use any more. A copy last drawn
    // in frame 121 is 119 frames old at the sweep of frame 240 and stays; the sweep of frame 360
    // frees it.
    if (frame_ % kUnusedFrames == 0) Collect();
}

// The reference points into meshes_. Adding other meshes to the map does not move it; only Collect
// and Shutdown remove entries.
const GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[mesh.Id()];
    gpu.lastFrame = frame_;
    if (gpu.arrays.vao && gpu.version == mesh.Version()) return gpu;
    // Six floats per vertex: the position at byte 0 and the normal at byte 12, 24 bytes in all.
    if (!gpu.arrays.vao) {
        gpu.arrays = CreateVertexArray();
        Attribute(0, 3, 6 * sizeof(float), 0);
        Attribute(1, 3, 6 * sizeof(float), 3 * sizeof(float));
    }
    // Must read the version before it is overwritten below: here it is still that of the previous
    // upload, or 0 for a new entry.
    const GLenum usage =
        gpu.version == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;  // a mesh refilled once is refilled often
    gpu.version = mesh.Version();
    // The version is stored and the count cleared before the check, so a broken mesh is reported
    // once per version instead of every frame, and the zero count makes DrawMeshes skip it.
    gpu.indexCount = 0;
    if (!mesh.IsValid()) {
        Log::Warning("a mesh with {} vertices has broken indices or normals; it is not drawn",
                     mesh.positions.size());
        return gpu;
    }
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 6);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3& n = mesh.normals[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    // On a refill another vertex array may be bound. Binding this one also brings back its index
    // buffer, which the second glBufferData fills; without it the indices would land in some other
    // mesh.
    glBindVertexArray(gpu.arrays.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.arrays.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), usage);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    ++stats_.meshUploads;
    return gpu;
}

// Leaves the texture bound to the active unit when it uploads, but not when the copy is current,
// so callers bind the returned name themselves.
GLuint GlRenderer::Upload(const Bitmap& bitmap) {
    GpuTexture& gpu = textures_[bitmap.Id()];
    gpu.lastFrame = frame_;
    if (gpu.texture && gpu.version == bitmap.Version()) return gpu.texture;
    if (!gpu.texture) glGenTextures(1, &gpu.texture);
    gpu.version = bitmap.Version();
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel picture 5
    // wide would be read as if each row took 8 bytes, which skews it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool single = bitmap.GetFormat() == Bitmap::Format::Alpha8;
    glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, bitmap.Width(), bitmap.Height(), 0,
                 single ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, bitmap.Pixels());
    // Single-channel pictures get no mipmaps, so they need a filter that does not use them; a
    // mipmap filter would leave the texture incomplete. The shader finds their value in the red
    // channel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, single ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!single) glGenerateMipmap(GL_TEXTURE_2D);
    ++stats_.textureUploads;
    return gpu.texture;
}

// First, without the depth test: drawn last behind the opaque meshes, it cost software GL more in depth
// reads of every sample than it saved in the pixels they cover.
void GlRenderer::DrawBackground(const DrawList& frame) {
    // With the depth test off GL writes no depth either, so the meshes that follow are tested
    // against the cleared buffer.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(backgroundProgram_.Handle());
    glUniform4fv(backgroundProgram_.Uniform("uTop"), 1, glm::value_ptr(frame.backgroundTop));
    glUniform4fv(backgroundProgram_.Uniform("uBottom"), 1, glm::value_ptr(frame.backgroundBottom));
    glBindVertexArray(emptyVao_);
    // The shader makes the corners from gl_VertexID: (0,0), (2,0) and (0,2) become (-1,-1), (3,-1)
    // and (-1,3) in clip space. That one triangle covers the whole viewport, and the rest is
    // clipped.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

// glUniform calls write to the program in use, hence glUseProgram first; the values then stay with
// that program across switches. Uniforms missing from the unlit program have location -1, which GL
// ignores.
void GlRenderer::PrepareMeshProgram(MeshProgram& p, const DrawList& frame) {
    const GlProgram& program = p.program;
    glUseProgram(program.Handle());
    const glm::mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(program.Uniform("uLightDirection"), 1, glm::value_ptr(frame.light.direction));
    glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(frame.light.color));
    glUniform3fv(program.Uniform("uAmbient"), 1, glm::value_ptr(frame.light.ambient));
    glUniform1f(program.Uniform("uRim"), frame.light.rimStrength);
    glUniform1f(program.Uniform("uSpecular"), frame.light.specular);
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
}

void GlRenderer::DrawMeshes(const DrawList& frame) {
    // The per-frame uniforms of both programs; the draws below only switch between them.
    PrepareMeshProgram(unlitProgram_, frame);
    // Must be the second of the two calls: it leaves the lit program in use, and `bound` starts
    // from that.
    PrepareMeshProgram(litProgram_, frame);
    const MeshProgram* bound = &litProgram_;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Only what changes from one draw to the next is set: the opaque list is sorted by shader and mesh.
    GLuint boundVao = 0;
    GLenum cull = GL_NONE;  // GL_NONE: off, else the front face winding
    glDisable(GL_CULL_FACE);
    auto draw = [&](const MeshDraw& d) {
        const GpuMesh& gpu = Upload(*d.mesh);
        if (gpu.indexCount == 0) return;
        // The part of the model matrix without translation. Its determinant shows mirroring, for
        // example -1 for a scale of (-1, 1, 1), and its inverse transpose turns the normals.
        const glm::mat3 linear(d.model);
        // A mirroring scale turns the winding over.
        const GLenum wantCull = !d.cullBackFaces ? GL_NONE : glm::determinant(linear) < 0 ? GL_CW : GL_CCW;
        if (wantCull != cull) {
            if (wantCull == GL_NONE)
                glDisable(GL_CULL_FACE);
            else if (cull == GL_NONE)
                glEnable(GL_CULL_FACE);
            if (wantCull != GL_NONE) glFrontFace(wantCull);
            cull = wantCull;
        }
        const MeshProgram* want = d.shader == MaterialShader::Lit ? &litProgram_ : &unlitProgram_;
        if (want != bound) glUseProgram((bound = want)->program.Handle());
        glUniformMatrix4fv(bound->model, 1, GL_FALSE, glm::value_ptr(d.model));
        // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1,
        // 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the tangent (1,
        // -1, 0), now (2, -1, 0). The test saves the inversion where the program has no use for
        // it.
        if (bound->normalMatrix >= 0)
            glUniformMatrix3fv(bound->normalMatrix, 1, GL_FALSE, glm::value_ptr(glm::inverseTranspose(linear)));
        glUniform4fv(bound->color, 1, glm::value_ptr(d.color));
        if (gpu.arrays.vao != boundVao) glBindVertexArray(boundVao = gpu.arrays.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const MeshDraw& d : frame.opaque) draw(d);
    StraightAlphaBlending();
    // Blended meshes are still hidden by opaque ones, but they leave no depth behind, so they
    // cannot cut out the blended meshes or particles drawn after them.
    glDepthMask(GL_FALSE);
    for (const MeshDraw& d : frame.transparent) draw(d);
    // Overlay meshes ignore depth and appear over the whole scene; among themselves the later one
    // in the list wins.
    glDisable(GL_DEPTH_TEST);
    for (const MeshDraw& d : frame.overlay) draw(d);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
}

// Fills the index buffer for at least `quads` quads and never shrinks it. Doubling keeps refills
// rare: with room for 100, a request for 120 makes room for 200, while one for 500 gets 500.
void GlRenderer::EnsureQuadIndices(uint32_t quads) {
    if (quads <= quadIndexCapacity_) return;
    quadIndexCapacity_ = std::max(quads, quadIndexCapacity_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(quadIndexCapacity_) * 6);
    for (uint32_t q = 0; q < quadIndexCapacity_; ++q) {
        const uint32_t v = q * 4;
        // Two triangles over four vertices that share the edge from v + 1 to v + 2; quad 1 gives
        // 4, 5, 6 and 6, 5, 7. The particle vertices must come in that corner order.
        indices.insert(indices.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
    glBindVertexArray(particles_.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}

void GlRenderer::DrawParticles(const DrawList& frame) {
    if (frame.particleBatches.empty()) return;
    glUseProgram(particleProgram_.Handle());
    const glm::mat4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(particleProgram_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glBindVertexArray(particles_.vao);
    // Four vertices make one quad. The indices depend only on the number of quads, so they stay in
    // the buffer between frames while the vertices are streamed anew.
    EnsureQuadIndices(static_cast<uint32_t>(frame.particleVertices.size() / 4));
    Stream(GL_ARRAY_BUFFER, particles_.vertices, frame.particleVertices.size() * sizeof(ParticleVertex),
           frame.particleVertices.data());
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by opaque meshes but do not hide one another. The depth comparison is
    // the one DrawMeshes has set.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (const ParticleBatch& batch : frame.particleBatches) {
        // Additive batches add their colour, scaled by alpha, to what is there and leave the
        // target's alpha alone.
        if (batch.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Six indices of four bytes per quad: a batch of 5 quads from quad 10 draws 30 indices
        // starting at byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(batch.firstQuad) * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawCanvas(const DrawList& frame) {
    if (frame.canvasBatches.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    StraightAlphaBlending();
    // Uniforms belong to a program, so each of the three needs its own copy. The solid shape
    // program has no texture to sample, and setting uTexture there has no effect.
    for (const GlProgram& program : canvasPrograms_) {
        glUseProgram(program.Handle());
        glUniform2f(program.Uniform("uViewport"), static_cast<float>(viewport_.x), static_cast<float>(viewport_.y));
        glUniform1i(program.Uniform("uTexture"), 0);
    }
    // Chosen before the batches, because Upload binds to whichever unit is active and the programs
    // sample unit 0.
    glActiveTexture(GL_TEXTURE0);
    // Must precede the index stream below, which attaches its buffer to the bound vertex array.
    glBindVertexArray(canvas_.vao);
    Stream(GL_ARRAY_BUFFER, canvas_.vertices, frame.canvasVertices.size() * sizeof(CanvasVertex),
           frame.canvasVertices.data());
    Stream(GL_ELEMENT_ARRAY_BUFFER, canvas_.indices, frame.canvasIndices.size() * sizeof(uint32_t),
           frame.canvasIndices.data());
    // Zero matches no built program, so the first batch selects its own instead of using the one
    // left over from the loop above.
    GLuint boundProgram = 0;
    for (const CanvasBatch& batch : frame.canvasBatches) {
        // The mode's number is the index here, so it must agree with the CANVAS_MODE each program
        // was built with in Init. Batches are drawn in list order, which puts later ones on top.
        const GLuint program = canvasPrograms_[static_cast<int>(batch.mode)].Handle();
        if (program != boundProgram) glUseProgram(boundProgram = program);
        glBindTexture(GL_TEXTURE_2D, batch.texture ? Upload(*batch.texture) : 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::Collect() {
    std::erase_if(meshes_, [this](const auto& entry) {
        // The subtraction is unsigned but cannot wrap: lastFrame is copied from frame_, which only
        // grows.
        if (frame_ - entry.second.lastFrame < kUnusedFrames) return false;
        // The map entry is const here and Destroy clears its argument, so it works on a copy. The
        // names must be deleted before the entry goes, since the entry does not free them itself.
        VertexArray arrays = entry.second.arrays;
        Destroy(arrays);
        return true;
    });
    std::erase_if(textures_, [this](const auto& entry) {
        GLuint texture = entry.second.texture;
        if (frame_ - entry.second.lastFrame < kUnusedFrames) return false;
        glDeleteTextures(1, &texture);
        return true;
    });
}

// Uses the size given to the last NewFrame, at four bytes per pixel: 800 by 600 takes 1,920,000
// bytes. GL returns the bottom row first, and the call waits until drawing has finished.
ScreenPixels GlRenderer::ReadPixels() const {
    ScreenPixels out;
    out.width = viewport_.x;
    out.height = viewport_.y;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    return out;
}

}  // namespace engine

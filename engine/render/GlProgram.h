#pragma once

#include <string_view>

#include "engine/render/Gl.h"

namespace engine {

// One linked GLSL program. Sources are written in the subset that OpenGL 3.3 core and OpenGL ES 3.0 both
// accept; the version line is added here.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Logs the compiler's complaint with the program's name and returns false on failure. `defines`
    // (preprocessor lines) go before both sources, so one source can make several specialised programs.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               std::string_view defines = {});
    void Destroy();
    GLuint Handle() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

// The programs the OpenGL renderer draws with.
namespace shaders {
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;
}  // namespace shaders

}  // namespace engine

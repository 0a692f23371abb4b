/*
 * Has SDL ask for an OpenGL ES 3.0 context, checks the version of the one received and supplies
 * the matching GLSL header.
 */
#include "engine/render/Gl.h"

#include <SDL.h>
#include <fmt/format.h>

namespace engine::gl {

const char* const kApiName = "WebGL 2";
const char* const kShaderHeader = "#version 300 es\nprecision highp float;\n";

void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

bool ContextSupported(std::string& why) {
    // Stays 0 where the context rejects the query, so such a context is refused.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major >= 3) return true;
    why = fmt::format("WebGL 2 (OpenGL ES 3.0) is needed; this context offers OpenGL ES {}", major);
    return false;
}

}  // namespace engine::gl

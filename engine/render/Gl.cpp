/*
 * Asks SDL for an OpenGL 3.3 core context, which must happen before the window is created, and
 * checks the one obtained.
 */
#include "engine/render/Gl.h"

#include <SDL.h>
#include <fmt/format.h>

namespace engine::gl {

const char* const kApiName = "OpenGL 3.3 core";
const char* const kShaderHeader = "#version 330 core\nprecision highp float;\n";

void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
}

bool ContextSupported(std::string& why) {
    // Needs a current context. Epoxy reports ten times the major version plus the minor, so 3.2
    // comes as 32 and is refused.
    const int version = epoxy_gl_version();
    if (version >= 33) return true;
    why = fmt::format("OpenGL 3.3 is needed; this context offers {}.{}", version / 10, version % 10);
    return false;
}

}  // namespace engine::gl

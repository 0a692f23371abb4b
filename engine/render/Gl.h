#pragma once

#include <string>

// The OpenGL API of the target: OpenGL 3.3 core through libepoxy on the desktop, OpenGL ES 3.0 (WebGL 2) in
// the browser build. The renderer uses only what both offer; what differs is behind the functions below
// (Gl.cpp for the desktop, Gl.web.cpp for the browser).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// The API's name for messages: "OpenGL 3.3 core" or "WebGL 2".
extern const char* const kApiName;
// The first lines of every shader: the GLSL version of the API and the default float precision.
extern const char* const kShaderHeader;

// Asks SDL for a context of the API; before the window is created.
void RequestContext();
// Whether the current context offers the API; false with the reason in `why`.
bool ContextSupported(std::string& why);

}  // namespace engine::gl

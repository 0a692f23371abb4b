#include "engine/render/GlProgram.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

GLuint Compile(std::string_view name, GLenum stage, std::string_view defines, std::string_view body) {
    const std::string source = std::string(gl::kShaderHeader) + std::string(defines) + std::string(body);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error("shader {} ({}): {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    Destroy();
}

void GlProgram::Destroy() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      std::string_view defines) {
    Destroy();
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, defines, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, defines, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof(log), nullptr, log);
        Log::Error("shader {}: link failed: {}", name, log);
        Destroy();
        return false;
    }
    return true;
}

namespace shaders {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// Wrapped (half-Lambert) diffuse so no side of a pastel shape turns muddy, a sky-to-ground tilt of the
// ambient fill, a soft highlight and a rim that separates silhouettes from a background of similar colour.
// Built twice: LIT 1 for the Lit shader, LIT 0 for the flat colour of Unlit (software GL runs both sides of
// a branch, so a uniform choosing between them cost every unlit pixel the lighting too).
const char* const kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uRim;
uniform float uSpecular;
uniform vec3 uCameraPosition;
layout(location = 0) out vec4 outColor;
void main() {
#if LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toLight = -uLightDirection;
    vec3 toViewer = normalize(uCameraPosition - vWorldPosition);
    float facing = dot(n, toLight);
    float wrap = facing * 0.5 + 0.5;
    vec3 ambient = uAmbient * (0.94 + 0.06 * n.y);
    vec3 light = ambient + (vec3(1.0) - uAmbient) * uLightColor * (wrap * wrap);
    // Powers by multiplication: pow is an exp2 and a log2 per pixel on the processor.
    float h = max(dot(n, normalize(toLight + toViewer)), 0.0);
    h *= h; h *= h; h *= h; h *= h; h *= h;
    float highlight = h * smoothstep(0.0, 0.25, facing);
    float edge = 1.0 - clamp(dot(n, toViewer), 0.0, 1.0);
    float rim = edge * edge * edge * (0.4 + 0.6 * wrap);
    vec3 rgb = uColor.rgb * light + (highlight * uSpecular + rim * uRim) * uLightColor;
    outColor = vec4(min(rgb, vec3(1.0)), uColor.a);
#else
    outColor = uColor;
#endif
}
)";

const char* const kBackgroundVertex = R"(
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = corner.y;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// A touch of noise below one step of 8-bit colour hides the banding of a wide soft gradient. The noise is
// interleaved gradient noise: two fract()s a pixel cost a software rasteriser far less than a sine.
const char* const kBackgroundFragment = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
layout(location = 0) out vec4 outColor;
void main() {
    vec3 rgb = mix(uBottom.rgb, uTop.rgb, clamp(vHeight, 0.0, 1.0));
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
    outColor = vec4(rgb + noise / 255.0, 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in float aShape;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out float vShape;
out vec4 vColor;
void main() {
    vUv = aUv;
    vShape = aShape;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vUv;
in float vShape;
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    float a = 1.0;
    if (vShape < 0.5) {
        float r = length(vUv);
        a = 1.0 - smoothstep(0.45, 1.0, r);
    } else {
        vec2 edge = 1.0 - abs(vUv);
        vec2 soft = fwidth(vUv);
        a = clamp(min(edge.x / soft.x, edge.y / soft.y), 0.0, 1.0);
    }
    if (a <= 0.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * a);
}
)";

const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in vec2 aStyle;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalfSize;
out vec2 vStyle;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vStyle = aStyle;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes: 0 a solid rounded rectangle, 1 a picture (with the same corner cut), 2 a glyph from the signed
// distance atlas; one program per mode (CANVAS_MODE), as software GL runs every side of a branch and a
// plain panel paid for the glyph's five texture reads. Edges are one screen pixel soft whatever the
// element's scale, through the derivatives.
const char* const kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalfSize;
in vec2 vStyle;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColor;
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    vec4 color = vColor;
#if CANVAS_MODE == 2
    // Four samples across the pixel, and outlines moved out by a fifth of a pixel: stems narrower than
    // a pixel (small labels) keep their weight instead of fading between two pixel centres.
    vec2 dx = dFdx(vUv) * 0.25;
    vec2 dy = dFdy(vUv) * 0.25;
    float pixel = max(fwidth(texture(uTexture, vUv).r), 1e-4);
    float edge = 0.5 - 0.2 * pixel;
    float w = pixel * 0.5;
    float a = smoothstep(edge - w, edge + w, texture(uTexture, vUv + dx + dy).r) +
              smoothstep(edge - w, edge + w, texture(uTexture, vUv + dx - dy).r) +
              smoothstep(edge - w, edge + w, texture(uTexture, vUv - dx + dy).r) +
              smoothstep(edge - w, edge + w, texture(uTexture, vUv - dx - dy).r);
    color.a *= a * 0.25;
#else
#if CANVAS_MODE == 1
    color *= texture(uTexture, vUv);
#endif
    float d = RoundedBox(vLocal, vHalfSize, vStyle.x);
    float w = max(fwidth(d), 1e-4);
    color.a *= clamp(0.5 - d / w, 0.0, 1.0);
#endif
    if (color.a <= 0.0) discard;
    outColor = color;
}
)";

}  // namespace shaders
}  // namespace engine

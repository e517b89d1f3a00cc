/*
 * Builds the GL programs from GLSL text kept here and records where their uniforms live. For each
 * program, Compile joins a version line, a set of defines and a shared body per stage, links the
 * two stages, looks up the uniforms by name and points the sampler at texture unit 0. A failure is
 * only logged, so ids and locations are stored either way. Both methods need the GL context
 * current, and Compile leaves the quad program in use.
 */
#include "engine/render/internal/GlesShaders.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// Meshes: one source compiled in four variants (lit or not, textured or not) so that a fragment never
// pays for light or a texture read it does not use; software rasterisers are bound by exactly that.
const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
out vec3 vView;
out vec3 vNormal;
out vec2 vUv;
out vec4 vDiffuse;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  // The eye vector is affine in the position, so interpolating it is exact and saves the pixel a
  // subtraction; a software rasteriser pays for every varying it interpolates, so the tint and the
  // light travel as one.
  vView = uCameraPosition - world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vec4 tint = uColor * aColor;
#ifdef LIT
  // Ambient and wrapped diffuse change slowly across a surface: per vertex is enough, and it keeps
  // the per-pixel work small.
  vec3 n = normalize(vNormal);
  const float wrap = 0.45;
  float diffuse = max((dot(n, -uLightDirection) + wrap) / (1.0 + wrap), 0.0);
  tint.rgb *= mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) + uLightColor * diffuse;
#endif
  vDiffuse = tint;
  gl_Position = uViewProjection * world;
}
)";

// Soft, toy-like light: wrapped diffuse so shadowed sides stay readable, a sky/ground ambient, a rim
// that outlines silhouettes against the dark wall, and a gentle highlight. Directions need highp;
// colours are fine in mediump.
const char* LIT_FRAGMENT = R"(
precision highp float;
in vec3 vView;
in vec3 vNormal;
in vec2 vUv;
in mediump vec4 vDiffuse;
uniform mediump sampler2D uTexture;
uniform mediump vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform mediump vec3 uRimColor;
uniform mediump float uRim;
uniform mediump float uSpecular;
uniform mediump float uShininess;
out mediump vec4 fragColor;
void main() {
#ifdef TEXTURED
  mediump vec4 base = vDiffuse * texture(uTexture, vUv);
#else
  mediump vec4 base = vDiffuse;
#endif
  mediump vec3 color = base.rgb + uEmission;
#ifdef LIT
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 v = normalize(vView);
  mediump float edge = 1.0 - max(dot(n, v), 0.0);
  mediump float rim = edge * edge * edge * uRim;
  vec3 h = normalize(v - uLightDirection);
  // Schlick's stand-in for pow(x, shininess): one division instead of exp and log per pixel.
  mediump float x = max(dot(n, h), 0.0);
  mediump float highlight = uSpecular * x / (uShininess - uShininess * x + x);
  color += uRimColor * rim + uLightColor * highlight;
#endif
  fragColor = vec4(color, base.a);
}
)";

// There is no model matrix: corners arrive already placed, so quads of different objects can share
// one draw. Colour sits at location 2 here but at 3 in the mesh shader, so a vertex array set up
// for one does not fit the other.
const char* QUAD_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The texture is read for every quad, so a plain colour needs a white texture bound: white times
// vColor leaves vColor.
const char* QUAD_FRAGMENT = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// GL joins the three strings in array order. The version line must open the source, and the
// defines must precede the body whose #ifdef lines test them. The shader's name is returned even
// when compiling failed; linking then fails too and logs a second message.
GLuint CompileShader(GLenum type, const char* source, const char* defines = "") {
  GLuint s = glCreateShader(type);
  const char* parts[3] = {"#version 300 es\n", defines, source};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    Log::Error("Shader does not compile: {}", log);
  }
  return s;
}

// Both stages get the same defines, so they agree on whether light is computed.
GLuint LinkProgram(const char* vertex, const char* fragment, const char* defines = "") {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, defines);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, defines);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion and goes away with its program, so the shader
  // names need not be kept.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof(log), nullptr, log);
    Log::Error("Shader program does not link: {}", log);
  }
  return p;
}

}  // namespace

void GlesShaders::Compile() {
  // The order must match the index that Lit computes: lit adds 1, textured adds 2. Lit and
  // textured gives 3, the entry with both defines.
  const char* variants[4] = {"", "#define LIT\n", "#define TEXTURED\n", "#define LIT\n#define TEXTURED\n"};
  for (int v = 0; v < 4; ++v) {
    LitProgram& p = lit[v];
    p.id = LinkProgram(LIT_VERTEX, LIT_FRAGMENT, variants[v]);
    // A uniform that a variant does not use has location -1, which glUniform calls silently
    // ignore. Callers can therefore set the same uniforms on all four variants.
    auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.model = loc("uModel");
    p.normalMatrix = loc("uNormalMatrix");
    p.viewProjection = loc("uViewProjection");
    p.uvTransform = loc("uUvTransform");
    p.texture = loc("uTexture");
    p.color = loc("uColor");
    p.emission = loc("uEmission");
    p.lightDirection = loc("uLightDirection");
    p.lightColor = loc("uLightColor");
    p.skyColor = loc("uSkyColor");
    p.groundColor = loc("uGroundColor");
    p.rimColor = loc("uRimColor");
    p.rim = loc("uRim");
    p.specular = loc("uSpecular");
    p.shininess = loc("uShininess");
    p.cameraPosition = loc("uCameraPosition");
    // glUniform1i writes to the program in use, hence the glUseProgram first. The value stays with
    // the program, so setting it once is enough.
    glUseProgram(p.id);
    glUniform1i(p.texture, 0);
  }
  quad.id = LinkProgram(QUAD_VERTEX, QUAD_FRAGMENT);
  quad.viewProjection = glGetUniformLocation(quad.id, "uViewProjection");
  quad.texture = glGetUniformLocation(quad.id, "uTexture");
  glUseProgram(quad.id);
  glUniform1i(quad.texture, 0);
}

// GL ignores program 0, so this also works before Compile. The ids are not cleared, so nothing may
// draw with them until Compile has run again.
void GlesShaders::Delete() {
  for (const LitProgram& p : lit) glDeleteProgram(p.id);
  glDeleteProgram(quad.id);
}

}  // namespace engine

// Sections: shaders · set-up and framebuffers · gathering the scene · quad stream · camera pass ·
// 2D overlay · read-back and screenshots.

#include "engine/render/Renderer.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"

namespace engine {

// ---------------------------------------------------------------------------------------------------
// Shaders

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

const char* QUAD_FRAGMENT = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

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

GLuint LinkProgram(const char* vertex, const char* fragment, const char* defines = "") {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, defines);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, defines);
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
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

struct QuadVertex {
  float position[3];
  float uv[2];
  uint8_t color[4];
};

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

/// A white disc fading to transparent at its edge: the default particle and, darkened, blob shadows.
std::shared_ptr<Texture> MakeSoftDisc(int size, float hardness) {
  auto t = std::make_shared<Texture>(size, size);
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f,
            dy = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp((1.0f - d) / (1.0f - hardness), 0.0f, 1.0f);
      a = a * a * (3.0f - 2.0f * a);
      uint8_t* p = &px[(size_t(y) * size_t(size) + size_t(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = ToByte(a);
    }
  }
  t->SetPixels(std::move(px));
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Set-up and framebuffers

struct Renderer::Impl {
  Window& window;
  GpuCache cache;

  struct LitProgram {
    GLuint id = 0;
    GLint model, normalMatrix, viewProjection, uvTransform, texture, color, emission, lightDirection,
        lightColor, skyColor, groundColor, rimColor, rim, specular, shininess, cameraPosition;
  };
  /// Indexed by (lit ? 1 : 0) | (textured ? 2 : 0).
  LitProgram lit[4];
  struct QuadProgram {
    GLuint id = 0;
    GLint viewProjection, texture;
  } quad;

  GLuint quadVao = 0, quadVertexBuffer = 0, quadIndexBuffer = 0;
  size_t quadIndexCapacity = 0;  // quads the index buffer covers
  size_t quadVertexBytes = 0;

  // The frame is drawn here (multisampled when possible) and resolved into the window.
  GLuint frameBuffer = 0, frameColor = 0, frameDepth = 0;
  GLuint resolveBuffer = 0, resolveColor = 0;
  glm::ivec2 frameSize{0, 0};
  int samples = 0;
  bool frameRendered = false;
  bool software = false;  // llvmpipe or softpipe

  std::shared_ptr<Texture> white = Texture::Solid({1, 1, 1, 1});
  std::shared_ptr<Texture> dot = MakeSoftDisc(64, 0.0f);
  std::shared_ptr<Texture> blob = MakeSoftDisc(64, 0.15f);

  // Per-frame scratch, kept between frames so a steady frame allocates nothing.
  std::vector<Camera*> cameras;
  std::vector<MeshRenderer*> meshes;
  std::vector<SpriteRenderer*> sprites;
  std::vector<TextMesh*> texts;
  std::vector<ParticleSystem*> particles;
  bool anyAboveOverlay = false;
  std::vector<QuadVertex> stream;
  struct Batch {
    uint32_t firstQuad;
    uint32_t quadCount;
    std::shared_ptr<Texture> keep;  // holds a glyph atlas that grew during the frame
    const Texture* texture;
    MaterialMode mode;
    glm::ivec4 clip;
  };
  std::vector<Batch> batches;
  struct Item {
    float distance;
    int order;
    MeshRenderer* mesh;  // null: a quad batch
    size_t batch;
    size_t sequence;  // ties keep scene order, so frames do not flicker
  };
  std::vector<Item> items;
  struct Opaque {
    float distance;
    size_t sequence;
    MeshRenderer* mesh;
  };
  std::vector<Opaque> opaque;
  std::vector<PlacedGlyph> glyphs;

  std::function<void()> overlay;
  bool inOverlay = false;
  std::vector<QuadVertex> overlayStream;
  std::vector<Batch> overlayBatches;
  std::vector<glm::ivec4> clipStack;

  GLuint currentProgram = 0;

  explicit Impl(Window& w) : window(w) {}

  void UseProgram(GLuint p) {
    if (p != currentProgram) glUseProgram(p);
    currentProgram = p;
  }

  void ResizeFrame(glm::ivec2 size) {
    if (size == frameSize && frameBuffer) return;
    frameSize = size;
    if (!frameBuffer) {
      glGenFramebuffers(1, &frameBuffer);
      glGenRenderbuffers(1, &frameColor);
      glGenRenderbuffers(1, &frameDepth);
      glGenFramebuffers(1, &resolveBuffer);
      glGenRenderbuffers(1, &resolveColor);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, frameColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("Frame buffer of {}x{} is incomplete", size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    frameRendered = false;
  }

  // -------------------------------------------------------------------------------------------------
  // Quad stream: every sprite, glyph, particle and blob shadow of a pass goes into one vertex buffer,
  // uploaded once; each batch is one draw of a range of it.

  void AppendQuad(std::vector<QuadVertex>& out, const glm::vec3 corners[4], glm::vec4 uv,
                  const glm::vec4& color, bool flipV) {
    if (flipV) uv = {uv.x, 1.0f - uv.y, uv.z, 1.0f - uv.w};
    const float us[4] = {uv.x, uv.z, uv.x, uv.z}, vs[4] = {uv.w, uv.w, uv.y, uv.y};
    uint8_t c[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (int i = 0; i < 4; ++i) {
      out.push_back({{corners[i].x, corners[i].y, corners[i].z}, {us[i], vs[i]}, {c[0], c[1], c[2], c[3]}});
    }
  }

  size_t BeginBatch(std::vector<Batch>& list, const std::vector<QuadVertex>& s, const Texture* texture,
                    std::shared_ptr<Texture> keep, MaterialMode mode, glm::ivec4 clip = {0, 0, 0, 0}) {
    list.push_back({uint32_t(s.size() / 4), 0, std::move(keep), texture ? texture : white.get(), mode, clip});
    return list.size() - 1;
  }
  void EndBatch(std::vector<Batch>& list, const std::vector<QuadVertex>& s, size_t index) {
    list[index].quadCount = uint32_t(s.size() / 4) - list[index].firstQuad;
  }

  void UploadStream(const std::vector<QuadVertex>& s) {
    size_t quads = s.size() / 4;
    if (quads > quadIndexCapacity) {
      size_t capacity = std::max<size_t>(quads, std::max<size_t>(quadIndexCapacity * 2, 4096));
      std::vector<uint32_t> indices(capacity * 6);
      for (size_t q = 0; q < capacity; ++q) {
        auto b = uint32_t(q * 4);
        const uint32_t pattern[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
        std::copy(pattern, pattern + 6, indices.begin() + ptrdiff_t(q * 6));
      }
      glBindVertexArray(quadVao);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
      quadIndexCapacity = capacity;
    }
    glBindBuffer(GL_ARRAY_BUFFER, quadVertexBuffer);
    size_t bytes = s.size() * sizeof(QuadVertex);
    if (bytes > quadVertexBytes) {
      quadVertexBytes = std::max(bytes, quadVertexBytes * 2);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadVertexBytes), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), s.data());
  }

  void SetBlend(MaterialMode mode) {
    if (mode == MaterialMode::Additive) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
  }

  void DrawBatch(const Batch& b, RenderStats& stats) {
    if (b.quadCount == 0) return;
    UseProgram(quad.id);
    glBindVertexArray(quadVao);
    glBindTexture(GL_TEXTURE_2D, cache.Prepare(*b.texture));
    SetBlend(b.mode);
    glDrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(uintptr_t(b.firstQuad) * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += int(b.quadCount * 2);
  }
};

Renderer::Renderer(Window& window, Engine& e, int samples) : impl(std::make_unique<Impl>(window)), engine(e) {
  Impl& r = *impl;
  const char* variants[4] = {"", "#define LIT\n", "#define TEXTURED\n", "#define LIT\n#define TEXTURED\n"};
  for (int v = 0; v < 4; ++v) {
    Impl::LitProgram& p = r.lit[v];
    p.id = LinkProgram(LIT_VERTEX, LIT_FRAGMENT, variants[v]);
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
    glUseProgram(p.id);
    glUniform1i(p.texture, 0);
  }
  r.quad.id = LinkProgram(QUAD_VERTEX, QUAD_FRAGMENT);
  r.quad.viewProjection = glGetUniformLocation(r.quad.id, "uViewProjection");
  r.quad.texture = glGetUniformLocation(r.quad.id, "uTexture");
  glUseProgram(r.quad.id);
  glUniform1i(r.quad.texture, 0);
  r.currentProgram = r.quad.id;

  glGenVertexArrays(1, &r.quadVao);
  glGenBuffers(1, &r.quadVertexBuffer);
  glGenBuffers(1, &r.quadIndexBuffer);
  glBindVertexArray(r.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, r.quadVertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.quadIndexBuffer);
  auto stride = GLsizei(sizeof(QuadVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  glBindVertexArray(0);

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  bool software =
      rendererName && (std::strstr(rendererName, "llvmpipe") || std::strstr(rendererName, "softpipe"));
  // A software rasteriser pays for every sample on the CPU: it gets none unless asked.
  if (samples < 0) samples = software ? 0 : 4;
  r.software = software;
  r.samples = std::clamp(samples, 0, int(maxSamples));
  Log::Info("Renderer: {} with {}x multisampling", rendererName ? rendererName : "unknown GL", r.samples);
  r.stream.reserve(16384);
  r.overlayStream.reserve(4096);
  r.batches.reserve(256);
  r.overlayBatches.reserve(256);
  r.items.reserve(256);
  r.opaque.reserve(256);
  r.glyphs.reserve(512);

  std::string error;
  defaultFont = Font::FindDefault(error);
  if (!defaultFont) Log::Error("No font for text: {}", error);

  engine.AddSystem(this);
  engine.SetService<Renderer>(this);
  glm::ivec2 size = window.GetDrawableSize();
  engine.GetScreen().Set(size.x, size.y, window.GetDpi());
}

Renderer::~Renderer() {
  engine.RemoveSystem(this);
  if (engine.GetService<Renderer>() == this) engine.SetService<Renderer>(nullptr);
  Impl& r = *impl;
  for (const Impl::LitProgram& p : r.lit) glDeleteProgram(p.id);
  glDeleteProgram(r.quad.id);
  glDeleteVertexArrays(1, &r.quadVao);
  glDeleteBuffers(1, &r.quadVertexBuffer);
  glDeleteBuffers(1, &r.quadIndexBuffer);
  if (r.frameBuffer) {
    glDeleteFramebuffers(1, &r.frameBuffer);
    glDeleteFramebuffers(1, &r.resolveBuffer);
    const GLuint buffers[3] = {r.frameColor, r.frameDepth, r.resolveColor};
    glDeleteRenderbuffers(3, buffers);
  }
}

int Renderer::GetSamples() const { return impl->samples; }

void Renderer::Finish() { glFinish(); }

// ---------------------------------------------------------------------------------------------------
// The frame

namespace {

struct PassContext {
  glm::mat4 view;
  glm::mat4 viewProjection;
  glm::vec3 cameraPosition;
  glm::vec3 cameraForward;
  glm::vec3 cameraRight;
  glm::vec3 cameraUp;
};

glm::vec4 MaterialUvTransform(const Material& m) {
  glm::vec4 t(m.mainTextureScale, m.mainTextureOffset);
  // Render targets are stored bottom row first.
  if (m.mainTexture && m.mainTexture->IsRenderTarget()) t = {t.x, -t.y, t.z, 1.0f - t.w};
  return t;
}

}  // namespace

void Renderer::Render() {
  Impl& r = *impl;
  stats = {};
  glm::ivec2 drawable = r.window.GetDrawableSize();
  if (drawable.x <= 0 || drawable.y <= 0) return;  // minimised: nothing to draw into
  r.ResizeFrame(drawable);

  // Gathering the scene.
  r.cameras.clear();
  r.meshes.clear();
  r.sprites.clear();
  r.texts.clear();
  r.particles.clear();
  r.anyAboveOverlay = false;
  for (Component* c : engine.GetScene().GetComponentsInOrder()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* m = dynamic_cast<MeshRenderer*>(c)) {
      if (!m->mesh) continue;
      r.meshes.push_back(m);
      r.anyAboveOverlay |= m->drawAboveOverlay;
    } else if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
      r.sprites.push_back(s);
      r.anyAboveOverlay |= s->drawAboveOverlay;
    } else if (auto* t = dynamic_cast<TextMesh*>(c)) {
      if (t->text.empty()) continue;
      r.texts.push_back(t);
      r.anyAboveOverlay |= t->drawAboveOverlay;
    } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
      if (p->GetParticleCount() == 0) continue;
      r.particles.push_back(p);
      r.anyAboveOverlay |= p->drawAboveOverlay;
    } else if (auto* cam = dynamic_cast<Camera*>(c)) {
      r.cameras.push_back(cam);
    }
  }
  // Cameras that draw into textures go first, so icons are fresh in the same frame's views; then by
  // depth. An insertion sort: stable, few cameras, and no allocation.
  auto before = [](const Camera* a, const Camera* b) {
    bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
    if (at != bt) return at;
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < r.cameras.size(); ++i) {
    for (size_t j = i; j > 0 && before(r.cameras[j], r.cameras[j - 1]); --j)
      std::swap(r.cameras[j], r.cameras[j - 1]);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, r.frameBuffer);
  glViewport(0, 0, drawable.x, drawable.y);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (Camera* cam : r.cameras) {
    glm::ivec2 size = drawable;
    if (cam->targetTexture) {
      const GpuTexture& g = r.cache.PrepareTarget(*cam->targetTexture);
      glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
      size = {g.width, g.height};
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, r.frameBuffer);
    }
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    if (cam->clearColor) {
      const glm::vec4& bg = cam->backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    DrawCamera(*cam, float(size.x) / float(size.y), false);
  }

  // 2D overlay, in window pixels over everything.
  glBindFramebuffer(GL_FRAMEBUFFER, r.frameBuffer);
  glViewport(0, 0, drawable.x, drawable.y);
  if (r.overlay) {
    r.overlayStream.clear();
    r.overlayBatches.clear();
    r.clipStack.clear();
    r.inOverlay = true;
    r.overlay();
    r.inOverlay = false;
    r.UploadStream(r.overlayStream);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    r.UseProgram(r.quad.id);
    glm::mat4 ortho = glm::ortho(0.0f, float(drawable.x), 0.0f, float(drawable.y), -1.0f, 1.0f);
    glUniformMatrix4fv(r.quad.viewProjection, 1, GL_FALSE, glm::value_ptr(ortho));
    for (const Impl::Batch& b : r.overlayBatches) {
      glScissor(b.clip.x, b.clip.y, b.clip.z, b.clip.w);
      r.DrawBatch(b, stats);
    }
    glDisable(GL_SCISSOR_TEST);
    // Let go of atlases kept alive for this frame.
    r.overlayBatches.clear();
  }

  // Effects placed at a UI element: the window's cameras again, over the overlay. The scene's depth
  // is cleared so the panel's world position never hides them behind arena geometry.
  if (r.anyAboveOverlay) {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (Camera* cam : r.cameras) {
      if (!cam->targetTexture) DrawCamera(*cam, float(drawable.x) / float(drawable.y), true);
    }
  }

  // Resolve into the window's back buffer.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.frameBuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, drawable.x, drawable.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  r.frameRendered = true;
}

// ---------------------------------------------------------------------------------------------------
// Camera pass: opaque meshes front to back as they come, blob shadows, then everything transparent
// back to front.

void Renderer::DrawCamera(Camera& cam, float aspect, bool aboveOverlay) {
  Impl& r = *impl;
  PassContext pass;
  pass.view = cam.GetViewMatrix();
  pass.viewProjection = cam.GetProjectionMatrix(aspect) * pass.view;
  const Node& camNode = cam.GetNode();
  pass.cameraPosition = camNode.GetPosition();
  glm::quat camRotation = camNode.GetRotation();
  pass.cameraForward = camRotation * glm::vec3(0, 0, 1);
  pass.cameraRight = camRotation * glm::vec3(1, 0, 0);
  pass.cameraUp = camRotation * glm::vec3(0, 1, 0);
  auto distanceOf = [&](const glm::vec3& p) { return glm::dot(p - pass.cameraPosition, pass.cameraForward); };

  r.stream.clear();
  r.batches.clear();
  r.items.clear();
  r.opaque.clear();

  // Lit program: per-pass uniforms.
  glm::vec3 lightDirection =
      glm::length(lighting.direction) > 1e-6f ? glm::normalize(lighting.direction) : glm::vec3(0, -1, 0);
  for (const Impl::LitProgram& p : r.lit) {
    r.UseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniform3fv(p.lightDirection, 1, glm::value_ptr(lightDirection));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(lighting.color));
    glUniform3fv(p.skyColor, 1, glm::value_ptr(lighting.skyColor));
    glUniform3fv(p.groundColor, 1, glm::value_ptr(lighting.groundColor));
    glUniform3fv(p.rimColor, 1, glm::value_ptr(lighting.rimColor));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(pass.cameraPosition));
  }
  r.UseProgram(r.quad.id);
  glUniformMatrix4fv(r.quad.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));

  static const Material DEFAULT_MATERIAL;
  auto drawMesh = [&](MeshRenderer& m) {
    const Material& mat = m.GetSharedMaterial() ? *m.GetSharedMaterial() : DEFAULT_MATERIAL;
    const GpuMesh& g = r.cache.Prepare(*m.mesh);
    if (g.indexCount == 0) return;
    bool lit = mat.mode == MaterialMode::Lit || mat.mode == MaterialMode::Transparent;
    const Impl::LitProgram& p = r.lit[(lit ? 1 : 0) | (mat.mainTexture ? 2 : 0)];
    r.UseProgram(p.id);
    glm::mat4 model = m.GetNode().GetWorldMatrix();
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(p.color, 1, glm::value_ptr(mat.color));
    glUniform3fv(p.emission, 1, glm::value_ptr(mat.emission));
    glUniform1f(p.rim, mat.rim);
    glUniform1f(p.specular, mat.specular);
    glUniform1f(p.shininess, std::max(mat.shininess, 1.0f));
    if (mat.mainTexture) {
      glUniform4fv(p.uvTransform, 1, glm::value_ptr(MaterialUvTransform(mat)));
      glBindTexture(GL_TEXTURE_2D, r.cache.Prepare(*mat.mainTexture));
    }
    if (mat.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      // The view mirrors z (x stays right while looking along +z), which flips screen winding; a
      // mirrored model flips it back.
      glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
    }
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += int(g.indexCount / 3);
  };

  // Opaque meshes.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (MeshRenderer* m : r.meshes) {
    if (m->drawAboveOverlay != aboveOverlay) continue;
    const auto& mat = m->GetSharedMaterial();
    if (mat && mat->IsTransparent()) {
      r.items.push_back({distanceOf(m->GetNode().GetPosition()), m->sortingOrder, m, 0, r.items.size()});
    } else {
      r.opaque.push_back({distanceOf(m->GetNode().GetPosition()), r.opaque.size(), m});
    }
  }
  // Front to back, so hidden fragments fail the depth test before they are shaded.
  std::sort(r.opaque.begin(), r.opaque.end(), [](const Impl::Opaque& a, const Impl::Opaque& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.sequence < b.sequence;
  });
  for (const Impl::Opaque& o : r.opaque) drawMesh(*o.mesh);
  // A software rasteriser starts only when work is flushed: let its threads shade the opaque pass
  // while this thread builds the transparent one. A tiled phone GPU would pay a tile store for it.
  if (r.software) glFlush();

  // Blob shadows: one batch of soft dark discs on the floor.
  size_t shadowBatch = r.BeginBatch(r.batches, r.stream, r.blob.get(), nullptr, MaterialMode::Transparent);
  auto addShadow = [&](const RenderComponent& c, float fallbackRadius) {
    if (!c.castBlobShadow || c.drawAboveOverlay || aboveOverlay) return;
    const Node& n = c.GetNode();
    glm::vec3 p = n.GetPosition();
    if (p.y < 0) return;
    glm::vec3 scale = n.GetLossyScale();
    float radius =
        (c.blobShadowRadius > 0 ? c.blobShadowRadius : fallbackRadius) * std::max(scale.x, scale.z);
    // Higher objects cast a larger, fainter shadow, which reads as height.
    float lift = std::clamp(p.y / 8.0f, 0.0f, 1.0f);
    radius *= 1.0f + 0.5f * lift;
    float alpha = lighting.blobShadowStrength * (1.0f - 0.75f * lift);
    const float y = 0.01f;
    glm::vec3 corners[4] = {{p.x - radius, y, p.z - radius},
                            {p.x + radius, y, p.z - radius},
                            {p.x - radius, y, p.z + radius},
                            {p.x + radius, y, p.z + radius}};
    r.AppendQuad(r.stream, corners, {0, 0, 1, 1}, {0, 0, 0, alpha}, false);
  };
  for (MeshRenderer* m : r.meshes) {
    glm::vec3 size = m->mesh->GetBounds().GetSize();
    addShadow(*m, std::max(size.x, size.z) * 0.5f);
  }
  for (SpriteRenderer* s : r.sprites) addShadow(*s, s->size.x * 0.5f);
  r.EndBatch(r.batches, r.stream, shadowBatch);

  // Sprites.
  for (SpriteRenderer* s : r.sprites) {
    if (s->drawAboveOverlay != aboveOverlay) continue;
    const Texture* tex = s->GetDrawnTexture();
    const Node& n = s->GetNode();
    glm::vec3 corners[4];
    glm::vec2 lo = -s->pivot * s->size, hi = (glm::vec2(1) - s->pivot) * s->size;
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
    if (s->billboard) {
      glm::vec3 origin = n.GetPosition(), scale = n.GetLossyScale();
      for (int i = 0; i < 4; ++i)
        corners[i] =
            origin + pass.cameraRight * (local[i].x * scale.x) + pass.cameraUp * (local[i].y * scale.y);
    } else {
      glm::mat4 model = n.GetWorldMatrix();
      for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(model * glm::vec4(local[i], 0, 1));
    }
    size_t b = r.BeginBatch(r.batches, r.stream, tex, nullptr, s->GetDrawnMode());
    r.AppendQuad(r.stream, corners, s->GetFrameUv(), s->GetDrawnColor(), tex && tex->IsRenderTarget());
    r.EndBatch(r.batches, r.stream, b);
    r.items.push_back({distanceOf(n.GetPosition()), s->sortingOrder, nullptr, b, r.items.size()});
  }

  // 3D text: one batch per label.
  for (TextMesh* t : r.texts) {
    if (t->drawAboveOverlay != aboveOverlay) continue;
    Font* font = t->font ? t->font.get() : defaultFont.get();
    if (!font) continue;
    float em = t->GetEmSize();
    glm::vec2 extent = font->Layout(t->text, em, t->alignment, t->lineSpacing, t->rasterPixels, r.glyphs);
    glm::vec2 offset = Font::AnchorOffset(t->anchor, extent);
    const Node& n = t->GetNode();
    glm::mat4 model = n.GetWorldMatrix();
    size_t b = r.BeginBatch(r.batches, r.stream, font->GetAtlas().get(), font->GetAtlas(),
                            MaterialMode::Transparent);
    for (const PlacedGlyph& g : r.glyphs) {
      glm::vec2 lo = g.min + offset, hi = g.max + offset;
      glm::vec3 corners[4] = {
          glm::vec3(model * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(model * glm::vec4(hi.x, lo.y, 0, 1)),
          glm::vec3(model * glm::vec4(lo.x, hi.y, 0, 1)), glm::vec3(model * glm::vec4(hi.x, hi.y, 0, 1))};
      r.AppendQuad(r.stream, corners, {g.uvMin.x, g.uvMax.y, g.uvMax.x, g.uvMin.y}, t->color, false);
    }
    r.EndBatch(r.batches, r.stream, b);
    r.items.push_back({distanceOf(n.GetPosition()), t->sortingOrder, nullptr, b, r.items.size()});
  }

  // Particles: camera-facing quads, one batch per system.
  for (ParticleSystem* ps : r.particles) {
    if (ps->drawAboveOverlay != aboveOverlay) continue;
    const Node& n = ps->GetNode();
    bool local = ps->simulationSpace == SimulationSpace::Local;
    glm::mat4 model = n.GetWorldMatrix();
    const Texture* tex = ps->texture ? ps->texture.get() : r.dot.get();
    size_t b = r.BeginBatch(r.batches, r.stream, tex, nullptr, ps->blendMode);
    for (const Particle& p : ps->GetParticles()) {
      glm::vec3 centre = local ? glm::vec3(model * glm::vec4(p.position, 1)) : p.position;
      float half = ps->GetSize(p) * 0.5f;
      float a = glm::radians(p.rotation);
      float c = std::cos(a) * half, s = std::sin(a) * half;
      glm::vec3 right = pass.cameraRight * c + pass.cameraUp * s;
      glm::vec3 up = pass.cameraUp * c - pass.cameraRight * s;
      glm::vec3 corners[4] = {centre - right - up, centre + right - up, centre - right + up,
                              centre + right + up};
      r.AppendQuad(r.stream, corners, {0, 0, 1, 1}, ps->GetColor(p), tex->IsRenderTarget());
    }
    r.EndBatch(r.batches, r.stream, b);
    r.items.push_back({distanceOf(n.GetPosition()), 0, nullptr, b, r.items.size()});
  }

  r.UploadStream(r.stream);

  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -1.0f);
  r.DrawBatch(r.batches[shadowBatch], stats);
  glDisable(GL_POLYGON_OFFSET_FILL);

  // std::sort with an explicit tie-break: stable_sort would allocate a buffer every frame.
  std::sort(r.items.begin(), r.items.end(), [](const Impl::Item& a, const Impl::Item& b) {
    if (a.distance != b.distance) return a.distance > b.distance;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
  for (const Impl::Item& item : r.items) {
    if (item.mesh) {
      r.SetBlend(item.mesh->GetSharedMaterial()->mode);
      drawMesh(*item.mesh);
      glDisable(GL_CULL_FACE);
    } else {
      r.DrawBatch(r.batches[item.batch], stats);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Let go of atlases kept alive for this pass.
  r.batches.clear();
}

// ---------------------------------------------------------------------------------------------------
// 2D overlay

void Renderer::SetOverlay(std::function<void()> overlay) { impl->overlay = std::move(overlay); }

glm::vec2 Renderer::GetOverlaySize() const { return impl->frameSize; }

namespace {

glm::ivec4 FullClip(glm::ivec2 size) { return {0, 0, size.x, size.y}; }

}  // namespace

void Renderer::DrawQuad2D(const Quad2D& q) {
  Impl& r = *impl;
  if (!r.inOverlay) {
    Log::Warn("DrawQuad2D outside the overlay is ignored");
    return;
  }
  const Texture* tex = q.texture ? q.texture : r.white.get();
  glm::ivec4 clip = r.clipStack.empty() ? FullClip(r.frameSize) : r.clipStack.back();
  if (clip.z <= 0 || clip.w <= 0) return;
  // Consecutive quads with the same texture and clip share one draw.
  if (r.overlayBatches.empty() || r.overlayBatches.back().texture != tex ||
      r.overlayBatches.back().clip != clip)
    r.BeginBatch(r.overlayBatches, r.overlayStream, tex, nullptr, MaterialMode::Transparent, clip);
  glm::vec3 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = {q.corners[i], 0};
  r.AppendQuad(r.overlayStream, corners, q.uv, q.color, tex->IsRenderTarget());
  r.EndBatch(r.overlayBatches, r.overlayStream, r.overlayBatches.size() - 1);
}

void Renderer::DrawRect2D(glm::vec2 min, glm::vec2 max, const glm::vec4& color, const Texture* texture,
                          const glm::vec4& uv) {
  Quad2D q;
  q.corners[0] = min;
  q.corners[1] = {max.x, min.y};
  q.corners[2] = {min.x, max.y};
  q.corners[3] = max;
  q.uv = uv;
  q.color = color;
  q.texture = texture;
  DrawQuad2D(q);
}

void Renderer::DrawText2D(Font& font, std::string_view utf8, glm::vec2 position, float pixelSize,
                          const glm::vec4& color, TextAlignment alignment, TextAnchor anchor,
                          float lineSpacing) {
  Impl& r = *impl;
  glm::vec2 extent = font.Layout(utf8, pixelSize, alignment, lineSpacing, pixelSize, r.glyphs);
  glm::vec2 origin = position + Font::AnchorOffset(anchor, extent);
  const Texture* atlas = font.GetAtlas().get();
  for (const PlacedGlyph& g : r.glyphs) {
    DrawRect2D(origin + g.min, origin + g.max, color, atlas, {g.uvMin.x, g.uvMax.y, g.uvMax.x, g.uvMin.y});
  }
  // The atlas may be replaced when it grows; the batch keeps the one these glyphs refer to.
  if (!r.glyphs.empty() && !r.overlayBatches.empty() && r.overlayBatches.back().texture == atlas)
    r.overlayBatches.back().keep = font.GetAtlas();
}

void Renderer::PushClipRect2D(glm::vec2 min, glm::vec2 max) {
  Impl& r = *impl;
  glm::ivec4 outer = r.clipStack.empty() ? FullClip(r.frameSize) : r.clipStack.back();
  int x0 = std::max(outer.x, int(std::floor(min.x))), y0 = std::max(outer.y, int(std::floor(min.y)));
  int x1 = std::min(outer.x + outer.z, int(std::ceil(max.x))),
      y1 = std::min(outer.y + outer.w, int(std::ceil(max.y)));
  r.clipStack.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void Renderer::PopClipRect2D() {
  if (!impl->clipStack.empty()) impl->clipStack.pop_back();
}

// ---------------------------------------------------------------------------------------------------
// Read-back and screenshots

std::vector<uint8_t> Renderer::ReadPixels(int& width, int& height) {
  Impl& r = *impl;
  width = r.frameSize.x;
  height = r.frameSize.y;
  std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
  if (!r.frameRendered || rows.empty()) return rows;
  // The frame buffer still holds the last frame whatever the window's swap did; resolve a copy.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.frameBuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.resolveBuffer);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.resolveBuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(rows.size());
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  size_t stride = size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&bottomUp[size_t(height - 1 - y) * stride], stride, &rows[size_t(y) * stride]);
  // A screenshot is opaque, whatever alpha the blending left behind.
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  return rows;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  if (!impl->frameRendered) {
    Log::Error("No frame rendered yet for the screenshot {}", path);
    return false;
  }
  int w = 0, h = 0;
  std::vector<uint8_t> rows = ReadPixels(w, h);
  if (!stbi_write_png(path.c_str(), w, h, 4, rows.data(), w * 4)) {
    Log::Error("Cannot write the screenshot {}", path);
    return false;
  }
  Log::Info("Screenshot {}x{} written to {}", w, h, path);
  return true;
}

}  // namespace engine

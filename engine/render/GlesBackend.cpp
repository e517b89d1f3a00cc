// Index: set-up and frame buffers · the quad stream on the GPU · the frame · the camera's passes
// (lights, opaque, transparent) · the 2D overlay · read-back.

#include "engine/render/GlesBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Window.h"
#include "engine/render/internal/CameraPass.h"
#include "engine/render/internal/GlesShaders.h"
#include "engine/render/internal/GpuCache.h"
#include "engine/render/internal/RenderFrame.h"

namespace engine {

namespace {

glm::vec4 MaterialUvTransform(const Material& m) {
  glm::vec4 t(m.mainTextureScale, m.mainTextureOffset);
  // Render targets are stored bottom row first.
  if (m.mainTexture && m.mainTexture->IsRenderTarget()) t = {t.x, -t.y, t.z, 1.0f - t.w};
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Set-up and frame buffers

struct GlesBackend::Impl {
  Window& window;
  GpuCache cache;
  GlesShaders shaders;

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

  // The static scenery of the window's main camera, drawn alone over its background, with its depth:
  // a frame whose static key is the kept one starts from a copy of it instead of drawing it again. A
  // key seen two frames running is worth keeping; one that changes every frame (a shaking camera) is
  // drawn in place. Only without multisampling: a blit cannot write a multisampled buffer.
  struct StaticLayer {
    GLuint frameBuffer = 0, color = 0, depth = 0;
    glm::ivec2 size{0, 0};
    uint64_t key = 0;
    uint64_t lastKey = 0;
    bool kept = false;
  } layer;

  CameraPass pass;
  GLuint currentProgram = 0;

  Impl(Window& w, int wantedSamples);
  ~Impl();
  void UseProgram(GLuint p);
  void ResizeFrame(glm::ivec2 size);
  void ResizeLayer(glm::ivec2 size);

  // The quad stream on the GPU.
  void UploadStream(const QuadStream& s);
  static void SetBlend(MaterialMode mode);
  void DrawBatch(const QuadBatch& b, RenderStats& stats);

  // The frame.
  void BindTarget(const Camera& camera, glm::ivec2 drawable, glm::ivec2& size);
  void DrawCamera(const RenderFrame& frame, const Camera& camera, glm::ivec2 size, bool aboveOverlay,
                  bool keepStatic, RenderStats& stats);
  void DrawStaticLayer(const Camera& camera, RenderStats& stats);
  void DrawOverlay(const RenderFrame& frame, RenderStats& stats);
  void Resolve(glm::ivec2 drawable);

  // The camera's passes.
  void SetPassUniforms(const FrameLight& light);
  void SetViewProjection(const glm::mat4& viewProjection);
  void DrawMesh(const MeshRenderer& m, RenderStats& stats);
  void DrawOpaquePass(const std::vector<CameraPass::Opaque>& meshes, RenderStats& stats);
  void DrawTransparentPass(RenderStats& stats);
};

GlesBackend::Impl::Impl(Window& w, int wantedSamples) : window(w) {
  shaders.Compile();
  currentProgram = shaders.quad.id;

  glGenVertexArrays(1, &quadVao);
  glGenBuffers(1, &quadVertexBuffer);
  glGenBuffers(1, &quadIndexBuffer);
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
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
  software = rendererName && (std::strstr(rendererName, "llvmpipe") || std::strstr(rendererName, "softpipe"));
  // A software rasteriser pays for every sample on the CPU: it gets none unless asked.
  if (wantedSamples < 0) wantedSamples = software ? 0 : 4;
  samples = std::clamp(wantedSamples, 0, int(maxSamples));
  Log::Info("Renderer: {} with {}x multisampling", rendererName ? rendererName : "unknown GL", samples);
}

GlesBackend::Impl::~Impl() {
  shaders.Delete();
  glDeleteVertexArrays(1, &quadVao);
  glDeleteBuffers(1, &quadVertexBuffer);
  glDeleteBuffers(1, &quadIndexBuffer);
  if (frameBuffer) {
    glDeleteFramebuffers(1, &frameBuffer);
    glDeleteFramebuffers(1, &resolveBuffer);
    const GLuint buffers[3] = {frameColor, frameDepth, resolveColor};
    glDeleteRenderbuffers(3, buffers);
  }
  if (layer.frameBuffer) {
    glDeleteFramebuffers(1, &layer.frameBuffer);
    const GLuint buffers[2] = {layer.color, layer.depth};
    glDeleteRenderbuffers(2, buffers);
  }
}

void GlesBackend::Impl::UseProgram(GLuint p) {
  if (p != currentProgram) glUseProgram(p);
  currentProgram = p;
}

void GlesBackend::Impl::ResizeFrame(glm::ivec2 size) {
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

void GlesBackend::Impl::ResizeLayer(glm::ivec2 size) {
  if (size == layer.size && layer.frameBuffer) return;
  layer.size = size;
  if (!layer.frameBuffer) {
    glGenFramebuffers(1, &layer.frameBuffer);
    glGenRenderbuffers(1, &layer.color);
    glGenRenderbuffers(1, &layer.depth);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, layer.color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, layer.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, layer.frameBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, layer.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, layer.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("Static layer of {}x{} is incomplete", size.x, size.y);
}

GlesBackend::GlesBackend(Window& window, int samples) : impl(std::make_unique<Impl>(window, samples)) {}

GlesBackend::~GlesBackend() = default;

bool GlesBackend::PumpEvents(Engine& engine) { return impl->window.PumpEvents(engine); }

glm::ivec2 GlesBackend::GetDrawableSize() const { return impl->window.GetDrawableSize(); }

float GlesBackend::GetDpi() const { return impl->window.GetDpi(); }

bool GlesBackend::IsWatched() const { return !impl->window.IsOffscreen(); }

void GlesBackend::Present() { impl->window.Present(); }

void GlesBackend::Finish() { glFinish(); }

int GlesBackend::GetSamples() const { return impl->samples; }

// ---------------------------------------------------------------------------------------------------
// The quad stream on the GPU: one vertex buffer per pass, one shared index buffer of quads.

void GlesBackend::Impl::UploadStream(const QuadStream& s) {
  const std::vector<QuadVertex>& vertices = s.GetVertices();
  const size_t quads = vertices.size() / 4;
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
  const size_t bytes = vertices.size() * sizeof(QuadVertex);
  if (bytes > quadVertexBytes) {
    quadVertexBytes = std::max(bytes, quadVertexBytes * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quadVertexBytes), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
}

void GlesBackend::Impl::SetBlend(MaterialMode mode) {
  if (mode == MaterialMode::Additive) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void GlesBackend::Impl::DrawBatch(const QuadBatch& b, RenderStats& stats) {
  if (b.quadCount == 0) return;
  UseProgram(shaders.quad.id);
  glBindVertexArray(quadVao);
  glBindTexture(GL_TEXTURE_2D, cache.Prepare(*b.texture));
  SetBlend(b.mode);
  glDrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(uintptr_t(b.firstQuad) * 6 * sizeof(uint32_t)));
  ++stats.drawCalls;
  stats.triangles += int(b.quadCount * 2);
}

// ---------------------------------------------------------------------------------------------------
// The frame: every camera into its target, the overlay over the window's view, then the flagged
// effects over the overlay, resolved into the window's back buffer.

void GlesBackend::Draw(const RenderFrame& frame, RenderStats& stats) {
  Impl& r = *impl;
  const glm::ivec2 drawable = frame.size;
  r.ResizeFrame(drawable);

  // The first camera into the window, when it clears it, covers it whole and may keep its scenery.
  const Camera* keeper = nullptr;
  for (const Camera* camera : frame.cameras) {
    if (camera->targetTexture) continue;
    if (camera->clearColor && r.samples == 0) keeper = camera;
    break;
  }

  if (!keeper) {
    glBindFramebuffer(GL_FRAMEBUFFER, r.frameBuffer);
    glViewport(0, 0, drawable.x, drawable.y);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  for (const Camera* camera : frame.cameras) {
    glm::ivec2 size = drawable;
    r.BindTarget(*camera, drawable, size);
    glViewport(0, 0, size.x, size.y);
    const bool keep = camera == keeper;
    glDepthMask(GL_TRUE);
    if (keep) {
      // DrawStaticLayer fills the frame.
    } else if (camera->clearColor) {
      const glm::vec4& bg = camera->backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    r.DrawCamera(frame, *camera, size, false, keep, stats);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, r.frameBuffer);
  glViewport(0, 0, drawable.x, drawable.y);
  r.DrawOverlay(frame, stats);

  // Effects placed at a UI element: the window's cameras again, over the overlay. The scene's depth
  // is cleared so the panel's world position never hides them behind arena geometry.
  if (frame.anyAboveOverlay) {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const Camera* camera : frame.cameras) {
      if (!camera->targetTexture) r.DrawCamera(frame, *camera, drawable, true, false, stats);
    }
  }
  r.Resolve(drawable);
}

void GlesBackend::Impl::BindTarget(const Camera& camera, glm::ivec2 drawable, glm::ivec2& size) {
  if (camera.targetTexture) {
    const GpuTexture& g = cache.PrepareTarget(*camera.targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    size = {g.width, g.height};
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    size = drawable;
  }
}

// The static scenery (kept or drawn), opaque meshes front to back, blob shadows, then everything
// transparent back to front.
void GlesBackend::Impl::DrawCamera(const RenderFrame& frame, const Camera& camera, glm::ivec2 size,
                                   bool aboveOverlay, bool keepStatic, RenderStats& stats) {
  pass.Begin(camera, size, aboveOverlay, keepStatic);
  SetPassUniforms(frame.light);
  pass.CollectMeshes(frame);
  if (keepStatic) DrawStaticLayer(camera, stats);
  DrawOpaquePass(pass.GetOpaque(), stats);
  // A software rasteriser starts only when work is flushed: let its threads shade the opaque pass
  // while this thread builds the transparent one. A tiled phone GPU would pay a tile store for it.
  if (software) glFlush();
  pass.AddBlobShadows(frame);
  pass.AddSprites(frame);
  pass.AddTexts(frame);
  pass.AddParticles(frame);
  pass.SortTransparent();
  DrawTransparentPass(stats);
  pass.End();
}

void GlesBackend::Impl::DrawStaticLayer(const Camera& camera, RenderStats& stats) {
  const uint64_t key = pass.GetStaticKey();
  const int margin = pass.GetStaticMargin();
  const glm::ivec2 layerSize = frameSize + 2 * margin;
  const glm::vec4& bg = camera.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  const bool copyable = pass.CanCopyStatic();
  const bool current = copyable && layer.kept && layer.key == key && layer.size == layerSize;
  const bool worthKeeping = copyable && !current && key == layer.lastKey;
  layer.lastKey = key;
  if (!current && !worthKeeping) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawOpaquePass(pass.GetStaticOpaque(), stats);
    return;
  }
  if (worthKeeping) {
    ResizeLayer(layerSize);
    glBindFramebuffer(GL_FRAMEBUFFER, layer.frameBuffer);
    glViewport(0, 0, layerSize.x, layerSize.y);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetViewProjection(pass.GetStaticViewProjection());
    DrawOpaquePass(pass.GetStaticOpaque(), stats);
    SetViewProjection(pass.GetViewProjection());
    glViewport(0, 0, frameSize.x, frameSize.y);
    layer.key = key;
    layer.kept = true;
  }
  // A lens shift of s pixels shows at frame pixel p what the unshifted view had at p - s.
  const glm::ivec2 from = glm::ivec2(margin) - pass.GetStaticShift();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, layer.frameBuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer);
  glBlitFramebuffer(from.x, from.y, from.x + frameSize.x, from.y + frameSize.y, 0, 0, frameSize.x,
                    frameSize.y, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
}

void GlesBackend::Impl::Resolve(glm::ivec2 drawable) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, drawable.x, drawable.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  frameRendered = true;
}

// ---------------------------------------------------------------------------------------------------
// The camera's passes

void GlesBackend::Impl::SetPassUniforms(const FrameLight& light) {
  for (const GlesShaders::LitProgram& p : shaders.lit) {
    UseProgram(p.id);
    glUniform3fv(p.lightDirection, 1, glm::value_ptr(light.direction));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
    glUniform3fv(p.skyColor, 1, glm::value_ptr(light.skyColor));
    glUniform3fv(p.groundColor, 1, glm::value_ptr(light.groundColor));
    glUniform3fv(p.rimColor, 1, glm::value_ptr(light.rimColor));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(pass.GetCameraPosition()));
  }
  SetViewProjection(pass.GetViewProjection());
}

void GlesBackend::Impl::SetViewProjection(const glm::mat4& viewProjection) {
  for (const GlesShaders::LitProgram& p : shaders.lit) {
    UseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  }
  UseProgram(shaders.quad.id);
  glUniformMatrix4fv(shaders.quad.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

void GlesBackend::Impl::DrawMesh(const MeshRenderer& m, RenderStats& stats) {
  static const Material DEFAULT_MATERIAL;
  const Material& mat = m.GetSharedMaterial() ? *m.GetSharedMaterial() : DEFAULT_MATERIAL;
  const GpuMesh& g = cache.Prepare(*m.mesh);
  if (g.indexCount == 0) return;
  const bool lit = mat.mode == MaterialMode::Lit || mat.mode == MaterialMode::Transparent;
  const GlesShaders::LitProgram& p = shaders.Lit(lit, mat.mainTexture != nullptr);
  UseProgram(p.id);
  const glm::mat4 model = m.GetNode().GetWorldMatrix();
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(p.color, 1, glm::value_ptr(mat.color));
  glUniform3fv(p.emission, 1, glm::value_ptr(mat.emission));
  glUniform1f(p.rim, mat.rim);
  glUniform1f(p.specular, mat.specular);
  glUniform1f(p.shininess, std::max(mat.shininess, 1.0f));
  if (mat.mainTexture) {
    glUniform4fv(p.uvTransform, 1, glm::value_ptr(MaterialUvTransform(mat)));
    glBindTexture(GL_TEXTURE_2D, cache.Prepare(*mat.mainTexture));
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
}

void GlesBackend::Impl::DrawOpaquePass(const std::vector<CameraPass::Opaque>& meshes, RenderStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const CameraPass::Opaque& o : meshes) DrawMesh(*o.mesh, stats);
}

void GlesBackend::Impl::DrawTransparentPass(RenderStats& stats) {
  const QuadStream& stream = pass.GetStream();
  UploadStream(stream);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -1.0f);
  if (const QuadBatch* shadows = pass.GetShadows()) DrawBatch(*shadows, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  for (const CameraPass::Item& item : pass.GetTransparent()) {
    if (item.mesh) {
      SetBlend(item.mesh->GetSharedMaterial()->mode);
      DrawMesh(*item.mesh, stats);
      glDisable(GL_CULL_FACE);
    } else {
      DrawBatch(stream.GetBatches()[item.batch], stats);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// ---------------------------------------------------------------------------------------------------
// The 2D overlay, in window pixels over everything

void GlesBackend::Impl::DrawOverlay(const RenderFrame& frame, RenderStats& stats) {
  const std::vector<QuadBatch>& batches = frame.overlay.GetBatches();
  if (batches.empty()) return;
  UploadStream(frame.overlay);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glEnable(GL_SCISSOR_TEST);
  UseProgram(shaders.quad.id);
  const glm::mat4 ortho = glm::ortho(0.0f, float(frame.size.x), 0.0f, float(frame.size.y), -1.0f, 1.0f);
  glUniformMatrix4fv(shaders.quad.viewProjection, 1, GL_FALSE, glm::value_ptr(ortho));
  for (const QuadBatch& b : batches) {
    glScissor(b.clip.x, b.clip.y, b.clip.z, b.clip.w);
    DrawBatch(b, stats);
  }
  glDisable(GL_SCISSOR_TEST);
}

// ---------------------------------------------------------------------------------------------------
// Read-back

std::vector<uint8_t> GlesBackend::ReadPixels(int& width, int& height) {
  Impl& r = *impl;
  width = height = 0;
  if (!r.frameRendered || r.frameSize.x <= 0 || r.frameSize.y <= 0) return {};
  width = r.frameSize.x;
  height = r.frameSize.y;
  std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
  // The frame buffer still holds the last frame whatever the window's swap did; resolve a copy.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.frameBuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.resolveBuffer);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.resolveBuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(rows.size());
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const size_t stride = size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&bottomUp[size_t(height - 1 - y) * stride], stride, &rows[size_t(y) * stride]);
  // A screenshot is opaque, whatever alpha the blending left behind.
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  return rows;
}

}  // namespace engine

/*
 * Mirrors CPU textures and meshes in GL objects and uploads them again when their version number
 * moves on. The record hangs on the CPU object itself; a missing record, or one made by another
 * cache, is replaced before use. The calls need the cache's context current, and they change
 * texture, buffer, vertex array and framebuffer bindings, so callers bind what they draw with
 * afterwards.
 */
#include "engine/render/internal/GpuCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// The scratch vertices are shared by every mesh upload; one with more than 4096 grows the buffer,
// and the room is kept for later ones.
GpuCache::GpuCache() : alive(std::make_shared<bool>(true)) { scratch.reserve(4096); }

// Objects still held by meshes and textures outlive the context; their deleters see it is gone and only
// free the bookkeeping.
GpuCache::~GpuCache() { *alive = false; }

// Makes only the texture's name, not its storage. A new record has size 0 by 0, so Prepare sees
// any real size as a change and allocates.
GpuTexture& GpuCache::Slot(const Texture& texture) {
  if (!texture.gpu || texture.gpu->owner != alive.get()) {
    // The deleter holds the flag and not the cache, because a texture may be destroyed after the
    // cache is gone.
    std::shared_ptr<bool> token = alive;
    texture.gpu = std::shared_ptr<GpuTexture>(new GpuTexture, [token](GpuTexture* g) {
      if (*token) {
        if (g->framebuffer) glDeleteFramebuffers(1, &g->framebuffer);
        if (g->depth) glDeleteRenderbuffers(1, &g->depth);
        if (g->id) glDeleteTextures(1, &g->id);
      }
      delete g;
    });
    texture.gpu->owner = alive.get();
    glGenTextures(1, &texture.gpu->id);
  }
  return *texture.gpu;
}

GLuint GpuCache::Prepare(const Texture& texture) {
  GpuTexture& g = Slot(texture);
  // Filter and wrap are applied only past this test, so a change to them reaches GL together with
  // the next change of version or size.
  if (g.version == texture.GetVersion() && g.width == texture.GetWidth() && g.height == texture.GetHeight())
    return g.id;
  glBindTexture(GL_TEXTURE_2D, g.id);
  GLint filter = texture.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; with GL's
  // default the texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A render target's pixels are drawn on the GPU; only its storage is made here.
  const void* data = texture.IsRenderTarget() ? nullptr : texture.GetPixels().data();
  // Existing storage is overwritten when the size still fits. A new size, or a render target with
  // its null data, gets fresh storage instead.
  if (g.width == texture.GetWidth() && g.height == texture.GetHeight() && data) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, data);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.GetWidth(), texture.GetHeight(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, data);
  }
  g.width = texture.GetWidth();
  g.height = texture.GetHeight();
  g.version = texture.GetVersion();
  return g.id;
}

const GpuTexture& GpuCache::PrepareTarget(const RenderTexture& texture) {
  // This must come first: it makes the record and the colour storage, and sets the width and
  // height that the depth buffer takes.
  Prepare(texture);
  GpuTexture& g = *texture.gpu;
  if (!g.framebuffer) {
    glGenFramebuffers(1, &g.framebuffer);
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.width, g.height);
    // The new framebuffer stays bound after the first call, while later calls bind none, so the
    // caller has to bind the one it wants.
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  }
  return g;
}

const GpuMesh& GpuCache::Prepare(const Mesh& mesh) {
  if (!mesh.gpu || mesh.gpu->owner != alive.get()) {
    std::shared_ptr<bool> token = alive;
    mesh.gpu = std::shared_ptr<GpuMesh>(new GpuMesh, [token](GpuMesh* g) {
      if (*token) {
        glDeleteVertexArrays(1, &g->vao);
        glDeleteBuffers(1, &g->vertexBuffer);
        glDeleteBuffers(1, &g->indexBuffer);
      }
      delete g;
    });
    GpuMesh& g = *mesh.gpu;
    g.owner = alive.get();
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vertexBuffer);
    glGenBuffers(1, &g.indexBuffer);
    // The vertex array must be bound before the rest: it records the index buffer and, for each
    // attribute, the vertex buffer bound at that moment. Locations 0 to 3 match the mesh vertex
    // shader.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE maps the bytes back to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
  }
  GpuMesh& g = *mesh.gpu;
  if (g.version == mesh.GetVersion()) return g;
  // Stored before the validity test, so a broken mesh is not examined again until its version
  // changes.
  g.version = mesh.GetVersion();
  // A mesh with broken indices is drawn as nothing rather than reading past its vertices.
  if (!mesh.IsValid()) {
    g.indexCount = 0;
    return g;
  }
  size_t n = mesh.positions.size();
  scratch.resize(n);
  for (size_t i = 0; i < n; ++i) {
    MeshVertex& v = scratch[i];
    const glm::vec3& p = mesh.positions[i];
    // An empty array stands for a default: normal up, uv zero, colour white. One that is not empty
    // is read once per position and must be as long.
    glm::vec3 nm = mesh.normals.empty() ? glm::vec3(0, 1, 0) : mesh.normals[i];
    glm::vec2 uv = mesh.uvs.empty() ? glm::vec2(0) : mesh.uvs[i];
    glm::vec4 c = mesh.colors.empty() ? glm::vec4(1) : mesh.colors[i];
    v = {{p.x, p.y, p.z},
         {nm.x, nm.y, nm.z},
         {uv.x, uv.y},
         {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
  }
  // The index buffer binding belongs to the bound vertex array. Without this, the bind further
  // down would change whichever array was left bound.
  glBindVertexArray(0);
  size_t vbytes = n * sizeof(MeshVertex), ibytes = mesh.indices.size() * sizeof(uint32_t);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  // Same size (a cloth moving): update in place; otherwise new storage.
  if (vbytes == g.vertexBytes) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), scratch.data());
  } else {
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vbytes), scratch.data(), GL_DYNAMIC_DRAW);
    g.vertexBytes = vbytes;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  // Indices are 32 bits wide, so draws must use GL_UNSIGNED_INT. Their size is tracked apart from
  // the vertices', so either buffer can keep its storage while the other gets a new one.
  if (ibytes == g.indexBytes) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), mesh.indices.data());
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ibytes), mesh.indices.data(), GL_STATIC_DRAW);
    g.indexBytes = ibytes;
  }
  g.indexCount = GLsizei(mesh.indices.size());
  return g;
}

}  // namespace engine

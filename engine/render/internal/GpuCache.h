#pragma once
// The GL copies of meshes and textures, made on first use and refreshed when their CPU data
// changes. The GL objects die with their CPU owner, or with the context. A copy belongs to the cache
// whose liveness token made it: the token outlives the cache while any copy holds it, so a later
// cache (a new context, perhaps at the old one's address) never mistakes a stale copy for its own.

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

struct GpuTexture {
  GLuint id = 0;
  GLuint framebuffer = 0;
  GLuint depth = 0;
  uint64_t version = 0;
  int width = 0;
  int height = 0;
  const void* owner = nullptr;  // the liveness token of the cache that made it
};

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  size_t vertexBytes = 0;
  size_t indexBytes = 0;
  uint64_t version = 0;
  const void* owner = nullptr;  // the liveness token of the cache that made it
};

/// The interleaved vertex of meshes.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};

class GpuCache {
 public:
  GpuCache();
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  /// The GL texture of `texture`, uploaded or refreshed as needed.
  GLuint Prepare(const Texture& texture);
  /// The framebuffer of a render texture (made on first use).
  const GpuTexture& PrepareTarget(const RenderTexture& texture);
  /// The GL buffers of `mesh`, uploaded or refreshed as needed.
  const GpuMesh& Prepare(const Mesh& mesh);

 private:
  GpuTexture& Slot(const Texture& texture);
  std::shared_ptr<bool> alive;
  std::vector<MeshVertex> scratch;
};

}  // namespace engine

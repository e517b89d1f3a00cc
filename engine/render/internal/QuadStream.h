#pragma once
// Quads on their way to the GPU: every sprite, glyph, particle and blob shadow of a camera pass (or
// every quad of the 2D overlay) goes into one vertex stream, uploaded once; each batch is one draw of
// a range of it with one texture, one blend mode and one clip rectangle.

#include <algorithm>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

/// The vertex of the quad stream; four make a quad (bottom-left, bottom-right, top-left, top-right).
struct QuadVertex {
  float position[3];
  float uv[2];
  uint8_t color[4];
};

/// One draw: `quadCount` quads from `firstQuad` on.
struct QuadBatch {
  uint32_t firstQuad = 0;
  uint32_t quadCount = 0;
  std::shared_ptr<Texture> keep;  // holds a glyph atlas that grew during the frame
  const Texture* texture = nullptr;
  MaterialMode mode = MaterialMode::Transparent;
  glm::ivec4 clip{0, 0, 0, 0};  // x, y, width, height in pixels; the overlay only
};

/// A colour component 0..1 as a byte.
inline uint8_t ColorByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

class QuadStream {
 public:
  /// Empties the stream and lets go of the textures its batches kept alive.
  void Clear();
  /// Makes room up front, so steady frames allocate nothing.
  void Reserve(size_t quads, size_t batchCount);
  /// Opens a batch at the end of the stream and returns its index.
  size_t BeginBatch(const Texture* texture, std::shared_ptr<Texture> keep, MaterialMode mode,
                    glm::ivec4 clip = {0, 0, 0, 0});
  /// Closes batch `index` over every quad appended since it began.
  void EndBatch(size_t index);
  /// Appends a quad; `uv` holds the top-left (x, y) and bottom-right (z, w) corners. `flipV` reads a
  /// render target, which is stored bottom row first.
  void AppendQuad(const glm::vec3 corners[4], glm::vec4 uv, const glm::vec4& color, bool flipV);

  const std::vector<QuadVertex>& GetVertices() const { return vertices; }
  std::vector<QuadBatch>& GetBatches() { return batches; }
  const std::vector<QuadBatch>& GetBatches() const { return batches; }

 private:
  std::vector<QuadVertex> vertices;
  std::vector<QuadBatch> batches;
};

}  // namespace engine

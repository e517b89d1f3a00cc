/*
 * Works out the texture, uv rectangle, colour and blend mode a sprite is drawn with; its own
 * pictures win over the shared material's.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace engine {

namespace {

// Plain % keeps the sign, so frame -1 of 4 gives -1; adding 4 and wrapping again gives 3.
int Wrap(int value, int count) { return count > 0 ? ((value % count) + count) % count : 0; }

}  // namespace

const Texture* SpriteRenderer::GetDrawnTexture() const {
  if (!frames.empty()) return frames[size_t(Wrap(frame, int(frames.size())))].get();
  if (texture) return texture.get();
  const auto& m = GetSharedMaterial();
  return m ? m->mainTexture.get() : nullptr;
}

glm::vec4 SpriteRenderer::GetFrameUv() const {
  if (!frames.empty()) return {0, 0, 1, 1};
  int cols = std::max(1, atlasGrid.x), rows = std::max(1, atlasGrid.y);
  int cell = Wrap(frame, cols * rows);
  float w = 1.0f / float(cols), h = 1.0f / float(rows);
  // Cell 5 of a 4 × 2 grid is column 1, row 1: uv (0.25, 0.5) to (0.5, 1).
  float u = float(cell % cols) * w, v = float(cell / cols) * h;
  return {u, v, u + w, v + h};
}

glm::vec4 SpriteRenderer::GetDrawnColor() const {
  const auto& m = GetSharedMaterial();
  return m ? color * m->color : color;
}

MaterialMode SpriteRenderer::GetDrawnMode() const {
  const auto& m = GetSharedMaterial();
  return m ? m->mode : MaterialMode::Transparent;
}

}  // namespace engine

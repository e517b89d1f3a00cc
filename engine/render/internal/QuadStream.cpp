/*
 * Collects quads in one vertex list and marks batches as ranges of it. BeginBatch notes how many
 * quads exist, AppendQuad adds four vertices and EndBatch takes the difference, so a batch must be
 * ended before the next one begins.
 */
#include "engine/render/internal/QuadStream.h"

namespace engine {

void QuadStream::Clear() {
  vertices.clear();
  batches.clear();
}

void QuadStream::Reserve(size_t quads, size_t batchCount) {
  vertices.reserve(quads * 4);
  batches.reserve(batchCount);
}

size_t QuadStream::BeginBatch(const Texture* texture, std::shared_ptr<Texture> keep, MaterialMode mode,
                              glm::ivec4 clip) {
  batches.push_back({uint32_t(vertices.size() / 4), 0, std::move(keep), texture, mode, clip});
  return batches.size() - 1;
}

void QuadStream::EndBatch(size_t index) {
  // With 12 vertices at the start and 20 now, firstQuad is 3 and the count is 5 - 3 = 2.
  batches[index].quadCount = uint32_t(vertices.size() / 4) - batches[index].firstQuad;
}

void QuadStream::AppendQuad(const glm::vec3 corners[4], glm::vec4 uv, const glm::vec4& color, bool flipV) {
  if (flipV) uv = {uv.x, 1.0f - uv.y, uv.z, 1.0f - uv.w};
  // The corners come bottom row first, so the first two take the bottom v, uv.w.
  const float us[4] = {uv.x, uv.z, uv.x, uv.z}, vs[4] = {uv.w, uv.w, uv.y, uv.y};
  const uint8_t c[4] = {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
  for (int i = 0; i < 4; ++i)
    vertices.push_back(
        {{corners[i].x, corners[i].y, corners[i].z}, {us[i], vs[i]}, {c[0], c[1], c[2], c[3]}});
}

}  // namespace engine

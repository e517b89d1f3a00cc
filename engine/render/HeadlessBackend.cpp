#include "engine/render/HeadlessBackend.h"

namespace engine {

bool HeadlessBackend::PumpEvents(Engine&) { return true; }

glm::ivec2 HeadlessBackend::GetDrawableSize() const { return {0, 0}; }

float HeadlessBackend::GetDpi() const { return 0; }

bool HeadlessBackend::IsWatched() const { return false; }

void HeadlessBackend::Draw(const RenderFrame&, RenderStats&) {}

void HeadlessBackend::Present() {}

std::vector<uint8_t> HeadlessBackend::ReadPixels(int& width, int& height) {
  width = height = 0;
  return {};
}

void HeadlessBackend::Finish() {}

}  // namespace engine

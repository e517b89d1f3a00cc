/*
 * Holds RGBA8 pixels that are filled at construction or, for a painter's texture, by Paint on
 * first use. A once flag guards that step, so concurrent first readers get one result. Changing
 * pixels raises the version, which tells the renderer to upload again.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// The buffer is sized from the clamped members, not the arguments, so width and height must stay
// declared before pixels.
Texture::Texture(int w, int h)
    : width(std::max(1, w)), height(std::max(1, h)), pixels(size_t(width) * size_t(height) * 4, 0) {}

Texture::Texture(int w, int h, std::vector<uint8_t> rgba) : Texture(w, h) {
  if (rgba.size() == pixels.size()) pixels = std::move(rgba);
}

Texture::Texture(int w, int h, Painter paint)
    : width(std::max(1, w)), height(std::max(1, h)), painter(std::move(paint)), lazy(true) {}

Texture::~Texture() = default;

void Texture::Paint() const {
  std::call_once(paintOnce, [this] {
    const size_t size = size_t(width) * size_t(height) * 4;
    if (painter) pixels = painter();
    // Frees whatever the painter captured.
    painter = nullptr;
    // Also covers an empty painter, as render targets have: reading one gives blank pixels.
    if (pixels.size() != size) pixels.assign(size, 0);
  });
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The 4 forces RGBA whatever channels the file has.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = "Cannot read image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return nullptr;
  }
  std::vector<uint8_t> rgba(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(rgba));
}

bool Texture::SavePng(const std::string& path) const {
  return stbi_write_png(path.c_str(), width, height, 4, GetPixels().data(), width * 4) != 0;
}

std::shared_ptr<Texture> Texture::Solid(const glm::vec4& color) {
  auto t = std::make_shared<Texture>(1, 1);
  t->SetPixel(0, 0, color);
  return t;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = &GetPixels()[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const glm::vec4& color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Painting later would wipe out this pixel, and until then the buffer is empty.
  if (lazy) Paint();
  uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  for (int i = 0; i < 4; ++i) p[i] = ToByte(color[i]);
  ++version;
}

bool Texture::SetPixels(std::vector<uint8_t> rgba) {
  if (rgba.size() != size_t(width) * size_t(height) * 4) return false;
  // A painter that has not run yet would only be overwritten.
  if (lazy) std::call_once(paintOnce, [this] { painter = nullptr; });
  pixels = std::move(rgba);
  ++version;
  return true;
}

}  // namespace engine

#include "content/effects/EffectTextures.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

namespace content {

namespace {

using glm::vec4;

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The flame's colour bands, from the rim inwards.
constexpr vec4 FLAME_RIM{0.93f, 0.22f, 0.08f, 1};
constexpr vec4 FLAME_BODY{1.0f, 0.52f, 0.08f, 1};
constexpr vec4 FLAME_INNER{1.0f, 0.84f, 0.25f, 1};
constexpr vec4 FLAME_CORE{1.0f, 0.98f, 0.86f, 1};

// Sway and tongues as sums of waves whose time frequencies are whole numbers of turns per loop, so
// picture `count` would equal picture 0 and the flip-book loops without a seam.
float Wobble(float u, float v, float phase) {
  return 0.55f * std::sin(6.0f * v - phase + 0.7f * u) +
         0.3f * std::sin(11.0f * v - 2 * phase + 2.1f * u + 1.3f) +
         0.15f * std::sin(17.0f * v - 3 * phase - 1.7f * u + 0.4f);
}

vec4 FlamePixel(float u, float v, float phase) {
  // u across (-1..1), v up (0 at the base, 1 at the tip).
  const float sway = 0.16f * v * v * std::sin(3.2f * v - phase) + 0.05f * v * Wobble(u, v, phase);
  const float x = u - sway;
  // A teardrop: round at the base, drawn up into a point, the tip licked by rising tongues.
  const float base = std::sqrt(SmoothStep(0.0f, 0.32f, v));
  float halfWidth = 0.96f * base * std::pow(std::max(0.0f, 1 - v), 1.25f);
  halfWidth *= 1 + 0.22f * v * Wobble(x * 1.7f, v * 1.3f, phase + 1.1f);
  if (halfWidth <= 0.001f) return {0, 0, 0, 0};
  const float f = 1 - std::abs(x) / halfWidth;  // 1 on the axis, 0 on the rim
  if (f <= -0.12f) return {0, 0, 0, 0};
  // The heat rises from the base: the core shrinks toward the tip.
  const float heat = f * (1.05f - 0.75f * v) + 0.08f * Wobble(x * 2.3f, v * 2.0f, phase + 2.0f);
  constexpr float EDGE = 0.04f;
  vec4 c = FLAME_RIM;
  c = glm::mix(c, FLAME_BODY, SmoothStep(0.22f - EDGE, 0.22f + EDGE, heat));
  c = glm::mix(c, FLAME_INNER, SmoothStep(0.48f - EDGE, 0.48f + EDGE, heat));
  c = glm::mix(c, FLAME_CORE, SmoothStep(0.72f - EDGE, 0.72f + EDGE, heat));
  // A crisp outline with a faint halo just outside it.
  const float body = SmoothStep(-0.02f, 0.06f, f);
  const float halo = 0.28f * SmoothStep(-0.12f, 0.0f, f) * (1 - body);
  c.a = std::max(body, halo) * SmoothStep(0.0f, 0.05f, v);
  return c;
}

// A texture of `pixel(x, y)` (y from the top), painted when it is first drawn or read: a headless run
// never looks at these, and a flame frame is only needed once the flame shows.
template <typename Pixel>
std::shared_ptr<engine::Texture> Painted(int width, int height, Pixel pixel) {
  return std::make_shared<engine::Texture>(width, height, [width, height, pixel] {
    engine::Texture canvas(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) canvas.SetPixel(x, y, pixel(x, y));
    }
    return canvas.GetPixels();
  });
}

}  // namespace

std::vector<std::shared_ptr<engine::Texture>> FlameFrames(int count, int width, int height) {
  std::vector<std::shared_ptr<engine::Texture>> frames;
  for (int i = 0; i < count; ++i) {
    const float phase = glm::two_pi<float>() * float(i) / float(count);
    frames.push_back(Painted(width, height, [width, height, phase](int x, int y) {
      // Rows run from the top; the flame's base is at the bottom.
      const float v = 1 - (float(y) + 0.5f) / float(height);
      const float u = (float(x) + 0.5f) / float(width) * 2 - 1;
      return FlamePixel(u, v, phase);
    }));
  }
  return frames;
}

std::shared_ptr<engine::Texture> ConfettiTexture() {
  // Square, as particles are drawn; the card fills half its width, so a spinning scrap reads as a strip.
  const int n = 32;
  return Painted(n, n, [](int x, int y) {
    const float u = (float(x) + 0.5f) / n * 2 - 1, v = (float(y) + 0.5f) / n * 2 - 1;
    // Rounded rectangle by a superellipse; a crease across the middle makes it read as paper.
    const float d = std::pow(std::abs(u) / 0.48f, 6.0f) + std::pow(std::abs(v) / 0.92f, 6.0f);
    const float a = 1 - SmoothStep(0.75f, 1.0f, d);
    const float shade = 0.78f + 0.22f * std::abs(2 * u + 0.35f * v) / 1.3f;
    return vec4{shade, shade, shade, a};
  });
}

std::shared_ptr<engine::Texture> SparkleTexture() {
  const int n = 64;
  return Painted(n, n, [](int x, int y) {
    const float u = (float(x) + 0.5f) / n * 2 - 1, v = (float(y) + 0.5f) / n * 2 - 1;
    const float r2 = u * u + v * v;
    const float core = std::exp(-r2 * 30);
    const float rays = std::exp(-std::abs(u) * 28) * std::exp(-std::abs(v) * 2.8f) +
                       std::exp(-std::abs(v) * 28) * std::exp(-std::abs(u) * 2.8f);
    const float glow = 0.35f * std::exp(-r2 * 6);
    const float a = std::clamp(core + rays + glow, 0.0f, 1.0f) * (1 - SmoothStep(0.85f, 1.0f, std::sqrt(r2)));
    return vec4{1, 1, 1, a};
  });
}

std::shared_ptr<engine::Texture> RayGlowTexture(int rays) {
  const int n = 128;
  return Painted(n, n, [rays](int x, int y) {
    const float u = (float(x) + 0.5f) / n * 2 - 1, v = (float(y) + 0.5f) / n * 2 - 1;
    const float r = std::sqrt(u * u + v * v);
    const float angle = std::atan2(v, u);
    const float spoke = std::pow(std::abs(std::cos(angle * float(rays) / 2)), 24.0f);
    const float fade = std::clamp(1 - r, 0.0f, 1.0f);
    const float a = std::clamp(fade * fade + 0.9f * spoke * fade, 0.0f, 1.0f);
    return vec4{1, 1, 1, a};
  });
}

}  // namespace content

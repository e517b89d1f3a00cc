/*
 * Turns shapes and fills, both plain functions of a point, into RGBA pixels. Draw and Shadow walk
 * the whole image, ask the shape for its signed distance at each pixel, turn that into a coverage
 * and let Blend lay the fill's colour over what is there, so later calls cover earlier ones.
 * Shapes combine by wrapping one distance function in another. Pixels turns the float image into
 * bytes at the end, and Lazy puts that whole run behind a texture.
 */
#include "content/screens/Painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

namespace content {

namespace {

// The edge is one pixel wide: half a pixel inside gives 1, on the edge 0.5, half a pixel outside
// 0. A distance of -0.25 gives 0.75.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

}  // namespace

// The image is sized from the members, not the arguments, so `width` and `height` must stay
// declared before `image`. Sizes below 1 become 1.
Painter::Painter(int w, int h)
    : width(std::max(1, w)), height(std::max(1, h)), image(size_t(width) * height, glm::vec4(0)) {}

Painter::Fill Painter::Solid(const glm::vec4& colour) {
  return [colour](glm::vec2) { return colour; };
}

Painter::Fill Painter::Vertical(const glm::vec4& top, const glm::vec4& bottom, float y0, float y1) {
  return [=](glm::vec2 p) {
    // Equal ends would divide by zero; they give `top` everywhere instead.
    const float t = y1 != y0 ? std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
    return top + (bottom - top) * t;
  };
}

Painter::Fill Painter::Radial(const glm::vec4& inner, const glm::vec4& outer, glm::vec2 centre,
                              float radius) {
  return [=](glm::vec2 p) {
    const float t = radius > 0 ? std::clamp(glm::length(p - centre) / radius, 0.0f, 1.0f) : 1.0f;
    return inner + (outer - inner) * t;
  };
}

Painter::Shape Painter::Circle(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Painter::Shape Painter::Ellipse(glm::vec2 centre, glm::vec2 radii) {
  return [=](glm::vec2 p) {
    // Scaled to a unit circle, then back by the smaller radius: close enough for soft edges.
    const glm::vec2 q = (p - centre) / radii;
    return (glm::length(q) - 1) * std::min(radii.x, radii.y);
  };
}

Painter::Shape Painter::RoundRect(glm::vec2 min, glm::vec2 max, float radius) {
  const glm::vec2 centre = (min + max) * 0.5f;
  const glm::vec2 half = (max - min) * 0.5f;
  // A larger radius would turn the corners inside out: a box 20 wide asked for 50 gets at most 10.
  radius = std::min({radius, half.x, half.y});
  return [=](glm::vec2 p) {
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Painter::Shape Painter::Polygon(std::vector<glm::vec2> points) {
  return [points = std::move(points)](glm::vec2 p) {
    float d = 1e9f;
    bool inside = false;
    // Walks the edges from the previous point to this one, starting with the closing edge. With no
    // points the loop never runs and the shape is nowhere.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const glm::vec2 a = points[j], b = points[i];
      const glm::vec2 e = b - a, w = p - a;
      const float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.0f, 1.0f);
      d = std::min(d, glm::length(w - e * t));
      // Even-odd rule: each edge crossed to the right of the point flips `inside`. The first test
      // passes only when the ends lie on different sides of p.y, so the division never meets a
      // level edge.
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return inside ? -d : d;
  };
}

Painter::Shape Painter::Star(glm::vec2 centre, float outer, float inner, int points, float turn) {
  std::vector<glm::vec2> corners;
  for (int i = 0; i < points * 2; ++i) {
    const float angle = turn + glm::pi<float>() * float(i) / float(points);
    const float r = i % 2 == 0 ? outer : inner;
    corners.push_back(centre + glm::vec2(std::sin(angle), -std::cos(angle)) * r);
  }
  return Polygon(std::move(corners));
}

Painter::Shape Painter::Capsule(glm::vec2 a, glm::vec2 b, float radius) {
  return [=](glm::vec2 p) {
    const glm::vec2 e = b - a;
    const float t = std::clamp(glm::dot(p - a, e) / std::max(glm::dot(e, e), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - a - e * t) - radius;
  };
}

Painter::Shape Painter::Outline(Shape shape, float width) {
  return [shape = std::move(shape), width](glm::vec2 p) { return std::abs(shape(p)) - width * 0.5f; };
}

Painter::Shape Painter::Minus(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), -b(p)); };
}

void Painter::Blend(int x, int y, const glm::vec4& colour, float coverage) {
  const float a = colour.a * coverage;
  if (a <= 0) return;
  glm::vec4& dst = image[size_t(y) * width + x];
  // Straight alpha, source over destination.
  const float outA = a + dst.a * (1 - a);
  // Dividing by the new alpha keeps the colour unmultiplied, so a soft edge on an empty pixel
  // keeps its full colour instead of darkening.
  const glm::vec3 rgb = (glm::vec3(colour) * a + glm::vec3(dst) * dst.a * (1 - a)) / std::max(outA, 1e-6f);
  dst = glm::vec4(rgb, outA);
}

void Painter::Draw(const Shape& shape, const Fill& fill) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const float c = Coverage(shape(p));
      if (c > 0) Blend(x, y, fill(p), c);
    }
  }
}

void Painter::Shadow(const Shape& shape, glm::vec2 offset, float softness, const glm::vec4& colour) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const float d = shape(p - offset);
      // The ramp is `softness` pixels wide, centred on the edge: with 10 it runs from 1 at 5
      // inside to 0 at 5 outside. Squaring thins the outer part, so the edge itself gets 0.25.
      const float c = std::clamp(0.5f - d / std::max(softness, 1.0f), 0.0f, 1.0f);
      if (c > 0) Blend(x, y, colour, c * c);
    }
  }
}

std::vector<uint8_t> Painter::Pixels() const {
  std::vector<uint8_t> out(image.size() * 4);
  for (size_t i = 0; i < image.size(); ++i) {
    for (int k = 0; k < 4; ++k)
      out[i * 4 + k] = static_cast<uint8_t>(std::lround(std::clamp(image[i][k], 0.0f, 1.0f) * 255));
  }
  return out;
}

std::shared_ptr<engine::Texture> Painter::Lazy(int w, int h, std::function<void(Painter&)> paint) {
  return std::make_shared<engine::Texture>(w, h, [w, h, paint = std::move(paint)] {
    Painter painter(w, h);
    paint(painter);
    return painter.Pixels();
  });
}

}  // namespace content

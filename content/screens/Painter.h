#pragma once
// A small CPU painter for the screens' pictures: anti-aliased shapes laid one over another on a
// transparent RGBA image, each filled with a colour or a gradient. Coordinates are pixels from the
// top-left.

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace content {

class Painter {
 public:
  /// The colour a shape has at a pixel.
  using Fill = std::function<glm::vec4(glm::vec2)>;
  /// Signed distance from a pixel to a shape's edge: negative inside.
  using Shape = std::function<float(glm::vec2)>;

  Painter(int width, int height);

  static Fill Solid(const glm::vec4& colour);
  /// From `top` at y0 to `bottom` at y1, clamped beyond.
  static Fill Vertical(const glm::vec4& top, const glm::vec4& bottom, float y0, float y1);
  /// From `inner` at `centre` to `outer` at `radius`.
  static Fill Radial(const glm::vec4& inner, const glm::vec4& outer, glm::vec2 centre, float radius);

  static Shape Circle(glm::vec2 centre, float radius);
  static Shape Ellipse(glm::vec2 centre, glm::vec2 radii);
  static Shape RoundRect(glm::vec2 min, glm::vec2 max, float radius);
  /// A convex or concave polygon, points in order.
  static Shape Polygon(std::vector<glm::vec2> points);
  /// A star of `points` tips between `inner` and `outer` radius, the first tip at `turn` radians
  /// from straight up.
  static Shape Star(glm::vec2 centre, float outer, float inner, int points, float turn = 0);
  /// A thick segment with round ends.
  static Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
  /// A band `width` wide along `shape`'s edge.
  static Shape Outline(Shape shape, float width);
  /// What is in `a` and not in `b`.
  static Shape Minus(Shape a, Shape b);

  /// Lays `fill` over the picture where `shape` is, with a one-pixel soft edge.
  void Draw(const Shape& shape, const Fill& fill);
  void Draw(const Shape& shape, const glm::vec4& colour) { Draw(shape, Solid(colour)); }
  /// A blurred copy of `shape`, moved by `offset`: a soft shadow or glow.
  void Shadow(const Shape& shape, glm::vec2 offset, float softness, const glm::vec4& colour);

  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  /// The picture as RGBA bytes, rows from the top.
  std::vector<uint8_t> Pixels() const;

  /// A texture painted on first use by `paint`, which draws on a fresh painter of that size.
  static std::shared_ptr<engine::Texture> Lazy(int width, int height, std::function<void(Painter&)> paint);

 private:
  void Blend(int x, int y, const glm::vec4& colour, float coverage);

  int width;
  int height;
  std::vector<glm::vec4> image;
};

}  // namespace content

#pragma once
// A filled element: a colour or a texture, optionally a rounded panel with an outline, a soft shadow
// and a vertical gradient.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class Image : public ComponentT<Image, Graphic> {
 public:
  /// Drawn stretched over the rect, tinted by `color` (null: a plain colour). A textured image has
  /// square corners and turns with its node's rotation about z.
  std::shared_ptr<Texture> texture;
  /// Radius of the corners in interface units (clamped to half the shorter side).
  float cornerRadius = 0;
  /// With a gradient, `color` is the top and `gradientBottom` the bottom colour.
  bool gradient = false;
  glm::vec4 gradientBottom{1, 1, 1, 1};
  /// An outline drawn inside the rect's edge, in units (0: none).
  float outlineWidth = 0;
  glm::vec4 outlineColor{0, 0, 0, 1};
  /// A soft shadow spreading `shadowSize` units beyond the rect, moved by `shadowOffset` (0: none).
  float shadowSize = 0;
  glm::vec2 shadowOffset{0, -4};
  glm::vec4 shadowColor{0, 0, 0, 0.35f};

  void Populate(UiDrawList& list, const UiElement& element, Canvas& canvas) const override;
};

}  // namespace engine

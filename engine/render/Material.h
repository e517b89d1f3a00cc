#pragma once
// How a surface is drawn: colour with alpha, main texture, blending mode, emission and the stylised
// lighting knobs. Shared by pointer between renderers; a renderer's GetMaterial() gives it its own copy.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

/// Lit and Unlit are opaque. Transparent blends by alpha (lit on meshes, flat on sprites) and is drawn
/// back to front after the opaque pass; Additive adds its colour (glows, flashes) and is unlit.
enum class MaterialMode { Lit, Unlit, Transparent, Additive };

class Material {
 public:
  /// Opaque white, lit.
  Material() = default;
  /// A colour (with alpha) drawn in mode `m`.
  explicit Material(const glm::vec4& colour, MaterialMode m = MaterialMode::Lit) : color(colour), mode(m) {}

  /// A label for people reading logs and tests; drawing ignores it.
  std::string name;
  /// Multiplied into the vertex colours and the texture; alpha matters in the blended modes.
  glm::vec4 color{1, 1, 1, 1};
  /// Multiplied with the colour; null draws the colour alone.
  std::shared_ptr<Texture> mainTexture;
  /// uv = mesh uv × scale + offset, so a texture can repeat or shift.
  glm::vec2 mainTextureScale{1, 1};
  glm::vec2 mainTextureOffset{0, 0};
  MaterialMode mode = MaterialMode::Lit;
  /// Added after lighting (glowing trim); black adds nothing.
  glm::vec3 emission{0, 0, 0};
  /// Strength of the highlight (0 = matte) and its tightness.
  float specular = 0.15f;
  float shininess = 24.0f;
  /// Strength of the rim light that outlines a silhouette against the dark back wall.
  float rim = 0.35f;
  /// Draw both faces (nets, flags, single quads seen from behind).
  bool doubleSided = false;

  /// Blended, so drawn back to front after the opaque pass.
  bool IsTransparent() const { return mode == MaterialMode::Transparent || mode == MaterialMode::Additive; }
  /// An independent copy.
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

}  // namespace engine

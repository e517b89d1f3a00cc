#pragma once
// A textured quad at its node: flashes, flames, icons. Optionally turned to face the camera, and
// optionally a flip-book (frames of an atlas grid, or a list of textures).

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/render/RenderComponent.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public ComponentT<SpriteRenderer, RenderComponent> {
 public:
  /// The picture; null uses the material's main texture, or plain colour when neither is set.
  std::shared_ptr<Texture> texture;
  /// Multiplied with the material colour (when there is a material).
  glm::vec4 color{1, 1, 1, 1};
  /// Size in world units before the node's scale.
  glm::vec2 size{1, 1};
  /// The point of the quad at the node's position, 0..1 from the bottom-left.
  glm::vec2 pivot{0.5f, 0.5f};
  /// Face the camera instead of lying in the node's xy plane.
  bool billboard = false;
  /// Flip-book over an atlas: columns × rows cells, read left to right, top to bottom.
  glm::ivec2 atlasGrid{1, 1};
  /// Flip-book over separate pictures: when not empty, `frame` picks one of these instead.
  std::vector<std::shared_ptr<Texture>> frames;
  /// The flip-book frame shown; wraps around the number of frames.
  int frame = 0;

  /// Texture actually drawn this frame (frames, then texture, then the material's).
  const Texture* GetDrawnTexture() const;
  /// The atlas cell of the current frame as uv min (top-left) and max (bottom-right).
  glm::vec4 GetFrameUv() const;
  /// Colour drawn: sprite colour times material colour.
  glm::vec4 GetDrawnColor() const;
  /// How the sprite blends: the material's mode, Transparent when there is none.
  MaterialMode GetDrawnMode() const;
};

}  // namespace engine

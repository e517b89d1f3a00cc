#pragma once
// What the renderer hands its backend each frame: the scene's drawable components gathered in
// execution order, the cameras in drawing order, the light, the shared default pictures and the 2D
// overlay's quads. Kept by the renderer and reused, so a steady frame allocates nothing.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/internal/QuadStream.h"

namespace engine {

class Camera;
class Font;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;

/// The light every camera of the frame draws with (see Light).
struct FrameLight {
  glm::vec3 direction{0, -1, 0};  // unit, the way the light travels
  glm::vec3 color{1, 1, 1};
  glm::vec3 skyColor{0, 0, 0};
  glm::vec3 groundColor{0, 0, 0};
  glm::vec3 rimColor{0, 0, 0};
  float blobShadowStrength = 0;
};

struct RenderFrame {
  glm::ivec2 size{0, 0};              // drawable pixels
  std::vector<Camera*> cameras;       // render-texture cameras first, then by depth
  std::vector<MeshRenderer*> meshes;  // with a mesh
  std::vector<SpriteRenderer*> sprites;
  std::vector<TextMesh*> texts;            // with text
  std::vector<ParticleSystem*> particles;  // with live particles
  bool anyAboveOverlay = false;            // something is flagged drawAboveOverlay
  FrameLight light;
  Font* defaultFont = nullptr;     // for 3D text without a font; may be null
  const Texture* white = nullptr;  // plain colour
  const Texture* dot = nullptr;    // the default particle
  const Texture* blob = nullptr;   // a blob shadow
  QuadStream overlay;              // the 2D overlay in window pixels, batched by texture and clip
};

}  // namespace engine

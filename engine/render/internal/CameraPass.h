#pragma once
// One camera's view of the frame, made ready for a GPU backend: the opaque meshes front to back, and
// everything transparent (meshes, and the quad batches of blob shadows, sprites, 3D text and
// particles) back to front. Building it touches no GPU; a backend draws it in the same order.

#include <cstddef>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/internal/QuadStream.h"
#include "engine/render/internal/RenderFrame.h"

namespace engine {

class CameraPass {
 public:
  /// A transparent thing: a mesh, or a batch of the stream (`mesh` null).
  struct Item {
    float distance;
    int order;
    MeshRenderer* mesh;
    size_t batch;
    size_t sequence;  // ties keep scene order, so frames do not flicker
  };
  struct Opaque {
    float distance;
    size_t sequence;
    MeshRenderer* mesh;
  };

  /// Makes room up front, so steady frames allocate nothing.
  CameraPass();

  /// Starts the pass of `camera` drawing into a target of `size` pixels the things whose
  /// drawAboveOverlay is `aboveOverlay` and whose node's layer the camera draws. With `keepStatic`,
  /// opaque meshes marked static go to their own list, which a backend may keep drawn from frame to
  /// frame in a layer wider than the target by GetStaticMargin() on every side.
  void Begin(const Camera& camera, glm::ivec2 size, bool aboveOverlay, bool keepStatic = false);
  /// Sorts the opaque meshes front to back and queues the transparent ones; with keepStatic, sums up
  /// the static ones and all that their pixels depend on in GetStaticKey.
  void CollectMeshes(const RenderFrame& frame);
  /// Soft dark discs on the floor under whatever casts a blob shadow: the first batch, drawn first.
  void AddBlobShadows(const RenderFrame& frame);
  /// One batch per sprite.
  void AddSprites(const RenderFrame& frame);
  /// One batch per label of 3D text.
  void AddTexts(const RenderFrame& frame);
  /// Camera-facing quads, one batch per system.
  void AddParticles(const RenderFrame& frame);
  /// Puts the transparent things back to front, and joins neighbouring batches that can be one draw.
  void SortTransparent();
  /// Lets go of the glyph atlases the batches kept alive.
  void End();

  /// Whether a box in the space of `model` may cover a pixel of the view: false only when it lies
  /// wholly outside one side of the view's frustum (tested as the sphere around the box).
  bool MayShow(const Bounds& local, const glm::mat4& model) const;

  /// The camera's view and projection, its lens shift included.
  const glm::mat4& GetViewProjection() const { return viewProjection; }
  /// The static layer's: no lens shift, widened by the margin on every side.
  const glm::mat4& GetStaticViewProjection() const { return staticViewProjection; }
  /// Pixels the static layer reaches beyond the target on each side, so a lens shift up to that
  /// far is a copy of it from another offset.
  int GetStaticMargin() const { return staticMargin; }
  /// Whether the lens shift is whole pixels within the margin: then the view is the static layer
  /// copied from GetStaticMargin() - GetStaticShift().
  bool CanCopyStatic() const { return canCopyStatic; }
  glm::ivec2 GetStaticShift() const { return staticShift; }
  const glm::vec3& GetCameraPosition() const { return cameraPosition; }
  const std::vector<Opaque>& GetOpaque() const { return opaque; }
  /// The static opaque meshes, front to back; empty unless the pass keeps them apart.
  const std::vector<Opaque>& GetStaticOpaque() const { return staticOpaque; }
  /// Changes whenever a pixel of the static meshes drawn alone over the camera's background may
  /// change: the view, the light, the background, which static meshes show, their transforms,
  /// meshes and materials (textures included).
  uint64_t GetStaticKey() const { return staticKey; }
  const QuadStream& GetStream() const { return stream; }
  /// The batch of blob shadows, or none when AddBlobShadows did not run.
  const QuadBatch* GetShadows() const;
  const std::vector<Item>& GetTransparent() const { return items; }

 private:
  float DistanceOf(const glm::vec3& p) const { return glm::dot(p - cameraPosition, cameraForward); }
  /// False when all four corners of a quad lie outside one side of the frustum.
  bool MayShow(const glm::vec3 (&corners)[4]) const;
  /// In this pass: above or under the overlay as the pass is, on a layer the camera draws.
  bool Drawn(const Node& node, bool drawnAboveOverlay) const {
    return drawnAboveOverlay == aboveOverlay && ((cullingMask >> node.GetLayer()) & 1u);
  }

  glm::mat4 viewProjection{1};
  glm::mat4 staticViewProjection{1};
  int staticMargin = 0;
  glm::ivec2 staticShift{0, 0};
  glm::ivec2 targetSize{1, 1};
  bool canCopyStatic = false;
  // The frustum's six sides as planes (xyz a unit normal pointing inwards, w the offset).
  glm::vec4 planes[6];
  glm::vec3 cameraPosition{0};
  glm::vec3 cameraForward{0, 0, 1};
  glm::vec3 cameraRight{1, 0, 0};
  glm::vec3 cameraUp{0, 1, 0};
  bool aboveOverlay = false;
  bool keepStatic = false;
  const Camera* viewer = nullptr;
  uint32_t cullingMask = ~0u;
  uint64_t staticKey = 0;
  QuadStream stream;
  size_t shadowBatch = 0;
  bool hasShadows = false;
  std::vector<Item> items;
  std::vector<Opaque> opaque;
  std::vector<Opaque> staticOpaque;
  std::vector<PlacedGlyph> glyphs;
};

}  // namespace engine

#pragma once
// The common part of components that draw with a material: the shared material, the copy-on-write
// accessor, blob shadows and sorting.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class RenderComponent : public Component {
 public:
  /// No material: drawn in opaque white.
  RenderComponent() = default;
  /// Shares the other's material (a private copy is made on the copy's first GetMaterial).
  RenderComponent(const RenderComponent& other);

  /// The material as assigned, possibly shared with other renderers.
  const std::shared_ptr<Material>& GetSharedMaterial() const { return sharedMaterial; }
  /// Assigns a material that others may share; GetMaterial copies it again when first called.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  /// This renderer's own material: the first call replaces the shared one with a private copy, so
  /// changing it affects this renderer only.
  Material& GetMaterial();
  /// Draws a soft dark disc on the floor (y = 0) under the node.
  bool castBlobShadow = false;
  /// Radius of the blob shadow in world units at scale 1; 0 takes it from the drawn size.
  float blobShadowRadius = 0.0f;
  /// Among transparent things at the same distance, higher draws later.
  int sortingOrder = 0;
  /// Drawn after the 2D overlay, over the UI (effects placed at a UI element), with no blob shadow.
  bool drawAboveOverlay = false;
  /// Scenery that stays as it is (arena walls, stands, floor): a backend may keep its pixels from frame
  /// to frame instead of drawing it again. A change is still seen (a move, another material or mesh,
  /// a repainted texture) and costs one frame drawn in full.
  bool isStatic = false;

 private:
  std::shared_ptr<Material> sharedMaterial;
  bool ownsMaterial = false;
};

}  // namespace engine

#include "engine/render/RenderComponent.h"

namespace engine {

// A copy (Instantiate) shares the original's material, as if it had been assigned; its own copy is made
// only when it asks for one.
RenderComponent::RenderComponent(const RenderComponent& other)
    : Component(other),
      castBlobShadow(other.castBlobShadow),
      blobShadowRadius(other.blobShadowRadius),
      sortingOrder(other.sortingOrder),
      drawAboveOverlay(other.drawAboveOverlay),
      sharedMaterial(other.sharedMaterial) {}

void RenderComponent::SetSharedMaterial(std::shared_ptr<Material> material) {
  sharedMaterial = std::move(material);
  ownsMaterial = false;
}

Material& RenderComponent::GetMaterial() {
  if (!ownsMaterial) {
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
    ownsMaterial = true;
  }
  return *sharedMaterial;
}

}  // namespace engine

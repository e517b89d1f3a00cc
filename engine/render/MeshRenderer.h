#pragma once
// Draws a mesh at its node with a material.

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class MeshRenderer : public ComponentT<MeshRenderer, RenderComponent> {
 public:
  /// Draws nothing until it has a mesh.
  MeshRenderer() = default;
  /// Draws `m` with the shared `material`.
  MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
    SetSharedMaterial(std::move(material));
  }
  /// May be shared with other renderers; null draws nothing.
  std::shared_ptr<Mesh> mesh;
};

}  // namespace engine

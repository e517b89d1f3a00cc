#pragma once
// Draws a cloth net: copies the cloth's simulated vertices into the mesh of the MeshRenderer on the
// same node after every frame's physics, so the net sways and stretches as it is simulated.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class NetMeshUpdater : public engine::ComponentT<NetMeshUpdater> {
 public:
  /// For every drawn vertex, the cloth vertex it shows (a drawn seam repeats one); empty: the same list.
  std::vector<uint32_t> vertexSource;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game

#include "game/match/NetMeshUpdater.h"

#include <memory>

#include "engine/core/Node.h"
#include "engine/physics/Cloth.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void NetMeshUpdater::Start() {
  // A copy of a template shares the template's mesh: take a private one before writing to it, so
  // the template and other copies keep their own shapes.
  if (auto* renderer = GetComponent<engine::MeshRenderer>(); renderer && renderer->mesh)
    renderer->mesh = std::make_shared<engine::Mesh>(*renderer->mesh);
}

void NetMeshUpdater::LateUpdate() {
  auto* cloth = GetComponent<engine::Cloth>();
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!cloth || !renderer || !renderer->mesh) return;
  const auto& simulated = cloth->GetVertices();
  engine::Mesh& mesh = *renderer->mesh;
  // A net at rest keeps its vertices: its normals and its copy on the GPU stay as they are.
  bool changed = false;
  if (vertexSource.empty()) {
    // The cloth is made from the same vertex list; a mismatch means it has not been built yet.
    if (simulated.size() != mesh.positions.size()) return;
    changed = mesh.positions != simulated;
    if (changed) mesh.positions = simulated;
  } else {
    if (vertexSource.size() != mesh.positions.size()) return;
    for (size_t i = 0; i < vertexSource.size(); ++i) {
      if (vertexSource[i] >= simulated.size()) return;
      const glm::vec3& v = simulated[vertexSource[i]];
      changed = changed || mesh.positions[i] != v;
      mesh.positions[i] = v;
    }
  }
  if (!changed) return;
  mesh.RecalculateNormals();
  mesh.MarkDirty();
}

}  // namespace game

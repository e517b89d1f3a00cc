#pragma once
// A soft-body net made from a mesh. Pinned vertices follow the node; the cloth collides only with the
// capsule colliders it is given. Vertex positions are read back after every step, local to the node.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ClothMesh.h"

namespace engine {

class PhysicsSimulation;
struct ClothState;

class Cloth : public ComponentT<Cloth> {
 public:
  /// No mesh yet: nothing is simulated until SetMesh.
  Cloth() = default;
  /// Copies the settings and the capsule list; the copy builds its own soft body when enabled.
  Cloth(const Cloth& other);
  /// Leaves the world if still registered.
  ~Cloth() override;

  /// The rest shape; setting it starts the simulation over from it.
  const ClothMesh& GetMesh() const { return mesh; }
  void SetMesh(ClothMesh value);
  /// Vertices held to the node (e.g. a net's top ring).
  const std::vector<uint32_t>& GetPinnedVertices() const { return pinned; }
  void SetPinnedVertices(std::vector<uint32_t> indices);
  /// Total mass of the free vertices.
  float GetMass() const { return mass; }
  void SetMass(float value);
  /// Stretch stiffness 0..1 of the mesh edges.
  float GetStiffness() const { return stiffness; }
  void SetStiffness(float value);
  /// Velocity damping 0..1 per step.
  float GetDamping() const { return damping; }
  void SetDamping(float value);
  /// Constraint passes per step; more make the edges and tethers hold closer to their lengths.
  int GetPositionIterations() const { return positionIterations; }
  void SetPositionIterations(int value);

  /// The only shapes the cloth collides with; replaces any earlier list.
  void SetCapsuleColliders(std::vector<CapsuleCollider*> capsules);
  /// The listed capsules that still exist.
  std::vector<CapsuleCollider*> GetCapsuleColliders() const;
  /// Stiff links from each free vertex to its nearest pinned vertex; off lets the net stretch freely.
  bool GetTethersEnabled() const { return tethersEnabled; }
  void SetTethersEnabled(bool value);

  /// Current vertex positions in the node's local space, in mesh order.
  const std::vector<glm::vec3>& GetVertices() const { return vertices; }

  /// Starts simulating in the running engine's world.
  void OnEnable() override;
  /// Stops simulating; the vertices keep their last positions.
  void OnDisable() override;
  /// A copied cloth collides with the copies of its capsules.
  void RemapReferences(ReferenceMap& map) override;

 private:
  friend class PhysicsSimulation;
  void MarkDirty();

  PhysicsSimulation* simulation = nullptr;
  ClothState* state = nullptr;  // owned by the world while registered
  ClothMesh mesh;
  std::vector<uint32_t> pinned;
  std::vector<Ref<CapsuleCollider>> capsules;
  std::vector<glm::vec3> vertices;
  float mass = 0.5f;
  float stiffness = 0.9f;
  float damping = 0.02f;
  int positionIterations = 8;
  bool tethersEnabled = true;
};

}  // namespace engine

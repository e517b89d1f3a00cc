/*
 * Holds a cloth's settings and passes changes on to the simulation it is registered with. OnEnable
 * registers the cloth if a simulation is found, and OnDisable or the destructor takes it out.
 * While the back pointer is null, setters only store their values, which wait in the fields for
 * registration.
 */
#include "engine/physics/Cloth.h"

#include <algorithm>

#include "engine/core/ReferenceMap.h"
#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

// The copy starts from the rest mesh, not from the other cloth's current, deformed positions. Its
// simulation and state pointers stay null, so it never shares the source's soft body.
Cloth::Cloth(const Cloth& other)
    : ComponentT<Cloth>(other),
      mesh(other.mesh),
      pinned(other.pinned),
      capsules(other.capsules),
      vertices(other.mesh.vertices),
      mass(other.mass),
      stiffness(other.stiffness),
      damping(other.damping),
      positionIterations(other.positionIterations),
      tethersEnabled(other.tethersEnabled) {}

Cloth::~Cloth() {
  if (simulation) simulation->UnregisterCloth(*this);
}

void Cloth::SetMesh(ClothMesh value) {
  mesh = std::move(value);
  // GetVertices returns the new rest shape at once, even when the cloth is not registered.
  vertices = mesh.vertices;
  MarkDirty();
}

void Cloth::SetPinnedVertices(std::vector<uint32_t> indices) {
  pinned = std::move(indices);
  MarkDirty();
}

void Cloth::SetMass(float value) {
  mass = value;
  MarkDirty();
}

void Cloth::SetStiffness(float value) {
  stiffness = value;
  MarkDirty();
}

void Cloth::SetDamping(float value) {
  damping = value;
  MarkDirty();
}

void Cloth::SetPositionIterations(int value) {
  // Zero and negative counts become 1, so -3 gives 1 while 8 stays 8.
  positionIterations = std::max(1, value);
  MarkDirty();
}

void Cloth::SetCapsuleColliders(std::vector<CapsuleCollider*> list) {
  capsules.clear();
  for (CapsuleCollider* c : list) {
    // Null entries are dropped here; duplicates are kept.
    if (c) capsules.emplace_back(c);
  }
  // Passes true where MarkDirty passes false, to tell a changed capsule list from other changed
  // settings.
  if (simulation) simulation->MarkClothDirty(*this, true);
}

std::vector<CapsuleCollider*> Cloth::GetCapsuleColliders() const {
  std::vector<CapsuleCollider*> out;
  for (const auto& ref : capsules) {
    if (CapsuleCollider* c = ref.Get()) out.push_back(c);
  }
  return out;
}

void Cloth::SetTethersEnabled(bool value) { tethersEnabled = value; }

void Cloth::OnEnable() {
  if (PhysicsSimulation* s = PhysicsSimulation::Find()) s->RegisterCloth(*this);
}

void Cloth::OnDisable() {
  if (simulation) simulation->UnregisterCloth(*this);
}

void Cloth::RemapReferences(ReferenceMap& map) {
  for (auto& ref : capsules) map(ref);
}

void Cloth::MarkDirty() {
  if (simulation) simulation->MarkClothDirty(*this, false);
}

}  // namespace engine

// Our own cloth, stepped after Bullet: pins follow the node, and the capsules it was given are met where
// Bullet holds them at the end of the step, with their motion over the step for friction.

#include <algorithm>
#include <glm/mat4x4.hpp>

#include "engine/core/Node.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

void PhysicsSimulation::BuildCloth(ClothState& st) {
  st.dirty = false;
  st.capsulesDirty = true;
  Cloth& cloth = *st.owner;
  const ClothMesh& mesh = cloth.GetMesh();
  cloth.vertices = mesh.vertices;
  const Node& node = cloth.GetNode();
  const glm::mat4 m = node.GetWorldMatrix();
  std::vector<glm::vec3> placed;
  // A mesh without a triangle is no cloth: nothing is simulated.
  if (mesh.indices.size() >= 3) {
    placed.reserve(mesh.vertices.size());
    for (const glm::vec3& v : mesh.vertices) placed.push_back(glm::vec3(m * glm::vec4(v, 1)));
  }
  st.solver.Build(placed, mesh.indices, cloth.GetPinnedVertices(), cloth.GetMass(), cloth.GetStiffness());
  st.pinnedLocal.clear();
  const glm::vec3 scale = node.GetLossyScale();
  for (uint32_t p : st.solver.GetPinned()) st.pinnedLocal.push_back(mesh.vertices[p] * scale);
}

// A capsule as the cloth meets it: where Bullet holds it at the end of this step, in world space.
bool PhysicsSimulation::CapsuleSegment(const CapsuleCollider& c, ClothSolver::Capsule& out) {
  const ColliderState* cs = c.state;
  if (!cs || !cs->registered || !cs->shape || !c.IsActiveAndEnabled()) return false;
  btTransform pose;
  if (cs->object)
    pose = cs->object->getWorldTransform();
  else if (cs->attached && cs->attached->inWorld)
    pose = cs->attached->body->getWorldTransform() * cs->childOffset;
  else
    return false;
  const auto& shape = static_cast<const btCapsuleShape&>(*cs->shape);
  btVector3 half(0, 0, 0);
  half[shape.getUpAxis()] = shape.getHalfHeight();
  const btVector3 along = pose.getBasis() * half;
  out.a = ToGlm(pose.getOrigin() - along);
  out.b = ToGlm(pose.getOrigin() + along);
  out.radius = shape.getRadius();
  return true;
}

void PhysicsSimulation::GatherCapsules(ClothState& st) {
  const auto& list = st.owner->capsules;
  if (st.capsulesDirty || st.listed.size() != list.size()) {
    st.listed.assign(list.size(), ClothSolver::Capsule{});
    st.tracked.assign(list.size(), false);
    st.capsulesDirty = false;
  }
  st.touching.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    ClothSolver::Capsule& c = st.listed[i];
    const CapsuleCollider* capsule = list[i].Get();
    const glm::vec3 a = c.a, b = c.b;
    if (!capsule || !CapsuleSegment(*capsule, c)) {
      st.tracked[i] = false;
      continue;
    }
    // A capsule that just joined has no motion yet; friction then sees it standing still.
    c.previousA = st.tracked[i] ? a : c.a;
    c.previousB = st.tracked[i] ? b : c.b;
    st.tracked[i] = true;
    st.touching.push_back(c);
  }
}

void PhysicsSimulation::StepCloths(float dt) {
  const glm::vec3 gravity = ToGlm(bullet->world.getGravity());
  for (auto& stPtr : cloths) {
    ClothState& st = *stPtr;
    if (st.dirty) BuildCloth(st);
    if (st.solver.IsEmpty()) continue;
    Cloth& cloth = *st.owner;
    GatherCapsules(st);
    Node& node = cloth.GetNode();
    const glm::vec3 p = node.GetPosition();
    const glm::quat r = node.GetRotation();
    std::vector<glm::vec3>& pins = st.solver.PinTargets();
    for (size_t i = 0; i < pins.size(); ++i) pins[i] = p + r * st.pinnedLocal[i];
    st.solver.SetTethersEnabled(cloth.GetTethersEnabled());
    if (!st.solver.Step(dt, gravity, cloth.GetDamping(), cloth.GetPositionIterations(), st.touching))
      continue;
    const glm::mat4 inv = glm::inverse(node.GetWorldMatrix());
    const std::vector<glm::vec3>& x = st.solver.GetPositions();
    const size_t count = std::min(cloth.vertices.size(), x.size());
    for (size_t i = 0; i < count; ++i) cloth.vertices[i] = glm::vec3(inv * glm::vec4(x[i], 1));
  }
}

}  // namespace engine

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

namespace {

bool IsLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::LAYER_COUNT; }

}  // namespace

PhysicsWorld::PhysicsWorld() : simulation(std::make_unique<PhysicsSimulation>()) {}

PhysicsWorld::~PhysicsWorld() {
  simulation.reset();
  if (Engine::Exists()) {
    Engine& engine = Engine::Get();
    engine.RemoveSystem(this);
    if (engine.GetService<PhysicsWorld>() == this) engine.SetService<PhysicsWorld>(nullptr);
  }
}

void PhysicsWorld::FixedStep(float dt) {
  if (dt > 0) simulation->Step(dt);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (IsLayer(a) && IsLayer(b)) simulation->IgnoreLayerCollision(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return IsLayer(a) && IsLayer(b) && simulation->GetIgnoreLayerCollision(a, b);
}

glm::vec3 PhysicsWorld::GetGravity() const { return simulation->GetGravity(); }

void PhysicsWorld::SetGravity(const glm::vec3& g) { simulation->SetGravity(g); }

}  // namespace engine

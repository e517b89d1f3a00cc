/*
 * A thin front for the simulation object, which does the stepping, snapshots and layer filtering.
 * The methods here forward to it, adding range checks on layers and step length, and the
 * destructor detaches the world from the engine.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

namespace {

bool IsLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::LAYER_COUNT; }

}  // namespace

PhysicsWorld::PhysicsWorld() : simulation(std::make_unique<PhysicsSimulation>()) {}

PhysicsWorld::~PhysicsWorld() {
  // The simulation goes first, while this object is still registered with the engine.
  simulation.reset();
  // The engine may already be gone, and Get must not be called then.
  if (Engine::Exists()) {
    Engine& engine = Engine::Get();
    engine.RemoveSystem(this);
    // Clears the service only if it is still this world, so another world registered since then
    // keeps its place.
    if (engine.GetService<PhysicsWorld>() == this) engine.SetService<PhysicsWorld>(nullptr);
  }
}

void PhysicsWorld::FixedStep(float dt) {
  // A zero or negative step is dropped before it reaches the simulation.
  if (dt > 0) simulation->LoopStep(dt);
}

void PhysicsWorld::HoldSteps(int steps) { simulation->HoldSteps(steps); }

int PhysicsWorld::GetHeldSteps() const { return simulation->GetHeldSteps(); }

void PhysicsWorld::SetPaused(bool paused) { simulation->SetPaused(paused); }

bool PhysicsWorld::IsPaused() const { return simulation->IsPaused(); }

void PhysicsWorld::StepNow() { simulation->StepNow(Time::FIXED_DELTA_TIME); }

uint64_t PhysicsWorld::GetStepCount() const { return simulation->GetStepCount(); }

PhysicsSnapshot PhysicsWorld::Capture() { return simulation->Capture(); }

bool PhysicsWorld::Restore(const PhysicsSnapshot& snapshot) { return simulation->Restore(snapshot); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (IsLayer(a) && IsLayer(b)) simulation->IgnoreLayerCollision(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // The range checks run first, so a bad layer gives false without reaching the simulation.
  return IsLayer(a) && IsLayer(b) && simulation->GetIgnoreLayerCollision(a, b);
}

glm::vec3 PhysicsWorld::GetGravity() const { return simulation->GetGravity(); }

void PhysicsWorld::SetGravity(const glm::vec3& g) { simulation->SetGravity(g); }

}  // namespace engine

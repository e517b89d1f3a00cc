#pragma once
// The test engine with a physics world, helpers to make bodies, and a recording listener.

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestEngine.h"

namespace engine::test {

/// Writes "<node>:<event>:<other node>" lines for every callback it gets.
class Recorder : public ComponentT<Recorder> {
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<Collision>* collisions = nullptr;
  bool deactivateOnEnter = false;

  void OnTriggerEnter(Collider& other) override {
    Write("enter", other);
    if (deactivateOnEnter) GetNode().SetActive(false);
  }
  void OnTriggerStay(Collider& other) override { Write("stay", other); }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Write("collide", *c.collider);
    if (collisions) collisions->push_back(c);
  }

 private:
  void Write(const char* what, Collider& other) {
    if (log) log->push_back(GetNode().GetName() + ":" + what + ":" + other.GetNode().GetName());
  }
};

/// Frames of one fixed step each, so a frame is a physics step.
class PhysicsTestContext : public TestEngine {
 public:
  PhysicsTestContext() : TestEngine(TestEngineOptions().FrameTime(Time::FIXED_DELTA_TIME).WithPhysics()) {}
  // The recorders write into the lists below until their nodes are gone, exits included.
  ~PhysicsTestContext() { GetScene().Clear(); }

  /// A static floor whose top is at y = 0.
  Node* Floor() {
    Node* n = GetScene().CreateNode("Floor");
    n->SetLocalPosition({0, -0.5f, 0});
    n->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    return n;
  }
  Node* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size = {1, 1, 1},
            float mass = 1) {
    Node* n = GetScene().CreateNode(name);
    n->SetLocalPosition(position);
    n->AddComponent<Rigidbody>()->SetMass(mass);
    n->AddComponent<BoxCollider>()->SetSize(size);
    return n;
  }
  Node* Sphere(const std::string& name, const glm::vec3& position, float radius, float mass = 1) {
    Node* n = GetScene().CreateNode(name);
    n->SetLocalPosition(position);
    n->AddComponent<Rigidbody>()->SetMass(mass);
    n->AddComponent<SphereCollider>()->SetRadius(radius);
    return n;
  }
  /// A static trigger box.
  Node* Zone(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
    Node* n = GetScene().CreateNode(name);
    n->SetLocalPosition(position);
    auto* box = n->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return n;
  }
  Recorder* Listen(Node* n) {
    auto* r = n->AddComponent<Recorder>();
    r->log = &callbacks;
    r->collisions = &collisions;
    return r;
  }
  void Step(int steps = 1) { RunFrames(steps); }
  void Simulate(float seconds) { Step(int(seconds / Time::FIXED_DELTA_TIME + 0.5f)); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : callbacks) n += l == line ? 1 : 0;
    return n;
  }

  PhysicsWorld& world = *physics;
  /// Every recorder's "<node>:<event>:<other node>" lines, in order.
  std::vector<std::string> callbacks;
  std::vector<Collision> collisions;
};

}  // namespace engine::test

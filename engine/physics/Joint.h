#pragma once
// Base of the joints: ties the body on this node to `connectedBody` (or to the world when it is null).
// The constraint is made once both bodies are in the world and survives kinematic switching.

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class PhysicsSimulation;
struct JointFrame;
struct JointState;

class Joint : public Component {
 public:
  /// Tied to the world at the node's origin, about its x axis.
  Joint() = default;
  /// Copies settings; the copy is unconnected until it is enabled and its bodies exist.
  Joint(const Joint& other);
  /// Removes the constraint if it exists.
  ~Joint() override;

  /// The other body; null ties this one to the world.
  Rigidbody* GetConnectedBody() const { return connectedBody.Get(); }
  void SetConnectedBody(Rigidbody* body);
  /// Pivot in this node's local units.
  const glm::vec3& GetAnchor() const { return anchor; }
  void SetAnchor(const glm::vec3& value);
  /// Main axis in this node's local frame (the twist axis of a character joint, a hinge's axis).
  const glm::vec3& GetAxis() const { return axis; }
  void SetAxis(const glm::vec3& value);
  /// True while the constraint exists in the world.
  bool IsConnected() const;

  /// Registers with the running engine's world; connects once both bodies are in it.
  void OnEnable() override;
  /// Removes the constraint.
  void OnDisable() override;
  /// A copied joint ties to the copy of its connected body.
  void RemapReferences(ReferenceMap& map) override;

 protected:
  /// Rebuilds the constraint with the new settings.
  void MarkDirty();

 private:
  friend class PhysicsSimulation;
  /// Makes the constraint; `frame` is the joint's pose in each body's frame.
  virtual std::unique_ptr<JointState> Build(const JointFrame& frame) const = 0;

  PhysicsSimulation* simulation = nullptr;
  JointState* state = nullptr;  // owned by the world while connected
  Ref<Rigidbody> connectedBody;
  glm::vec3 anchor{0, 0, 0};
  glm::vec3 axis{1, 0, 0};
};

}  // namespace engine

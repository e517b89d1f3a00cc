#pragma once
// A simulated (or kinematic) body. Its shape is the compound of the solid colliders on its node and on
// child nodes that have no body of their own.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class PhysicsSimulation;
struct BodyState;

class Rigidbody : public ComponentT<Rigidbody> {
 public:
  /// Bits of SetConstraints: axes the solver may not move or turn the body along.
  enum Constraint : int {
    NONE = 0,
    FREEZE_POSITION_X = 1,
    FREEZE_POSITION_Y = 2,
    FREEZE_POSITION_Z = 4,
    FREEZE_ROTATION_X = 8,
    FREEZE_ROTATION_Y = 16,
    FREEZE_ROTATION_Z = 32,
  };

  /// A dynamic body of mass 1 with gravity, no drag and a little angular drag.
  Rigidbody() = default;
  /// Copies settings only (no velocity, not registered).
  Rigidbody(const Rigidbody& other);
  /// Leaves the world if still registered.
  ~Rigidbody() override;

  /// Mass in the game's units; the inertia follows the body's shape.
  float GetMass() const { return mass; }
  void SetMass(float value);
  /// Linear drag in 1/s: the velocity shrinks by 1 / (1 + drag × dt) each step.
  float GetDrag() const { return drag; }
  void SetDrag(float value);
  /// Angular drag in 1/s, read as the linear drag is.
  float GetAngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  /// Whether the world's gravity pulls the body.
  bool GetUseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  /// Radians per second the body may spin at most; the cap applies before each step.
  float GetMaxAngularVelocity() const { return maxAngularVelocity; }
  void SetMaxAngularVelocity(float value) { maxAngularVelocity = value; }
  /// The Constraint bits in force.
  int GetConstraints() const { return constraints; }
  void SetConstraints(int flags);

  /// A kinematic body follows its node and pushes dynamic ones; switching keeps joints intact.
  bool IsKinematic() const { return isKinematic; }
  void SetKinematic(bool value);

  /// World velocity in units per second.
  glm::vec3 GetVelocity() const;
  void SetVelocity(const glm::vec3& v);
  /// World angular velocity in radians per second.
  glm::vec3 GetAngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);
  /// The body's centre of mass in world space.
  glm::vec3 GetWorldCenterOfMass() const;
  /// The node's world position; setting it moves the body at once (a teleport).
  glm::vec3 GetPosition() const;
  void SetPosition(const glm::vec3& world);

  /// A push through the centre of mass; a kinematic body ignores it.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  /// A force at a world point: also turns the body about its centre of mass.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  /// A turn about the centre of mass, world axes.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  /// Makes a sleeping body simulate again.
  void WakeUp();
  /// True while the solver has put the body to sleep (it rests and costs nothing).
  bool IsSleeping() const;

  /// Enters the running engine's world.
  void OnEnable() override;
  /// Leaves the world; its joints disconnect.
  void OnDisable() override;

 private:
  friend class PhysicsSimulation;
  PhysicsSimulation* simulation = nullptr;
  BodyState* state = nullptr;  // owned by the world while registered
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  float maxAngularVelocity = std::numeric_limits<float>::infinity();
  int constraints = NONE;
  bool useGravity = true;
  bool isKinematic = false;
};

}  // namespace engine

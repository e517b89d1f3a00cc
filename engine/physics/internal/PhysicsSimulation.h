#pragma once
// The Bullet world behind PhysicsWorld: the registries of bodies, colliders, joints and cloths, and
// the pair sets of the step. The physics components register here; game code never needs to.
//
// Index: the class is defined across one source per part of the step.
//   PhysicsSimulation.cpp          set-up, pair filter, registration, layers and gravity, the step
//   PhysicsSimulationShapes.cpp    collider shapes with node scale, compound bodies with a centre of mass
//   PhysicsSimulationStep.cpp      prepare (nodes -> Bullet, sweeps), collect contacts, write poses back
//   PhysicsSimulationDispatch.cpp  trigger enter / stay / exit and collision callbacks
//   PhysicsSimulationJoints.cpp    constraints made once both bodies are in the world
//   PhysicsSimulationCloth.cpp     our own cloth, stepped after Bullet against the capsules' poses
//   PhysicsSimulationSnapshot.cpp  snapshots, and the rebuild of the Bullet world from the parts
//
// Determinism: every list is kept in registration order (a counter, never an address) and the pair
// sets are sorted by collider ids, so the same inputs give the same callbacks in the same order.
// Bullet's own caches (pair order, contact points and their warm-start impulses) depend on the world's
// history; a snapshot throws them away by rebuilding the world from the parts in registration order,
// so a world restored from it goes on exactly as the world did right after it was taken.

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/ContactPoint.h"
#include "engine/physics/PhysicsSnapshot.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/ClothState.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/JointState.h"

namespace engine {

struct PhysicsSnapshotData;
struct SnapshotBody;
class CapsuleCollider;
class Cloth;
class Collider;
class Joint;
class Rigidbody;
class Component;
class Node;
struct ColliderShape;

class PhysicsSimulation {
 public:
  PhysicsSimulation();
  /// Cuts every registered component loose: components may outlive the world.
  ~PhysicsSimulation();
  PhysicsSimulation(const PhysicsSimulation&) = delete;
  PhysicsSimulation& operator=(const PhysicsSimulation&) = delete;

  /// The running engine's simulation; null when no PhysicsWorld is registered.
  static PhysicsSimulation* Find();

  // ---- Registration (PhysicsSimulation.cpp) ---------------------------------------------------------

  /// The body enters the world with the solid colliders below it that have no body of their own.
  void RegisterBody(Rigidbody& body);
  /// Its joints disconnect; its colliders become static or join a body higher up at once.
  void UnregisterBody(Rigidbody& body);
  /// The collider's shape is built before the next step.
  void RegisterCollider(Collider& collider);
  /// Owed trigger exits go out now; the state lives on until the step ends.
  void UnregisterCollider(Collider& collider);
  /// Rebuilds the collider (and its body's compound) at once.
  void MarkColliderDirty(Collider& collider);
  /// The body the collider belongs to, even before the next step rebuilt the attachments.
  Rigidbody* GetAttachedRigidbody(const Collider& collider) const;
  /// The constraint is made in the first step in which both bodies are in the world.
  void RegisterJoint(Joint& joint);
  void UnregisterJoint(Joint& joint);
  /// Remakes the constraint before the next step, keeping its rest pose.
  void MarkJointDirty(Joint& joint);
  void RegisterCloth(Cloth& cloth);
  void UnregisterCloth(Cloth& cloth);
  /// Rebuilds the cloth before its next step, or only re-reads its capsule list.
  void MarkClothDirty(Cloth& cloth, bool onlyColliders);
  /// Applies a body's settings (mass, drag, gravity, kinematic) to its Bullet body.
  void ApplyBodySettings(Rigidbody& body, bool kinematicChanged);
  /// Moves a body and its node at once.
  void TeleportBody(Rigidbody& body, const glm::vec3& worldPosition);

  // ---- Layers, gravity and the step (PhysicsSimulation.cpp) -----------------------------------------

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  glm::vec3 GetGravity() const;
  void SetGravity(const glm::vec3& g);
  /// Prepare, simulate, collect, write back, step the cloths, then the callbacks.
  void Step(float dt);
  /// A step of the frame loop: nothing while paused or held.
  void LoopStep(float dt);
  /// A step asked for by a driver, paused or not; refused inside a step.
  void StepNow(float dt);
  void HoldSteps(int steps);
  int GetHeldSteps() const { return heldSteps; }
  void SetPaused(bool value) { paused = value; }
  bool IsPaused() const { return paused; }
  uint64_t GetStepCount() const { return stepCount; }

  // ---- Snapshots (PhysicsSimulationSnapshot.cpp) ----------------------------------------------------

  /// The world's state now; the world is rebuilt from it at once, as Restore would. Empty inside a step.
  PhysicsSnapshot Capture();
  /// Puts every part still registered back as it was and rebuilds the world. False inside a step or
  /// for an empty snapshot.
  bool Restore(const PhysicsSnapshot& snapshot);

 private:
  friend struct PhysicsSnapshotData;

  struct Filter : btOverlapFilterCallback {
    PhysicsSimulation* simulation = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };
  struct SweepCallback;

  struct JointEntry {
    Joint* joint = nullptr;
    std::unique_ptr<JointState> state;
    bool dirty = false;
    // The joint's rest pose: this node's frame in the connected node's frame when the joint was first
    // made. Every rebuild keeps it, so a body whose centre of mass moves (its colliders turned solid
    // or trigger) stays tied at the same points in the same pose.
    bool hasRest = false;
    uint64_t restConnectedId = 0;
    btTransform rest = btTransform::getIdentity();
  };

  struct PairKey {
    uint64_t a = 0;  // the smaller collider id
    uint64_t b = 0;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
  };
  static PairKey MakeKey(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

  struct ActivePair {
    PairKey key;
    bool delivered = false;  // its Enter went out, so an Exit is owed
  };

  struct ContactRecord {
    PairKey key;
    ColliderState* first = nullptr;  // the collider with id key.a
    ColliderState* second = nullptr;
    int count = 0;
    /// Its place among this step's manifolds: of two records of one pair, the earlier is kept.
    uint32_t order = 0;
    std::array<ContactPoint, 4> points;  // as seen from `first`
  };

  enum class TriggerEvent { Enter, Stay, Exit };
  struct QueuedEvent {
    PairKey key;
    TriggerEvent type;
  };

  static ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<ObjectTag*>(o->getUserPointer()); }
  bool Dynamic(const ObjectTag& t) const;
  bool Allowed(const ObjectTag& a, const ObjectTag& b) const;
  ColliderState* FindCollider(uint64_t id) const;
  BodyState* NearestBody(const Collider& c) const;

  // ---- Shapes and poses (PhysicsSimulationShapes.cpp) -----------------------------------------------

  static glm::vec3 AbsScale(const Node& n);
  static std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& d, const glm::vec3& scale,
                                                     float& minExtent);
  static btTransform ColliderWorldPose(const Collider& c);
  static btTransform NodePose(const BodyState& bs);
  static btTransform BodyPoseFromNode(const BodyState& bs);
  void RemoveStandalone(ColliderState& cs);
  void BuildCollider(ColliderState& cs);
  void RemoveBodyFromWorld(BodyState& bs);
  void AddBodyToWorld(BodyState& bs);
  void ApplyMass(BodyState& bs);
  void RebuildBody(BodyState& bs);
  /// Makes `bs`'s collision shape from its solids at `offsets` (in its centre-of-mass frame), with the
  /// first solid's friction and bounce and continuous detection sized to its smallest part.
  void AssembleCompound(BodyState& bs, const std::vector<btTransform>& offsets);
  void RefreshAttachments();
  void RecountTriggers();

  // ---- Step (PhysicsSimulationStep.cpp) -------------------------------------------------------------

  void Prepare();
  void TrackMotion(ColliderState& cs, const btTransform& pose);
  bool MayMeetTrigger(const ColliderState& cs, const btTransform& to) const;
  static ColliderState* Resolve(const ObjectTag& t, int index);
  void Collect();
  void WriteBack();

  // ---- Trigger and collision dispatch (PhysicsSimulationDispatch.cpp) -------------------------------

  static bool Live(const ColliderState* cs);
  template <typename F>
  void Deliver(ColliderState& self, F&& call);
  void SendTrigger(TriggerEvent e, ColliderState& a, ColliderState& b);
  void DispatchTriggers();
  glm::vec3 PointVelocity(const BodyState* bs, const glm::vec3& point) const;
  void DispatchCollisions();
  void DropPairs(ColliderState& cs);

  // ---- Joints (PhysicsSimulationJoints.cpp) ---------------------------------------------------------

  void Disconnect(JointEntry& e);
  void ConnectJoints();

  // ---- Cloth (PhysicsSimulationCloth.cpp) -----------------------------------------------------------

  void BuildCloth(ClothState& st);
  static bool CapsuleSegment(const CapsuleCollider& c, ClothSolver::Capsule& out);
  void GatherCapsules(ClothState& st);
  void StepCloths(float dt);

  // ---- Snapshots (PhysicsSimulationSnapshot.cpp) ----------------------------------------------------

  /// Every part out of the old world, a fresh world, every part back in registration order; bodies
  /// found in `snapshot` take its state, the others their nodes'.
  void Rebuild(const PhysicsSnapshotData* snapshot);
  void RestoreBody(BodyState& bs, const SnapshotBody& saved);

  // Bullet's world and everything that caches pairs and contacts for it; replaced whole by a rebuild.
  struct BulletWorld {
    explicit BulletWorld(btCollisionConfiguration& config);
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
  };
  void MakeWorld(const btVector3& gravity);

  btDefaultCollisionConfiguration config;
  std::unique_ptr<BulletWorld> bullet;
  Filter filter;
  std::unique_ptr<btEmptyShape> emptyShape;
  std::array<uint32_t, PhysicsWorld::LAYER_COUNT> layerMask{};

  uint64_t nextId = 1;
  std::vector<std::unique_ptr<BodyState>> bodies;         // registration order
  std::vector<std::unique_ptr<ColliderState>> colliders;  // registration order
  std::vector<JointEntry> joints;
  std::vector<std::unique_ptr<ClothState>> cloths;
  std::unordered_map<uint64_t, ColliderState*> colliderById;  // lookup only, never iterated
  std::vector<ColliderState*> triggers;  // registration order; the ones with a Bullet object
  bool attachDirty = false;

  std::vector<PairKey> currentTriggers;
  std::vector<PairKey> sweptPairs;
  std::vector<ActivePair> activeTriggers;  // sorted by key
  std::vector<ActivePair> nextActive;
  std::vector<QueuedEvent> events;
  std::vector<ContactRecord> currentContacts;
  std::vector<ContactRecord> enters;
  std::vector<PairKey> activeContacts;  // sorted
  std::vector<BodyState*> writeOrder;
  std::vector<Component*> receivers;
  // Unregistered colliders wait here until the step ends: a callback may switch off a collider that
  // the dispatch loop still holds.
  std::vector<std::unique_ptr<ColliderState>> retired;
  uint64_t stepCount = 0;
  int heldSteps = 0;
  bool paused = false;
  bool stepping = false;  // inside Step: callbacks must not rebuild the world under it
};

}  // namespace engine

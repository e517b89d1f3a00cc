// Snapshots and the rebuild behind them. Capture records what carries over from one step to the next
// and then rebuilds the world from that record, exactly as Restore does: the live world and a world
// restored later leave the same state by the same code, with fresh Bullet objects added in
// registration order, so both step on bit for bit alike.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsSnapshotData.h"

namespace engine {

namespace {

int Depth(const Node& node) {
  int depth = 0;
  for (const Node* n = node.GetParent(); n; n = n->GetParent()) ++depth;
  return depth;
}

// Every node in `starts` and every ancestor of one, each once, parents before children.
std::vector<PhysicsSnapshotData::NodePose> NodePoses(const std::vector<Node*>& starts) {
  std::unordered_set<const Node*> seen;
  std::vector<std::pair<int, Node*>> found;
  for (Node* start : starts) {
    for (Node* n = start; n && seen.insert(n).second; n = n->GetParent()) found.emplace_back(Depth(*n), n);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PhysicsSnapshotData::NodePose> poses;
  poses.reserve(found.size());
  for (const auto& [depth, node] : found)
    poses.push_back(
        {Ref<Node>(node), node->GetLocalPosition(), node->GetLocalRotation(), node->GetLocalScale()});
  return poses;
}

}  // namespace

uint64_t PhysicsSnapshot::GetStepCount() const { return data ? data->stepCount : 0; }

size_t PhysicsSnapshot::GetByteSize() const {
  if (!data) return 0;
  size_t bytes = sizeof(PhysicsSnapshotData);
  bytes += data->nodes.capacity() * sizeof(PhysicsSnapshotData::NodePose);
  for (const SnapshotBody& b : data->bodies)
    bytes +=
        sizeof(b) + b.solids.capacity() * sizeof(uint64_t) + b.childOffsets.capacity() * sizeof(btTransform);
  bytes += data->colliders.capacity() * sizeof(PhysicsSnapshotData::SnapshotCollider);
  for (const auto& c : data->cloths) {
    bytes += sizeof(c) + (c.pinnedLocal.capacity() + c.vertices.capacity()) * sizeof(glm::vec3) +
             c.listed.capacity() * sizeof(ClothSolver::Capsule) + c.tracked.capacity() / 8;
    // The solver keeps positions, previous positions and velocities of every vertex, and its links.
    bytes += c.solver.GetPositions().capacity() * sizeof(glm::vec3) * 4;
  }
  bytes += data->activeTriggers.capacity() * sizeof(decltype(data->activeTriggers)::value_type);
  bytes += data->activeContacts.capacity() * sizeof(decltype(data->activeContacts)::value_type);
  return bytes;
}

PhysicsSnapshot PhysicsSimulation::Capture() {
  if (stepping) {
    Log::Error("Physics: a snapshot was asked for from inside a step's callbacks; none taken");
    return {};
  }
  // Attachments and shapes as the next step would build them, so the record is of a settled world.
  RefreshAttachments();
  auto data = std::make_shared<PhysicsSnapshotData>();
  data->stepCount = stepCount;

  std::vector<Node*> partNodes;
  data->bodies.reserve(bodies.size());
  for (const auto& bsPtr : bodies) {
    const BodyState& bs = *bsPtr;
    const btRigidBody& body = *bs.body;
    SnapshotBody& saved = data->bodies.emplace_back();
    saved.id = bs.id;
    saved.kinematic = bs.owner->IsKinematic();
    saved.transform = body.getWorldTransform();
    saved.interpolationTransform = body.getInterpolationWorldTransform();
    bs.motion->getWorldTransform(saved.motionTransform);
    saved.linearVelocity = body.getLinearVelocity();
    saved.angularVelocity = body.getAngularVelocity();
    saved.interpolationLinearVelocity = body.getInterpolationLinearVelocity();
    saved.interpolationAngularVelocity = body.getInterpolationAngularVelocity();
    saved.totalForce = body.getTotalForce();
    saved.totalTorque = body.getTotalTorque();
    saved.activationState = body.getActivationState();
    saved.deactivationTime = body.getDeactivationTime();
    saved.centerOfMass = bs.centerOfMass;
    for (const ColliderState* cs : bs.solids) {
      saved.solids.push_back(cs->id);
      saved.childOffsets.push_back(cs->childOffset);
    }
    saved.writtenPosition = bs.writtenPosition;
    saved.writtenRotation = bs.writtenRotation;
    partNodes.push_back(&bs.owner->GetNode());
  }
  data->colliders.reserve(colliders.size());
  for (const auto& cs : colliders) {
    data->colliders.push_back({cs->id, cs->owner->IsTrigger(), cs->lastDetectPose, cs->hasDetectPose});
    partNodes.push_back(&cs->owner->GetNode());
  }
  for (const auto& st : cloths) {
    PhysicsSnapshotData::SnapshotCloth& saved = data->cloths.emplace_back();
    saved.id = st->id;
    saved.solver = st->solver;
    saved.pinnedLocal = st->pinnedLocal;
    saved.listed = st->listed;
    saved.tracked = st->tracked;
    saved.vertices = st->owner->vertices;
    saved.dirty = st->dirty;
    saved.capsulesDirty = st->capsulesDirty;
    partNodes.push_back(&st->owner->GetNode());
  }
  data->nodes = NodePoses(partNodes);
  data->activeTriggers = activeTriggers;
  data->activeContacts = activeContacts;
  Rebuild(data.get());
  return PhysicsSnapshot(std::move(data));
}

bool PhysicsSimulation::Restore(const PhysicsSnapshot& snapshot) {
  if (stepping) {
    Log::Error("Physics: a restore was asked for from inside a step's callbacks; refused");
    return false;
  }
  const PhysicsSnapshotData* data = snapshot.data.get();
  if (!data) return false;
  // Parents first: a child's local pose means something only under its parent's.
  for (const auto& pose : data->nodes) {
    if (Node* node = pose.node.Get()) {
      node->SetLocalPosition(pose.position);
      node->SetLocalRotation(pose.rotation);
      node->SetLocalScale(pose.scale);
    }
  }
  // The switches are put back on the components directly: their setters would rebuild at once, from
  // a world that is about to be replaced.
  for (const SnapshotBody& saved : data->bodies) {
    for (auto& bs : bodies) {
      if (bs->id == saved.id) bs->owner->isKinematic = saved.kinematic;
    }
  }
  for (const auto& saved : data->colliders) {
    if (ColliderState* cs = FindCollider(saved.id)) cs->owner->isTrigger = saved.trigger;
  }
  RefreshAttachments();
  Rebuild(data);
  for (const auto& saved : data->colliders) {
    if (ColliderState* cs = FindCollider(saved.id)) {
      cs->lastDetectPose = saved.lastDetectPose;
      cs->hasDetectPose = saved.hasDetectPose;
    }
  }
  for (const auto& saved : data->cloths) {
    for (auto& st : cloths) {
      if (st->id != saved.id) continue;
      st->solver = saved.solver;
      st->pinnedLocal = saved.pinnedLocal;
      st->listed = saved.listed;
      st->tracked = saved.tracked;
      st->owner->vertices = saved.vertices;
      st->dirty = saved.dirty;
      st->capsulesDirty = saved.capsulesDirty;
    }
  }
  // Pairs of parts that are gone would only send exits to nobody.
  activeTriggers.clear();
  for (const ActivePair& pair : data->activeTriggers) {
    if (FindCollider(pair.key.a) && FindCollider(pair.key.b)) activeTriggers.push_back(pair);
  }
  activeContacts.clear();
  for (const PairKey& key : data->activeContacts) {
    if (FindCollider(key.a) && FindCollider(key.b)) activeContacts.push_back(key);
  }
  currentTriggers.clear();
  sweptPairs.clear();
  stepCount = data->stepCount;
  return true;
}

void PhysicsSimulation::Rebuild(const PhysicsSnapshotData* snapshot) {
  for (auto& e : joints) Disconnect(e);
  for (auto& cs : colliders) RemoveStandalone(*cs);
  for (auto& bs : bodies) RemoveBodyFromWorld(*bs);
  const btVector3 gravity = bullet->world.getGravity();
  MakeWorld(gravity);

  // Fresh shapes first (the compounds hold them), standalone objects enter the world here.
  for (auto& cs : colliders) {
    const btTransform detect = cs->lastDetectPose;
    const bool hadDetect = cs->hasDetectPose;
    BuildCollider(*cs);
    cs->lastDetectPose = detect;
    cs->hasDetectPose = hadDetect;
  }
  std::unordered_map<uint64_t, const SnapshotBody*> saved;
  if (snapshot) {
    for (const SnapshotBody& b : snapshot->bodies) saved[b.id] = &b;
  }
  for (auto& bs : bodies) {
    auto it = saved.find(bs->id);
    if (it != saved.end())
      RestoreBody(*bs, *it->second);
    else
      RebuildBody(*bs);
  }
  ConnectJoints();
  attachDirty = false;
  RecountTriggers();
}

void PhysicsSimulation::RestoreBody(BodyState& bs, const SnapshotBody& saved) {
  Rigidbody& rb = *bs.owner;
  // A new Bullet body: nothing of the old one's solver history comes along.
  bs.motion = std::make_unique<btDefaultMotionState>(saved.motionTransform);
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.GetMass(), 1e-4f), bs.motion.get(),
                                                emptyShape.get());
  bs.body = std::make_unique<btRigidBody>(info);
  bs.body->setUserPointer(&bs.tag);
  bs.body->setSleepingThresholds(0.1f, 0.1f);
  bs.inWorld = false;

  bs.solids.clear();
  std::vector<btTransform> offsets;
  for (size_t i = 0; i < saved.solids.size(); ++i) {
    ColliderState* cs = FindCollider(saved.solids[i]);
    if (!cs || !cs->shape || cs->attached != &bs || cs->owner->IsTrigger()) continue;
    bs.solids.push_back(cs);
    offsets.push_back(saved.childOffsets[i]);
  }
  bs.centerOfMass = saved.centerOfMass;
  AssembleCompound(bs, offsets);
  ApplyMass(bs);
  AddBodyToWorld(bs);

  btRigidBody& body = *bs.body;
  body.setWorldTransform(saved.transform);
  body.setInterpolationWorldTransform(saved.interpolationTransform);
  body.setLinearVelocity(saved.linearVelocity);
  body.setAngularVelocity(saved.angularVelocity);
  body.setInterpolationLinearVelocity(saved.interpolationLinearVelocity);
  body.setInterpolationAngularVelocity(saved.interpolationAngularVelocity);
  // The world inertia follows the orientation; the step reads it before it integrates anything.
  body.updateInertiaTensor();
  body.clearForces();
  body.applyCentralForce(saved.totalForce);
  body.applyTorque(saved.totalTorque);
  body.forceActivationState(saved.activationState);
  body.setDeactivationTime(saved.deactivationTime);
  if (body.getBroadphaseHandle()) bullet->world.updateSingleAabb(&body);
  bs.writtenPosition = saved.writtenPosition;
  bs.writtenRotation = saved.writtenRotation;
  bs.shapeDirty = false;
}

}  // namespace engine

// The step around Bullet's: nodes moved by game code are pushed into Bullet, fast parts are swept for
// trigger zones, the manifolds become sorted trigger pairs and contact records, and dynamic bodies
// write their poses back to their nodes, parents first.

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

namespace {

// A contact closer than this counts as touching; Bullet keeps points up to its breaking threshold.
constexpr float CONTACT_SLOP = 0.005f;
// Moves longer than this in one step are teleports, not motion: they are not swept.
constexpr float MAX_SWEEP_DISTANCE = 5.0f;

}  // namespace

void PhysicsSimulation::Prepare() {
  RefreshAttachments();
  for (auto& csPtr : colliders) {
    ColliderState& cs = *csPtr;
    if (!cs.object) continue;
    const Node& node = cs.owner->GetNode();
    if (AbsScale(node) != cs.builtScale) BuildCollider(cs);
    if (node.GetLayer() != cs.tag.layer) {
      bullet->world.removeCollisionObject(cs.object.get());
      cs.tag.layer = node.GetLayer();
      bullet->world.addCollisionObject(cs.object.get(), -1, -1);
    }
    btTransform pose = ColliderWorldPose(*cs.owner);
    const bool moved = !(pose == cs.object->getWorldTransform());
    cs.object->setWorldTransform(pose);
    // Bullet only refreshes the bounds of awake objects; a static collider moved by game code
    // (a sliding hoop's rim) gets them here.
    if (moved && !cs.object->isActive()) bullet->world.updateSingleAabb(cs.object.get());
    if (cs.attached) TrackMotion(cs, pose);
  }
  for (auto& bsPtr : bodies) {
    BodyState& bs = *bsPtr;
    Rigidbody& rb = *bs.owner;
    const Node& node = rb.GetNode();
    if (node.GetLayer() != bs.tag.layer) {
      RemoveBodyFromWorld(bs);
      AddBodyToWorld(bs);
    }
    glm::vec3 p = node.GetPosition();
    glm::quat r = node.GetRotation();
    btTransform pose = ToBt(p + r * bs.centerOfMass, r);
    if (rb.IsKinematic()) {
      bs.motion->setWorldTransform(pose);
    } else if (glm::any(glm::greaterThan(glm::abs(p - bs.writtenPosition), glm::vec3(1e-4f))) ||
               std::abs(glm::dot(r, bs.writtenRotation)) < 1 - 1e-6f) {
      // Game code moved the node: the body jumps there.
      bs.body->setWorldTransform(pose);
      bs.body->setInterpolationWorldTransform(pose);
      bs.motion->setWorldTransform(pose);
      bs.body->activate(true);
      for (ColliderState* cs : bs.solids) cs->hasDetectPose = false;
    }
    bs.writtenPosition = p;
    bs.writtenRotation = r;
    for (ColliderState* cs : bs.solids) cs->tag.layer = bs.tag.layer;  // a compound's parts share its layer
    if (!rb.IsKinematic()) {
      // Spin is capped before the step integrates it.
      const btVector3 w = bs.body->getAngularVelocity();
      const float maxSpin = rb.GetMaxAngularVelocity();
      if (w.length2() > maxSpin * maxSpin) bs.body->setAngularVelocity(w * (maxSpin / w.length()));
    }
    bs.stepVelocity = bs.body->getLinearVelocity();
    bs.stepAngularVelocity = bs.body->getAngularVelocity();
    for (ColliderState* cs : bs.solids) TrackMotion(*cs, pose * cs->childOffset);
  }
  ConnectJoints();
}

struct PhysicsSimulation::SweepCallback : btCollisionWorld::ConvexResultCallback {
  PhysicsSimulation* simulation = nullptr;
  ColliderState* self = nullptr;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = TagOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!other || !simulation->Allowed(self->tag, *other)) return false;
    if (other->kind == ObjectTag::Kind::Collider) return self->tag.trigger || other->trigger;
    return other->kind == ObjectTag::Kind::Body && self->tag.trigger;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    const ObjectTag* other = TagOf(r.m_hitCollisionObject);
    ColliderState* hit = other->collider;
    if (other->kind == ObjectTag::Kind::Body) {
      int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
      hit = index >= 0 && index < int(other->body->solids.size()) ? other->body->solids[size_t(index)]
                                                                  : nullptr;
    }
    if (hit) simulation->sweptPairs.push_back(MakeKey(self->id, hit->id));
    return m_closestHitFraction;  // keep collecting every hit, not only the nearest
  }
};

// A part that moved far for its size since the last detection is swept over that move, so a fast body
// cannot skip a thin trigger zone between two steps.
void PhysicsSimulation::TrackMotion(ColliderState& cs, const btTransform& pose) {
  if (cs.hasDetectPose && !triggers.empty()) {
    float moved = (pose.getOrigin() - cs.lastDetectPose.getOrigin()).length();
    if (moved > cs.minExtent * 0.5f && moved < MAX_SWEEP_DISTANCE && MayMeetTrigger(cs, pose)) {
      SweepCallback cb;
      cb.simulation = this;
      cb.self = &cs;
      bullet->world.convexSweepTest(static_cast<btConvexShape*>(cs.shape.get()), cs.lastDetectPose, pose, cb,
                                    0);
    }
  }
  cs.lastDetectPose = pose;
  cs.hasDetectPose = true;
}

// A solid part only sweeps for triggers: when its move's bounds reach none of them, the sweep (a walk
// of the whole broadphase) is skipped. A trigger sweeps for everything it may meet.
bool PhysicsSimulation::MayMeetTrigger(const ColliderState& cs, const btTransform& to) const {
  if (cs.tag.trigger) return true;
  btVector3 lo, hi, toLo, toHi;
  cs.shape->getAabb(cs.lastDetectPose, lo, hi);
  cs.shape->getAabb(to, toLo, toHi);
  lo.setMin(toLo);
  hi.setMax(toHi);
  for (const ColliderState* t : triggers) {
    btVector3 tLo, tHi;
    t->shape->getAabb(t->object->getWorldTransform(), tLo, tHi);
    if (TestAabbAgainstAabb2(lo, hi, tLo, tHi)) return true;
  }
  return false;
}

ColliderState* PhysicsSimulation::Resolve(const ObjectTag& t, int index) {
  if (t.kind == ObjectTag::Kind::Collider) return t.collider;
  if (t.kind != ObjectTag::Kind::Body) return nullptr;
  const auto& solids = t.body->solids;
  if (index >= 0 && index < int(solids.size())) return solids[size_t(index)];
  return solids.size() == 1 ? solids[0] : nullptr;
}

void PhysicsSimulation::Collect() {
  currentTriggers.clear();
  currentContacts.clear();
  const int count = bullet->dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = bullet->dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const ObjectTag* t0 = TagOf(m->getBody0());
    const ObjectTag* t1 = TagOf(m->getBody1());
    if (!t0 || !t1) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderState* c0 = Resolve(*t0, first.m_index0);
    ColliderState* c1 = Resolve(*t1, first.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    float nearest = first.getDistance();
    for (int k = 1; k < n; ++k) nearest = std::min(nearest, m->getContactPoint(k).getDistance());
    if (c0->tag.trigger || c1->tag.trigger) {
      if (nearest < 0) currentTriggers.push_back(MakeKey(c0->id, c1->id));
      continue;
    }
    if (nearest >= CONTACT_SLOP) continue;
    ContactRecord rec;
    const bool swap = c1->id < c0->id;
    rec.key = MakeKey(c0->id, c1->id);
    rec.first = swap ? c1 : c0;
    rec.second = swap ? c0 : c1;
    for (int k = 0; k < n && rec.count < 4; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ContactPoint cp;
      // Bullet's normal points from body1 to body0; seen from `first` it points from the other to it.
      btVector3 normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      cp.point = ToGlm(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
      cp.normal = ToGlm(normal);
      cp.separation = pt.getDistance();
      cp.thisCollider = rec.first->owner;
      cp.otherCollider = rec.second->owner;
      rec.points[size_t(rec.count++)] = cp;
    }
    rec.order = uint32_t(currentContacts.size());
    currentContacts.push_back(rec);
  }
  currentTriggers.insert(currentTriggers.end(), sweptPairs.begin(), sweptPairs.end());
  sweptPairs.clear();
  std::sort(currentTriggers.begin(), currentTriggers.end());
  currentTriggers.erase(std::unique(currentTriggers.begin(), currentTriggers.end()), currentTriggers.end());
  // Ordered by pair, then by manifold: a stable sort's result without the buffer it would take.
  std::sort(currentContacts.begin(), currentContacts.end(),
            [](const ContactRecord& x, const ContactRecord& y) {
              return x.key < y.key || (x.key == y.key && x.order < y.order);
            });
  currentContacts.erase(
      std::unique(currentContacts.begin(), currentContacts.end(),
                  [](const ContactRecord& x, const ContactRecord& y) { return x.key == y.key; }),
      currentContacts.end());
}

void PhysicsSimulation::WriteBack() {
  writeOrder.clear();
  for (auto& bs : bodies) {
    if (!bs->inWorld || bs->owner->IsKinematic()) continue;
    int depth = 0;
    for (const Node* n = bs->owner->GetNode().GetParent(); n; n = n->GetParent()) ++depth;
    bs->depth = depth;
    writeOrder.push_back(bs.get());
  }
  // Parents first, so a child converts its world pose through its parent's new pose.
  std::sort(writeOrder.begin(), writeOrder.end(), [](const BodyState* x, const BodyState* y) {
    return x->depth != y->depth ? x->depth < y->depth : x->id < y->id;
  });
  for (BodyState* bs : writeOrder) {
    const btTransform& t = bs->body->getWorldTransform();
    glm::quat r = glm::normalize(ToGlm(t.getRotation()));
    glm::vec3 p = ToGlm(t.getOrigin()) - r * bs->centerOfMass;
    Node& node = bs->owner->GetNode();
    node.SetPosition(p);
    node.SetRotation(r);
    bs->writtenPosition = p;
    bs->writtenRotation = r;
  }
}

}  // namespace engine

// The physics step and its bookkeeping.
//
// Index
//   Impl: the Bullet world, the registries and the pair sets
//   Filter: layers and statics decide which pairs Bullet even looks at
//   Shapes and poses: collider shapes with node scale, compound bodies with a centre of mass
//   Step: prepare (sync nodes -> Bullet, sweeps), simulate, collect, write back, dispatch
//   Trigger and collision dispatch
//   Joints and cloth (our own solver, stepped after Bullet against the capsules' end-of-step poses)
//
// Determinism: every list is kept in registration order (a counter, never an address) and the pair
// sets are sorted by collider ids, so the same inputs give the same callbacks in the same order.

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/ClothState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointFrame.h"
#include "engine/physics/JointState.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// A contact closer than this counts as touching; Bullet keeps points up to its breaking threshold.
constexpr float CONTACT_SLOP = 0.005f;
// Moves longer than this in one step are teleports, not motion: they are not swept.
constexpr float MAX_SWEEP_DISTANCE = 5.0f;
constexpr float MIN_SIZE = 1e-3f;

struct PairKey {
  uint64_t a = 0;  // the smaller collider id
  uint64_t b = 0;
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

PairKey MakeKey(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

struct ActivePair {
  PairKey key;
  bool delivered = false;  // its Enter went out, so an Exit is owed
};

struct ContactRecord {
  PairKey key;
  ColliderState* first = nullptr;  // the collider with id key.a
  ColliderState* second = nullptr;
  int count = 0;
  std::array<ContactPoint, 4> points;  // as seen from `first`
};

ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<ObjectTag*>(o->getUserPointer()); }

float Volume(const btCollisionShape& s) {
  btVector3 mn, mx;
  s.getAabb(btTransform::getIdentity(), mn, mx);
  btVector3 d = mx - mn;
  return std::max(d.x() * d.y() * d.z(), 1e-9f);
}

}  // namespace

class PhysicsWorld::Impl {
 public:
  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      auto* t0 = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
      auto* t1 = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
      return t0 && t1 && impl->Allowed(*t0, *t1);
    }
  };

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

  Impl()
      : dispatcher(&config),
        world(&dispatcher, &broadphase, &solver, &config),
        emptyShape(std::make_unique<btEmptyShape>()) {
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Sleeping and static objects keep their bounds until something moves them (see Prepare and
    // TeleportBody), instead of every object's bounds being recomputed every step.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    layerMask.fill(0xffffffffu);
  }

  bool Dynamic(const ObjectTag& t) const {
    return t.kind == ObjectTag::Kind::Body && t.body && !t.body->owner->IsKinematic();
  }

  bool Allowed(const ObjectTag& a, const ObjectTag& b) const {
    if (!((layerMask[a.layer] >> b.layer) & 1u)) return false;
    if (a.body && a.body == b.body) return false;  // parts of one body
    if (!a.body && !b.body) return false;          // two static colliders never report
    if (!a.trigger && !b.trigger && !Dynamic(a) && !Dynamic(b)) return false;
    return true;
  }

  // ---- Shapes and poses ----------------------------------------------------------------------------

  static glm::vec3 AbsScale(const Node& n) { return glm::abs(n.GetLossyScale()); }

  std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& d, const glm::vec3& scale,
                                              float& minExtent) {
    std::unique_ptr<btConvexInternalShape> shape;
    switch (d.type) {
      case ColliderShape::Type::Box: {
        glm::vec3 half = glm::max(glm::abs(d.size * scale) * 0.5f, glm::vec3(MIN_SIZE));
        minExtent = std::min({half.x, half.y, half.z});
        shape = std::make_unique<btBoxShape>(ToBt(half));
        // The default margin would eat thin boxes (a 0.3-thick zone is 0.15 half size).
        shape->setMargin(std::min(0.04f, minExtent * 0.5f));
        break;
      }
      case ColliderShape::Type::Sphere: {
        float r = std::max(d.radius * std::max({scale.x, scale.y, scale.z}), MIN_SIZE);
        minExtent = r;
        shape = std::make_unique<btSphereShape>(r);
        break;
      }
      case ColliderShape::Type::Capsule: {
        int axis = std::clamp(d.direction, 0, 2);
        float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        float r = std::max(d.radius * across, MIN_SIZE);
        float length = std::max(d.height * scale[axis] - 2 * r, 0.0f);
        minExtent = r;
        if (axis == 0)
          shape = std::make_unique<btCapsuleShapeX>(r, length);
        else if (axis == 1)
          shape = std::make_unique<btCapsuleShape>(r, length);
        else
          shape = std::make_unique<btCapsuleShapeZ>(r, length);
        break;
      }
    }
    return shape;
  }

  static btTransform ColliderWorldPose(const Collider& c) {
    const Node& n = c.GetNode();
    glm::vec3 p = glm::vec3(n.GetWorldMatrix() * glm::vec4(c.GetCenter(), 1.0f));
    return ToBt(p, n.GetRotation());
  }

  static btTransform NodePose(const BodyState& bs) {
    const Node& n = bs.owner->GetNode();
    return ToBt(n.GetPosition(), n.GetRotation());
  }

  btTransform BodyPoseFromNode(const BodyState& bs) const {
    const Node& n = bs.owner->GetNode();
    glm::quat r = n.GetRotation();
    return ToBt(n.GetPosition() + r * bs.centerOfMass, r);
  }

  // ---- Registries ------------------------------------------------------------------------------------

  ColliderState* FindCollider(uint64_t id) const {
    auto it = colliderById.find(id);
    return it == colliderById.end() ? nullptr : it->second;
  }

  BodyState* NearestBody(const Collider& c) const {
    for (const Node* n = &c.GetNode(); n; n = n->GetParent()) {
      for (const auto& comp : n->GetAllComponents()) {
        auto* rb = dynamic_cast<Rigidbody*>(comp.get());
        if (rb && rb->state) return rb->state;
      }
    }
    return nullptr;
  }

  void RemoveStandalone(ColliderState& cs) {
    if (cs.object) {
      world.removeCollisionObject(cs.object.get());
      cs.object.reset();
    }
  }

  void BuildCollider(ColliderState& cs) {
    Collider& c = *cs.owner;
    RemoveStandalone(cs);
    cs.builtScale = AbsScale(c.GetNode());
    cs.shape = MakeShape(c.GetShape(), cs.builtScale, cs.minExtent);
    cs.dirty = false;
    cs.hasDetectPose = false;
    cs.tag = ObjectTag{};
    cs.tag.kind = ObjectTag::Kind::Collider;
    cs.tag.collider = &cs;
    cs.tag.body = cs.attached;
    cs.tag.layer = c.GetNode().GetLayer();
    cs.tag.trigger = c.IsTrigger();
    if (cs.attached && !c.IsTrigger()) return;  // a child of the body's compound
    cs.object = std::make_unique<btCollisionObject>();
    cs.object->setCollisionShape(cs.shape.get());
    cs.object->setUserPointer(&cs.tag);
    cs.object->setFriction(c.GetMaterial().friction);
    cs.object->setRestitution(c.GetMaterial().bounciness);
    cs.object->setWorldTransform(ColliderWorldPose(c));
    if (c.IsTrigger()) {
      cs.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                   btCollisionObject::CF_STATIC_OBJECT);
      // Triggers stay awake so a body asleep inside a zone still reports Stay.
      cs.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
      cs.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      cs.object->setActivationState(ISLAND_SLEEPING);
    }
    world.addCollisionObject(cs.object.get(), -1, -1);
  }

  void RemoveBodyFromWorld(BodyState& bs) {
    if (!bs.inWorld) return;
    world.removeRigidBody(bs.body.get());
    bs.inWorld = false;
  }

  static float DampingFor(float drag, float dt) {
    // Bullet scales velocity by (1 - d)^dt; a drag of k scales it by 1 / (1 + k dt) per step.
    if (drag <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
  }

  void ApplyMass(BodyState& bs) {
    Rigidbody& rb = *bs.owner;
    btRigidBody& body = *bs.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.IsKinematic()) {
      body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      // Kinematic bodies must never sleep or Bullet stops reading their motion.
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(flags);
      float m = std::max(rb.GetMass(), 1e-4f);
      btVector3 inertia(0, 0, 0);
      if (bs.compound)
        bs.compound->calculateLocalInertia(m, inertia);
      else
        inertia = btVector3(1, 1, 1) * (0.004f * m);
      body.setMassProps(m, inertia);
      body.forceActivationState(ACTIVE_TAG);
      body.activate(true);
    }
    body.updateInertiaTensor();
    body.setDamping(DampingFor(rb.GetDrag(), Time::FIXED_DELTA_TIME),
                    DampingFor(rb.GetAngularDrag(), Time::FIXED_DELTA_TIME));
    int c = rb.GetConstraints();
    body.setLinearFactor(btVector3(c & Rigidbody::FREEZE_POSITION_X ? 0 : 1,
                                   c & Rigidbody::FREEZE_POSITION_Y ? 0 : 1,
                                   c & Rigidbody::FREEZE_POSITION_Z ? 0 : 1));
    body.setAngularFactor(btVector3(c & Rigidbody::FREEZE_ROTATION_X ? 0 : 1,
                                    c & Rigidbody::FREEZE_ROTATION_Y ? 0 : 1,
                                    c & Rigidbody::FREEZE_ROTATION_Z ? 0 : 1));
  }

  void AddBodyToWorld(BodyState& bs) {
    Rigidbody& rb = *bs.owner;
    btRigidBody& body = *bs.body;
    bs.tag.layer = rb.GetNode().GetLayer();
    world.addRigidBody(&body, -1, -1);
    bs.inWorld = true;
    if (rb.GetUseGravity()) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(world.getGravity());
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }

  void RebuildBody(BodyState& bs) {
    Rigidbody& rb = *bs.owner;
    const Node& node = rb.GetNode();
    RemoveBodyFromWorld(bs);
    bs.solids.clear();
    for (auto& cs : colliders) {
      if (cs->attached == &bs && !cs->owner->IsTrigger() && cs->shape) bs.solids.push_back(cs.get());
    }
    glm::vec3 p = node.GetPosition();
    glm::quat r = node.GetRotation();
    glm::quat inv = glm::inverse(r);
    // The centre of mass is the volume-weighted middle of the solid shapes, so a limb whose node sits at
    // its joint swings like a limb and not like a point at the joint.
    glm::vec3 com(0);
    float total = 0;
    std::vector<btTransform> local;
    local.reserve(bs.solids.size());
    for (ColliderState* cs : bs.solids) {
      btTransform w = ColliderWorldPose(*cs->owner);
      btTransform l(ToBt(inv * ToGlm(w.getRotation())), ToBt(inv * (ToGlm(w.getOrigin()) - p)));
      local.push_back(l);
      float v = Volume(*cs->shape);
      com += ToGlm(l.getOrigin()) * v;
      total += v;
    }
    if (total > 0) com /= total;
    // Joint frames sit in the centre-of-mass frame: remake them around the new centre.
    if (com != bs.centerOfMass) {
      for (auto& e : joints) {
        if (e.state && (e.state->self == &bs || e.state->connected == &bs)) e.dirty = true;
      }
    }
    bs.centerOfMass = com;
    bs.compound.reset();
    float minExtent = 1e9f;
    if (!bs.solids.empty()) {
      bs.compound = std::make_unique<btCompoundShape>(bs.solids.size() > 4);
      for (size_t i = 0; i < bs.solids.size(); ++i) {
        local[i].setOrigin(local[i].getOrigin() - ToBt(com));
        bs.solids[i]->childOffset = local[i];
        bs.compound->addChildShape(local[i], bs.solids[i]->shape.get());
        minExtent = std::min(minExtent, bs.solids[i]->minExtent);
      }
      bs.body->setCollisionShape(bs.compound.get());
      const PhysicsMaterial& m = bs.solids.front()->owner->GetMaterial();
      bs.body->setFriction(m.friction);
      bs.body->setRestitution(m.bounciness);
      // Continuous detection against static geometry for fast small parts.
      bs.body->setCcdMotionThreshold(minExtent);
      bs.body->setCcdSweptSphereRadius(minExtent * 0.8f);
    } else {
      bs.body->setCollisionShape(emptyShape.get());
      bs.body->setCcdMotionThreshold(0);
    }
    btTransform pose = ToBt(p + r * com, r);
    bs.body->setWorldTransform(pose);
    bs.body->setInterpolationWorldTransform(pose);
    bs.motion->setWorldTransform(pose);
    bs.writtenPosition = p;
    bs.writtenRotation = r;
    ApplyMass(bs);
    AddBodyToWorld(bs);
    bs.shapeDirty = false;
  }

  void RefreshAttachments() {
    if (!attachDirty) return;
    attachDirty = false;
    for (auto& cs : colliders) {
      BodyState* now = NearestBody(*cs->owner);
      if (now != cs->attached) {
        if (cs->attached) cs->attached->shapeDirty = true;
        cs->attached = now;
        cs->dirty = true;
      }
      if (cs->dirty) {
        if (cs->attached) cs->attached->shapeDirty = true;
        BuildCollider(*cs);
      }
    }
    for (auto& bs : bodies) {
      if (bs->shapeDirty) RebuildBody(*bs);
    }
    RecountTriggers();
  }

  void RecountTriggers() {
    triggers.clear();
    for (auto& cs : colliders) {
      if (cs->tag.trigger && cs->object) triggers.push_back(cs.get());
    }
  }

  // ---- Step ------------------------------------------------------------------------------------------

  void Prepare() {
    RefreshAttachments();
    for (auto& csPtr : colliders) {
      ColliderState& cs = *csPtr;
      if (!cs.object) continue;
      const Node& node = cs.owner->GetNode();
      if (AbsScale(node) != cs.builtScale) BuildCollider(cs);
      if (node.GetLayer() != cs.tag.layer) {
        world.removeCollisionObject(cs.object.get());
        cs.tag.layer = node.GetLayer();
        world.addCollisionObject(cs.object.get(), -1, -1);
      }
      btTransform pose = ColliderWorldPose(*cs.owner);
      const bool moved = !(pose == cs.object->getWorldTransform());
      cs.object->setWorldTransform(pose);
      // Bullet only refreshes the bounds of awake objects; a static collider moved by game code
      // (a sliding hoop's rim) gets them here.
      if (moved && !cs.object->isActive()) world.updateSingleAabb(cs.object.get());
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

  struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    Impl* impl = nullptr;
    ColliderState* self = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* other = TagOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      if (!other || !impl->Allowed(self->tag, *other)) return false;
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
      if (hit) impl->sweptPairs.push_back(MakeKey(self->id, hit->id));
      return m_closestHitFraction;  // keep collecting every hit, not only the nearest
    }
  };

  // A part that moved far for its size since the last detection is swept over that move, so a fast body
  // cannot skip a thin trigger zone between two steps.
  void TrackMotion(ColliderState& cs, const btTransform& pose) {
    if (cs.hasDetectPose && !triggers.empty()) {
      float moved = (pose.getOrigin() - cs.lastDetectPose.getOrigin()).length();
      if (moved > cs.minExtent * 0.5f && moved < MAX_SWEEP_DISTANCE && MayMeetTrigger(cs, pose)) {
        SweepCallback cb;
        cb.impl = this;
        cb.self = &cs;
        world.convexSweepTest(static_cast<btConvexShape*>(cs.shape.get()), cs.lastDetectPose, pose, cb, 0);
      }
    }
    cs.lastDetectPose = pose;
    cs.hasDetectPose = true;
  }

  // A solid part only sweeps for triggers: when its move's bounds reach none of them, the sweep (a walk
  // of the whole broadphase) is skipped. A trigger sweeps for everything it may meet.
  bool MayMeetTrigger(const ColliderState& cs, const btTransform& to) const {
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

  ColliderState* Resolve(const ObjectTag& t, int index) const {
    if (t.kind == ObjectTag::Kind::Collider) return t.collider;
    if (t.kind != ObjectTag::Kind::Body) return nullptr;
    const auto& solids = t.body->solids;
    if (index >= 0 && index < int(solids.size())) return solids[size_t(index)];
    return solids.size() == 1 ? solids[0] : nullptr;
  }

  void Collect() {
    currentTriggers.clear();
    currentContacts.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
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
      currentContacts.push_back(rec);
    }
    currentTriggers.insert(currentTriggers.end(), sweptPairs.begin(), sweptPairs.end());
    sweptPairs.clear();
    std::sort(currentTriggers.begin(), currentTriggers.end());
    currentTriggers.erase(std::unique(currentTriggers.begin(), currentTriggers.end()), currentTriggers.end());
    std::stable_sort(currentContacts.begin(), currentContacts.end(),
                     [](const ContactRecord& x, const ContactRecord& y) { return x.key < y.key; });
    currentContacts.erase(
        std::unique(currentContacts.begin(), currentContacts.end(),
                    [](const ContactRecord& x, const ContactRecord& y) { return x.key == y.key; }),
        currentContacts.end());
  }

  void WriteBack() {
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

  // ---- Trigger and collision dispatch ----------------------------------------------------------------

  static bool Live(const ColliderState* cs) {
    return cs && cs->registered && cs->owner->IsActiveAndEnabled();
  }

  template <typename F>
  void Deliver(ColliderState& self, F&& call) {
    const size_t start = receivers.size();
    Node& node = self.owner->GetNode();
    for (const auto& c : node.GetAllComponents()) receivers.push_back(c.get());
    if (self.attached) {
      Node& bodyNode = self.attached->owner->GetNode();
      if (&bodyNode != &node) {
        for (const auto& c : bodyNode.GetAllComponents()) receivers.push_back(c.get());
      }
    }
    const size_t end = receivers.size();
    // Indexes, not iterators: a callback may deliver more (an Exit from a disabled collider).
    for (size_t i = start; i < end; ++i) {
      Component* c = receivers[i];
      if (c->IsActiveAndEnabled()) call(*c);
    }
    receivers.resize(start);
  }

  enum class TriggerEvent { Enter, Stay, Exit };

  void SendTrigger(TriggerEvent e, ColliderState& a, ColliderState& b) {
    auto send = [e](ColliderState& self, ColliderState& other, Impl& impl) {
      Collider& o = *other.owner;
      impl.Deliver(self, [&](Component& c) {
        if (e == TriggerEvent::Enter)
          c.OnTriggerEnter(o);
        else if (e == TriggerEvent::Stay)
          c.OnTriggerStay(o);
        else
          c.OnTriggerExit(o);
      });
    };
    send(a, b, *this);
    // The first side's callback may have switched the second off; it is then not called.
    if (e == TriggerEvent::Exit ? b.registered : Live(&a) && Live(&b)) send(b, a, *this);
  }

  void DispatchTriggers() {
    events.clear();
    nextActive.clear();
    size_t i = 0, j = 0;
    while (i < activeTriggers.size() || j < currentTriggers.size()) {
      if (j == currentTriggers.size() ||
          (i < activeTriggers.size() && activeTriggers[i].key < currentTriggers[j])) {
        if (activeTriggers[i].delivered) events.push_back({activeTriggers[i].key, int(TriggerEvent::Exit)});
        ++i;
      } else if (i == activeTriggers.size() || currentTriggers[j] < activeTriggers[i].key) {
        events.push_back({currentTriggers[j], int(TriggerEvent::Enter)});
        nextActive.push_back({currentTriggers[j], false});
        ++j;
      } else {
        const bool delivered = activeTriggers[i].delivered;
        events.push_back({currentTriggers[j], int(delivered ? TriggerEvent::Stay : TriggerEvent::Enter)});
        nextActive.push_back({currentTriggers[j], delivered});
        ++i;
        ++j;
      }
    }
    activeTriggers.swap(nextActive);
    for (const auto& ev : events) {
      ColliderState* a = FindCollider(ev.key.a);
      ColliderState* b = FindCollider(ev.key.b);
      const auto type = TriggerEvent(ev.type);
      if (type == TriggerEvent::Exit) {
        if (a && b) SendTrigger(type, *a, *b);
        continue;
      }
      if (!Live(a) || !Live(b)) continue;
      auto it = std::lower_bound(activeTriggers.begin(), activeTriggers.end(), ev.key,
                                 [](const ActivePair& p, const PairKey& k) { return p.key < k; });
      if (it == activeTriggers.end() || !(it->key == ev.key)) continue;  // dropped by a callback
      if (type == TriggerEvent::Enter) it->delivered = true;
      SendTrigger(type, *a, *b);
    }
  }

  glm::vec3 PointVelocity(const BodyState* bs, const glm::vec3& point) const {
    if (!bs) return glm::vec3(0);
    const btRigidBody& body = *bs->body;
    // Dynamic bodies: the velocity the contact met, before the solver resolved it. Kinematic bodies:
    // the velocity Bullet derived from this step's move.
    btVector3 v = bs->owner->IsKinematic() ? body.getLinearVelocity() : bs->stepVelocity;
    btVector3 w = bs->owner->IsKinematic() ? body.getAngularVelocity() : bs->stepAngularVelocity;
    btVector3 r = ToBt(point) - body.getCenterOfMassPosition();
    return ToGlm(v + w.cross(r));
  }

  void DispatchCollisions() {
    enters.clear();
    size_t i = 0;
    for (const auto& rec : currentContacts) {
      while (i < activeContacts.size() && activeContacts[i] < rec.key) ++i;
      if (i == activeContacts.size() || !(activeContacts[i] == rec.key)) enters.push_back(rec);
    }
    activeContacts.clear();
    for (const auto& rec : currentContacts) activeContacts.push_back(rec.key);
    for (const auto& rec : enters) {
      ColliderState* a = FindCollider(rec.key.a);
      ColliderState* b = FindCollider(rec.key.b);
      if (!Live(a) || !Live(b)) continue;
      glm::vec3 at = rec.count > 0 ? rec.points[0].point : glm::vec3(0);
      glm::vec3 va = PointVelocity(a->attached, at);
      glm::vec3 vb = PointVelocity(b->attached, at);
      Collision ca;
      ca.collider = b->owner;
      ca.rigidbody = b->attached ? b->attached->owner : nullptr;
      ca.relativeVelocity = vb - va;
      ca.contacts.assign(rec.points.begin(), rec.points.begin() + rec.count);
      Deliver(*a, [&](Component& c) { c.OnCollisionEnter(ca); });
      if (!Live(a) || !Live(b)) continue;
      Collision cb;
      cb.collider = a->owner;
      cb.rigidbody = a->attached ? a->attached->owner : nullptr;
      cb.relativeVelocity = va - vb;
      for (ContactPoint p : ca.contacts) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
        cb.contacts.push_back(p);
      }
      Deliver(*b, [&](Component& c) { c.OnCollisionEnter(cb); });
    }
  }

  // Sends the Exits a collider owes and forgets its pairs; it is being switched off or destroyed.
  void DropPairs(ColliderState& cs) {
    std::vector<PairKey> owed;
    std::erase_if(activeTriggers, [&](const ActivePair& p) {
      if (p.key.a != cs.id && p.key.b != cs.id) return false;
      if (p.delivered) owed.push_back(p.key);
      return true;
    });
    std::erase_if(activeContacts, [&](const PairKey& k) { return k.a == cs.id || k.b == cs.id; });
    std::erase_if(currentTriggers, [&](const PairKey& k) { return k.a == cs.id || k.b == cs.id; });
    for (const PairKey& k : owed) {
      ColliderState* a = FindCollider(k.a);
      ColliderState* b = FindCollider(k.b);
      if (a && b) SendTrigger(TriggerEvent::Exit, *a, *b);
    }
  }

  // ---- Joints ----------------------------------------------------------------------------------------

  void Disconnect(JointEntry& e) {
    if (!e.state) return;
    world.removeConstraint(e.state->constraint.get());
    e.state.reset();
    e.joint->state = nullptr;
  }

  void ConnectJoints() {
    for (auto& e : joints) {
      if (e.dirty) {
        Disconnect(e);
        e.dirty = false;
      }
      if (e.state) continue;
      Joint& j = *e.joint;
      Rigidbody* selfRb = j.GetNode().GetComponent<Rigidbody>();
      if (!selfRb || !selfRb->state || !selfRb->state->inWorld) continue;
      Rigidbody* otherRb = j.GetConnectedBody();
      BodyState* other = nullptr;
      if (otherRb) {
        if (!otherRb->state || !otherRb->state->inWorld) continue;  // made once both bodies exist
        other = otherRb->state;
      }
      BodyState* self = selfRb->state;
      JointFrame f;
      f.self = self->body.get();
      f.connected = other ? other->body.get() : nullptr;
      // From the nodes, not the Bullet bodies: a kinematic body's transform lags its node until the
      // next step, and a teleported one may be ahead of its neighbours.
      const btTransform selfNode = NodePose(*self);
      if (other) {
        if (!e.hasRest || e.restConnectedId != other->id) {
          e.rest = NodePose(*other).inverse() * selfNode;
          e.restConnectedId = other->id;
          e.hasRest = true;
        }
        f.connectedWorld =
            selfNode * e.rest.inverse() * btTransform(btQuaternion::getIdentity(), ToBt(other->centerOfMass));
      }
      f.selfWorld = selfNode * btTransform(btQuaternion::getIdentity(), ToBt(self->centerOfMass));
      f.pivot = ToBt(j.GetAnchor() * AbsScale(j.GetNode()) - self->centerOfMass);
      glm::vec3 axis = j.GetAxis();
      f.axis = glm::length(axis) > 1e-6f ? ToBt(glm::normalize(axis)) : btVector3(1, 0, 0);
      auto state = j.Build(f);
      if (!state || !state->constraint) continue;
      state->self = self;
      state->connected = other;
      // Bones tied by a joint do not collide with each other.
      world.addConstraint(state->constraint.get(), true);
      e.state = std::move(state);
      j.state = e.state.get();
    }
  }

  // ---- Cloth -----------------------------------------------------------------------------------------

  void BuildCloth(ClothState& st) {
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
  static bool CapsuleSegment(const CapsuleCollider& c, ClothSolver::Capsule& out) {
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

  void GatherCapsules(ClothState& st) {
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

  void StepCloths(float dt) {
    const glm::vec3 gravity = ToGlm(world.getGravity());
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
      st.solver.Step(dt, gravity, cloth.GetDamping(), cloth.GetPositionIterations(), st.touching);
      const glm::mat4 inv = glm::inverse(node.GetWorldMatrix());
      const std::vector<glm::vec3>& x = st.solver.GetPositions();
      const size_t count = std::min(cloth.vertices.size(), x.size());
      for (size_t i = 0; i < count; ++i) cloth.vertices[i] = glm::vec3(inv * glm::vec4(x[i], 1));
    }
  }

  void Step(float dt) {
    Prepare();
    world.stepSimulation(dt, 0, dt);
    Collect();
    WriteBack();
    StepCloths(dt);
    DispatchTriggers();
    DispatchCollisions();
    retired.clear();
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  Filter filter;
  std::unique_ptr<btEmptyShape> emptyShape;
  std::array<uint32_t, LAYER_COUNT> layerMask{};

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
  struct QueuedEvent {
    PairKey key;
    int type;
  };
  std::vector<QueuedEvent> events;
  std::vector<ContactRecord> currentContacts;
  std::vector<ContactRecord> enters;
  std::vector<PairKey> activeContacts;  // sorted
  std::vector<BodyState*> writeOrder;
  std::vector<Component*> receivers;
  // Unregistered colliders wait here until the step ends: a callback may switch off a collider that
  // the dispatch loop still holds.
  std::vector<std::unique_ptr<ColliderState>> retired;
};

// ---- PhysicsWorld ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the world (a test tears the world down first): cut them loose.
  for (auto& e : impl->joints) {
    impl->Disconnect(e);
    e.joint->world = nullptr;
  }
  for (auto& st : impl->cloths) {
    st->owner->world = nullptr;
    st->owner->state = nullptr;
  }
  for (auto& cs : impl->colliders) {
    impl->RemoveStandalone(*cs);
    cs->owner->world = nullptr;
    cs->owner->state = nullptr;
  }
  for (auto& bs : impl->bodies) {
    impl->RemoveBodyFromWorld(*bs);
    bs->owner->world = nullptr;
    bs->owner->state = nullptr;
  }
  if (Engine::Exists()) {
    Engine& engine = Engine::Get();
    engine.RemoveSystem(this);
    if (engine.GetService<PhysicsWorld>() == this) engine.SetService<PhysicsWorld>(nullptr);
  }
}

void PhysicsWorld::FixedStep(float dt) {
  if (dt > 0) impl->Step(dt);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return;
  auto set = [&](int x, int y) {
    if (ignore)
      impl->layerMask[size_t(x)] &= ~(1u << y);
    else
      impl->layerMask[size_t(x)] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  // Existing pairs were admitted under the old matrix: re-admit everything.
  for (auto& bs : impl->bodies) {
    if (bs->inWorld) {
      impl->RemoveBodyFromWorld(*bs);
      impl->AddBodyToWorld(*bs);
    }
  }
  for (auto& cs : impl->colliders) {
    if (cs->object) {
      impl->world.removeCollisionObject(cs->object.get());
      impl->world.addCollisionObject(cs->object.get(), -1, -1);
    }
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return false;
  return !((impl->layerMask[size_t(a)] >> b) & 1u);
}

glm::vec3 PhysicsWorld::GetGravity() const { return ToGlm(impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  impl->world.setGravity(ToBt(g));
  for (auto& bs : impl->bodies) {
    if (!bs->owner->GetUseGravity()) bs->body->setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::RegisterBody(Rigidbody& rb) {
  if (rb.state) return;
  auto bs = std::make_unique<BodyState>();
  bs->owner = &rb;
  bs->id = impl->nextId++;
  bs->tag.kind = ObjectTag::Kind::Body;
  bs->tag.body = bs.get();
  bs->tag.layer = rb.GetNode().GetLayer();
  btTransform pose = ToBt(rb.GetNode().GetPosition(), rb.GetNode().GetRotation());
  bs->motion = std::make_unique<btDefaultMotionState>(pose);
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.GetMass(), 1e-4f), bs->motion.get(),
                                                impl->emptyShape.get());
  bs->body = std::make_unique<btRigidBody>(info);
  bs->body->setUserPointer(&bs->tag);
  bs->body->setSleepingThresholds(0.1f, 0.1f);
  rb.state = bs.get();
  rb.world = this;
  impl->bodies.push_back(std::move(bs));
  // Colliders below it may belong to it now; it enters the world with its shape.
  impl->attachDirty = true;
  impl->RefreshAttachments();
}

void PhysicsWorld::UnregisterBody(Rigidbody& rb) {
  BodyState* bs = rb.state;
  if (!bs) return;
  for (auto& e : impl->joints) {
    if (e.state && (e.state->self == bs || e.state->connected == bs)) impl->Disconnect(e);
  }
  impl->RemoveBodyFromWorld(*bs);
  for (auto& cs : impl->colliders) {
    if (cs->attached == bs) {
      cs->attached = nullptr;
      cs->dirty = true;
      impl->attachDirty = true;
    }
  }
  rb.state = nullptr;
  rb.world = nullptr;
  std::erase_if(impl->bodies, [bs](const std::unique_ptr<BodyState>& p) { return p.get() == bs; });
  // Its colliders become static (or join a body higher up) right away, so no shape dangles.
  impl->RefreshAttachments();
}

void PhysicsWorld::RegisterCollider(Collider& c) {
  if (c.state) return;
  auto cs = std::make_unique<ColliderState>();
  cs->owner = &c;
  cs->id = impl->nextId++;
  c.state = cs.get();
  c.world = this;
  impl->colliderById[cs->id] = cs.get();
  impl->colliders.push_back(std::move(cs));
  impl->attachDirty = true;
}

void PhysicsWorld::UnregisterCollider(Collider& c) {
  ColliderState* cs = c.state;
  if (!cs) return;
  impl->DropPairs(*cs);
  impl->RemoveStandalone(*cs);
  BodyState* body = cs->attached;
  impl->colliderById.erase(cs->id);
  c.state = nullptr;
  c.world = nullptr;
  cs->registered = false;
  auto it = std::find_if(impl->colliders.begin(), impl->colliders.end(),
                         [cs](const std::unique_ptr<ColliderState>& p) { return p.get() == cs; });
  impl->retired.push_back(std::move(*it));
  impl->colliders.erase(it);
  // The body's compound still points at the freed shape: rebuild it now.
  if (body) impl->RebuildBody(*body);
  impl->RecountTriggers();
}

void PhysicsWorld::MarkColliderDirty(Collider& c) {
  if (!c.state) return;
  c.state->dirty = true;
  impl->attachDirty = true;
  // Rebuild at once: a body's compound must never hold a stale child, and a ragdoll switched on in a
  // callback should be solid in the next step.
  impl->RefreshAttachments();
}

Rigidbody* PhysicsWorld::GetAttachedRigidbody(const Collider& c) const {
  if (!c.state) return nullptr;
  BodyState* bs = impl->attachDirty ? impl->NearestBody(c) : c.state->attached;
  return bs ? bs->owner : nullptr;
}

void PhysicsWorld::RegisterJoint(Joint& j) {
  for (auto& e : impl->joints) {
    if (e.joint == &j) return;
  }
  Impl::JointEntry e;
  e.joint = &j;
  impl->joints.push_back(std::move(e));
  j.world = this;
}

void PhysicsWorld::UnregisterJoint(Joint& j) {
  for (auto& e : impl->joints) {
    if (e.joint == &j) impl->Disconnect(e);
  }
  std::erase_if(impl->joints, [&j](const Impl::JointEntry& e) { return e.joint == &j; });
  j.world = nullptr;
}

void PhysicsWorld::MarkJointDirty(Joint& j) {
  for (auto& e : impl->joints) {
    if (e.joint == &j) e.dirty = true;
  }
}

void PhysicsWorld::RegisterCloth(Cloth& cloth) {
  if (cloth.state) return;
  auto st = std::make_unique<ClothState>();
  st->owner = &cloth;
  st->id = impl->nextId++;
  cloth.state = st.get();
  cloth.world = this;
  impl->cloths.push_back(std::move(st));
}

void PhysicsWorld::UnregisterCloth(Cloth& cloth) {
  ClothState* st = cloth.state;
  if (!st) return;
  cloth.state = nullptr;
  cloth.world = nullptr;
  std::erase_if(impl->cloths, [st](const std::unique_ptr<ClothState>& p) { return p.get() == st; });
}

void PhysicsWorld::MarkClothDirty(Cloth& cloth, bool onlyColliders) {
  if (!cloth.state) return;
  if (onlyColliders)
    cloth.state->capsulesDirty = true;
  else
    cloth.state->dirty = true;
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& rb, bool kinematicChanged) {
  BodyState* bs = rb.state;
  if (!bs) return;
  if (!kinematicChanged) {
    impl->ApplyMass(*bs);
    bs->body->setGravity(rb.GetUseGravity() ? impl->world.getGravity() : btVector3(0, 0, 0));
    if (rb.GetUseGravity())
      bs->body->setFlags(bs->body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
      bs->body->setFlags(bs->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    return;
  }
  // Out of the world and back in with the new flags; its joints stay as they are.
  impl->RemoveBodyFromWorld(*bs);
  btTransform pose = impl->BodyPoseFromNode(*bs);
  bs->body->setWorldTransform(pose);
  bs->body->setInterpolationWorldTransform(pose);
  bs->motion->setWorldTransform(pose);
  impl->ApplyMass(*bs);
  impl->AddBodyToWorld(*bs);
  bs->writtenPosition = rb.GetNode().GetPosition();
  bs->writtenRotation = rb.GetNode().GetRotation();
}

void PhysicsWorld::TeleportBody(Rigidbody& rb, const glm::vec3& worldPosition) {
  rb.GetNode().SetPosition(worldPosition);
  BodyState* bs = rb.state;
  if (!bs) return;
  btTransform pose = impl->BodyPoseFromNode(*bs);
  bs->body->setWorldTransform(pose);
  bs->body->setInterpolationWorldTransform(pose);
  bs->motion->setWorldTransform(pose);
  // A sleeping body's bounds are not refreshed by the step.
  if (bs->inWorld) impl->world.updateSingleAabb(bs->body.get());
  bs->writtenPosition = rb.GetNode().GetPosition();
  bs->writtenRotation = rb.GetNode().GetRotation();
  // A teleport is not a sweep across the arena.
  for (ColliderState* cs : bs->solids) cs->hasDetectPose = false;
}

}  // namespace engine

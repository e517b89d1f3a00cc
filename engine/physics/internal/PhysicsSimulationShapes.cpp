// Collider shapes with their node's scale, standalone objects for triggers and static colliders, and
// bodies as compounds of their solid colliders around a volume-weighted centre of mass.

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

namespace {

constexpr float MIN_SIZE = 1e-3f;

float Volume(const btCollisionShape& s) {
  btVector3 mn, mx;
  s.getAabb(btTransform::getIdentity(), mn, mx);
  btVector3 d = mx - mn;
  return std::max(d.x() * d.y() * d.z(), 1e-9f);
}

float DampingFor(float drag, float dt) {
  // Bullet scales velocity by (1 - d)^dt; a drag of k scales it by 1 / (1 + k dt) per step.
  if (drag <= 0) return 0;
  // Solves (1 - d)^dt = 1 / (1 + k dt) for d. With drag 1 and dt 0.02, d is about 0.63, and
  // 0.37^0.02 gives back 1 / 1.02.
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

glm::vec3 PhysicsSimulation::AbsScale(const Node& n) { return glm::abs(n.GetLossyScale()); }

// Expects a scale without negative parts, as AbsScale gives. `minExtent` receives the smallest
// half size or the radius, which AssembleCompound later uses for continuous detection.
std::unique_ptr<btCollisionShape> PhysicsSimulation::MakeShape(const ColliderShape& d, const glm::vec3& scale,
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
      // A Bullet sphere cannot be stretched, so the largest scale wins: radius 0.5 under scale (1,
      // 2, 1) becomes 1.
      float r = std::max(d.radius * std::max({scale.x, scale.y, scale.z}), MIN_SIZE);
      minExtent = r;
      shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ColliderShape::Type::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float r = std::max(d.radius * across, MIN_SIZE);
      // The collider's height includes both caps, Bullet's only the part between their centres:
      // height 2 with radius 0.3 gives 1.4. A height below the diameter gives 0, which leaves a
      // sphere.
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

btTransform PhysicsSimulation::ColliderWorldPose(const Collider& c) {
  const Node& n = c.GetNode();
  // The centre goes through the full matrix, so node scale moves it. The pose itself carries no
  // scale; that is already in the shape's size.
  glm::vec3 p = glm::vec3(n.GetWorldMatrix() * glm::vec4(c.GetCenter(), 1.0f));
  return ToBt(p, n.GetRotation());
}

btTransform PhysicsSimulation::NodePose(const BodyState& bs) {
  const Node& n = bs.owner->GetNode();
  return ToBt(n.GetPosition(), n.GetRotation());
}

btTransform PhysicsSimulation::BodyPoseFromNode(const BodyState& bs) {
  const Node& n = bs.owner->GetNode();
  glm::quat r = n.GetRotation();
  // The centre of mass is kept in world units along the node's axes, so it is rotated here but not
  // scaled again.
  return ToBt(n.GetPosition() + r * bs.centerOfMass, r);
}

void PhysicsSimulation::RemoveStandalone(ColliderState& cs) {
  if (cs.object) {
    // Bullet's world holds a plain pointer, so the object must leave it before it is freed.
    bullet->world.removeCollisionObject(cs.object.get());
    cs.object.reset();
  }
}

void PhysicsSimulation::BuildCollider(ColliderState& cs) {
  Collider& c = *cs.owner;
  // The old object goes first because it points at the shape replaced below. A body's compound
  // also points at that shape, so the caller must have the body rebuilt as well, as
  // RefreshAttachments does.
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
  // Solids of a body stop here without an object of their own. A trigger on a body still gets one,
  // and so does a solid without a body.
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
  // All group and mask bits are set, so Bullet's own group test turns no pair away.
  bullet->world.addCollisionObject(cs.object.get(), -1, -1);
}

void PhysicsSimulation::RemoveBodyFromWorld(BodyState& bs) {
  if (!bs.inWorld) return;
  bullet->world.removeRigidBody(bs.body.get());
  bs.inWorld = false;
}

void PhysicsSimulation::ApplyMass(BodyState& bs) {
  Rigidbody& rb = *bs.owner;
  btRigidBody& body = *bs.body;
  // The kinematic bit is cleared first so that a body can switch either way.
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
    // Bullet treats zero mass as static, so the floor keeps the body dynamic. setMassProps must
    // follow setCollisionFlags: it clears the static bit that an earlier zero mass left in
    // `flags`.
    float m = std::max(rb.GetMass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (bs.compound)
      bs.compound->calculateLocalInertia(m, inertia);
    else
      inertia = btVector3(1, 1, 1) * (0.004f * m);
    body.setMassProps(m, inertia);
    // Forced, because plain setActivationState does not leave DISABLE_DEACTIVATION, the state a
    // kinematic body was given.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  // The world-space tensor depends on the body's orientation, so the pose must be set before this
  // call.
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

void PhysicsSimulation::AddBodyToWorld(BodyState& bs) {
  Rigidbody& rb = *bs.owner;
  btRigidBody& body = *bs.body;
  bs.tag.layer = rb.GetNode().GetLayer();
  bullet->world.addRigidBody(&body, -1, -1);
  bs.inWorld = true;
  // Gravity is set after adding, since addRigidBody may itself assign the world's gravity. The
  // flag also keeps later changes of world gravity away from this body.
  if (rb.GetUseGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(bullet->world.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsSimulation::AssembleCompound(BodyState& bs, const std::vector<btTransform>& offsets) {
  bs.compound.reset();
  if (bs.solids.empty()) {
    bs.body->setCollisionShape(emptyShape.get());
    // A threshold of zero turns continuous detection off.
    bs.body->setCcdMotionThreshold(0);
    return;
  }
  bs.compound = std::make_unique<btCompoundShape>(bs.solids.size() > 4);
  float minExtent = 1e9f;
  for (size_t i = 0; i < bs.solids.size(); ++i) {
    // Kept so that others can find the solid's world pose as body pose times offset, as
    // CapsuleSegment does for cloth.
    bs.solids[i]->childOffset = offsets[i];
    bs.compound->addChildShape(offsets[i], bs.solids[i]->shape.get());
    minExtent = std::min(minExtent, bs.solids[i]->minExtent);
  }
  bs.body->setCollisionShape(bs.compound.get());
  const PhysicsMaterial& m = bs.solids.front()->owner->GetMaterial();
  bs.body->setFriction(m.friction);
  bs.body->setRestitution(m.bounciness);
  // Continuous detection against static geometry for fast small parts.
  bs.body->setCcdMotionThreshold(minExtent);
  // With a smallest half size of 0.05, a move of more than 0.05 in one step is swept with a sphere
  // of radius 0.04.
  bs.body->setCcdSweptSphereRadius(minExtent * 0.8f);
}

void PhysicsSimulation::RebuildBody(BodyState& bs) {
  Rigidbody& rb = *bs.owner;
  const Node& node = rb.GetNode();
  // The body leaves the world before its shape changes, so Bullet drops the pairs and contacts
  // made with the old one.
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
    // Brings the collider's pose into the node's frame by undoing position and rotation only, so
    // offsets stay in world units.
    btTransform l(ToBt(inv * ToGlm(w.getRotation())), ToBt(inv * (ToGlm(w.getOrigin()) - p)));
    local.push_back(l);
    float v = Volume(*cs->shape);
    com += ToGlm(l.getOrigin()) * v;
    total += v;
  }
  // Volumes 1 at y = 0 and 3 at y = 2 give a centre at y = 1.5. Without solids it stays at the
  // node.
  if (total > 0) com /= total;
  // Joint frames sit in the centre-of-mass frame: remake them around the new centre.
  if (com != bs.centerOfMass) {
    for (auto& e : joints) {
      if (e.state && (e.state->self == &bs || e.state->connected == &bs)) e.dirty = true;
    }
  }
  bs.centerOfMass = com;
  // Offsets now count from the centre of mass: in that example the parts move to y = -1.5 and 0.5.
  // The body's pose below shifts the opposite way, so the shapes stay where they were in the
  // world.
  for (btTransform& l : local) l.setOrigin(l.getOrigin() - ToBt(com));
  AssembleCompound(bs, local);
  btTransform pose = ToBt(p + r * com, r);
  bs.body->setWorldTransform(pose);
  bs.body->setInterpolationWorldTransform(pose);
  // All three copies of the pose must agree; Bullet reads a kinematic body's pose from its motion
  // state and would otherwise bring back the old one.
  bs.motion->setWorldTransform(pose);
  bs.writtenPosition = p;
  bs.writtenRotation = r;
  // Needs the new compound for inertia, and must come before AddBodyToWorld, because Bullet turns
  // gravity into a force using the mass.
  ApplyMass(bs);
  AddBodyToWorld(bs);
  bs.shapeDirty = false;
}

void PhysicsSimulation::RefreshAttachments() {
  // A collider's or body's own dirty flag is not looked at until `attachDirty` is set too.
  if (!attachDirty) return;
  attachDirty = false;
  for (auto& cs : colliders) {
    BodyState* now = NearestBody(*cs->owner);
    if (now != cs->attached) {
      // The body losing the collider is marked here and the one gaining it below, so both
      // compounds are remade.
      if (cs->attached) cs->attached->shapeDirty = true;
      cs->attached = now;
      cs->dirty = true;
    }
    if (cs->dirty) {
      if (cs->attached) cs->attached->shapeDirty = true;
      BuildCollider(*cs);
    }
  }
  // Bodies come after all colliders, because their compounds take the shapes just built.
  for (auto& bs : bodies) {
    if (bs->shapeDirty) RebuildBody(*bs);
  }
  RecountTriggers();
}

// Must run again whenever collider objects are made or removed, since the list holds plain
// pointers to their states.
void PhysicsSimulation::RecountTriggers() {
  triggers.clear();
  for (auto& cs : colliders) {
    if (cs->tag.trigger && cs->object) triggers.push_back(cs.get());
  }
}

}  // namespace engine

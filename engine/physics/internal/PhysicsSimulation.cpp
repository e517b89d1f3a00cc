// Set-up, the pair filter, the registration API of the components, layers, gravity and the step.

#include "engine/physics/internal/PhysicsSimulation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsSimulation::BulletWorld::BulletWorld(btCollisionConfiguration& config)
    : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {}

// Every layer starts out colliding with every other, as all bits of each mask are set. The filter
// gets its back pointer before the world that calls it exists.
PhysicsSimulation::PhysicsSimulation() : emptyShape(std::make_unique<btEmptyShape>()) {
  filter.simulation = this;
  layerMask.fill(0xffffffffu);
  MakeWorld(btVector3(0, -9.81f, 0));
}

// Replaces the whole Bullet world; objects in an earlier one are not carried over. The filter has
// to be set each time because the new world has its own pair cache.
void PhysicsSimulation::MakeWorld(const btVector3& gravity) {
  bullet = std::make_unique<BulletWorld>(config);
  bullet->world.getPairCache()->setOverlapFilterCallback(&filter);
  // Sleeping and static objects keep their bounds until something moves them (see Prepare and
  // TeleportBody), instead of every object's bounds being recomputed every step.
  bullet->world.setForceUpdateAllAabbs(false);
  bullet->world.setGravity(gravity);
}

PhysicsSimulation::~PhysicsSimulation() {
  // Components may outlive the world (a test tears the world down first): cut them loose.
  for (auto& e : joints) {
    // Constraints go first because they refer to the bodies that are taken out further down.
    Disconnect(e);
    e.joint->simulation = nullptr;
  }
  for (auto& st : cloths) {
    st->owner->simulation = nullptr;
    st->owner->state = nullptr;
  }
  for (auto& cs : colliders) {
    RemoveStandalone(*cs);
    cs->owner->simulation = nullptr;
    cs->owner->state = nullptr;
  }
  for (auto& bs : bodies) {
    RemoveBodyFromWorld(*bs);
    bs->owner->simulation = nullptr;
    bs->owner->state = nullptr;
  }
}

// Null when there is no PhysicsWorld service or it holds no simulation, so callers must check.
PhysicsSimulation* PhysicsSimulation::Find() {
  PhysicsWorld* world = Engine::Get().GetService<PhysicsWorld>();
  return world ? world->simulation.get() : nullptr;
}

// ---- Pair filter -------------------------------------------------------------------------------------

bool PhysicsSimulation::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* t0 = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
  auto* t1 = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
  return t0 && t1 && simulation->Allowed(*t0, *t1);
}

// A tag of kind Collider is never dynamic, even when its body pointer is set.
bool PhysicsSimulation::Dynamic(const ObjectTag& t) const {
  return t.kind == ObjectTag::Kind::Body && t.body && !t.body->owner->IsKinematic();
}

bool PhysicsSimulation::Allowed(const ObjectTag& a, const ObjectTag& b) const {
  // Row a, bit b. One row is enough because IgnoreLayerCollision writes both. Layers must lie in 0
  // to 31 for the shift to be defined.
  if (!((layerMask[a.layer] >> b.layer) & 1u)) return false;
  if (a.body && a.body == b.body) return false;  // parts of one body
  if (!a.body && !b.body) return false;          // two static colliders never report
  // Contacts cannot push kinematic bodies or static colliders, so a solid pair needs at least one
  // dynamic body. A trigger lifts this: a kinematic body entering a static trigger is still let
  // through.
  if (!a.trigger && !b.trigger && !Dynamic(a) && !Dynamic(b)) return false;
  return true;
}

// ---- Registries --------------------------------------------------------------------------------------

ColliderState* PhysicsSimulation::FindCollider(uint64_t id) const {
  auto it = colliderById.find(id);
  return it == colliderById.end() ? nullptr : it->second;
}

// Walks from the collider's own node up to the root, so a body on the same node wins over one
// higher up. A Rigidbody without a state is not registered and is passed over.
BodyState* PhysicsSimulation::NearestBody(const Collider& c) const {
  for (const Node* n = &c.GetNode(); n; n = n->GetParent()) {
    for (const auto& comp : n->GetAllComponents()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->state) return rb->state;
    }
  }
  return nullptr;
}

void PhysicsSimulation::RegisterBody(Rigidbody& rb) {
  if (rb.state) return;
  auto bs = std::make_unique<BodyState>();
  bs->owner = &rb;
  // One counter serves bodies, colliders and cloths, so ids are unique across all three and grow
  // in registration order.
  bs->id = nextId++;
  bs->tag.kind = ObjectTag::Kind::Body;
  bs->tag.body = bs.get();
  bs->tag.layer = rb.GetNode().GetLayer();
  btTransform pose = ToBt(rb.GetNode().GetPosition(), rb.GetNode().GetRotation());
  bs->motion = std::make_unique<btDefaultMotionState>(pose);
  // Bullet treats zero mass as static, so the mass is kept at 0.0001 or more. The shared empty
  // shape fills in because the constructor runs before any collider is attached.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.GetMass(), 1e-4f), bs->motion.get(),
                                                emptyShape.get());
  bs->body = std::make_unique<btRigidBody>(info);
  bs->body->setUserPointer(&bs->tag);
  bs->body->setSleepingThresholds(0.1f, 0.1f);
  rb.state = bs.get();
  rb.simulation = this;
  bodies.push_back(std::move(bs));
  // Colliders below it may belong to it now; it enters the world with its shape.
  attachDirty = true;
  RefreshAttachments();
}

void PhysicsSimulation::UnregisterBody(Rigidbody& rb) {
  BodyState* bs = rb.state;
  if (!bs) return;
  // Joints on either end let go first: their constraints refer to the btRigidBody that is freed
  // below.
  for (auto& e : joints) {
    if (e.state && (e.state->self == bs || e.state->connected == bs)) Disconnect(e);
  }
  RemoveBodyFromWorld(*bs);
  for (auto& cs : colliders) {
    if (cs->attached == bs) {
      cs->attached = nullptr;
      cs->dirty = true;
      attachDirty = true;
    }
  }
  rb.state = nullptr;
  rb.simulation = nullptr;
  // Frees the body state, so by now no collider, joint or component may still point at it.
  std::erase_if(bodies, [bs](const std::unique_ptr<BodyState>& p) { return p.get() == bs; });
  // Its colliders become static (or join a body higher up) right away, so no shape dangles.
  RefreshAttachments();
}

void PhysicsSimulation::RegisterCollider(Collider& c) {
  if (c.state) return;
  auto cs = std::make_unique<ColliderState>();
  cs->owner = &c;
  cs->id = nextId++;
  c.state = cs.get();
  c.simulation = this;
  colliderById[cs->id] = cs.get();
  colliders.push_back(std::move(cs));
  // Only flags the change, unlike RegisterBody, which refreshes at once. Until a refresh,
  // GetAttachedRigidbody searches the nodes instead of reading the attached pointer.
  attachDirty = true;
}

void PhysicsSimulation::UnregisterCollider(Collider& c) {
  ColliderState* cs = c.state;
  if (!cs) return;
  DropPairs(*cs);
  RemoveStandalone(*cs);
  BodyState* body = cs->attached;
  colliderById.erase(cs->id);
  c.state = nullptr;
  c.simulation = nullptr;
  cs->registered = false;
  auto it = std::find_if(colliders.begin(), colliders.end(),
                         [cs](const std::unique_ptr<ColliderState>& p) { return p.get() == cs; });
  // The state is kept, not freed, because a callback may unregister a collider while the running
  // step still refers to it. Step empties this list at its end. The move leaves a null entry
  // behind, which the next line erases.
  retired.push_back(std::move(*it));
  colliders.erase(it);
  // The body's compound still points at the freed shape: rebuild it now.
  if (body) RebuildBody(*body);
  RecountTriggers();
}

void PhysicsSimulation::MarkColliderDirty(Collider& c) {
  if (!c.state) return;
  c.state->dirty = true;
  attachDirty = true;
  // Rebuild at once: a body's compound must never hold a stale child, and a ragdoll switched on in a
  // callback should be solid in the next step.
  RefreshAttachments();
}

Rigidbody* PhysicsSimulation::GetAttachedRigidbody(const Collider& c) const {
  if (!c.state) return nullptr;
  // While attachments are dirty the stored pointer may be out of date, so the answer comes from a
  // fresh walk up the nodes.
  BodyState* bs = attachDirty ? NearestBody(c) : c.state->attached;
  return bs ? bs->owner : nullptr;
}

void PhysicsSimulation::RegisterJoint(Joint& j) {
  for (auto& e : joints) {
    if (e.joint == &j) return;
  }
  JointEntry e;
  e.joint = &j;
  joints.push_back(std::move(e));
  j.simulation = this;
}

void PhysicsSimulation::UnregisterJoint(Joint& j) {
  for (auto& e : joints) {
    if (e.joint == &j) Disconnect(e);
  }
  std::erase_if(joints, [&j](const JointEntry& e) { return e.joint == &j; });
  j.simulation = nullptr;
}

void PhysicsSimulation::MarkJointDirty(Joint& j) {
  // Only flags the entry; a joint that was never registered matches nothing and is ignored.
  for (auto& e : joints) {
    if (e.joint == &j) e.dirty = true;
  }
}

void PhysicsSimulation::RegisterCloth(Cloth& cloth) {
  if (cloth.state) return;
  auto st = std::make_unique<ClothState>();
  st->owner = &cloth;
  st->id = nextId++;
  cloth.state = st.get();
  cloth.simulation = this;
  cloths.push_back(std::move(st));
}

void PhysicsSimulation::UnregisterCloth(Cloth& cloth) {
  ClothState* st = cloth.state;
  if (!st) return;
  cloth.state = nullptr;
  cloth.simulation = nullptr;
  std::erase_if(cloths, [st](const std::unique_ptr<ClothState>& p) { return p.get() == st; });
}

void PhysicsSimulation::MarkClothDirty(Cloth& cloth, bool onlyColliders) {
  if (!cloth.state) return;
  if (onlyColliders)
    cloth.state->capsulesDirty = true;
  else
    cloth.state->dirty = true;
}

void PhysicsSimulation::ApplyBodySettings(Rigidbody& rb, bool kinematicChanged) {
  BodyState* bs = rb.state;
  if (!bs) return;
  // Mass and gravity can change while the body stays in the world. A kinematic change takes the
  // longer path below, since Bullet sorts a body by its flags when it is added.
  if (!kinematicChanged) {
    ApplyMass(*bs);
    bs->body->setGravity(rb.GetUseGravity() ? bullet->world.getGravity() : btVector3(0, 0, 0));
    // Bullet gives a body the world's gravity whenever it is added, unless this flag is set.
    // Without it, a body that opted out would start falling after IgnoreLayerCollision takes it
    // out and puts it back.
    if (rb.GetUseGravity())
      bs->body->setFlags(bs->body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
      bs->body->setFlags(bs->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    return;
  }
  // Out of the world and back in with the new flags; its joints stay as they are.
  RemoveBodyFromWorld(*bs);
  btTransform pose = BodyPoseFromNode(*bs);
  bs->body->setWorldTransform(pose);
  // The interpolation transform and the motion state have to match the new pose too. Bullet reads
  // a kinematic body's pose from its motion state and writes motion states from the interpolation
  // transform, so a stale one would bring the old pose back.
  bs->body->setInterpolationWorldTransform(pose);
  bs->motion->setWorldTransform(pose);
  ApplyMass(*bs);
  AddBodyToWorld(*bs);
  // The body now agrees with the node, so the recorded pose is brought level with it.
  bs->writtenPosition = rb.GetNode().GetPosition();
  bs->writtenRotation = rb.GetNode().GetRotation();
}

void PhysicsSimulation::TeleportBody(Rigidbody& rb, const glm::vec3& worldPosition) {
  // The node moves even when the body is not registered. The body's pose is then derived from the
  // node, which keeps its rotation; velocities are left alone.
  rb.GetNode().SetPosition(worldPosition);
  BodyState* bs = rb.state;
  if (!bs) return;
  btTransform pose = BodyPoseFromNode(*bs);
  bs->body->setWorldTransform(pose);
  bs->body->setInterpolationWorldTransform(pose);
  bs->motion->setWorldTransform(pose);
  // A sleeping body's bounds are not refreshed by the step.
  if (bs->inWorld) bullet->world.updateSingleAabb(bs->body.get());
  bs->writtenPosition = rb.GetNode().GetPosition();
  bs->writtenRotation = rb.GetNode().GetRotation();
  // A teleport is not a sweep across the arena.
  for (ColliderState* cs : bs->solids) cs->hasDetectPose = false;
}

// ---- Layers and gravity ------------------------------------------------------------------------------

void PhysicsSimulation::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Writes one direction only, so it is called twice to keep the matrix symmetric. Ignoring layers
  // 3 and 5 clears bit 5 in row 3, then bit 3 in row 5.
  auto set = [&](int x, int y) {
    if (ignore)
      layerMask[size_t(x)] &= ~(1u << y);
    else
      layerMask[size_t(x)] |= 1u << y;
  };
  set(a, b);
  set(b, a);
  // Existing pairs were admitted under the old matrix: re-admit everything.
  for (auto& bs : bodies) {
    if (bs->inWorld) {
      // Taking the body out drops its cached pairs, and adding it again sends each new overlap
      // through the filter.
      RemoveBodyFromWorld(*bs);
      AddBodyToWorld(*bs);
    }
  }
  for (auto& cs : colliders) {
    if (cs->object) {
      bullet->world.removeCollisionObject(cs->object.get());
      // All group and mask bits are set, so the choice rests with Filter, which Bullet asks in
      // place of its own group test.
      bullet->world.addCollisionObject(cs->object.get(), -1, -1);
    }
  }
}

bool PhysicsSimulation::GetIgnoreLayerCollision(int a, int b) const {
  return !((layerMask[size_t(a)] >> b) & 1u);
}

glm::vec3 PhysicsSimulation::GetGravity() const { return ToGlm(bullet->world.getGravity()); }

void PhysicsSimulation::SetGravity(const glm::vec3& g) {
  bullet->world.setGravity(ToBt(g));
  // Bodies that opted out of gravity are put back to zero after the world's value changes.
  for (auto& bs : bodies) {
    if (!bs->owner->GetUseGravity()) bs->body->setGravity(btVector3(0, 0, 0));
  }
}

// ---- The step ----------------------------------------------------------------------------------------

void PhysicsSimulation::HoldSteps(int steps) { heldSteps = std::max(heldSteps, steps); }

void PhysicsSimulation::LoopStep(float dt) {
  if (paused) return;
  // Held steps are counted only while not paused. After HoldSteps(3) and HoldSteps(2) the count is
  // 3, not 5: three calls return early and the fourth steps.
  if (heldSteps > 0) {
    --heldSteps;
    return;
  }
  Step(dt);
}

// Runs regardless of pause and held steps, but not from within a step, where it would re-enter
// Bullet and the dispatch.
void PhysicsSimulation::StepNow(float dt) {
  if (stepping) {
    Log::Error("Physics: a step was asked for from inside a step's callbacks; ignored");
    return;
  }
  Step(dt);
}

void PhysicsSimulation::Step(float dt) {
  stepping = true;
  Prepare();
  // Zero substeps makes Bullet advance once by exactly dt, with no leftover time carried to the
  // next call.
  bullet->world.stepSimulation(dt, 0, dt);
  Collect();
  WriteBack();
  StepCloths(dt);
  // Callbacks come after bodies and cloths have been stepped, and while stepping is still true, so
  // a StepNow made from one is refused.
  DispatchTriggers();
  DispatchCollisions();
  // Must follow both dispatches, as colliders unregistered in a callback have their states here.
  retired.clear();
  ++stepCount;
  stepping = false;
}

}  // namespace engine

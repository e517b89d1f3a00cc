// One physics step of a match-like scene: two 11-bone ragdolls (10 joints each) that get a jump impulse
// every half second, three stacked trigger zones, a rim of 8 solid boxes, two kinematic gloves turning
// about z, and a 200-vertex net pinned under the rim that collides with the ragdolls' capsules.
// PhysicsStepMatchScene runs it through engine::PhysicsWorld; PhysicsStepBareBullet builds the same
// scene directly in Bullet and steps it, with the net in the same cloth solver and settings the layer
// uses, as the floor our layer is measured against.
// Counters: max_ms_after_1s is the slowest step after the first 50 (one second of game time).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/ClothSolver.h"

namespace {

// Both cases advance by this fixed step, so counts of steps stand for game time: 50 steps of
// warm-up are 1 s, 25 between kicks are 0.5 s, and 3000 are a 60 s run.
constexpr float DT = 0.02f;
constexpr int WARMUP_STEPS = 50;
constexpr int STEPS = 3000;
constexpr int KICK_EVERY = 25;
constexpr float PI = 3.14159265f;

enum class JointKind { None, Cone, Hinge };

// A parent must stand before its children in the table: both builders look up the parent among the
// bones already made. Only the root has parent -1 and no joint. The height takes in both round
// caps, so it must be at least twice the radius.
struct Bone {
  int parent;
  glm::vec3 local;   // node offset from the parent bone (the joint sits at the node)
  glm::vec3 center;  // capsule centre from the node
  float radius;
  float height;
  JointKind joint;
};

const Bone BONES[11] = {
    {-1, {0, 1.0f, 0}, {0, 0, 0}, 0.12f, 0.35f, JointKind::None},          // pelvis
    {0, {0, 0.2f, 0}, {0, 0.17f, 0}, 0.12f, 0.4f, JointKind::Cone},        // spine
    {1, {0, 0.38f, 0}, {0, 0.15f, 0}, 0.14f, 0.3f, JointKind::Cone},       // head
    {1, {-0.22f, 0.3f, 0}, {0, -0.15f, 0}, 0.06f, 0.3f, JointKind::Cone},  // upper arms, lower arms
    {3, {0, -0.3f, 0}, {0, -0.15f, 0}, 0.05f, 0.3f, JointKind::Hinge},
    {1, {0.22f, 0.3f, 0}, {0, -0.15f, 0}, 0.06f, 0.3f, JointKind::Cone},
    {5, {0, -0.3f, 0}, {0, -0.15f, 0}, 0.05f, 0.3f, JointKind::Hinge},
    {0, {-0.1f, -0.12f, 0}, {0, -0.2f, 0}, 0.07f, 0.4f, JointKind::Cone},  // upper legs, lower legs
    {7, {0, -0.4f, 0}, {0, -0.2f, 0}, 0.06f, 0.4f, JointKind::Hinge},
    {0, {0.1f, -0.12f, 0}, {0, -0.2f, 0}, 0.07f, 0.4f, JointKind::Cone},
    {9, {0, -0.4f, 0}, {0, -0.2f, 0}, 0.06f, 0.4f, JointKind::Hinge},
};
constexpr float BONE_MASS = 0.32f;
const glm::vec3 RAGDOLL_AT[2] = {{-1.5f, 0, 0}, {1.5f, 0, 0}};
const glm::vec3 GLOVE_AT[2] = {{-2.5f, 5, 0}, {2.5f, 5, 0}};
constexpr float RING_Y = 8.0f;
constexpr float RING_RADIUS = 0.45f;

// Sums the offsets from the bone up to the root. That is enough because no bone is rotated at the
// start. The first ragdoll's head (bone 2) gets y = 0.38 + 0.2 + 1.0 = 1.58.
glm::vec3 BoneWorld(int ragdoll, int i) {
  glm::vec3 p = RAGDOLL_AT[ragdoll];
  for (int b = i; b >= 0; b = BONES[b].parent) p += BONES[b].local;
  return p;
}

// A tapering tube: 20 vertices around, 10 rows down; the top row is pinned.
engine::ClothMesh NetMesh() {
  engine::ClothMesh m;
  const int around = 20, rows = 10;
  for (int r = 0; r < rows; ++r) {
    // The float factor comes first, so r / (rows - 1) is never an integer division. The radius
    // runs from 0.45 in row 0 to 0.30 in row 9.
    float radius = RING_RADIUS - 0.15f * r / (rows - 1);
    for (int a = 0; a < around; ++a) {
      float t = 2 * PI * a / around;
      m.vertices.push_back({radius * std::cos(t), -0.8f * r / (rows - 1), radius * std::sin(t)});
    }
  }
  for (int r = 0; r + 1 < rows; ++r) {
    for (int a = 0; a < around; ++a) {
      // The modulo closes the tube: in row 0, a = 19 gives i = 19 and j = 0, hence the triangles
      // 19, 0, 39 and 0, 20, 39. The outer loop stops one row early because each quad reaches into
      // the row below.
      uint32_t i = uint32_t(r * around + a), j = uint32_t(r * around + (a + 1) % around);
      m.indices.insert(m.indices.end(), {i, j, i + around, j, j + around, i + around});
    }
  }
  return m;
}

// Works out the angle from the step number instead of adding turns up, so both cases pose the
// gloves alike at the same step. Each step turns -2.6 degrees; at step 50 side 0 is at -130
// degrees and side 1 at -40.
glm::quat GloveRotation(int step, int side) {
  return glm::angleAxis(glm::radians(-130.0f * DT * step + 90.0f * side), glm::vec3(0, 0, 1));
}

// Calls the step with 0, 1, 2 and so on, once per benchmark iteration. The callers build their
// scene beforehand, so the set-up stays out of the measured time.
template <typename StepFn>
void RunSteps(benchmark::State& state, StepFn&& step) {
  double maxAfter = 0;
  int n = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    step(n);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Steps 0 to 49 are left out, so the first contacts and the settling of the scene don't decide
    // the maximum. A run of 50 steps or fewer would report 0.
    if (n >= WARMUP_STEPS) maxAfter = std::max(maxAfter, ms);
    ++n;
  }
  state.counters["max_ms_after_1s"] = maxAfter;
}

void PhysicsStepMatchScene(benchmark::State& state) {
  using namespace engine;
  Engine engine;
  PhysicsWorld world;
  engine.AddSystemAndService(&world);
  Scene& scene = engine.GetScene();

  Node* floor = scene.CreateNode("Floor");
  // Half the thickness below zero puts the floor's top at y = 0. The lowest leg capsules start
  // 0.08 above it.
  floor->SetLocalPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({20, 1, 4});

  std::vector<Rigidbody*> pelvis;
  std::vector<CapsuleCollider*> capsules;
  for (int r = 0; r < 2; ++r) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 11; ++i) {
      const Bone& b = BONES[i];
      Node* n = scene.CreateNode("Bone", b.parent < 0 ? nullptr : nodes[size_t(b.parent)]);
      // Only the root takes the ragdoll's place in the world. The other offsets are relative to
      // the parent node, so adding it there would shift them again at each level.
      n->SetLocalPosition(b.parent < 0 ? RAGDOLL_AT[r] + b.local : b.local);
      n->SetLayer(r == 0 ? 8 : 12);
      auto* rb = n->AddComponent<Rigidbody>();
      rb->SetMass(BONE_MASS);
      rb->SetDrag(0.2f);
      rb->SetAngularDrag(0.5f);
      auto* c = n->AddComponent<CapsuleCollider>();
      c->SetRadius(b.radius);
      c->SetHeight(b.height);
      c->SetCenter(b.center);
      capsules.push_back(c);
      if (b.joint == JointKind::Cone) {
        auto* j = n->AddComponent<CharacterJoint>();
        j->SetConnectedBody(nodes[size_t(b.parent)]->GetComponent<Rigidbody>());
        j->SetAxis({0, 1, 0});
        j->SetSwingAxis({1, 0, 0});
        j->SetSwingLimits(40, 40);
        j->SetTwistLimits(-20, 40);
      } else if (b.joint == JointKind::Hinge) {
        auto* j = n->AddComponent<HingeJoint>();
        j->SetConnectedBody(nodes[size_t(b.parent)]->GetComponent<Rigidbody>());
        j->SetAxis({1, 0, 0});
        j->SetLimits(-80, 0);
      }
      nodes.push_back(n);
    }
    pelvis.push_back(nodes[0]->GetComponent<Rigidbody>());
  }

  Node* hoop = scene.CreateNode("Hoop");
  hoop->SetLocalPosition({0, RING_Y, 0});
  for (int z = 0; z < 3; ++z) {
    Node* zone = scene.CreateNode("Zone", hoop);
    zone->SetLocalPosition({0, 0.4f - 0.4f * z, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({0.8f, 0.3f, 0.8f});
    box->SetTrigger(true);
  }
  for (int k = 0; k < 8; ++k) {
    float t = 2 * PI * k / 8;
    Node* part = scene.CreateNode("Rim", hoop);
    part->SetLocalPosition({RING_RADIUS * std::cos(t), 0, RING_RADIUS * std::sin(t)});
    // Turning by -t lays the box's long z side along the ring's tangent. At the inner face, radius
    // 0.425, an eighth of the ring needs 2 * 0.425 * tan(22.5 degrees) = 0.352, so a length of
    // 0.36 just closes it.
    part->SetLocalRotation(glm::angleAxis(-t, glm::vec3(0, 1, 0)));
    part->AddComponent<BoxCollider>()->SetSize({0.05f, 0.05f, 0.36f});
  }
  Node* net = scene.CreateNode("Net", hoop);
  auto* cloth = net->AddComponent<Cloth>();
  cloth->SetMesh(NetMesh());
  // Vertices 0 to 19 are the first row NetMesh writes, the one at rim height. This count has to
  // follow its `around`.
  std::vector<uint32_t> top;
  for (uint32_t a = 0; a < 20; ++a) top.push_back(a);
  cloth->SetPinnedVertices(top);
  cloth->SetCapsuleColliders(capsules);

  std::vector<Node*> gloves;
  for (int g = 0; g < 2; ++g) {
    Node* glove = scene.CreateNode("Glove");
    glove->SetLocalPosition(GLOVE_AT[g]);
    glove->AddComponent<Rigidbody>()->SetKinematic(true);
    glove->AddComponent<BoxCollider>()->SetSize({0.3f, 1.2f, 0.3f});
    gloves.push_back(glove);
  }

  RunSteps(state, [&](int n) {
    // Kicks alternate between the ragdolls: step 0 hits the first, step 25 the second, step 50 the
    // first again. The sign of x follows the same ragdoll only because KICK_EVERY is odd; with an
    // even value n % 2 would be 0 at every kick and both would be pushed to the left.
    if (n % KICK_EVERY == 0) {
      pelvis[size_t(n / KICK_EVERY % 2)]->AddForceAtPosition(
          {n % 2 ? 5.0f : -5.0f, 12, 0}, pelvis[0]->GetWorldCenterOfMass(), ForceMode::Impulse);
    }
    for (int g = 0; g < 2; ++g) gloves[size_t(g)]->SetLocalRotation(GloveRotation(n, g));
    // Steps the physics world directly instead of running a whole engine frame, so the figure
    // holds the physics alone. The gloves are turned first so that this step already sees their
    // new pose.
    world.FixedStep(DT);
  });
}

// ---- The same scene in bare Bullet ------------------------------------------------------------------

struct BareBody {
  // The order of the fields matters: they are destroyed from last to first, and the body points to
  // its motion state and compound, which in turn points to the inner shape.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
};

btVector3 V(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 G(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }

void PhysicsStepBareBullet(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Bullet lets a pair collide only if each one's group is in the other's mask. Trigger zones
  // accept ragdolls alone, so the gloves pass through them, and the gloves don't collide with each
  // other.
  const int RAGDOLL = 1, STATIC = 2, TRIGGER = 4, GLOVE = 32;

  std::vector<std::unique_ptr<BareBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  // Takes ownership of the raw shape pointer, and keeps shape and object alive in the two vectors
  // because Bullet stores only plain pointers. For a trigger, the no-response flag still lets
  // contacts be found but nothing is pushed.
  auto addStatic = [&](btCollisionShape* shape, const btTransform& t, bool trigger) {
    shapes.emplace_back(shape);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(t);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    world.addCollisionObject(o.get(), trigger ? TRIGGER : STATIC, trigger ? RAGDOLL : RAGDOLL | GLOVE);
    statics.push_back(std::move(o));
  };
  // Bullet's boxes take half extents, so this is the 20 by 1 by 4 floor of the other case.
  addStatic(new btBoxShape(btVector3(10, 0.5f, 2)),
            btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), false);
  for (int z = 0; z < 3; ++z) {
    auto* box = new btBoxShape(btVector3(0.4f, 0.15f, 0.4f));
    box->setMargin(0.04f);
    addStatic(box, btTransform(btQuaternion::getIdentity(), btVector3(0, RING_Y + 0.4f - 0.4f * z, 0)), true);
  }
  for (int k = 0; k < 8; ++k) {
    float t = 2 * PI * k / 8;
    addStatic(new btBoxShape(btVector3(0.025f, 0.025f, 0.18f)),
              btTransform(btQuaternion(btVector3(0, 1, 0), -t),
                          btVector3(RING_RADIUS * std::cos(t), RING_Y, RING_RADIUS * std::sin(t))),
              false);
  }

  std::vector<btRigidBody*> pelvis;
  std::vector<std::pair<btRigidBody*, float>> netCapsules;  // body, half its capsule's segment
  for (int r = 0; r < 2; ++r) {
    std::vector<btRigidBody*> made;
    for (int i = 0; i < 11; ++i) {
      const Bone& b = BONES[i];
      auto bb = std::make_unique<BareBody>();
      // Bullet measures a capsule's height between the centres of its caps, so both radii come
      // off: the pelvis has 0.35 - 2 * 0.12 = 0.11.
      bb->shape = std::make_unique<btCapsuleShape>(b.radius, b.height - 2 * b.radius);
      bb->compound = std::make_unique<btCompoundShape>(false);
      bb->compound->addChildShape(btTransform::getIdentity(), bb->shape.get());
      // The body's origin is the capsule's centre, not the bone's node, because Bullet takes the
      // origin as the centre of mass. The joint pivots below make up for the difference.
      btTransform pose(btQuaternion::getIdentity(), V(BoneWorld(r, i) + b.center));
      bb->motion = std::make_unique<btDefaultMotionState>(pose);
      btVector3 inertia;
      bb->compound->calculateLocalInertia(BONE_MASS, inertia);
      btRigidBody::btRigidBodyConstructionInfo ci(BONE_MASS, bb->motion.get(), bb->compound.get(), inertia);
      bb->body = std::make_unique<btRigidBody>(ci);
      // Bullet's damping is the share of speed lost in one second, not a rate: 0.18 is about 1 -
      // e^-0.2 and 0.39 about 1 - e^-0.5, matching the drags 0.2 and 0.5 of the other case.
      bb->body->setDamping(0.18f, 0.39f);
      world.addRigidBody(bb->body.get(), RAGDOLL, RAGDOLL | STATIC | TRIGGER | GLOVE);
      if (b.joint != JointKind::None) {
        btRigidBody* parent = made[size_t(b.parent)];
        btVector3 pivotWorld = V(BoneWorld(r, i));
        btTransform inSelf(btQuaternion::getIdentity(), pivotWorld - pose.getOrigin());
        // The same pivot seen from the parent: out of this body's frame into the world, then into
        // the parent's. For the spine, inSelf is (0, -0.17, 0) and inParent (0, 0.2, 0). If the
        // two didn't meet in one world point, the solver would pull the bones together on the
        // first step.
        btTransform inParent = parent->getWorldTransform().inverse() * pose * inSelf;
        if (b.joint == JointKind::Cone) {
          auto c = std::make_unique<btConeTwistConstraint>(*bb->body, *parent, inSelf, inParent);
          // Limits are in radians: 0.7 is about 40 degrees of swing. The twist is a single span
          // used both ways, 0.5 or about 29 degrees, in place of the range from -20 to 40.
          c->setLimit(0.7f, 0.7f, 0.5f);
          // The flag turns off collision between the two linked bones, whose capsules overlap
          // around the joint. Other bones of a ragdoll still collide with one another.
          world.addConstraint(c.get(), true);
          joints.push_back(std::move(c));
        } else {
          auto c = std::make_unique<btHingeConstraint>(*bb->body, *parent, inSelf, inParent);
          c->setLimit(-1.4f, 0);
          world.addConstraint(c.get(), true);
          joints.push_back(std::move(c));
        }
      }
      made.push_back(bb->body.get());
      netCapsules.push_back({bb->body.get(), b.height * 0.5f - b.radius});
      bodies.push_back(std::move(bb));
    }
    pelvis.push_back(made[0]);
  }

  std::vector<BareBody*> gloves;
  for (int g = 0; g < 2; ++g) {
    auto bb = std::make_unique<BareBody>();
    bb->shape = std::make_unique<btBoxShape>(btVector3(0.15f, 0.6f, 0.15f));
    bb->compound = std::make_unique<btCompoundShape>(false);
    bb->compound->addChildShape(btTransform::getIdentity(), bb->shape.get());
    bb->motion =
        std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), V(GLOVE_AT[g])));
    btRigidBody::btRigidBodyConstructionInfo ci(0, bb->motion.get(), bb->compound.get());
    bb->body = std::make_unique<btRigidBody>(ci);
    // A mass of 0 marks the body as static; this replaces that flag. It has to happen before
    // addRigidBody, which sorts bodies into static and moving ones.
    bb->body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet doesn't read the motion state of a sleeping kinematic body, so a glove that fell
    // asleep would stop turning.
    bb->body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(bb->body.get(), GLOVE, RAGDOLL | STATIC);
    gloves.push_back(bb.get());
    bodies.push_back(std::move(bb));
  }

  // The net: the layer's cloth defaults (8 passes, stiffness 0.9, damping 0.02, mass 0.5, tethers on).
  engine::ClothMesh mesh = NetMesh();
  std::vector<glm::vec3> placed;
  // The solver is given world positions, so the mesh is lifted to the rim here; in the other case
  // the hoop node does that.
  for (const auto& v : mesh.vertices) placed.push_back(v + glm::vec3(0, RING_Y, 0));
  std::vector<uint32_t> top;
  for (uint32_t a = 0; a < 20; ++a) top.push_back(a);
  engine::ClothSolver net;
  net.Build(placed, mesh.indices, top, 0.5f, 0.9f);
  std::vector<engine::ClothSolver::Capsule> capsules(netCapsules.size());
  // The capsules were collected eleven per ragdoll in table order, so the remainder finds the
  // bone: index 13 is bone 2, the second ragdoll's head.
  for (size_t i = 0; i < capsules.size(); ++i) capsules[i].radius = BONES[i % 11].radius;

  RunSteps(state, [&](int n) {
    if (n % KICK_EVERY == 0) {
      btRigidBody* p = pelvis[size_t(n / KICK_EVERY % 2)];
      p->applyImpulse(btVector3(n % 2 ? 5.0f : -5.0f, 12, 0), btVector3(0, 0, 0));
      // An impulse alone doesn't wake a body that Bullet has put to sleep, and its new speed would
      // have no effect.
      p->activate(true);
    }
    for (int g = 0; g < 2; ++g) {
      glm::quat q = GloveRotation(n, g);
      gloves[size_t(g)]->motion->setWorldTransform(
          btTransform(btQuaternion(q.x, q.y, q.z, q.w), V(GLOVE_AT[g])));
    }
    // With 0 substeps allowed, Bullet takes exactly one step of the length passed in, without
    // gathering leftover time or interpolating.
    world.stepSimulation(DT, 0, DT);
    for (size_t i = 0; i < capsules.size(); ++i) {
      const btTransform& t = netCapsules[i].first->getWorldTransform();
      const btVector3 along = t.getBasis().getColumn(1) * netCapsules[i].second;
      // The old ends must be saved before they are overwritten below. The first step has none, so
      // it uses the current ends and the capsules count as unmoved, not as swept in from their
      // initial values.
      capsules[i].previousA = n > 0 ? capsules[i].a : G(t.getOrigin() - along);
      capsules[i].previousB = n > 0 ? capsules[i].b : G(t.getOrigin() + along);
      capsules[i].a = G(t.getOrigin() - along);
      capsules[i].b = G(t.getOrigin() + along);
    }
    // Runs after the rigid bodies, so the net meets the capsules where this step has left them.
    net.Step(DT, glm::vec3(0, -9.81f, 0), 0.02f, 8, capsules);
  });
  // The world holds plain pointers and outlives these vectors, which were declared after it.
  // Everything is therefore taken out before it is freed, joints first because they refer to the
  // bodies.
  for (auto& j : joints) world.removeConstraint(j.get());
  for (auto& b : bodies) world.removeRigidBody(b->body.get());
  for (auto& o : statics) world.removeCollisionObject(o.get());
}

}  // namespace

// The fixed count keeps the library from choosing its own, so each run covers the same 60 s with
// 120 kicks and the two cases can be compared.
BENCHMARK(PhysicsStepMatchScene)->Apply(bench::Repeats)->Iterations(STEPS)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsStepBareBullet)->Apply(bench::Repeats)->Iterations(STEPS)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return bench::Main(argc, argv); }

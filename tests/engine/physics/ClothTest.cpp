#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/physics/Cloth.h"
#include "tests/engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

constexpr int GRID = 10;  // vertices per side
constexpr float SPAN = 1.0f;

// A square sheet in the node's xy plane hanging down from its pinned top row.
ClothMesh Sheet() {
  ClothMesh m;
  for (int r = 0; r < GRID; ++r) {
    for (int c = 0; c < GRID; ++c)
      m.vertices.push_back({-SPAN / 2 + SPAN * c / (GRID - 1), -SPAN * r / (GRID - 1), 0});
  }
  for (int r = 0; r + 1 < GRID; ++r) {
    for (int c = 0; c + 1 < GRID; ++c) {
      uint32_t i = uint32_t(r * GRID + c);
      m.indices.insert(m.indices.end(), {i, i + 1, i + GRID, i + 1, i + GRID + 1, i + GRID});
    }
  }
  return m;
}

struct ClothScene {
  PhysicsTestContext ctx;
  Node* net = nullptr;
  Cloth* cloth = nullptr;

  ClothScene() {
    net = ctx.GetScene().CreateNode("Net");
    net->SetLocalPosition({0, 3, 0});
    cloth = net->AddComponent<Cloth>();
    cloth->SetMesh(Sheet());
    std::vector<uint32_t> top;
    for (uint32_t c = 0; c < GRID; ++c) top.push_back(c);
    cloth->SetPinnedVertices(top);
  }
  /// A kinematic limb-sized capsule lying along x, moved through the sheet along +z.
  CapsuleCollider* Capsule(const std::string& name) {
    Node* n = ctx.GetScene().CreateNode(name);
    n->SetLocalPosition({0, 2.5f, -0.5f});
    n->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* c = n->AddComponent<CapsuleCollider>();
    c->SetRadius(0.1f);
    c->SetHeight(0.6f);
    c->SetDirection(0);
    return c;
  }
  /// Moves `mover` through the sheet's middle and returns how far the sheet's middle vertex was pushed.
  float Push(Node* mover) {
    ctx.Step(25);
    const size_t middle = size_t(GRID / 2 * GRID + GRID / 2);
    const float rest = cloth->GetVertices()[middle].z;
    float pushed = 0;
    for (int i = 0; i < 50; ++i) {
      mover->SetPosition(mover->GetPosition() + glm::vec3(0, 0, 0.02f));
      ctx.Step();
      pushed = std::max(pushed, cloth->GetVertices()[middle].z - rest);
    }
    return pushed;
  }
};

TEST(Cloth, HangsFromItsPinsAndFollowsItsNode) {
  ClothScene s;
  s.ctx.Simulate(1.0f);
  const auto& v = s.cloth->GetVertices();
  ASSERT_EQ(v.size(), size_t(GRID * GRID));
  EXPECT_NEAR(v[0].x, -SPAN / 2, 1e-4f);
  EXPECT_NEAR(v[0].y, 0, 1e-4f);
  for (const glm::vec3& p : v) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_GT(v.back().y, -SPAN * 1.3f);  // tethered: it does not stretch far
  // Slide the node: the pins come along and the sheet follows, staying near in local terms.
  for (int i = 0; i < 50; ++i) {
    s.net->SetPosition(s.net->GetPosition() + glm::vec3(0.02f, 0, 0));
    s.ctx.Step();
  }
  s.ctx.Simulate(1.0f);
  EXPECT_NEAR(s.cloth->GetVertices()[0].x, -SPAN / 2, 1e-4f);
  EXPECT_NEAR(s.cloth->GetVertices().back().x, SPAN / 2, 0.1f);
}

TEST(Cloth, ListedCapsulePushesItOthersPassThrough) {
  {
    ClothScene s;
    CapsuleCollider* capsule = s.Capsule("Listed");
    s.cloth->SetCapsuleColliders({capsule});
    EXPECT_GT(s.Push(&capsule->GetNode()), 0.3f);
  }
  {
    ClothScene s;
    CapsuleCollider* listed = s.Capsule("Listed");
    listed->GetNode().SetPosition({5, 0, 0});
    CapsuleCollider* unlisted = s.Capsule("Unlisted");
    s.cloth->SetCapsuleColliders({listed});
    EXPECT_LT(s.Push(&unlisted->GetNode()), 0.02f);
  }
  {
    ClothScene s;
    Node* box = s.ctx.Box("Box", {0, 2.5f, -0.5f}, {0.6f, 0.2f, 0.2f});
    box->GetComponent<Rigidbody>()->SetKinematic(true);
    EXPECT_LT(s.Push(box), 0.02f);
  }
  {
    // A new list replaces the old one.
    ClothScene s;
    CapsuleCollider* first = s.Capsule("First");
    s.cloth->SetCapsuleColliders({first});
    s.ctx.Step();
    s.cloth->SetCapsuleColliders({});
    EXPECT_LT(s.Push(&first->GetNode()), 0.02f);
  }
}

// A net that hangs still stops being simulated: it keeps the shape it settled in, and a capsule coming
// near, its pins moving or its tethers letting go bring it back at once.
TEST(Cloth, ANetAtRestWaitsForSomethingToMoveIt) {
  struct Wake {
    const char* what;
    std::function<float(ClothScene&, CapsuleCollider*)> disturb;  // how far the sheet then moved
    float atLeast;
  };
  const auto lowestVertex = [](const Cloth& c) {
    float lowest = 0;
    for (const glm::vec3& v : c.GetVertices()) lowest = std::min(lowest, v.y);
    return lowest;
  };
  const Wake wakes[] = {
      {"a listed capsule",
       [](ClothScene& s, CapsuleCollider* c) {
         c->GetNode().SetPosition({0, 2.5f, -0.5f});
         return s.Push(&c->GetNode());
       },
       0.3f},
      {"its pins move",
       [](ClothScene& s, CapsuleCollider*) {
         const glm::vec3 before = s.cloth->GetVertices().back();
         s.net->SetPosition(s.net->GetPosition() + glm::vec3(0.3f, 0, 0));
         s.ctx.Step(10);
         // Local vertices: the pins stay put in the node's frame, the free rows lag behind it.
         return glm::distance(s.cloth->GetVertices().back(), before);
       },
       0.05f},
      {"its tethers let go",
       [&](ClothScene& s, CapsuleCollider*) {
         const float before = lowestVertex(*s.cloth);
         s.cloth->SetTethersEnabled(false);
         s.ctx.Step(25);
         return before - lowestVertex(*s.cloth);
       },
       0.001f},
  };
  for (const Wake& wake : wakes) {
    SCOPED_TRACE(wake.what);
    ClothScene s;
    CapsuleCollider* capsule = s.Capsule("Limb");
    capsule->GetNode().SetPosition({0, 2.5f, -3});
    s.cloth->SetCapsuleColliders({capsule});
    s.ctx.Simulate(4.0f);
    const std::vector<glm::vec3> settled = s.cloth->GetVertices();
    s.ctx.Simulate(1.0f);
    EXPECT_EQ(s.cloth->GetVertices(), settled) << "a net at rest still drifts";
    EXPECT_GT(s.cloth->GetVertices().back().y, -SPAN * 1.3f) << "it rests hanging from its pins";
    EXPECT_GT(wake.disturb(s, capsule), wake.atLeast) << "the net slept through it";
  }
}

// A flat sheet pinned along one edge falls onto a limb-sized capsule lying under its middle.
struct DrapeCase {
  const char* name;
  float radius;
  bool onKinematicBody;  // else a static collider
};

const DrapeCase DRAPES[] = {
    {"forearm, static", 0.05f, false},
    {"shin, on a body", 0.06f, true},
    {"thigh, static", 0.07f, false},
    {"head, on a body", 0.14f, true},
};

TEST(Cloth, DrapesOverThinCapsulesWithoutSaggingThrough) {
  constexpr float CAPSULE_Y = -0.25f, CAPSULE_Z = 0.45f;
  for (const DrapeCase& d : DRAPES) {
    SCOPED_TRACE(d.name);
    PhysicsTestContext ctx;
    Node* net = ctx.GetScene().CreateNode("Net");
    net->SetLocalPosition({0, 3, 0});
    ClothMesh flat = Sheet();
    for (glm::vec3& v : flat.vertices) v = {v.x, 0, -v.y};  // pinned row at z = 0, the rest out to z = 1
    auto* cloth = net->AddComponent<Cloth>();
    cloth->SetMesh(flat);
    std::vector<uint32_t> edge;
    for (uint32_t c = 0; c < GRID; ++c) edge.push_back(c);
    cloth->SetPinnedVertices(edge);
    Node* limb = ctx.GetScene().CreateNode("Limb");
    limb->SetLocalPosition({0, 3 + CAPSULE_Y, CAPSULE_Z});
    if (d.onKinematicBody) limb->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* capsule = limb->AddComponent<CapsuleCollider>();
    capsule->SetRadius(d.radius);
    capsule->SetHeight(1.4f);  // longer than the sheet is wide
    capsule->SetDirection(0);
    cloth->SetCapsuleColliders({capsule});
    ctx.Simulate(3.0f);

    const auto& v = cloth->GetVertices();
    float nearest = 1e9f;
    for (const glm::vec3& p : v) {
      const float off = glm::length(glm::vec2(p.y - CAPSULE_Y, p.z - CAPSULE_Z));
      nearest = std::min(nearest, off);
      EXPECT_GT(off, d.radius) << "a vertex inside the capsule";
    }
    EXPECT_LT(nearest, d.radius + 0.05f) << "the sheet does not rest on the capsule";
    // Through the capsule the free edge would hang under the pins, at z near 0.
    const glm::vec3 freeEdge = v[size_t((GRID - 1) * GRID + GRID / 2)];
    EXPECT_GT(freeEdge.z, CAPSULE_Z) << "the sheet slipped off or through";
  }
}

TEST(Cloth, TethersOnlyHoldBackAPushedUpNet) {
  ClothScene s;
  s.ctx.Simulate(1.0f);
  const size_t bottom = size_t((GRID - 1) * GRID + GRID / 2);
  // Push a capsule up under the sheet's bottom edge: a rigid tether would keep the bottom vertex a full
  // sheet's length from its pin; a tether that only holds back lets it rise.
  CapsuleCollider* capsule = s.Capsule("Lifter");
  capsule->GetNode().SetPosition({0, 1.8f, 0});
  s.cloth->SetCapsuleColliders({capsule});
  float highest = -SPAN;
  for (int i = 0; i < 40; ++i) {
    capsule->GetNode().SetPosition(capsule->GetNode().GetPosition() + glm::vec3(0, 0.015f, 0.004f));
    s.ctx.Step();
    highest = std::max(highest, s.cloth->GetVertices()[bottom].y);
  }
  EXPECT_GT(highest, -SPAN * 0.85f);
}

TEST(Cloth, SameInputsGiveTheSameNet) {
  std::vector<glm::vec3> runs[2];
  for (auto& out : runs) {
    ClothScene s;
    CapsuleCollider* capsule = s.Capsule("Listed");
    s.cloth->SetCapsuleColliders({capsule});
    s.Push(&capsule->GetNode());
    out = s.cloth->GetVertices();
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (size_t i = 0; i < runs[0].size(); ++i) EXPECT_EQ(runs[0][i], runs[1][i]) << i;
}

TEST(Cloth, TethersCanBeSwitchedOff) {
  ClothScene s;
  s.cloth->SetStiffness(0.2f);
  s.ctx.Simulate(1.0f);
  const float tethered = s.cloth->GetVertices().back().y;
  s.cloth->SetTethersEnabled(false);
  s.ctx.Simulate(1.0f);
  EXPECT_LT(s.cloth->GetVertices().back().y, tethered - 0.01f);
}

}  // namespace
}  // namespace engine::test

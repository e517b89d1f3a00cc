/*
 * Checks the node tree: lookup by name and path, world transforms, copying of subtrees, weak
 * references and component searches. World values are tested against a plain recomposition from
 * the local ones, walking up the parents, so a stale cached value shows up as a difference. For
 * copying, a small component holds one weak and one raw reference, and the tests follow which of
 * them move to the copy. Most tests work on the scene directly, and a frame is run where a
 * destruction has to complete.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"

using namespace engine;

namespace {

// Points at a node and a component somewhere, like a model's info naming its root bone.
class Pointer : public ComponentT<Pointer> {
 public:
  Ref<Node> target;
  Pointer* peer = nullptr;
  int awakes = 0;
  void Awake() override { ++awakes; }
  // Called for a copy: a reference to something inside the copied subtree is switched to its
  // counterpart, and one to something outside is left as it is. Each reference must be passed to
  // the map, or the copy would go on pointing into the original.
  void RemapReferences(ReferenceMap& map) override {
    map(target);
    map(peer);
  }
};

class SceneGraphTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.GetScene();
};

TEST_F(SceneGraphTest, FindSkipsInactiveButPathFindDoesNot) {
  Node* root = scene.CreateNode("Root");
  Node* a = root->CreateChild("A");
  Node* b = a->CreateChild("B");
  b->CreateChild("C");
  a->SetActive(false);
  // B is active itself but sits under the inactive A, which is enough to hide it from a scene-wide
  // search.
  EXPECT_EQ(scene.Find("B"), nullptr);
  EXPECT_EQ(scene.Find("Root"), root);
  ASSERT_NE(root->Find("A/B/C"), nullptr);
  EXPECT_EQ(root->Find("A/B/C")->GetName(), "C");
  EXPECT_EQ(root->Find("A/X"), nullptr);
  a->SetActive(true);
  EXPECT_EQ(scene.Find("B"), b);
}

TEST_F(SceneGraphTest, WorldTransformsComposeAndSetParentKeepsWorldPose) {
  Node* p = scene.CreateNode("p");
  p->SetLocalPosition({1, 2, 3});
  p->SetLocalEulerAngles({0, 90, 0});
  p->SetLocalScale({2, 2, 2});
  Node* c = p->CreateChild("c");
  c->SetLocalPosition({1, 0, 0});
  glm::vec3 w = c->GetPosition();
  // The offset (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about y to (0, 0, -2), then
  // moved by (1, 2, 3), giving (1, 2, 1).
  EXPECT_TRUE(glm::all(glm::epsilonEqual(w, glm::vec3(1, 2, 1), 1e-5f)));
  c->SetParent(nullptr, true);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(c->GetPosition(), w, 1e-5f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(c->GetLossyScale(), glm::vec3(2), 1e-5f)));
  // As a root, the node had its world position as its local one. Passing false keeps the locals,
  // so that same value is now relative to p.
  c->SetParent(p, false);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(c->GetLocalPosition(), w, 1e-5f)));
}

// World values composed afresh from the locals up the hierarchy, the way a node without a cache would.
glm::mat4 ComposedMatrix(const Node& n) {
  return n.GetParent() ? ComposedMatrix(*n.GetParent()) * n.GetLocalMatrix() : n.GetLocalMatrix();
}
glm::vec3 ComposedPosition(const Node& n) {
  // The 1 in the fourth component makes the parent's translation count. Results are compared to
  // the bit, so the order of these operations matters as much as the formula.
  return n.GetParent() ? glm::vec3(ComposedMatrix(*n.GetParent()) * glm::vec4(n.GetLocalPosition(), 1.0f))
                       : n.GetLocalPosition();
}
glm::quat ComposedRotation(const Node& n) {
  return n.GetParent() ? ComposedRotation(*n.GetParent()) * n.GetLocalRotation() : n.GetLocalRotation();
}
glm::vec3 ComposedScale(const Node& n) {
  // Multiplies axis by axis and ignores rotation. With the tree's first values, the face gets (1,
  // 1.5, 1) * (0.5, 0.5, 2) = (0.5, 0.75, 2).
  return n.GetParent() ? ComposedScale(*n.GetParent()) * n.GetLocalScale() : n.GetLocalScale();
}

// Every node of the tree reads exactly (to the bit) what composing its locals gives.
testing::AssertionResult CachedEqualsComposed(const Node& n) {
  if (n.GetWorldMatrix() != ComposedMatrix(n))
    return testing::AssertionFailure() << n.GetName() << ": matrix";
  if (n.GetPosition() != ComposedPosition(n))
    return testing::AssertionFailure() << n.GetName() << ": position";
  if (n.GetRotation() != ComposedRotation(n))
    return testing::AssertionFailure() << n.GetName() << ": rotation";
  if (n.GetLossyScale() != ComposedScale(n)) return testing::AssertionFailure() << n.GetName() << ": scale";
  for (size_t i = 0; i < n.GetChildCount(); ++i) {
    // Stops at the first node that differs and passes its result up, so the failure names that
    // node and the value.
    if (auto r = CachedEqualsComposed(*n.GetChild(i)); !r) return r;
  }
  return testing::AssertionSuccess();
}

TEST_F(SceneGraphTest, CachedWorldValuesEqualRecomposedOnesAfterEveryChange) {
  // A ragdoll-like chain with visuals under it, and a second root to move nodes to.
  Node* root = scene.CreateNode("Root");
  Node* pelvis = root->CreateChild("Pelvis");
  Node* spine = pelvis->CreateChild("Spine");
  Node* head = spine->CreateChild("Head");
  Node* face = head->CreateChild("Face");
  Node* other = scene.CreateNode("Other");
  // An uneven scale above turned bones puts shear into the world matrices, which a separate
  // rotation and scale cannot express. That is why all four values are compared on their own.
  root->SetLocalScale({1, 1.5f, 1});
  pelvis->SetLocalPosition({0.3f, 1, 0});
  spine->SetLocalEulerAngles({10, 20, 30});
  head->SetLocalPosition({0, 0.4f, 0.1f});
  face->SetLocalScale({0.5f, 0.5f, 2});
  other->SetLocalEulerAngles({0, -40, 0});
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes build on each other and must keep this order: "and back" undoes the move before
  // it, and by the time pelvis is copied the head has left its chain.
  const std::vector<Change> changes = {
      {"root moves",
       [&] {
         root->SetLocalPosition({2, 0, -1});
       }},
      {"a middle bone turns", [&] { spine->SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 0, 1))); }},
      {"a leaf is placed in the world",
       [&] {
         face->SetPosition({1, 2, 3});
       }},
      {"a bone is turned in the world",
       [&] { head->SetRotation(glm::angleAxis(-0.4f, glm::vec3(1, 0, 0))); }},
      {"euler angles in the world",
       [&] {
         pelvis->SetEulerAngles({5, 0, 95});
       }},
      {"the root is scaled",
       [&] {
         root->SetLocalScale({2, 1, 0.5f});
       }},
      {"a chain moves to another root, keeping its pose", [&] { spine->SetParent(other, true); }},
      {"and back, keeping its locals", [&] { spine->SetParent(pelvis, false); }},
      {"a subtree becomes a root", [&] { head->SetParent(nullptr, true); }},
      {"a copy of a chain",
       [&] {
         scene.Instantiate(*pelvis, other)->SetLocalPosition({0, 0, 4});
       }},
      {"a new child under a read node",
       [&] {
         pelvis->CreateChild("Late")->SetLocalPosition({1, 1, 1});
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Read every node first, so each change lands on filled caches.
    for (size_t i = 0; i < scene.GetRootCount(); ++i) (void)CachedEqualsComposed(*scene.GetRoot(i));
    change.apply();
    // The root count is read again here because a change may add a root, as when the head is
    // detached.
    for (size_t i = 0; i < scene.GetRootCount(); ++i) EXPECT_TRUE(CachedEqualsComposed(*scene.GetRoot(i)));
  }
}

TEST_F(SceneGraphTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
  Node* outside = scene.CreateNode("Outside");
  Node* tmpl = scene.CreateNode("Template");
  // Keeps the template's own components from waking; the copy starts inactive too.
  tmpl->SetActive(false);
  Node* bone = tmpl->CreateChild("Bone");
  auto* info = tmpl->AddComponent<Pointer>();
  auto* other = bone->AddComponent<Pointer>();
  info->target = bone;
  info->peer = other;
  other->target = outside;

  Node* copy = scene.Instantiate(*tmpl);
  EXPECT_FALSE(copy->IsActiveSelf());
  auto* copyInfo = copy->GetComponent<Pointer>();
  auto* copyOther = copy->Find("Bone")->GetComponent<Pointer>();
  EXPECT_EQ(copyInfo->target.Get(), copy->Find("Bone"));
  EXPECT_EQ(copyInfo->peer, copyOther);
  // The outside node was not copied, so the copy shares it with the template.
  EXPECT_EQ(copyOther->target.Get(), outside);
  EXPECT_EQ(copyInfo->awakes, 0);  // an inactive copy wakes when shown
  copy->SetActive(true);
  EXPECT_EQ(copyInfo->awakes, 1);
  EXPECT_EQ(info->awakes, 0);
}

TEST_F(SceneGraphTest, RefGoesNullWhenTargetIsDestroyed) {
  Node* n = scene.CreateNode("n");
  auto* p = n->AddComponent<Pointer>();
  // Refers to the component, not the node, to show that destroying a node also clears references
  // to what it carries.
  Ref<Pointer> ref(p);
  scene.Destroy(n);
  engine.Frame(Engine::HEADLESS_FRAME_TIME);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(SceneGraphTest, GetComponentInChildrenHonoursInactive) {
  Node* root = scene.CreateNode("r");
  Node* hidden = root->CreateChild("h");
  hidden->AddComponent<Pointer>();
  hidden->SetActive(false);
  // Inactive nodes are skipped unless the caller passes true.
  EXPECT_EQ(root->GetComponentInChildren<Pointer>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Pointer>(true), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Pointer>(true).size(), 1u);
}

TEST_F(SceneGraphTest, EulerAnglesRoundTrip) {
  struct Case {
    glm::vec3 euler;
  };
  for (Case c : {Case{{10, 20, 30}}, Case{{0, 270, 0}}, Case{{45, 0, 350}}}) {
    Node* n = scene.CreateNode("n");
    n->SetLocalEulerAngles(c.euler);
    Node* m = scene.CreateNode("m");
    // Different angles can describe the same rotation, so the angles read back are set on a second
    // node and the rotations compared.
    m->SetLocalEulerAngles(n->GetLocalEulerAngles());
    // A quaternion and its negative are the same rotation, so the dot product's absolute value
    // should be 1. This line rejects values above that, the next one values below it.
    EXPECT_LT(glm::abs(glm::dot(n->GetLocalRotation(), m->GetLocalRotation())) - 1.0f, 1e-5f);
    EXPECT_GT(glm::abs(glm::dot(n->GetLocalRotation(), m->GetLocalRotation())), 1.0f - 1e-5f);
  }
}

}  // namespace

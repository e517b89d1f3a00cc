#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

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
  EXPECT_TRUE(glm::all(glm::epsilonEqual(w, glm::vec3(1, 2, 1), 1e-5f)));
  c->SetParent(nullptr, true);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(c->GetPosition(), w, 1e-5f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(c->GetLossyScale(), glm::vec3(2), 1e-5f)));
  c->SetParent(p, false);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(c->GetLocalPosition(), w, 1e-5f)));
}

TEST_F(SceneGraphTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
  Node* outside = scene.CreateNode("Outside");
  Node* tmpl = scene.CreateNode("Template");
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
  EXPECT_EQ(copyOther->target.Get(), outside);
  EXPECT_EQ(copyInfo->awakes, 0);  // an inactive copy wakes when shown
  copy->SetActive(true);
  EXPECT_EQ(copyInfo->awakes, 1);
  EXPECT_EQ(info->awakes, 0);
}

TEST_F(SceneGraphTest, RefGoesNullWhenTargetIsDestroyed) {
  Node* n = scene.CreateNode("n");
  auto* p = n->AddComponent<Pointer>();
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
    m->SetLocalEulerAngles(n->GetLocalEulerAngles());
    EXPECT_LT(glm::abs(glm::dot(n->GetLocalRotation(), m->GetLocalRotation())) - 1.0f, 1e-5f);
    EXPECT_GT(glm::abs(glm::dot(n->GetLocalRotation(), m->GetLocalRotation())), 1.0f - 1e-5f);
  }
}

}  // namespace

/*
 * Checks the order and timing of component callbacks by running frames on a headless engine and
 * comparing a shared journal with the expected one. Recorder components write "tag:callback" lines
 * into the fixture's log through a global pointer, which is set for the length of each test. Tests
 * build nodes, change their state, run frames, then compare the whole log or pick out the lines
 * they need. Fixed steps are counted instead of logged, and local spies cover systems and pausing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

// Points at the running test's log, and is null outside a test so that late callbacks write
// nothing.
std::vector<std::string>* journal = nullptr;

// Writes every callback it receives, tagged with its name, to the shared journal.
class Recorder : public ComponentT<Recorder> {
 public:
  explicit Recorder(std::string tag = "", int order = 0) : tag(std::move(tag)), order(order) {}
  int ExecutionOrder() const override { return order; }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // Counted and kept out of the journal: the number of fixed steps differs from frame to frame and
  // would upset the exact log comparisons.
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  std::string tag;
  int order;
  int updates = 0;
  int fixedUpdates = 0;

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(tag + ":" + what);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  // Runs before the fixture's members are destroyed, so callbacks raised while the engine is torn
  // down find a null journal.
  void TearDown() override { journal = nullptr; }
  void Frame() { engine.Frame(Engine::HEADLESS_FRAME_TIME); }

  std::vector<std::string> log;
  Engine engine;
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtOnceStartBeforeFirstUpdate) {
  Node* n = engine.GetScene().CreateNode("n");
  n->AddComponent<Recorder>("a");
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, BuildWakesInExecutionOrderThenCreationOrder) {
  // The menu node is created first but has the highest order, 30, so it must wake last. That works
  // only if waking waits until the builder has made every node. The two states share order 0 and
  // keep their creation order.
  engine.GetScene().RegisterScene("Main", [](Scene& s) {
    s.CreateNode("menus")->AddComponent<Recorder>("menu", 30);
    s.CreateNode("tuning")->AddComponent<Recorder>("tuning", -10);
    s.CreateNode("stateA")->AddComponent<Recorder>("state1", 0);
    s.CreateNode("stateB")->AddComponent<Recorder>("state2", 0);
  });
  ASSERT_TRUE(engine.GetScene().LoadSceneNow("Main"));
  std::vector<std::string> awake;
  for (auto& l : log)
    if (l.ends_with(":Awake")) awake.push_back(l);
  EXPECT_EQ(awake, (std::vector<std::string>{"tuning:Awake", "state1:Awake", "state2:Awake", "menu:Awake"}));
  log.clear();
  Frame();
  std::vector<std::string> updates;
  for (auto& l : log)
    if (l.ends_with(":Update")) updates.push_back(l);
  EXPECT_EQ(updates,
            (std::vector<std::string>{"tuning:Update", "state1:Update", "state2:Update", "menu:Update"}));
}

TEST_F(LifecycleTest, InactiveNodeWaitsForActivationAndDisablingStopsUpdates) {
  Node* parent = engine.GetScene().CreateNode("parent");
  parent->SetActive(false);
  Node* child = parent->CreateChild("child");
  auto* r = child->AddComponent<Recorder>("c");
  // The child is active itself, but its inactive parent holds back even Awake.
  Frame();
  EXPECT_TRUE(log.empty());
  // Activation wakes the child at once, without waiting for a frame.
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  Frame();
  EXPECT_EQ(r->updates, 1);
  r->SetEnabled(false);
  Frame();
  EXPECT_EQ(r->updates, 1);
  // OnDisable is still the last entry after a whole frame, so neither Update nor LateUpdate
  // followed it.
  EXPECT_EQ(log.back(), "c:OnDisable");
  r->SetEnabled(true);
  Frame();
  EXPECT_EQ(r->updates, 2);
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndNeverUpdatesAgain) {
  Node* n = engine.GetScene().CreateNode("doomed");
  auto* r = n->AddComponent<Recorder>("d");
  Ref<Node> ref(n);
  Frame();
  engine.GetScene().Destroy(n);
  EXPECT_TRUE(ref);  // still there until the frame ends
  // A destroyed node can no longer be found by name, although references to it hold until the
  // frame ends.
  EXPECT_EQ(engine.GetScene().Find("doomed"), nullptr);
  // Cleared after Destroy, so the final comparison shows that both callbacks come during the next
  // frame, with no Update before them.
  log.clear();
  (void)r;
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(log, (std::vector<std::string>{"d:OnDisable", "d:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingParentAndChildInOneFrameIsSafe) {
  Node* p = engine.GetScene().CreateNode("p");
  Node* c = p->CreateChild("c");
  c->AddComponent<Recorder>("c");
  // Both are queued, and the child also belongs to the queued parent, so it must be destroyed just
  // once.
  engine.GetScene().Destroy(c);
  engine.GetScene().Destroy(p);
  Frame();
  EXPECT_EQ(engine.GetScene().GetRootCount(), 0u);
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedTimeWithACap) {
  auto* r = engine.GetScene().CreateNode("n")->AddComponent<Recorder>("f");
  for (int i = 0; i < 60; ++i) Frame();  // one second at 60 fps: 50 steps of 0.02 s
  EXPECT_EQ(r->fixedUpdates, 50);
  r->fixedUpdates = 0;
  // Five seconds would owe 250 steps of 0.02 s; the cap bounds what a single frame may run.
  engine.Frame(5.0f);  // a stall: capped, cannot spiral
  EXPECT_LE(r->fixedUpdates, Engine::MAX_FIXED_STEPS_PER_FRAME);
}

TEST_F(LifecycleTest, SystemsUpdateOnceAFrameAfterComponentsWithGameTime) {
  struct SystemSpy : EngineSystem {
    std::vector<float> seen;
    void FrameUpdate(float dt) override {
      seen.push_back(dt);
      if (journal) journal->push_back("system:Update");
    }
  } system;
  engine.AddSystem(&system);
  engine.GetScene().CreateNode("n")->AddComponent<Recorder>("a");
  engine.GetTime().SetTimeScale(0.5f);
  Frame();
  // The system is a local that the engine outlives, so it must be removed before the test returns.
  // The frame after it shows that a removed system gets no more calls.
  engine.RemoveSystem(&system);
  Frame();
  ASSERT_EQ(system.seen.size(), 1u);
  EXPECT_FLOAT_EQ(system.seen[0], Engine::HEADLESS_FRAME_TIME * 0.5f);
  // Each search finds the first entry, which is from the first frame, so the second frame does not
  // disturb the order check.
  const auto update = std::find(log.begin(), log.end(), "a:Update");
  const auto late = std::find(log.begin(), log.end(), "a:LateUpdate");
  const auto systemUpdate = std::find(log.begin(), log.end(), "system:Update");
  EXPECT_LT(update, systemUpdate);
  EXPECT_LT(systemUpdate, late);
}

TEST_F(LifecycleTest, SceneLoadReplacesAllButPersistentRoots) {
  Scene& s = engine.GetScene();
  s.RegisterScene("Next", [](Scene& sc) { sc.CreateNode("fresh"); });
  Node* keep = s.CreateNode("keep");
  keep->SetPersistent(true);
  s.CreateNode("old")->AddComponent<Recorder>("old");
  s.LoadScene("Next");
  // The requested load has taken effect by the end of this frame, and the old scene's components
  // got their OnDestroy.
  Frame();
  EXPECT_NE(s.Find("keep"), nullptr);
  EXPECT_NE(s.Find("fresh"), nullptr);
  EXPECT_EQ(s.Find("old"), nullptr);
  EXPECT_NE(std::find(log.begin(), log.end(), "old:OnDestroy"), log.end());
}

TEST_F(LifecycleTest, PauseStopsNothingButIsReported) {
  struct PauseSpy : ComponentT<PauseSpy> {
    std::vector<bool> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p); }
  };
  auto* spy = engine.GetScene().CreateNode("n")->AddComponent<PauseSpy>();
  Frame();
  engine.SetApplicationPaused(true);
  // Repeats the current state, so it must raise no callback: three calls give two entries.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(spy->seen, (std::vector<bool>{true, false}));
}

}  // namespace

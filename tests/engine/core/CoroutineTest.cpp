/*
 * Runs a component's coroutines on a headless engine, one fixed-length frame at a time, and checks
 * when each one resumes. The Runner's coroutines append a word to steps around their waits, so the
 * order of the words shows what ran and in which frame. A test starts a coroutine, which runs at
 * once up to its first wait, then calls Frame() and looks at steps or the running count. Small
 * local components stand in where a start must come from Update or a wait needs a second owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

class Runner : public ComponentT<Runner> {
 public:
  std::vector<std::string> steps;

  Coroutine NoWait() {
    steps.push_back("ran");
    // The co_return is what makes this body a coroutine, since it has no wait in it.
    co_return;
  }
  // Logs before each wait, so Frames(2) writes frame0 on starting, frame1 in the first frame and
  // done in the second.
  Coroutine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      steps.push_back("frame" + std::to_string(i));
      co_await NextFrame{};
    }
    steps.push_back("done");
  }
  Coroutine Seconds(double s) {
    steps.push_back("before");
    co_await WaitForSeconds{s};
    steps.push_back("after");
  }
  // The flag is read through the pointer at each check, so the bool must outlive the wait.
  Coroutine Until(bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    steps.push_back("until");
    co_await WaitWhile{[flag] { return *flag; }};
    steps.push_back("while");
  }
  Coroutine EndFrame() {
    co_await EndOfFrame{};
    steps.push_back("end");
  }
  Coroutine Inner() {
    steps.push_back("inner-start");
    co_await NextFrame{};
    steps.push_back("inner-end");
  }
  Coroutine Outer() {
    steps.push_back("outer-start");
    co_await Inner();
    steps.push_back("outer-end");
  }
  Coroutine StopsItself() {
    steps.push_back("a");
    // Called from inside the running body, which carries on to its next wait and is then not
    // resumed.
    StopAllCoroutines();
    co_await NextFrame{};
    steps.push_back("never");
  }
};

class CoroutineTest : public ::testing::Test {
 protected:
  void Frame() { engine.Frame(Engine::HEADLESS_FRAME_TIME); }
  // Declared before node and r, whose initialisers use it.
  Engine engine;
  Node* node = engine.GetScene().CreateNode("n");
  Runner* r = node->AddComponent<Runner>();
};

TEST_F(CoroutineTest, RunsEagerlyUpToFirstWait) {
  r->StartCoroutine("NoWait", r->NoWait());
  EXPECT_EQ(r->steps, (std::vector<std::string>{"ran"}));
  EXPECT_EQ(engine.GetCoroutines().RunningCount(), 0u);
  r->StartCoroutine("Frames", r->Frames(2));
  EXPECT_EQ(r->steps.back(), "frame0");
  Frame();
  EXPECT_EQ(r->steps.back(), "frame1");
  Frame();
  EXPECT_EQ(r->steps.back(), "done");
}

TEST_F(CoroutineTest, WaitForSecondsUsesGameTime) {
  r->StartCoroutine("Seconds", r->Seconds(0.5));
  int frames = 0;
  // The cap of 100 ends the loop if the wait never finishes; back() is valid because "before" is
  // logged at the start.
  while (r->steps.back() != "after" && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 30);  // 0.5 s at 60 fps
}

TEST_F(CoroutineTest, UntilAndWhileConditions) {
  bool flag = false;
  r->StartCoroutine("Until", r->Until(&flag));
  Frame();
  Frame();
  EXPECT_TRUE(r->steps.empty());
  flag = true;
  Frame();
  EXPECT_EQ(r->steps, (std::vector<std::string>{"until"}));
  // The flag is still true, so the second wait holds and nothing is added.
  Frame();
  EXPECT_EQ(r->steps.size(), 1u);
  flag = false;
  Frame();
  EXPECT_EQ(r->steps.back(), "while");
}

TEST_F(CoroutineTest, EndOfFrameResumesInTheSameFrame) {
  struct Starter : ComponentT<Starter> {
    Runner* target = nullptr;
    void Update() override {
      if (target) target->StartCoroutine("EndFrame", target->EndFrame());
      target = nullptr;
    }
  };
  auto* s = engine.GetScene().CreateNode("s")->AddComponent<Starter>();
  Frame();  // Start runs
  s->target = r;
  Frame();
  EXPECT_EQ(r->steps, (std::vector<std::string>{"end"}));
}

TEST_F(CoroutineTest, AwaitingANestedSequenceResumesTheParentWhenItEnds) {
  r->StartCoroutine("Outer", r->Outer());
  EXPECT_EQ(r->steps, (std::vector<std::string>{"outer-start", "inner-start"}));
  // One frame finishes both: the inner sequence ends and its parent goes on without waiting for
  // another frame.
  Frame();
  EXPECT_EQ(r->steps, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

TEST_F(CoroutineTest, StopByNameLeavesOthersRunning) {
  r->StartCoroutine("A", r->Frames(3));
  r->StartCoroutine("B", r->Seconds(0.05));
  r->StopCoroutine("A");
  // B needs three frames for 0.05 s, so five leave room. A logged frame0 before it was stopped,
  // hence the check for frame1.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "frame1"), 0);
  EXPECT_EQ(r->steps.back(), "after");
}

TEST_F(CoroutineTest, EndsOnDeactivateAndOnDestroyAndNeverResumes) {
  r->StartCoroutine("Frames", r->Frames(5));
  node->SetActive(false);
  EXPECT_EQ(engine.GetCoroutines().RunningCount(), 0u);
  // Reactivating the node must not revive the sequence that deactivation ended.
  node->SetActive(true);
  Frame();
  EXPECT_EQ(r->steps, (std::vector<std::string>{"frame0"}));

  r->StartCoroutine("Frames", r->Frames(5));
  engine.GetScene().Destroy(node);
  Frame();
  Frame();
  EXPECT_EQ(engine.GetCoroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, CannotStartOnInactiveNodeAndMayStopItself) {
  r->StartCoroutine("Self", r->StopsItself());
  Frame();
  EXPECT_EQ(r->steps, (std::vector<std::string>{"a"}));
  node->SetActive(false);
  // Not even frame0 is logged: calling Frames() only creates the sequence, and a refused start
  // leaves its body unrun.
  auto h = r->StartCoroutine("Frames", r->Frames(2));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(r->steps.size(), 1u);
}

TEST_F(CoroutineTest, AwaitingAHandleWaitsForThatSequence) {
  struct Waiter : ComponentT<Waiter> {
    bool finished = false;
    Coroutine WaitFor(CoroutineHandle h) {
      co_await h;
      finished = true;
    }
  };
  auto* w = engine.GetScene().CreateNode("w")->AddComponent<Waiter>();
  auto h = r->StartCoroutine("Frames", r->Frames(3));
  w->StartCoroutine("WaitFor", w->WaitFor(h));
  Frame();
  Frame();
  EXPECT_FALSE(w->finished);
  // Frames(3) ends in this third frame; the fourth gives the waiter time to notice, whichever of
  // the two is resumed first.
  Frame();
  Frame();
  EXPECT_TRUE(w->finished);
}

}  // namespace

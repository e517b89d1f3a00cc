// The tap hint: the finals count can veto it, it blinks, and it only vanishes when nearly invisible.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/match/Tutorial.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

// Builds a hint with a left and a right marker, each with its own material and a Jump caption. The
// marker's alpha is read on the left and the caption's on the right, so comparing them checks both
// sides at once.
class TutorialHint : public ::testing::Test {
 protected:
  TutorialHint() {
    hint = world.GetScene().CreateNode("Tutorial");
    for (const char* side : {"Left", "Right"}) {
      engine::Node* marker = hint->CreateChild(side);
      marker->AddComponent<engine::MeshRenderer>(nullptr, std::make_shared<engine::Material>(glm::vec4(1)));
      marker->CreateChild("Jump")->AddComponent<engine::TextMesh>();
    }
    tutorial = hint->AddComponent<Tutorial>();
  }
  void Frame() { world.RunFrames(1); }
  float MarkerAlpha() {
    return hint->Find("Left")->GetComponent<engine::MeshRenderer>()->GetMaterial().color.a;
  }
  float CaptionAlpha() { return hint->Find("Right/Jump")->GetComponent<engine::TextMesh>()->color.a; }

  engine::test::TestEngine world{engine::test::TestEngineOptions().Seed(2).WithStore()};
  // Refers into world, so world must stay declared before it.
  engine::MemoryStore& store = world.store;
  engine::Node* hint = nullptr;
  Tutorial* tutorial = nullptr;
};

TEST_F(TutorialHint, TheFinalsCountDecidesWhetherItShows) {
  struct Case {
    int finals;  // -1: key absent
    bool asked;
    bool shown;
  };
  // The rows share one hint and one store, so their order matters: the row with 3 finals follows
  // one that showed the hint, and the veto must therefore also hide a hint that is already on.
  for (const Case& c :
       {Case{-1, true, true}, Case{-1, false, false}, Case{0, true, true}, Case{2, true, true},
        Case{3, true, false}, Case{7, true, false}, Case{2, false, false}}) {
    if (c.finals < 0)
      store.DeleteKey("TapLeftRightNumber");
    else
      store.SetInt("TapLeftRightNumber", c.finals);
    tutorial->ShowTutorial(c.asked);
    EXPECT_EQ(hint->IsActiveSelf(), c.shown) << "finals " << c.finals << " asked " << c.asked;
    EXPECT_EQ(tutorial->GetDelayTime(), 0.0f);
  }
}

TEST_F(TutorialHint, BlinksAndVanishesOnlyWhenDarkAfterFourSeconds) {
  tutorial->ShowTutorial(true);
  float brightest = 0;
  int frames = 0;
  // The frame limit ends the loop if the hint never hides; the check after it then fails.
  while (hint->IsActiveSelf() && frames < 600) {
    Frame();
    ++frames;
    brightest = std::max(brightest, MarkerAlpha());
    EXPECT_FLOAT_EQ(MarkerAlpha(), CaptionAlpha());
  }
  EXPECT_FALSE(hint->IsActiveSelf());
  // The blink drives alpha well above 1, so the colour must not be clamped on the way.
  EXPECT_GT(brightest, 1.7f);
  // Gone after 4 s, at a moment when the blink was below 0.1.
  EXPECT_GT(frames / 60.0f, 4.0f);
  // The bound is about 4.62 s: the 4 s, one full cycle of a wave at 11 radians per second (2π /
  // 11, about 0.57 s), in which the blink must turn dark once, and 0.05 s to spare.
  EXPECT_LT(frames / 60.0f, 4.0f + 2 * 3.14159f / 11 + 0.05f);
  EXPECT_LT(MarkerAlpha(), 0.1f);
  EXPECT_EQ(tutorial->GetDelayTime(), 0.0f);
}

}  // namespace
}  // namespace game

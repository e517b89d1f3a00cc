/*
 * Flies a character through a list of taps and checks how high the pelvis climbs, how low its
 * bodies sink and how far its joints stretch. Fly builds a fresh world for each run, steps it
 * frame by frame and returns the extremes as a Flight, which the tests compare with the ring's
 * height and the floor.
 */
#include <gtest/gtest.h>

#include "content/models/Arena.h"
#include "tests/content/characters/CharacterWorld.h"

namespace game::test {
namespace {

// The start values give way to the first sample: `lowest` begins far above any height expected of
// a body, the two maxima at zero.
struct Flight {
  float peakPelvis = 0;
  float lowest = 100;
  float gap = 0;
};

// Taps every `gap` frames and records the flight for three seconds.
Flight Fly(const std::vector<bool>& taps, int tapGap, int skin = 0) {
  CharacterWorld w;
  w.AddBounds({8, 24, 0.65f});
  Player* p = w.AddPlayer("Player", {-2.4f, 0, 0}, skin);
  Flight f;
  int frame = 0;
  for (size_t i = 0; i < taps.size(); ++i, frame += tapGap) {
    p->ApplyForce(taps[i], 10, 5);
    for (int k = 0; k < tapGap; ++k) {
      w.Run(1);
      f.peakPelvis = std::max(f.peakPelvis, p->GetFbxRoot()->GetPosition().y);
    }
  }
  // `frame` carries on from the taps: five taps 12 frames apart end at 60, leaving 120 frames.
  // Only this part samples `lowest` and `gap`.
  for (; frame < 180; ++frame) {
    w.Run(1);
    f.peakPelvis = std::max(f.peakPelvis, p->GetFbxRoot()->GetPosition().y);
    for (auto* b : CharacterWorld::Bodies(*p)) f.lowest = std::min(f.lowest, b->GetPosition().y);
    f.gap = std::max(f.gap, CharacterWorld::LargestJointGap(*p, *w.templates[size_t(skin)]));
  }
  return f;
}

// A quick burst lifts a standing character over the ring, whichever side it taps.
TEST(RagdollJumpTest, FiveQuickTapsClimbOverTheRing) {
  struct Case {
    const char* name;
    std::vector<bool> taps;
  } cases[] = {{"right", {true, true, true, true, true}},
               {"left", {false, false, false, false, false}},
               {"mixed", {true, false, true, false, true}}};
  for (const Case& c : cases) {
    Flight f = Fly(c.taps, 12);
    EXPECT_GT(f.peakPelvis, content::HOOP_HEIGHT) << c.name;
    EXPECT_GT(f.lowest, -0.15f) << c.name << ": a hard landing may dent the floor, never pass it";
    EXPECT_LT(f.gap, 0.3f) << c.name;
  }
}

TEST(RagdollJumpTest, OneTapIsAHopNotALaunch) {
  Flight f = Fly({true}, 12);
  EXPECT_GT(f.peakPelvis, content::CHARACTER_PELVIS_HEIGHT + 0.4f) << "off the floor";
  EXPECT_LT(f.peakPelvis, content::HOOP_HEIGHT - 1.5f) << "nowhere near the ring";
}

}  // namespace
}  // namespace game::test

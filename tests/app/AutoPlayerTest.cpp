// The autoplay bot lets a dunk finish: once over the opening it keeps its hands off until the fall is
// through, the body has left the ring's column, or it has hung on the rim too long.

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "app/AutoPlayer.h"

namespace rr {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
const glm::vec3 RING{0, 4, 0};

// Feeds `frames` frames with the pelvis at `offset` from the ring; true if the bot tapped in any.
bool TapsWithin(AutoPlayer& bot, glm::vec3 offset, int frames) {
  bool tapped = false;
  for (int i = 0; i < frames; ++i) tapped |= bot.Decide(RING + offset, RING, FRAME) != AutoPlayer::Tap::None;
  return tapped;
}

TEST(AutoPlayer, TapsTowardTheRingFromBelowAndBeside) {
  AutoPlayer bot(7);
  EXPECT_EQ(bot.Decide(RING + glm::vec3(-2, -3, 0), RING, FRAME), AutoPlayer::Tap::Right);
  EXPECT_TRUE(TapsWithin(bot, {2, -3, 0}, 30));
}

TEST(AutoPlayer, HoldsItsTapsWhileADunkFallsThroughTheRing) {
  AutoPlayer bot(7);
  EXPECT_FALSE(TapsWithin(bot, {0.2f, 1, 0}, 30)) << "over the opening";
  EXPECT_FALSE(TapsWithin(bot, {0.2f, -0.6f, 0}, 30)) << "in and just under the ring";
  EXPECT_TRUE(TapsWithin(bot, {0.2f, -2, 0}, 30)) << "through: back to work";
}

TEST(AutoPlayer, LetsGoOfTheHoldWhenTheBodyLeavesTheColumnOrHangsOnTheRim) {
  AutoPlayer aside(7);
  EXPECT_FALSE(TapsWithin(aside, {0.2f, 1, 0}, 10));
  EXPECT_TRUE(TapsWithin(aside, {2, -0.5f, 0}, 30)) << "bounced off beside the ring";

  AutoPlayer hanging(7);
  EXPECT_FALSE(TapsWithin(hanging, {0.2f, 1, 0}, 10));
  EXPECT_TRUE(TapsWithin(hanging, {0.2f, -0.3f, 0}, 120)) << "caught on the rim, it taps itself free";
}

}  // namespace
}  // namespace rr

// Taps and keys as the player gives them, on the real main scene: one jump request per frame, only
// while play runs and is not paused.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MatchDriver.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"
#include "game/match/AIController.h"
#include "game/match/GameplayManager.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using testing::HeadlessGame;

// The arguments of one JumpRequested event. The defaulted equality lets whole vectors of jumps be
// compared, order included.
struct Jump {
  bool isPlayer;
  bool isRight;
  bool operator==(const Jump&) const = default;
};

// The game member is built before SetUp runs, so the scene and its singletons already exist when
// the recorder subscribes. Every test gets a new game and an empty list.
class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before a match starts, so the opponent does not play on its own while jumps are
    // recorded.
    game.GetScene().Find("AI")->GetComponent<AIController>()->passiveAI = true;
    GameplayManager::instance->JumpRequested().Subscribe([this](bool isPlayer, bool isRight) {
      jumps.push_back({isPlayer, isRight});
    });
  }
  engine::Input& Input() { return game.GetEngine().GetInput(); }
  float Width() { return static_cast<float>(game.GetEngine().GetScreen().GetWidth()); }

  HeadlessGame game;
  std::vector<Jump> jumps;
};

// One row of the table: give injects the input once, and an empty expected list means that no jump
// may follow.
struct InputCase {
  const char* name;
  std::function<void(engine::Input&, float width)> give;
  std::vector<Jump> expected;
};

class InputRules : public InputFixture, public ::testing::WithParamInterface<InputCase> {};

// Everything a case injects arrives before the next frame runs, so two inputs of one case compete
// within the same frame. Three frames follow, so a request repeated in a later frame would show up
// as an extra entry.
TEST_P(InputRules, OneFrameOfInputGivesAtMostOneJump) {
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  GetParam().give(Input(), Width());
  game.RunFrames(3);
  EXPECT_EQ(jumps, GetParam().expected);
}

const Jump LEFT{true, false};
const Jump RIGHT{true, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, InputRules,
    ::testing::Values(
        InputCase{"TapLeftHalf",
                  [](engine::Input& in, float w) {
                    in.InjectTap({w * 0.25f, 100});
                  },
                  {LEFT}},
        InputCase{"TapRightHalf",
                  [](engine::Input& in, float w) {
                    in.InjectTap({w * 0.75f, 100});
                  },
                  {RIGHT}},
        InputCase{"TapOnTheMiddleIsRight",
                  [](engine::Input& in, float w) {
                    // The exact middle belongs to the right half. With the next case, half a pixel
                    // to the left, this pins the border: at a width of 540, x = 270 goes right and
                    // 269.5 goes left.
                    in.InjectTap({w * 0.5f, 100});
                  },
                  {RIGHT}},
        InputCase{"JustLeftOfTheMiddle",
                  [](engine::Input& in, float w) {
                    in.InjectTap({w * 0.5f - 0.5f, 100});
                  },
                  {LEFT}},
        InputCase{"KeyA", [](engine::Input& in, float) { in.InjectKeyPress(engine::Key::A); }, {LEFT}},
        InputCase{"KeyLeft", [](engine::Input& in, float) { in.InjectKeyPress(engine::Key::Left); }, {LEFT}},
        InputCase{"KeyD", [](engine::Input& in, float) { in.InjectKeyPress(engine::Key::D); }, {RIGHT}},
        InputCase{
            "KeyRight", [](engine::Input& in, float) { in.InjectKeyPress(engine::Key::Right); }, {RIGHT}},
        InputCase{"AAndDTogetherGoLeft",
                  [](engine::Input& in, float) {
                    // Left wins over right within a frame, whichever device it comes from; this
                    // case and the next two mix keys and taps to show it.
                    in.InjectKeyPress(engine::Key::A);
                    in.InjectKeyPress(engine::Key::D);
                  },
                  {LEFT}},
        InputCase{"RightTapWithLeftKeyGoesLeft",
                  [](engine::Input& in, float w) {
                    in.InjectTap({w * 0.75f, 100});
                    in.InjectKeyPress(engine::Key::Left);
                  },
                  {LEFT}},
        InputCase{"TapWithRightKeyFollowsTheTap",
                  [](engine::Input& in, float w) {
                    in.InjectTap({w * 0.25f, 100});
                    in.InjectKeyPress(engine::Key::D);
                  },
                  {LEFT}},
        InputCase{"OtherKeysDoNothing",
                  [](engine::Input& in, float) { in.InjectKeyPress(engine::Key::Space); },
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFixture, HoldingAKeyDoesNotRepeat) {
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  Input().InjectKeyDown(engine::Key::A);
  // Thirty frames are half a second at 60 frames a second, ample time for a repeat to appear.
  game.RunFrames(30);
  Input().InjectKeyUp(engine::Key::A);
  game.RunFrames(1);
  EXPECT_EQ(jumps.size(), 1u);
}

TEST_F(InputFixture, NothingJumpsBeforePlayWhilePausedOrAfterTheEnd) {
  // The two inputs are given in separate frames, so when accepted they count as two jumps, LEFT
  // and then RIGHT.
  auto tapBoth = [&] {
    game.TapLeft();
    game.RunFrames(2);
    game.PressKey(engine::Key::D);
    game.RunFrames(2);
  };
  tapBoth();  // waiting for the first match
  rr::MatchDriver::StartMatch();
  game.RunFrames(3);
  tapBoth();  // slide-in
  game.RunSeconds(2);
  // Guards the timing: the tap below must still fall before play starts, or the check would prove
  // nothing.
  ASSERT_FALSE(GameplayManager::instance->GetGameplayStarted());
  tapBoth();  // countdown
  EXPECT_TRUE(jumps.empty());

  ASSERT_TRUE(game.RunUntil([] { return GameplayManager::instance->GetGameplayStarted(); }, 3));
  GameplayManager::instance->PauseGame(true);
  tapBoth();
  EXPECT_TRUE(jumps.empty());
  GameplayManager::instance->PauseGame(false);
  tapBoth();
  // Exactly two entries: the inputs given during the pause were dropped, not kept for later.
  EXPECT_EQ(jumps, (std::vector<Jump>{LEFT, RIGHT}));

  for (int i = 0; i < 3; ++i) GameplayManager::instance->Scored(false);
  ASSERT_TRUE(GameplayManager::instance->GetGameFinished());
  // The game is not paused here, so it is the finished match that blocks the input.
  EXPECT_FALSE(GameplayManager::instance->GetGamePaused());
  tapBoth();
  EXPECT_EQ(jumps.size(), 2u);
}

TEST_F(InputFixture, OnlyTheHumansJumpsMakeASound) {
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  engine::AudioSource* jump = AudioManager::instance->GetSoundEffectSource("Jump");
  ASSERT_NE(jump, nullptr);
  // Silences the source so that IsPlaying reflects only the calls below. The opponent's jump has
  // to come first, since after the human's the source would be playing already.
  jump->Stop();
  GameplayManager::instance->ApplyForceOnAI(true);
  EXPECT_FALSE(jump->IsPlaying());
  GameplayManager::instance->ApplyForce(true);
  EXPECT_TRUE(jump->IsPlaying());
}

}  // namespace
}  // namespace game

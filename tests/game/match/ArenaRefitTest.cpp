// A window that changes shape mid-match refits the arena's frame live, on the real main scene: the
// bounds box, the characters' limits, the boards, flags and plates and the diamonds' area follow the
// new shape in the next frame, the start's static screen flags stay, and the match goes on.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "game/match/DiamondSpawner.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using testing::HeadlessGame;
using testing::HeadlessGameOptions;

// The scene's own value, which shapes between the tall and the wide ones keep.
constexpr float SCENE = -1;

// What the frame of the arena is for one screen shape.
struct Frame {
  const char* name;
  int width;
  int height;
  float boundsWidth;
  /// Both boards' x, the human's plate's x (the opponent's is its mirror), the flags' x scale.
  float boardX;
  float plateX;
  float flagsScaleX;
  float diamondMaxX;
};

// The shape at the start of the game (540 × 960).
constexpr Frame START{"Start540x960", 540, 960, SCENE, 0.0f, 0.0f, 1.0f, SCENE};

class ArenaRefit : public ::testing::TestWithParam<Frame> {
 protected:
  engine::Node* Node(const char* name) { return game.GetScene().Find(name); }

  void ExpectFrame(const Frame& f) {
    SCOPED_TRACE(f.name);
    const float boundsWidth = f.boundsWidth == SCENE ? sceneBoundsWidth : f.boundsWidth;
    EXPECT_FLOAT_EQ(Node("Bounds")->GetLocalScale().x, boundsWidth);
    for (Player* p : {match().GetMainPlayer(), match().GetAIPlayer()}) {
      EXPECT_FLOAT_EQ(p->GetMaxBounds().x, boundsWidth / 2);
      EXPECT_FLOAT_EQ(p->GetMinBounds().x, -boundsWidth / 2);
    }
    EXPECT_FLOAT_EQ(Node("LeftBoardGroup")->GetLocalPosition().x, f.boardX);
    EXPECT_FLOAT_EQ(Node("RightBoardGroup")->GetLocalPosition().x, f.boardX);
    EXPECT_FLOAT_EQ(Node("PlayerScore")->GetLocalPosition().x, f.plateX);
    EXPECT_FLOAT_EQ(Node("AIScore")->GetLocalPosition().x, -f.plateX);
    EXPECT_FLOAT_EQ(Node("Flags")->GetLocalScale().x, f.flagsScaleX);
    EXPECT_FLOAT_EQ(Node("Managers")->GetComponent<DiamondSpawner>()->maxX,
                    f.diamondMaxX == SCENE ? sceneDiamondMaxX : f.diamondMaxX);
    EXPECT_FLOAT_EQ(match().GetArenaAspectRatio(), float(f.height) / float(f.width));
  }

  GameplayManager& match() { return *GameplayManager::instance; }

  HeadlessGame game{HeadlessGameOptions{.seed = 9}};
  // The scene's box and diamond area, as the start's shape leaves them.
  float sceneBoundsWidth = Node("Bounds")->GetLocalScale().x;
  float sceneDiamondMaxX = Node("Managers")->GetComponent<DiamondSpawner>()->maxX;
};

TEST_P(ArenaRefit, AResizeMidMatchRefitsTheFrameAndTheMatchGoesOn) {
  const Frame& shape = GetParam();
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  ExpectFrame(START);
  int refits = 0;
  float announced = 0;
  engine::ScopedConnection watch = match().ArenaFitted().Connect([&](float aspect) {
    ++refits;
    announced = aspect;
  });
  game.TapRight();
  game.RunSeconds(1);

  game.GetEngine().GetScreen().Set(shape.width, shape.height, 0);
  game.RunFrames(1);
  ExpectFrame(shape);
  EXPECT_EQ(refits, 1);
  EXPECT_FLOAT_EQ(announced, float(shape.height) / float(shape.width));
  // The start's shape stays what the screens read.
  EXPECT_FLOAT_EQ(GameplayManager::aspectRatio, 960.0f / 540.0f);
  EXPECT_FALSE(GameplayManager::GetNotch());

  // Once per change, not per frame; the match runs on in the new frame.
  const float timeLeft = match().GetTimer();
  game.TapLeft();
  game.RunSeconds(2);
  EXPECT_EQ(refits, 1);
  EXPECT_TRUE(match().GetGameplayStarted());
  EXPECT_NEAR(match().GetTimer(), timeLeft - 2, 0.05f);

  game.GetEngine().GetScreen().Set(540, 960, 0);
  game.RunFrames(1);
  ExpectFrame(START);
  EXPECT_EQ(refits, 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ArenaRefit,
                         ::testing::Values(Frame{"Tall400x880", 400, 880, 6.5f, 0.3f, 1.125f, 1.0f, 2.6f},
                                           Frame{"Wide720x1008", 720, 1008, 9.8f, -0.4f, -1.5f, 1.2f, 4.3f},
                                           Frame{"SameShape1080x1920", 1080, 1920, SCENE, 0.0f, 0.0f, 1.0f,
                                                 SCENE},
                                           Frame{"Tiny1x1", 1, 1, 9.8f, -0.4f, -1.5f, 1.2f, 4.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArenaRefitClamp, ABodyBeyondANarrowerBoxIsBroughtInsideInTheNextFrame) {
  HeadlessGame game(HeadlessGameOptions{.seed = 9, .width = 720, .height = 1008});
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  Player& player = *GameplayManager::instance->GetMainPlayer();
  game.TapRight();
  game.RunFrames(2);
  engine::Rigidbody* pelvis = player.GetLeftForceRigidbody();
  ASSERT_TRUE(player.GetFirstTimeForceApplied());
  // Far right in the wide box (half width 4.9), beyond the tall one's (3.25).
  pelvis->SetPosition({4.5f, 5, 0});
  game.RunFrames(1);
  ASSERT_GT(pelvis->GetPosition().x, 4.0f);

  game.GetEngine().GetScreen().Set(400, 880, 0);
  game.RunFrames(1);
  EXPECT_LE(pelvis->GetPosition().x, 3.25f + 1e-4f);
  EXPECT_LE(pelvis->GetVelocity().x, 0.0f) << "no motion out of the box is left";
}

}  // namespace
}  // namespace game

// Scene tests of the instant replay and of a point's felt impact on the real main scene: a match
// played by taps is repeated from its own inputs behind the end screen and reaches its deciding point
// in the same step with the same poses; the replay is slow and close unless motion is reduced, fits the
// end screen's three seconds and is gone when switched off; a point holds the world for three fixed
// steps, shakes the camera within its cap and rumbles a controller, as the settings allow.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/MatchDriver.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/match/AIController.h"
#include "game/match/ArenaCamera.h"
#include "game/match/FeltImpact.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchReplay.h"
#include "game/match/Player.h"
#include "game/menus/EndScreen.h"
#include "game/progression/GameStateManager.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using testing::HeadlessGame;

struct MatchPoint {
  bool isPlayer = false;
  uint64_t step = 0;
  long long frame = 0;
  glm::vec3 playerRoot{0};
  glm::vec3 aiRoot{0};
};

// What one replay did, as seen frame by frame.
struct ReplayRun {
  bool started = false;
  bool ended = false;
  long long from = 0;  // the match's frames it repeats
  long long to = 0;
  double startedAt = 0;  // game time
  double pointAt = 0;
  double endedAt = 0;
  bool endScreenThroughout = true;
  float closestFocus = 0;
  std::vector<MatchReplay::Point> points;
};

class ReplayGame {
 public:
  explicit ReplayGame(bool replays = true, bool reduceMotion = false) {
    GameStateManager::instance->SetReplaysEnabled(replays);
    GameStateManager::instance->SetReduceMotion(reduceMotion);
    match = GameplayManager::instance;
    replay = MatchReplay::instance;
    physics = game.GetEngine().GetService<engine::PhysicsWorld>();
    match->ScoreAdded().Subscribe([this](bool isPlayer) {
      points.push_back({isPlayer, physics->GetStepCount(), game.GetEngine().GetTime().GetFrameCount(),
                        match->GetPlayerFbxRootPosition(), match->GetAIFbxRootPosition()});
    });
    replay->ReplayStarted().Subscribe([this](long long from, long long to) {
      run.started = true;
      run.from = from;
      run.to = to;
      run.startedAt = Now();
    });
    replay->ReplayPoint().Subscribe([this](const MatchReplay::Point& p) {
      run.points.push_back(p);
      run.pointAt = Now();
    });
    replay->ReplayEnded().Subscribe([this] {
      run.ended = true;
      run.endedAt = Now();
    });
  }

  double Now() { return game.GetEngine().GetTime().GetTime(); }

  // A player's rhythm until the match ends: a tap every 0.3 s toward the ring, none while above it.
  bool PlayMatchToItsEnd(bool friendly = false) {
    if (friendly) {
      rr::MatchDriver::StartFriendlyMatch();
      if (!game.RunUntil([this] { return match->GetGameplayStarted(); }, 10)) return false;
    } else if (!game.StartMatchAndWaitForPlay()) {
      return false;
    }
    const Player& human = *match->GetMainPlayer();
    const float ringY = match->GetFinalHoopPositionY();
    for (int frame = 0; frame < 70 / HeadlessGame::FRAME_TIME && !match->GetGameFinished(); ++frame) {
      const glm::vec3 root = human.GetFbxRoot()->GetPosition();
      // On the keyboard in a friendly match: the screen's middle line is the two players' border.
      if (frame % 18 == 0 && root.y < ringY) {
        if (friendly)
          game.PressKey(root.x < 0 ? engine::Key::D : engine::Key::A);
        else if (root.x < 0)
          game.TapRight();
        else
          game.TapLeft();
      }
      // The second player, on the arrow keys, in the same rhythm half a beat later.
      const glm::vec3 second = match->GetAIFbxRootPosition();
      if (friendly && frame % 18 == 9 && second.y < ringY)
        game.PressKey(second.x > 0 ? engine::Key::Left : engine::Key::Right);
      game.RunFrames(1);
      recordedWhilePlaying = recordedWhilePlaying || replay->IsRecording();
    }
    finishedAt = Now();
    return match->GetGameFinished();
  }

  // The end screen's three seconds and a little more, watching the replay.
  void WatchTheEndScreen() {
    const ArenaCamera* camera = replay->arenaCamera.Get();
    for (double until = Now() + 3.5; Now() < until;) {
      game.RunFrames(1);
      if (replay->IsPlaying()) {
        run.endScreenThroughout = run.endScreenThroughout && game.IsOnTop(MenuType::EndScreen);
        run.closestFocus = std::max(run.closestFocus, camera->GetFocusWeight());
        pausedWhilePlaying = pausedWhilePlaying && physics->IsPaused();
      }
    }
  }

  HeadlessGame game;
  GameplayManager* match = nullptr;
  MatchReplay* replay = nullptr;
  engine::PhysicsWorld* physics = nullptr;
  std::vector<MatchPoint> points;
  ReplayRun run;
  double finishedAt = 0;
  bool recordedWhilePlaying = false;
  bool pausedWhilePlaying = true;
};

// Seconds of the match a replay repeats: its frames from the first shown to the point's.
double MatchSeconds(const ReplayRun& run) { return double(run.to - run.from) * HeadlessGame::FRAME_TIME; }

struct ShapeCase {
  const char* name;
  int width;  // the window's shape once the match is over, before the replay; 0 keeps it
  int height;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class DecidingPointReplay : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(DecidingPointReplay, RepeatsTheDecidingPointInTheSameStepWithTheSamePosesSlowAndClose) {
  const ShapeCase& shape = GetParam();
  ReplayGame g;
  ASSERT_TRUE(g.PlayMatchToItsEnd());
  ASSERT_FALSE(g.points.empty()) << "a tapped match has points";
  EXPECT_TRUE(g.recordedWhilePlaying);
  // A window reshaped after the point refits the bounds: the replay keeps the match's corrections.
  if (shape.width > 0) g.game.GetEngine().GetScreen().Set(shape.width, shape.height, 0);
  g.WatchTheEndScreen();

  ASSERT_TRUE(g.run.started);
  ASSERT_TRUE(g.run.ended);
  const MatchPoint& deciding = g.points.back();
  ASSERT_FALSE(g.run.points.empty());
  const MatchReplay::Point& again = g.run.points.back();
  EXPECT_EQ(again.isPlayer, deciding.isPlayer);
  EXPECT_EQ(again.step, deciding.step);
  EXPECT_EQ(again.matchFrame, deciding.frame);
  EXPECT_EQ(g.run.to, deciding.frame);
  // Bit for bit: the same simulation from the same state and inputs.
  EXPECT_EQ(again.playerRoot, deciding.playerRoot);
  EXPECT_EQ(again.aiRoot, deciding.aiRoot);
  EXPECT_EQ(again.playerScore, g.match->GetPlayerScore());
  EXPECT_EQ(again.aiScore, g.match->GetAIScore());

  // About the last one and a half seconds, eased down to half speed, the camera in on the hoop.
  EXPECT_GT(MatchSeconds(g.run), 1.0);
  EXPECT_LT(MatchSeconds(g.run), 2.1);
  EXPECT_GT(g.run.pointAt - g.run.startedAt, 1.4 * MatchSeconds(g.run)) << "slow motion";
  EXPECT_GT(g.run.closestFocus, 0.99f);
  EXPECT_TRUE(g.pausedWhilePlaying) << "the frame loop's own steps wait while the replay steps";

  // Inside the end screen's three seconds, which move on at their own time.
  EXPECT_TRUE(g.run.endScreenThroughout);
  EXPECT_LT(g.run.endedAt - g.finishedAt, 3.0);
  EXPECT_FALSE(g.game.IsOnTop(MenuType::EndScreen));
  EXPECT_FALSE(g.physics->IsPaused());
  EXPECT_EQ(g.replay->arenaCamera->GetFocusWeight(), 0.0f) << "eased back out";
}

INSTANTIATE_TEST_SUITE_P(Window, DecidingPointReplay,
                         ::testing::Values(ShapeCase{"SameShape", 0, 0}, ShapeCase{"ReshapedTall", 540, 1188},
                                           ShapeCase{"ReshapedWide", 960, 960}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstantReplay, PlaysBehindAFriendlyMatchsEndScreenAndARematchCutsItShort) {
  ReplayGame g;
  ASSERT_TRUE(g.PlayMatchToItsEnd(true));
  ASSERT_FALSE(g.points.empty());
  g.game.RunSeconds(EndScreen::FRIENDLY_BUTTONS_DELAY + 0.2);
  ASSERT_TRUE(g.replay->IsPlaying()) << "behind the winner's name";
  ASSERT_TRUE(g.game.PressButton("RematchButton"));
  EXPECT_TRUE(g.run.ended) << "cut short";
  for (const MatchReplay::Point& p : g.run.points)
    EXPECT_NE(p.matchFrame, g.points.back().frame) << "the rematch came before the deciding point again";
  EXPECT_FALSE(g.replay->IsPlaying());
  EXPECT_FALSE(g.physics->IsPaused());
  ASSERT_TRUE(g.game.RunUntil([&] { return g.match->GetGameplayStarted(); }, 10));
  EXPECT_EQ(g.replay->arenaCamera->GetFocusWeight(), 0.0f) << "eased back out for the rematch";
  g.game.RunFrames(2);
  EXPECT_TRUE(g.replay->IsRecording()) << "the rematch is kept for its own replay";
}

TEST(InstantReplay, ReduceMotionPlaysItAtNormalSpeedWithTheCameraStill) {
  ReplayGame g(true, true);
  ASSERT_TRUE(g.PlayMatchToItsEnd());
  ASSERT_FALSE(g.points.empty());
  g.WatchTheEndScreen();
  ASSERT_TRUE(g.run.started && g.run.ended);
  ASSERT_FALSE(g.run.points.empty());
  EXPECT_EQ(g.run.points.back().step, g.points.back().step);
  EXPECT_EQ(g.run.points.back().playerRoot, g.points.back().playerRoot);
  // The frames the match ran, one screen frame each, give or take the frame the window starts in.
  EXPECT_NEAR(g.run.pointAt - g.run.startedAt, MatchSeconds(g.run), 2.5 * HeadlessGame::FRAME_TIME);
  EXPECT_EQ(g.run.closestFocus, 0.0f);
  EXPECT_TRUE(g.run.endScreenThroughout);
}

TEST(InstantReplay, SwitchedOffNothingIsKeptAndTheArenaPlaysOnLive) {
  ReplayGame g(false);
  ASSERT_TRUE(g.PlayMatchToItsEnd());
  EXPECT_FALSE(g.recordedWhilePlaying);
  EXPECT_EQ(g.replay->GetSnapshotBytes(), 0u);
  const uint64_t steps = g.physics->GetStepCount();
  g.WatchTheEndScreen();
  EXPECT_FALSE(g.run.started);
  EXPECT_GT(g.physics->GetStepCount(), steps + 100) << "the world went on stepping by itself";
  EXPECT_EQ(g.game.store.GetInt("replaysEnabled"), 0);
}

TEST(InstantReplay, AMatchWithoutAPointHasNothingToReplay) {
  ReplayGame g;
  g.game.GetScene().Find("AI")->GetComponent<AIController>()->passiveAI = true;
  ASSERT_TRUE(g.game.StartMatchAndWaitForPlay());
  // Nobody taps: the clock runs out at 0 - 0.
  ASSERT_TRUE(g.game.RunUntil([&] { return g.match->GetGameFinished(); }, 70));
  ASSERT_TRUE(g.points.empty());
  g.WatchTheEndScreen();
  EXPECT_FALSE(g.run.started);
  EXPECT_FALSE(g.physics->IsPaused());
}

// ---- Felt impact ------------------------------------------------------------------------------------

struct ImpactCase {
  const char* name;
  bool reduceMotion;
  bool vibration;
  bool isPlayer;
  int heldSteps;  // the hit-stop
  bool shakes;
  float rumble;  // the controller's buzz of the point, 0 for none
};

void PrintTo(const ImpactCase& c, std::ostream* out) { *out << c.name; }

class FeltImpactTest : public ::testing::TestWithParam<ImpactCase> {};

TEST_P(FeltImpactTest, APointHoldsTheWorldShakesTheCameraAndRumblesAsTheSettingsAllow) {
  const ImpactCase& c = GetParam();
  HeadlessGame game;
  game.GetEngine().SetService(&game.device);
  std::vector<std::pair<float, int>> rumbles;
  game.device.SetRumble([&](float strength, int ms) {
    rumbles.emplace_back(strength, ms);
    return true;
  });
  GameStateManager::instance->SetReduceMotion(c.reduceMotion);
  GameStateManager::instance->SetVibrationsEnabled(c.vibration);
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  auto& physics = *game.GetEngine().GetService<engine::PhysicsWorld>();
  const FeltImpact& impact = *FeltImpact::instance;
  const ArenaCamera& camera = *impact.arenaCamera;
  rumbles.clear();

  GameplayManager::instance->Scored(c.isPlayer);
  EXPECT_EQ(physics.GetHeldSteps(), c.heldSteps);
  const uint64_t stepsAtPoint = physics.GetStepCount();
  // Game time, not wall time: the held steps are the frame loop's next ones.
  ASSERT_TRUE(game.RunUntil([&] { return physics.GetHeldSteps() == 0; }, 1));
  EXPECT_EQ(physics.GetStepCount(), stepsAtPoint) << "the world stood still while held";
  const engine::Camera& lens = *camera.GetComponent<engine::Camera>();
  const glm::vec3 cameraAt = camera.GetNode().GetPosition();
  float largest = 0, largestJolt = 0;
  for (double until = game.GetEngine().GetTime().GetTime() + 0.5;
       game.GetEngine().GetTime().GetTime() < until;) {
    game.RunFrames(1);
    largest = std::max(largest, glm::length(camera.GetShakeOffset()));
    largestJolt = std::max(largestJolt, glm::length(lens.lensShift));
    EXPECT_EQ(lens.lensShift, glm::round(lens.lensShift)) << "a jolt of part of a pixel";
  }
  EXPECT_EQ(largest > 0, c.shakes);
  EXPECT_LE(largest, ArenaCamera::MAX_SHAKE);
  // The picture jolts, the camera stays where the fit put it.
  EXPECT_EQ(largestJolt > 0, c.shakes);
  EXPECT_EQ(camera.GetNode().GetPosition(), cameraAt);
  EXPECT_EQ(glm::length(camera.GetShakeOffset()), 0.0f) << "the shake dies away";
  EXPECT_EQ(lens.lensShift, glm::vec2(0, 0)) << "the picture settles back";
  const std::pair<float, int> buzz{c.rumble, impact.rumbleMilliseconds};
  EXPECT_EQ(std::count(rumbles.begin(), rumbles.end(), buzz), c.rumble > 0 ? 1 : 0);
  if (c.rumble == 0) {
    EXPECT_TRUE(rumbles.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FeltImpactTest,
    ::testing::Values(ImpactCase{"HumansPoint", false, true, true, 3, true, 1.0f},
                      ImpactCase{"OpponentsPointBuzzesSofter", false, true, false, 3, true, 0.45f},
                      ImpactCase{"ReduceMotionKeepsOnlyTheBuzz", true, true, true, 0, false, 1.0f},
                      ImpactCase{"VibrationOffKeepsOnlyTheMotion", false, false, true, 3, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FeltImpact, AStrongerShakeThanTheCapIsCapped) {
  HeadlessGame game;
  ArenaCamera& camera = *FeltImpact::instance->arenaCamera;
  camera.Shake(10);
  float largest = 0;
  for (int i = 0; i < 30; ++i) {
    game.RunFrames(1);
    largest = std::max(largest, glm::length(camera.GetShakeOffset()));
  }
  EXPECT_GT(largest, 0.5f * ArenaCamera::MAX_SHAKE);
  EXPECT_LE(largest, ArenaCamera::MAX_SHAKE);
}

}  // namespace
}  // namespace game

// The match's particle effects and the crowd's flashes: what each event makes, where, for how long,
// and that a reset leaves nothing behind.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "ArenaFxWorld.h"
#include "engine/ui/UiRect.h"
#include "game/match/FXManager.h"

namespace arenafx {
namespace {

// Drives match events through an ArenaFxWorld and checks the outcome by counting nodes under the
// effect groups and reading positions. Scores and finishes go through the match itself, while the
// reset, lifetime and on-screen tests call the FXManager directly. Time passes only when a test
// runs frames or seconds, so counts taken at different moments show whether an effect is alive,
// finished or removed. Nodes already waiting for destruction are left out of the named counts, and
// a missing group counts as zero.
size_t CountNamed(engine::Node* group, const std::string& name) {
  size_t n = 0;
  for (size_t i = 0; group && i < group->GetChildCount(); ++i) {
    engine::Node* child = group->GetChild(i);
    n += !child->IsDestroyPending() && child->GetName() == name;
  }
  return n;
}

struct ScoreCase {
  bool isPlayer;
  size_t blasts;
};

class ScoreConfetti : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreConfetti, BlastsAtTheHoopOnlyForTheHumansPoints) {
  ArenaFxWorld world;
  world.StartPlay();
  // Going through the match rather than the FXManager also tests the wiring between a point and
  // its effect.
  world.match->Scored(GetParam().isPlayer);
  engine::Node* group = world.life.fxManager->particlesGroup.Get();
  ASSERT_EQ(CountNamed(group, "ConfettiBlast"), GetParam().blasts);
  // Without a blast there is no child to look at, so the index below would be out of range.
  if (GetParam().blasts == 0) return;
  const glm::vec3 hoop = world.arena.hoopGroup->GetPosition();
  EXPECT_LT(glm::distance(group->GetChild(0)->GetPosition(), hoop), 1e-4f);
  // It ends by itself.
  world.RunSeconds(3.5);
  EXPECT_EQ(world.EffectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scorers, ScoreConfetti, ::testing::Values(ScoreCase{true, 1}, ScoreCase{false, 0}),
                         [](const auto& info) { return std::string(info.param.isPlayer ? "Player" : "AI"); });

enum class Ending { Won, Lost, Draw };

struct EndCase {
  const char* name;
  Ending ending;
  size_t showers;
};

class WinConfetti : public ::testing::TestWithParam<EndCase> {};

TEST_P(WinConfetti, ShowersForAWinAndForADraw) {
  ArenaFxWorld world;
  // With two seconds of play, the draw case reaches full time after the 2.1 seconds run below.
  world.match->totalPlayingTime = 2;
  world.match->Init();
  world.StartPlay();
  if (GetParam().ending == Ending::Draw) {
    world.match->Scored(true);
    world.match->Scored(false);
    world.RunSeconds(2.1);
  } else {
    // Three points in a row for one side end the match at once, with no frame run in between. A
    // draw can't end that way, so it scores 1:1 and waits for the clock.
    for (int i = 0; i < 3; ++i) world.match->Scored(GetParam().ending == Ending::Won);
  }
  ASSERT_TRUE(world.match->GetGameFinished());
  EXPECT_EQ(CountNamed(world.life.fxManager->particlesGroup.Get(), "ConfettiShower"), GetParam().showers);
}

INSTANTIATE_TEST_SUITE_P(Endings, WinConfetti,
                         ::testing::Values(EndCase{"Won", Ending::Won, 1}, EndCase{"Lost", Ending::Lost, 0},
                                           EndCase{"Draw", Ending::Draw, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EffectsReset, GameplayInitRemovesEveryLiveEffect) {
  ArenaFxWorld world;
  game::FXManager& fx = *game::FXManager::instance;
  // The static instance must belong to this world, since the calls below go through it while the
  // counts are read from the world.
  ASSERT_EQ(&fx, world.life.fxManager);
  engine::Node* badge = world.engine.GetScene().CreateNode("Badge", world.canvasNode);
  badge->AddComponent<engine::UiRect>()->SetAnchoredBox({0.8f, 0.9f}, {40, 40});
  fx.ScoreAdded(true);
  fx.PlayerWon();
  fx.DiamondCollected({1, 4, 0});
  fx.DiamondCollectedAt(*badge);
  world.Run(5);
  // Four effects were started but three are counted here. The sparkle on the badge is looked for
  // through its overlay, on the next line.
  EXPECT_EQ(world.EffectCount(), 3u);
  EXPECT_EQ(world.Count("FXOverlay"), 1u);
  world.match->Init();
  // One frame passes before counting, so nodes whose destruction is deferred are gone by then.
  world.Run(1);
  EXPECT_EQ(world.EffectCount(), 0u);
  EXPECT_EQ(world.Count("FXOverlay"), 0u);
}

TEST(EffectsLifetime, TheShowerAndTheSparkleEndByThemselves) {
  ArenaFxWorld world;
  world.life.fxManager->PlayerWon();
  world.life.fxManager->DiamondCollected({0, 3, 0});
  world.Run(2);
  EXPECT_EQ(world.EffectCount(), 2u);
  // The two effects have different lifetimes: one is gone after about a second and a half, the
  // other within ten seconds more. The counts alone do not tell which went first.
  world.RunSeconds(1.5);
  EXPECT_EQ(world.EffectCount(), 1u);
  world.RunSeconds(10);
  EXPECT_EQ(world.EffectCount(), 0u);
}

TEST(EffectsOnScreen, ASparkleAtAScreenElementIsDrawnThereOverThePanels) {
  ArenaFxWorld world;
  engine::Node* panel = world.engine.GetScene().CreateNode("Panel", world.canvasNode);
  // The panel fills the canvas, so the counter's sparkle has to be drawn after it to be visible.
  panel->AddComponent<engine::UiRect>()->SetStretch();
  engine::Node* counter = world.engine.GetScene().CreateNode("DiamondValue", panel);
  counter->AddComponent<engine::UiRect>()->SetAnchoredBox({0.75f, 0.85f}, {60, 30});
  world.life.fxManager->DiamondCollectedAt(*counter);
  world.Run(3);

  // The layer moved in front of the panel, and the sparkle stands on the element.
  engine::Node* overlay = world.life.fxManager->uiParticlesGroup.Get();
  // Later siblings are drawn on top, so the overlay must hold the last index among the canvas's
  // children.
  EXPECT_EQ(overlay->GetSiblingIndex(), int(world.canvasNode->GetChildCount()) - 1);
  ASSERT_EQ(overlay->GetChildCount(), 1u);
  const glm::vec2 target = world.canvas->ElementToScreenPoint(*counter);
  EXPECT_LT(glm::distance(world.canvas->ElementToScreenPoint(*overlay->GetChild(0)), target), 0.5f);
  // Its particles are in the canvas's drawing, around that point.
  int near = 0;
  // The draw list holds several kinds of command, and only quads are examined. The radius is 150
  // canvas units turned into screen pixels by the scale factor: at a factor of 2 it is 300 pixels.
  for (const engine::UiDrawCommand& command : world.canvas->GetDrawList().GetCommands()) {
    if (const auto* quad = std::get_if<engine::UiQuad>(&command))
      near += glm::distance(quad->rect.GetCenter(), target) < 150 * world.canvas->GetScaleFactor();
  }
  EXPECT_GE(near, 10);
}

TEST(CameraFlashes, FireOneAtATimeOnlyWhileTheMatchRuns) {
  ArenaFxWorld world;
  engine::Node* flashes = world.arena.cameraFlashes;
  auto activeFlashes = [&] {
    int n = 0;
    for (size_t i = 0; i < flashes->GetChildCount(); ++i) n += flashes->GetChild(i)->IsActiveSelf();
    return n;
  };
  ASSERT_GT(flashes->GetChildCount(), 0u);
  EXPECT_EQ(activeFlashes(), 0);
  // The countdown: none.
  world.match->StartGameplay();
  // The limit of 600 frames keeps the test from hanging if play never starts. The check in the
  // body also covers the frame in which play begins, as the condition is read again only
  // afterwards.
  for (int i = 0; i < 600 && !world.match->GetGameplayStarted(); ++i) {
    world.Run(1);
    ASSERT_EQ(activeFlashes(), 0);
  }
  int flashesSeen = 0;
  bool wasOn = false;
  for (int i = 0; i < 600; ++i) {
    world.Run(1);
    const int on = activeFlashes();
    ASSERT_LE(on, 1);
    // Counts only the step from dark to lit, so a flash lasting many frames counts once: 0,1,1,0,1
    // gives two. Two flashes with no dark frame between them would count as one.
    flashesSeen += on == 1 && !wasOn;
    wasOn = on == 1;
  }
  EXPECT_GE(flashesSeen, 5);
  // After the finish the one fading dies out and no other begins.
  world.match->FinishGame();
  world.RunSeconds(0.4);
  for (int i = 0; i < 300; ++i) {
    world.Run(1);
    ASSERT_EQ(activeFlashes(), 0);
  }
}

}  // namespace
}  // namespace arenafx

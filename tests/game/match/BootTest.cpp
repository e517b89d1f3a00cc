// Boot scene hand-off, the splash overlay's timing, the services guard and the frame-rate read-out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/core/Node.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/boot/FramesPerSecond.h"
#include "game/boot/GameController.h"
#include "game/boot/MultiObjectChecker.h"
#include "game/boot/SplashScreen.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using testing::HeadlessGame;
using testing::HeadlessGameOptions;

// Boots the game by different routes and checks what each leaves standing: the active scene, the
// splash, the one set of services. Tests of the boot route switch loadNow off and load the boot
// scene themselves, or set throughBoot; the default options start straight in the main scene.
// Frames are stepped by hand, so a frame count is a clock: 30 frames are the 0.5 s the splash test
// reads back. The service test compares recorded calls before and after a second load, and the
// frame-rate tests need no game at all.
engine::Node* Splash(HeadlessGame& game) { return game.GetScene().Find("SplashScreen"); }

TEST(Boot, TheBootObjectOpensTheMainSceneAndStays) {
  HeadlessGameOptions options;
  options.loadNow = false;
  HeadlessGame game(options);
  // The load takes effect at once, so the boot scene can be checked before any frame has run. The
  // main scene comes with the next frame, which is why the match manager is still null here.
  game.GetScene().LoadSceneNow(content::BOOT_SCENE);
  ASSERT_NE(GameController::instance, nullptr);
  EXPECT_EQ(game.GetScene().GetActiveSceneName(), content::BOOT_SCENE);
  EXPECT_EQ(GameplayManager::instance, nullptr);
  game.RunFrames(1);
  EXPECT_EQ(game.GetScene().GetActiveSceneName(), content::MAIN_SCENE);
  ASSERT_NE(GameplayManager::instance, nullptr);
  EXPECT_TRUE(GameplayManager::instance->GetStartedFromInitial());
  // The active scene has changed by now, so finding the boot object shows that it outlived the
  // scene it was loaded with.
  EXPECT_NE(game.GetScene().Find("GameController"), nullptr);
  // No frame ran before the boot scene was loaded, so the recorded time is 0; the next test runs
  // 30 frames first and reads 0.5.
  EXPECT_EQ(GameController::splashScreenTime, 0.0f);
}

TEST(Boot, TheSplashGoesOnceTheDelaySinceBootHasPassed) {
  HeadlessGameOptions options;
  options.loadNow = false;
  HeadlessGame game(options);
  game.RunFrames(30);  // the boot object comes half a second into the run
  game.GetScene().LoadSceneNow(content::BOOT_SCENE);
  EXPECT_FLOAT_EQ(GameController::splashScreenTime, 0.5f);
  // The run is now 148 frames old, about 2.47 s, while the boot object is 118 frames old, about
  // 1.97 s. A splash that is still up shows that the 2 s count from the boot object, not from the
  // start of the run.
  game.RunFrames(118);  // the main scene has been up for less than 2 s, and so has the boot object
  ASSERT_NE(Splash(game), nullptr);
  EXPECT_TRUE(GameController::splashScreenInFront);
  // 118 + 4 = 122 frames are about 2.03 s since boot, just past the delay. The flag and the node
  // must both have changed by then.
  game.RunFrames(4);
  EXPECT_FALSE(GameController::splashScreenInFront);
  EXPECT_EQ(Splash(game), nullptr);
}

TEST(Boot, ThroughTheBootSceneAMatchStartsByTheBootObject) {
  HeadlessGameOptions options;
  options.throughBoot = true;
  HeadlessGame game(options);
  // The check inside the callback would pass unnoticed if the signal never came, so the calls are
  // counted as well.
  int countdowns = 0;
  GameplayManager::instance->ShowStartTimer().Subscribe([&](int seconds) {
    EXPECT_EQ(seconds, 3);
    ++countdowns;
  });
  ASSERT_TRUE(game.StartMatchAndWaitForPlay());
  EXPECT_EQ(countdowns, 1);
  EXPECT_EQ(GameStateManager::instance->GetCurrentTournament().GetStatus(), TournamentStatus::QuarterStarted);
}

TEST(Boot, ADirectStartRemovesTheSplashAtOnceAndKeepsTheFlag) {
  HeadlessGame game;
  game.RunFrames(1);
  EXPECT_EQ(Splash(game), nullptr);
  EXPECT_TRUE(GameController::splashScreenInFront);
  EXPECT_FALSE(GameplayManager::instance->GetStartedFromInitial());
  // Three seconds are longer than the splash delay of the boot route. The flag still reads true
  // although the node went in the first frame, so on a direct start it does not tell whether a
  // splash exists.
  game.RunSeconds(3);
  EXPECT_TRUE(GameController::splashScreenInFront);
}

// Counts entries equal to the whole name; an entry that merely contains it is not counted.
int CountOperations(const std::vector<std::string>& operations, const std::string& name) {
  return static_cast<int>(std::count(operations.begin(), operations.end(), name));
}

// A copy of the services object (a second load of the main scene) is switched off before any of its
// service components does its start-up work: no second check, reminder, sign-in or launch report.
TEST(Boot, ASecondServicesObjectSwitchesOffAndGoes) {
  HeadlessGame game;
  MultiObjectChecker* first = MultiObjectChecker::instance;
  AnalyticsManager* analytics = AnalyticsManager::instance;
  AdsManager* ads = AdsManager::instance;
  ASSERT_NE(first, nullptr);
  ASSERT_NE(ads, nullptr);
  ASSERT_NE(analytics, nullptr);
  const auto phoneBefore = game.phone.Operations();
  const auto measuredBefore = game.measurements.Operations();
  // The first object must have done its start-up work exactly once. Otherwise the comparisons
  // after the second load could pass with zero calls on both sides.
  ASSERT_EQ(CountOperations(phoneBefore, "notifications.Schedule"), 1);
  ASSERT_EQ(CountOperations(phoneBefore, "games.Authenticate"), 1);
  ASSERT_EQ(CountOperations(measuredBefore, "attribution.ReportLaunch"), 1);
  ASSERT_EQ(game.cloud.GetCheckCount(), 1);

  game.GetScene().LoadSceneNow(content::MAIN_SCENE);
  game.RunFrames(3);
  EXPECT_EQ(MultiObjectChecker::instance, first);
  EXPECT_EQ(AnalyticsManager::instance, analytics);
  EXPECT_EQ(AdsManager::instance, ads);
  // A walk over all the roots would notice a second object with the same name, which a lookup that
  // returns one node would not.
  int services = 0;
  for (size_t i = 0; i < game.GetScene().GetRootCount(); ++i)
    services += game.GetScene().GetRoot(i)->GetName() == "Services" ? 1 : 0;
  EXPECT_EQ(services, 1);

  const auto phoneAfter = game.phone.Operations();
  const auto measuredAfter = game.measurements.Operations();
  for (const char* operation : {"notifications.Initialize", "notifications.Schedule", "games.Authenticate"})
    EXPECT_EQ(CountOperations(phoneAfter, operation), CountOperations(phoneBefore, operation)) << operation;
  for (const char* operation : {"attribution.SetDevKey", "attribution.Init", "attribution.ReportLaunch"})
    EXPECT_EQ(CountOperations(measuredAfter, operation), CountOperations(measuredBefore, operation))
        << operation;
  EXPECT_EQ(game.cloud.GetCheckCount(), 1) << "the copy's cloud services manager never started a check";

  // Only the first object's notifications listen once the cloud services are ready.
  game.cloud.CompleteCheck();
  game.RunFrames(1);
  EXPECT_EQ(game.phone.GetMessageSubscriberCount(), 1u);
}

TEST(FramesPerSecond, ReadsOutTheAverageWithTwoDigits) {
  // One digit is padded to two, a fraction is rounded (59.6 gives 60), and a third digit is kept.
  EXPECT_EQ(FramesPerSecond::FormatReadout(7), "FPS\n07");
  EXPECT_EQ(FramesPerSecond::FormatReadout(59.6f), "FPS\n60");
  EXPECT_EQ(FramesPerSecond::FormatReadout(144), "FPS\n144");
}

TEST(FramesPerSecond, WritesIntoItsTextEveryWindowOrRemovesItself) {
  engine::Engine engine(1);
  engine::Node* withText = engine.GetScene().CreateNode("Fps");
  auto* text = withText->AddComponent<engine::Text>();
  auto* fps = withText->AddComponent<FramesPerSecond>();
  engine::Node* bare = engine.GetScene().CreateNode("Bare");
  bare->AddComponent<FramesPerSecond>();
  // 31 frames of 1/30 s are just over one second of engine time. By then the component with a text
  // has written its read-out, and the one without has removed itself.
  for (int i = 0; i < 31; ++i) engine.Frame(1.0f / 30);
  EXPECT_EQ(text->text, "FPS\n30");
  EXPECT_NEAR(fps->GetFPS(), 30, 0.01);
  EXPECT_EQ(bare->GetComponent<FramesPerSecond>(), nullptr);
  engine.GetScene().Clear();
}

}  // namespace
}  // namespace game

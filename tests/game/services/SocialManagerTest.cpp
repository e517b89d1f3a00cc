// Signing in to the game services at the first frame, and leaderboard reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/RecordingPhoneServices.h"
#include "game/services/SocialManager.h"
#include "tests/support/TestEngine.h"

namespace {

using game::SocialManager;

class SocialManagerTest : public testing::Test {
 protected:
  // The sign-in happens within this one frame, so a test must set up or unregister `phone` before
  // calling. The scene keeps the component; the returned pointer is good only while `world` lives.
  SocialManager* StartOneFrame() {
    auto* manager = engine.GetScene().CreateNode("Services")->AddComponent<SocialManager>();
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    return manager;
  }

  // Must stay the first member: the references below bind to parts of it, and members are
  // initialised in the order they are declared.
  engine::test::TestEngine world{engine::test::TestEngineOptions().WithPhoneServices()};
  engine::LogCapture& log = world.log;
  engine::RecordingPhoneServices& phone = world.phone;
  engine::Engine& engine = world.engine;
};

// The whole log is compared, so a success line beside the failure would also fail the test.
TEST_F(SocialManagerTest, ARefusedSignInLogsOnlyFailedToAuthenticate) {
  phone.signInSucceeds = false;
  StartOneFrame();
  EXPECT_EQ(phone.Operations(), (std::vector<std::string>{"games.Authenticate"}));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Failed to authenticate"}));
}

TEST_F(SocialManagerTest, ASignInAtTheFirstFrameIsLoggedAndTheGameGoesOn) {
  StartOneFrame();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Social Authenticated", "DEBUG:: OnAuthenticate()"}));
  // A second frame shows that the sign-in belongs to the start and is not repeated with each
  // frame.
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_EQ(phone.Operations().size(), 1u) << "one sign-in a start";
}

TEST_F(SocialManagerTest, WithoutAGameServicesClientTheSignInFails) {
  // Unregistered before the first frame, so the component finds no client when it starts. The log
  // is the same as for a refused sign-in.
  phone.Unregister(engine);
  StartOneFrame();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Failed to authenticate"}));
}

// The score is the largest 32-bit int, so a detour through float would show: it would round to
// 2147483648. Collecting the answers in a vector checks the number of calls as well as the value.
// They are compared straight after the call, so the callback must run before SetLeaderboardScore
// returns.
TEST_F(SocialManagerTest, AScoreGoesToTheLeaderboardAndTheAnswerToTheCallback) {
  SocialManager* manager = StartOneFrame();
  for (bool succeeds : {true, false}) {
    phone.reportSucceeds = succeeds;
    std::vector<bool> answers;
    manager->SetLeaderboardScore(2147483647, SocialManager::leaderboard_scores,
                                 [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{succeeds});
    EXPECT_EQ(phone.calls.back().operation, "games.ReportScore");
    EXPECT_EQ(phone.calls.back().score, 2147483647);
    EXPECT_EQ(phone.calls.back().leaderboardId, SocialManager::leaderboard_scores);
  }
  // The client goes away after a successful sign-in, so its absence has to be noticed at the
  // report itself. The callback must still be called, with false.
  phone.Unregister(engine);
  std::vector<bool> answers;
  manager->SetLeaderboardScore(1, "scores", [&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, std::vector<bool>{false}) << "no client: the report fails, nothing throws";
}

}  // namespace

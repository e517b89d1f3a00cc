/*
 * Checks how CloudServicesManager gets from the dependency check to ready services, and how it
 * logs deep links. The check starts when the manager is created and may finish on a worker thread;
 * its result takes effect in a later frame on the main thread. Only a successful check sets the
 * app and the ready flag, raises the init event and subscribes to deep links. Most tests control
 * the moment of completion through a scripted service, and the last one uses a service with a real
 * thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopCloudServices.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "game/services/CloudServicesManager.h"
#include "tests/support/TestEngine.h"

using game::CloudServicesManager;

namespace {

class CloudServicesManagerTest : public testing::Test {
 protected:
  // The check is already running when the handler is added, but the event is raised from a frame,
  // so the handler cannot miss it. It records the count, the thread and whether the ready flag was
  // set by then.
  CloudServicesManager* Create() {
    auto* m = engine.GetScene().CreateNode("Services")->AddComponent<CloudServicesManager>();
    m->CloudServicesInit().Subscribe([this] {
      ++initCount;
      initThread = std::this_thread::get_id();
      // `manager` is assigned only after subscribing, so it could still be null if the event came
      // at once.
      readyDuringInit = manager && manager->isCloudServicesReady;
    });
    manager = m;
    return m;
  }
  void Frame() { world.RunFrames(1); }

  engine::test::TestEngine world{engine::test::TestEngineOptions().WithCloud()};
  engine::LogCapture& log = world.log;
  engine::ScriptedCloudServices& cloud = world.cloud;
  engine::Engine& engine = world.engine;
  CloudServicesManager* manager = nullptr;
  int initCount = 0;
  bool readyDuringInit = false;
  std::thread::id initThread;
};

// Completion on the worker changes nothing by itself; the next frame sets the flag, raises the
// event on the test's own thread and subscribes to links. Two further frames show that the result
// is used up.
TEST_F(CloudServicesManagerTest, SuccessfulCheckMakesTheServicesReadyOnTheMainThreadOnce) {
  Create();
  EXPECT_EQ(cloud.GetCheckCount(), 1) << "the check starts when the manager is created";
  cloud.CompleteCheckOnWorkerThread();
  EXPECT_FALSE(manager->isCloudServicesReady) << "the worker's report waits for the main thread";
  EXPECT_EQ(initCount, 0);

  Frame();
  EXPECT_TRUE(manager->isCloudServicesReady);
  ASSERT_TRUE(manager->app);
  EXPECT_EQ(manager->app->name, "[TEST]");
  EXPECT_EQ(initCount, 1);
  EXPECT_TRUE(readyDuringInit) << "the flag is set before the event is raised";
  EXPECT_EQ(initThread, std::this_thread::get_id());
  EXPECT_EQ(cloud.GetDeepLinkSubscriberCount(), 1u);

  Frame();
  Frame();
  EXPECT_EQ(initCount, 1) << "raised at most once";
}

TEST_F(CloudServicesManagerTest, UnsubscribedHandlerIsNotCalled) {
  Create();
  int other = 0;
  const auto id = manager->CloudServicesInit().Subscribe([&] { ++other; });
  manager->CloudServicesInit().Unsubscribe(id);
  cloud.CompleteCheck();
  Frame();
  EXPECT_EQ(initCount, 1);
  EXPECT_EQ(other, 0);
}

// Any status from the list counts as a failure, negative ones included.
class FailedCheckTest : public CloudServicesManagerTest, public testing::WithParamInterface<int> {};

TEST_P(FailedCheckTest, LogsTheStatusAndStaysIdle) {
  cloud.checkStatus = GetParam();
  Create();
  cloud.CompleteCheckOnWorkerThread();
  Frame();
  // A second frame shows that the failure is logged once and not on every frame.
  Frame();
  EXPECT_FALSE(manager->isCloudServicesReady);
  EXPECT_FALSE(manager->app);
  EXPECT_EQ(initCount, 0);
  EXPECT_EQ(cloud.GetDeepLinkSubscriberCount(), 0u) << "no deep-link subscription";
  EXPECT_EQ(log.Count("Could not resolve all cloud services dependencies: " + std::to_string(GetParam())), 1);
}

// Test names may not contain a minus sign, so -1 becomes "StatusMinus1" and 2 becomes "Status2".
INSTANTIATE_TEST_SUITE_P(Statuses, FailedCheckTest, testing::Values(1, 2, -1), [](const auto& info) {
  return info.param < 0 ? "StatusMinus" + std::to_string(-info.param) : "Status" + std::to_string(info.param);
});

// The scripted check is never completed here, so frames alone must not make the services ready.
TEST_F(CloudServicesManagerTest, NoCheckResultMeansNotReady) {
  Create();
  Frame();
  Frame();
  EXPECT_FALSE(manager->isCloudServicesReady);
  EXPECT_EQ(initCount, 0);
}

TEST_F(CloudServicesManagerTest, DeepLinkIsLoggedPartByPart) {
  Create();
  cloud.CompleteCheck();
  Frame();
  // Drops the lines written during the start, so that the comparison below covers the link's lines
  // only.
  log.Clear();
  cloud.DeliverDeepLink("https://play.rimrivals.example/invite/AbC?code=7#top");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "Received dynamic link",
                             " Original String : https://play.rimrivals.example/invite/AbC?code=7#top",
                             " Absolute Path : /invite/AbC",
                             " Absolute URI : https://play.rimrivals.example/invite/AbC?code=7#top",
                             " Fragment : #top",
                             " Query: ?code=7",
                             " Scheme: https",
                             "----------------------- ON DYNAMIC LINK",
                             "---------------------- DEEP LINK RECIEVED : "
                             "https://play.rimrivals.example/invite/AbC?code=7#top",
                         }));
}

// The part lines are written with nothing after their labels, and the closing line that repeats
// the link is left out.
TEST_F(CloudServicesManagerTest, EmptyLinkWritesThePartLinesOnly) {
  engine::LogCapture capture;
  CloudServicesManager::OnDynamicLink("");
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{
                "Received dynamic link", " Original String : ", " Absolute Path : ", " Absolute URI : ",
                " Fragment : ", " Query: ", " Scheme: ", "----------------------- ON DYNAMIC LINK"}));
}

// A line break inside the link is written as the text \x0a, so it cannot start a line of its own.
// The link is over 5000 characters long, so the limit of 700 also shows that long parts are
// shortened before they are logged.
TEST_F(CloudServicesManagerTest, HostileLinkCannotForgeLogLines) {
  engine::LogCapture capture;
  CloudServicesManager::OnDynamicLink("rr://x/\nFAKE LINE" + std::string(5000, 'a'));
  for (const auto& line : capture.Lines()) {
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_LT(line.size(), 700u);
  }
  EXPECT_TRUE(capture.Contains(" Original String : rr://x/\\x0aFAKE LINE"));
}

// The subscription has to end with the manager, or a later link would call into a destroyed
// component.
TEST_F(CloudServicesManagerTest, DestroyedManagerStopsListeningForLinks) {
  Create();
  cloud.CompleteCheck();
  Frame();
  engine.GetScene().Destroy(&manager->GetNode());
  Frame();
  EXPECT_EQ(cloud.GetDeepLinkSubscriberCount(), 0u);
}

// The real stand-in completes on its own thread while the main thread keeps running frames and reading
// the flag; under ThreadSanitizer this pins that the hand-over is race-free.
TEST(CloudServicesStandInTest, WorkerThreadCompletionIsHandedOverSafely) {
  // Declared before the engine, which holds a pointer to it, and so destroyed after it.
  engine::DesktopCloudServices cloud;
  engine::Engine engine;
  engine.SetService<engine::CloudServices>(&cloud);
  // Delivered before there is a manager to listen, so the service has to keep the link until one
  // subscribes.
  cloud.DeliverDeepLink("rimrivals://from-the-command-line");
  engine::LogCapture log;
  auto* manager = engine.GetScene().CreateNode("Services")->AddComponent<CloudServicesManager>();
  int inits = 0;
  manager->CloudServicesInit().Subscribe([&] { ++inits; });
  // The worker may finish before, during or after these frames, so nothing is asserted about them.
  for (int i = 0; i < 3; ++i) {
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    (void)manager->isCloudServicesReady;
  }
  cloud.WaitForChecks();
  // Once the check is known to be complete, one more frame is enough to hand over a result that
  // the loop did not pick up. If the loop did, this frame must not raise the event again.
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_TRUE(manager->isCloudServicesReady);
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(log.Contains("---------------------- DEEP LINK RECIEVED : rimrivals://from-the-command-line"))
      << "a link given before the services were ready is logged once they are";
}

}  // namespace

// The return and daily-reward reminders, and the push messages heard once the cloud services are ready.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DesktopLocalNotifications.h"
#include "game/services/CloudServicesManager.h"
#include "game/services/LocalPushNotifications.h"
#include "tests/support/TestEngine.h"

namespace {

using game::LocalPushNotifications;
using namespace std::chrono_literals;

// 2025-06-10 12:00:00 UTC.
constexpr std::chrono::sys_seconds START{std::chrono::seconds(1749556800)};

// The local zone is pinned to UTC for the test, so local times can be written down.
class UtcZone {
 public:
  // Copies the old value before overwriting it, because the pointer from getenv may not survive
  // the setenv. An unset TZ leaves `saved` empty, so the destructor can tell it from one set to an
  // empty string and unset it again.
  UtcZone() {
    if (const char* tz = std::getenv("TZ")) saved = tz;
    setenv("TZ", "UTC0", 1);
    // The C library keeps its own idea of the zone; tzset makes it read the changed TZ at once.
    // The destructor needs the same call after restoring.
    tzset();
  }
  ~UtcZone() {
    if (saved)
      setenv("TZ", saved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved;
};

// One start of the game's services object: the cloud services manager and the notifications beside
// it, on a device whose clock reads `startTime`; `notifications` stand in for the recording double's.
class ServicesStart : public engine::test::TestEngine {
 public:
  // Everything the components meet at their start is in place before they are created: the clock,
  // then the notification service. A null `notifications` keeps the recording double. The
  // subscription comes before the first frame, so no event can be missed. A service passed in must
  // outlive this object, so the tests declare it first.
  ServicesStart(std::chrono::system_clock::time_point startTime,
                engine::LocalNotificationService* notifications)
      : TestEngine(engine::test::TestEngineOptions().WithDevice().WithCloud().WithPhoneServices()) {
    now = startTime;
    if (notifications) engine.SetService<engine::LocalNotificationService>(notifications);
    engine::Node* node = engine.GetScene().CreateNode("Services");
    manager = node->AddComponent<game::CloudServicesManager>();
    notifier = node->AddComponent<LocalPushNotifications>();
    notifier->HackerMessageUpdated().Subscribe([this] { ++hackerUpdates; });
    Frame();
  }
  // The event's handler counts into this object until the scene is gone.
  ~ServicesStart() { engine.GetScene().Clear(); }

  void Frame() { RunFrames(1); }
  /// The cloud check reports `status` and the manager acts on it.
  void CompleteCloudCheck(int status) {
    // The status is set before the check completes, so the report carries it. The frame afterwards
    // gives the manager its turn to act on it.
    cloud.checkStatus = status;
    cloud.CompleteCheck();
    Frame();
  }

  game::CloudServicesManager* manager = nullptr;
  LocalPushNotifications* notifier = nullptr;
  int hackerUpdates = 0;
};

// `zone` is declared first, so TZ is pinned before anything else is built and restored last. Each
// test makes its ServicesStart in its own body, inside the life of both members, so `log` also
// hears what is written during the start.
class LocalPushNotificationsTest : public testing::Test {
 protected:
  UtcZone zone;
  engine::LogCapture log;
};

TEST_F(LocalPushNotificationsTest, AStartInitialisesThenSchedulesTheReturnReminderTwoDaysAhead) {
  ServicesStart start(START, nullptr);
  // Comparing the whole list checks the order, and also that a start makes no other phone call.
  EXPECT_EQ(start.phone.Operations(),
            (std::vector<std::string>{"notifications.Initialize", "notifications.Schedule"}));
  const auto scheduled = start.phone.Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].id, LocalPushNotifications::RETURN_MESSAGE_2_DAYS_ID);
  // The number is checked beside the constant, so renumbering the constant fails here. A reminder
  // left by an earlier run is replaced through this id.
  EXPECT_EQ(scheduled[0].id, 1);
  // Noon on the 10th plus 48 hours is noon on the 12th. The local due time equals the UTC clock
  // only because the zone is pinned.
  EXPECT_EQ(scheduled[0].due.ToIso8601(), "2025-06-12T12:00:00");
  EXPECT_EQ(scheduled[0].title, "Keep on dunking!");
  EXPECT_EQ(scheduled[0].text, "Don\xE2\x80\x99t let the brothers down. Come back and dunk them again!")
      << "with the typographic apostrophe";
}

// A failed initialisation is not a reason to skip scheduling: the double still records one
// reminder. `failing` takes the place of the default double, so the result is read from it and not
// from `start.phone`.
TEST_F(LocalPushNotificationsTest, AFailedStartOfTheServiceIsLoggedAndTheReminderStillAskedFor) {
  engine::RecordingPhoneServices failing;
  failing.initializeSucceeds = false;
  ServicesStart start(START, &failing);
  EXPECT_EQ(log.Count("The local notification service failed to initialise"), 1);
  EXPECT_EQ(failing.Scheduled().size(), 1u);
}

// Each block is one run of the program. Its engine and service are gone before the next begins, so
// only the folder carries the reminder over. The first run leaves id 1 due on the 12th; the second
// starts at noon on the 11th and replaces it with one due on the 13th.
TEST_F(LocalPushNotificationsTest, TwoStartsOneDayApartLeaveOneReminderDueTwoDaysAfterTheSecond) {
  // The process id keeps test processes running at the same time out of each other's folder.
  // Clearing it first removes what a run with the same id may have left.
  const auto folder = std::filesystem::path(testing::TempDir()) / ("rr-reminder-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  {
    engine::DesktopLocalNotifications notifications(folder);
    ServicesStart first(START, &notifications);
  }
  {
    engine::DesktopLocalNotifications notifications(folder);
    ServicesStart second(START + 24h, &notifications);
  }
  const auto listing = engine::DesktopLocalNotifications::List(folder);
  // Removed before the assertions, since a failing ASSERT leaves the test at once and would leave
  // the folder behind.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(listing.notifications.size(), 1u);
  EXPECT_EQ(listing.notifications[0].id, 1);
  EXPECT_EQ(listing.notifications[0].due.ToIso8601(), "2025-06-13T12:00:00");
}

// The day passed in counts from zero and the text shows it plus one, so 0 reads "Day 1". Only 6
// gets the word "final": 7 reads "Day 8" without it, so the check must be for equality and not for
// six or more.
TEST_F(LocalPushNotificationsTest, TheDailyRewardTextCountsDaysFromOneAndTheSeventhIsTheFinal) {
  struct Case {
    int day;
    const char* text;
  };
  const Case cases[] = {
      {0, "Zentrix, your Day 1 Reward is ready to collect!"},
      {5, "Zentrix, your Day 6 Reward is ready to collect!"},
      {6, "Zentrix, your final Day 7 Reward is ready to collect!"},
      {7, "Zentrix, your Day 8 Reward is ready to collect!"},
  };
  ServicesStart start(START, nullptr);
  const auto due = *engine::LocalDateTime::ParseIso8601("2025-06-11T19:00:00");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    start.notifier->ScheduleDailyNotification(due, c.day);
    // The start has already scheduled the return reminder, so the newest entry is the one to look
    // at.
    const auto last = start.phone.Scheduled().back();
    EXPECT_EQ(last.id, LocalPushNotifications::DAILY_REWARD_ID);
    EXPECT_EQ(last.title, "Daily Reward");
    EXPECT_EQ(last.text, c.text);
    // The due time is passed through as given; neither the clock nor the day number moves it.
    EXPECT_EQ(last.due.ToIso8601(), "2025-06-11T19:00:00");
  }
}

// One push message and the number of times it should raise the event. `name` becomes part of the
// test's name, so it must be unique and hold only letters and digits.
struct MessageCase {
  const char* name;
  engine::PushData data;
  int raised;
};

class RemoteMessageTest : public LocalPushNotificationsTest,
                          public testing::WithParamInterface<MessageCase> {};

// Keys are compared whole and without regard to case, and the value is ignored. "HackerUpdate"
// among three keys raises the event once, while "hackerupdates" is one letter too long and raises
// nothing.
TEST_P(RemoteMessageTest, RaisesTheEventOncePerHackerUpdateKeyWhateverItsValue) {
  ServicesStart start(START, nullptr);
  start.CompleteCloudCheck(engine::CloudServices::DEPENDENCIES_AVAILABLE);
  start.phone.DeliverMessage({GetParam().data});
  EXPECT_EQ(start.hackerUpdates, GetParam().raised);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, RemoteMessageTest,
    testing::Values(MessageCase{"Key", {{"hackerupdate", "1"}}, 1},
                    MessageCase{"KeyInCapitals", {{"HACKERUPDATE", "yes"}}, 1},
                    MessageCase{"KeyWithAnEmptyValue", {{"hackerupdate", ""}}, 1},
                    MessageCase{"KeyAmongOthers", {{"score", "3"}, {"HackerUpdate", "1"}, {"x", "y"}}, 1},
                    MessageCase{
                        "OtherKeysOnly", {{"hacker", "1"}, {"update", "1"}, {"hackerupdates", "1"}}, 0},
                    MessageCase{"NoData", {}, 0}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// With status 2 the component never subscribes. The counts show that directly; the two deliveries
// then show that nothing reacts by another way, neither the event nor the token's log line.
TEST_F(LocalPushNotificationsTest, NoMessageIsHandledWhenTheCloudCheckFailed) {
  ServicesStart start(START, nullptr);
  start.CompleteCloudCheck(2);
  EXPECT_EQ(start.phone.GetMessageSubscriberCount(), 0u);
  EXPECT_EQ(start.phone.GetTokenSubscriberCount(), 0u);
  start.phone.DeliverMessage({{{"hackerupdate", "1"}}});
  start.phone.DeliverToken("secret-token-value");
  EXPECT_EQ(start.hackerUpdates, 0);
  EXPECT_FALSE(log.Contains("registration token"));
}

// A message delivered before the check completes is lost, not kept for later: after the second
// delivery the count is 1, where a replay would make it 2.
TEST_F(LocalPushNotificationsTest, MessagesAreHeardOnlyAfterTheCloudServicesAreReady) {
  ServicesStart start(START, nullptr);
  start.phone.DeliverMessage({{{"hackerupdate", "1"}}});
  EXPECT_EQ(start.hackerUpdates, 0) << "the check has not completed yet";
  start.CompleteCloudCheck(engine::CloudServices::DEPENDENCIES_AVAILABLE);
  EXPECT_EQ(start.phone.GetMessageSubscriberCount(), 1u);
  start.phone.DeliverMessage({{{"hackerupdate", "1"}}});
  EXPECT_EQ(start.hackerUpdates, 1);
}

TEST_F(LocalPushNotificationsTest, ATokenIsNotedWithoutItsValue) {
  ServicesStart start(START, nullptr);
  start.CompleteCloudCheck(engine::CloudServices::DEPENDENCIES_AVAILABLE);
  start.phone.DeliverToken("f00dcafe-secret");
  EXPECT_EQ(log.Count("Received a push registration token"), 1);
  // Every captured line is searched, and only for the token's first part, so a line that shows a
  // shortened token fails too.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.find("f00dcafe"), std::string::npos) << line;
}

// Subscriptions end with the component, or a later message would call into an object that is gone.
// The frame after Destroy lets the removal take effect before the counts are read.
TEST_F(LocalPushNotificationsTest, AGoneComponentHearsNoMoreMessages) {
  ServicesStart start(START, nullptr);
  start.CompleteCloudCheck(engine::CloudServices::DEPENDENCIES_AVAILABLE);
  start.engine.GetScene().Destroy(&start.notifier->GetNode());
  start.Frame();
  EXPECT_EQ(start.phone.GetMessageSubscriberCount(), 0u);
  EXPECT_EQ(start.phone.GetTokenSubscriberCount(), 0u);
}

}  // namespace

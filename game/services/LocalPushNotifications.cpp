/*
 * Awake books the return reminder at once, while push messaging is set up through a chain of
 * callbacks. Start connects to the cloud manager's ready event, that event connects the token and
 * message handlers, and a message with the right key raises hackerMessageUpdated. The handlers
 * capture this, so their connections are kept in members. Both kinds of reminder go through
 * ScheduleNotification under fixed ids.
 */
#include "game/services/LocalPushNotifications.h"

#include <spdlog/fmt/fmt.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/platform/LocalNotificationService.h"
#include "game/services/CloudServicesManager.h"

namespace game {

namespace {

constexpr int FINAL_DAY = 6;

// Only the incoming key is folded to lower case, so HACKER_UPDATE_KEY itself has to stay lower
// case. "HackerUpdate" matches; "hackerupdate2" already fails on length, and that check also keeps
// wanted[i] in range.
bool IsHackerUpdateKey(const std::string& key) {
  const std::string_view wanted = LocalPushNotifications::HACKER_UPDATE_KEY;
  if (key.size() != wanted.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    char c = key[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != wanted[i]) return false;
  }
  return true;
}

void ScheduleNotification(const engine::LocalDateTime& due, const std::string& title, const std::string& text,
                          int id) {
  // Without a notification service the request is dropped silently.
  if (auto* service = engine::Engine::Get().GetService<engine::LocalNotificationService>())
    service->Schedule({id, due, title, text});
}

}  // namespace

void LocalPushNotifications::Awake() {
  auto& engine = engine::Engine::Get();
  auto* service = engine.GetService<engine::LocalNotificationService>();
  // A failed start is only logged; the reminder below is still requested.
  if (!service || !service->Initialize())
    engine::Log::Error("The local notification service failed to initialise");
  // Every start replaces the reminder under the same id, so it comes two days after the latest one.
  if (auto* device = engine.GetService<engine::Device>())
    ScheduleNotification(device->LocalTime().AddDays(RETURN_REMINDER_DAYS), RETURN_TITLE, RETURN_TEXT,
                         RETURN_MESSAGE_2_DAYS_ID);
}

void LocalPushNotifications::Start() {
  // The ready flag is not consulted here, so the connection has to exist before the event is
  // raised.
  if (auto* cloud = GetComponent<CloudServicesManager>())
    cloudReady = cloud->CloudServicesInit().Connect([this] { OnCloudServicesInit(); });
}

void LocalPushNotifications::OnCloudServicesInit() {
  engine::Log::Debug("Cloud services initialised: listening for push messages");
  auto* push = engine::Engine::Get().GetService<engine::PushMessagingService>();
  if (!push) return;
  tokenConnection =
      push->TokenReceived().Connect([this](const std::string& token) { OnTokenReceived(token); });
  messageConnection = push->MessageReceived().Connect(
      [this](const engine::PushMessage& message) { OnMessageReceived(message); });
}

void LocalPushNotifications::OnTokenReceived(const std::string&) {
  // The token is a credential: only its arrival is noted.
  engine::Log::Debug("Received a push registration token");
}

void LocalPushNotifications::OnMessageReceived(const engine::PushMessage& message) {
  for (const auto& [key, value] : message.data) {
    // Only the key counts, and the loop does not stop at a match: a message holding both
    // "hackerupdate" and "HackerUpdate" raises the event twice.
    if (!IsHackerUpdateKey(key)) continue;
    engine::Log::Info("Remote message \"{}\": hackerMessageUpdated", HACKER_UPDATE_KEY);
    hackerMessageUpdated.Invoke();
  }
}

void LocalPushNotifications::ScheduleDailyNotification(const engine::LocalDateTime& dateTime, int day) {
  // All days share one id, so a later call takes the place of the pending reminder.
  ScheduleNotification(dateTime, DAILY_REWARD_TITLE, DailyRewardText(day), DAILY_REWARD_ID);
}

// Days count from 0 but are shown from 1: day 0 reads "Day 1" and day 5 reads "Day 6".
std::string LocalPushNotifications::DailyRewardText(int day) {
  if (day == FINAL_DAY) return "Zentrix, your final Day 7 Reward is ready to collect!";
  return fmt::format("Zentrix, your Day {} Reward is ready to collect!", day + 1);
}

}  // namespace game

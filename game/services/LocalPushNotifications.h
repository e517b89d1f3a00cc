#pragma once
// Schedules the reminder that brings the player back two days after the last start, offers the
// daily-reward reminder, and, once the cloud services are ready, listens to push messaging: a remote
// message carrying "hackerupdate" raises hackerMessageUpdated.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/device/LocalDateTime.h"
#include "engine/platform/PushMessagingService.h"

namespace game {

class LocalPushNotifications : public engine::ComponentT<LocalPushNotifications> {
 public:
  static constexpr int RETURN_MESSAGE_2_DAYS_ID = 1;
  /// Kept for a seven-day reminder; nothing schedules it.
  static constexpr int RETURN_MESSAGE_7_DAYS_ID = 2;
  static constexpr int DAILY_REWARD_ID = 3;
  static constexpr const char* HACKER_UPDATE_KEY = "hackerupdate";
  static constexpr int RETURN_REMINDER_DAYS = 2;
  static constexpr const char* RETURN_TITLE = "Keep on dunking!";
  static constexpr const char* RETURN_TEXT =
      "Don\u2019t let the brothers down. Come back and dunk them again!";
  static constexpr const char* DAILY_REWARD_TITLE = "Daily Reward";

  /// Raised, on the main thread, for each entry of a remote message whose key is "hackerupdate" in
  /// any case.
  engine::Sink<> HackerMessageUpdated() { return hackerMessageUpdated; }

  /// Starts the local-notification service and schedules the return reminder two days from now.
  void Awake() override;
  /// Listens for the cloud services of this object becoming ready.
  void Start() override;

  /// Schedules the daily-reward reminder for `day` (0 is the first day) at `dateTime`.
  void ScheduleDailyNotification(const engine::LocalDateTime& dateTime, int day);
  /// The daily-reward reminder's text for `day`: the seventh day (6) has its own.
  static std::string DailyRewardText(int day);

 private:
  void OnCloudServicesInit();
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const engine::PushMessage& message);

  engine::Event<> hackerMessageUpdated;
  engine::ScopedConnection cloudReady;
  engine::ScopedConnection tokenConnection;
  engine::ScopedConnection messageConnection;
};

}  // namespace game

#pragma once
// The local-notification service: reminders the device shows at a local date and time, even while the
// game is closed.

#include <string>

#include "engine/device/LocalDateTime.h"

namespace engine {

/// One scheduled reminder. It carries no extra data, uses the default look, leaves the app badge as
/// it is and has no buttons.
struct LocalNotification {
  int id = 0;
  /// When it is due, in device local time.
  LocalDateTime due;
  std::string title;
  std::string text;
};

class LocalNotificationService {
 public:
  virtual ~LocalNotificationService() = default;
  /// Starts the service; the game takes no notifications itself (the device shows them). False when
  /// the service cannot keep notifications; scheduling then still works for this session only.
  virtual bool Initialize() = 0;
  /// Schedules `notification`; one already scheduled under the same id is replaced.
  virtual void Schedule(const LocalNotification& notification) = 0;
};

}  // namespace engine

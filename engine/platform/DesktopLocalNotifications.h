#pragma once
// Desktop stand-in for the local-notification service: the scheduled notifications are kept in
// <folder>/notifications.tsv, one a line (id, due local time, title, text), and survive restarts.
// `rimrivals --print-notifications` lists them.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/LocalNotificationService.h"
#include "engine/platform/RecordFile.h"

namespace engine {

class DesktopLocalNotifications : public LocalNotificationService {
 public:
  static constexpr const char* FILE_NAME = "notifications.tsv";

  /// What the file in `folder` holds, read without changing anything.
  struct Listing {
    /// False when the file exists but cannot be read; `why` says why.
    bool readable = true;
    std::string why;
    /// In id order.
    std::vector<LocalNotification> notifications;
    /// Lines that are not a notification ("line 3: ...").
    std::vector<std::string> problems;
  };

  explicit DesktopLocalNotifications(const std::filesystem::path& folder);

  /// Reads what earlier runs scheduled. A file with broken lines keeps its good ones (the file as it
  /// was is copied aside before it is next written); a file that cannot be read, or a folder that
  /// cannot be made, gives false and keeps this session's notifications in memory only (the file is
  /// never overwritten then).
  bool Initialize() override;
  /// Replaces or adds the notification and writes the file. A due time that is no real date is
  /// refused with a log line.
  void Schedule(const LocalNotification& notification) override;

  /// What is scheduled now, in id order.
  std::vector<LocalNotification> GetScheduled() const;

  static Listing List(const std::filesystem::path& folder);
  /// One line of the listing: id, due time (local ISO 8601), title and text, tab-separated, with
  /// control characters escaped so text from the file cannot break the line.
  static std::string FormatLine(const LocalNotification& notification);

 private:
  void Load();
  void Save();

  RecordFile file;
  std::map<int, LocalNotification> scheduled;
  // Ids scheduled in this session: on a write they win over what another run left in the file.
  std::set<int> changed;
  bool loaded = false;
  bool persistent = true;
  bool reportedWriteFailure = false;
};

}  // namespace engine

/*
 * Keeps scheduled notifications in memory and mirrors them to a record file. Load runs once, from
 * Initialize or the first Schedule, and decides whether the file may be written in this session.
 * Each Schedule then updates the map, marks the id as changed and calls Save, which merges with
 * what is on disk before writing. When the file is ruled out, scheduling goes on in memory alone.
 */
#include "engine/platform/DesktopLocalNotifications.h"

#include <charconv>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/LogSafe.h"

namespace engine {

namespace {

constexpr const char* DESCRIPTION = "Rim Rivals scheduled notifications: id, due (local time), title, text";
// Must match the columns Save writes.
constexpr size_t FIELDS = 4;

std::optional<LocalNotification> FromRecord(const RecordFile::Record& record, std::string& problem) {
  const auto& f = record.fields;
  if (f.size() != FIELDS) {
    problem = fmt::format("line {}: expected {} fields, found {}", record.line, FIELDS, f.size());
    return std::nullopt;
  }
  LocalNotification n;
  const auto [end, ec] = std::from_chars(f[0].data(), f[0].data() + f[0].size(), n.id);
  // The whole field has to be the number: "12a" stops at the a and is refused, and an id outside
  // the range of int sets ec.
  if (ec != std::errc() || end != f[0].data() + f[0].size() || f[0].empty()) {
    problem = fmt::format("line {}: the id is not a whole number", record.line);
    return std::nullopt;
  }
  const auto due = LocalDateTime::ParseIso8601(f[1]);
  if (!due) {
    problem =
        fmt::format("line {}: the due time is not a date and time like 2025-06-12T18:30:00", record.line);
    return std::nullopt;
  }
  n.due = *due;
  n.title = f[2];
  n.text = f[3];
  return n;
}

}  // namespace

DesktopLocalNotifications::DesktopLocalNotifications(const std::filesystem::path& folder)
    : file(folder / FILE_NAME, DESCRIPTION) {}

DesktopLocalNotifications::Listing DesktopLocalNotifications::List(const std::filesystem::path& folder) {
  const RecordFile::Contents contents = RecordFile(folder / FILE_NAME, DESCRIPTION).Read();
  Listing listing;
  listing.readable = contents.readable;
  listing.why = contents.why;
  listing.problems = contents.problems;
  // A later line for the same id wins, as a later scheduling would.
  std::map<int, LocalNotification> byId;
  for (const auto& record : contents.records) {
    std::string problem;
    if (auto n = FromRecord(record, problem))
      byId.insert_or_assign(n->id, std::move(*n));
    else
      listing.problems.push_back(std::move(problem));
  }
  for (auto& [id, n] : byId) listing.notifications.push_back(std::move(n));
  return listing;
}

std::string DesktopLocalNotifications::FormatLine(const LocalNotification& n) {
  return fmt::format("{}\t{}\t{}\t{}", n.id, n.due.ToIso8601(), LogSafe(n.title, std::string::npos),
                     LogSafe(n.text, std::string::npos));
}

bool DesktopLocalNotifications::Initialize() {
  Load();
  // False means this session's notifications will not survive it; calling again does not retry, as
  // Load works only once.
  return persistent;
}

void DesktopLocalNotifications::Load() {
  if (loaded) return;
  // Set before any step can fail, so a failure is logged once and its outcome stands for the
  // session.
  loaded = true;
  const auto& path = file.GetPath();
  std::error_code ec;
  // A folder that already exists is not an error.
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    persistent = false;
    Log::Error(
        "Notifications: cannot create the folder {} ({}); notifications are kept for this session only",
        path.parent_path().string(), ec.message());
    return;
  }
  Listing listing = List(path.parent_path());
  if (!listing.readable) {
    // Writing would replace notifications that could not be read, so the file is left alone.
    persistent = false;
    Log::Error(
        "Notifications: {} cannot be read ({}); it is left as it is and notifications are kept for "
        "this session only",
        path.string(), listing.why);
    return;
  }
  if (!listing.problems.empty())
    Log::Error("Notifications: {} has {} broken line(s), the first {}; the other lines are kept",
               path.string(), listing.problems.size(), listing.problems.front());
  // These ids are not put in changed, so at the next Save the version on disk wins for them.
  for (auto& n : listing.notifications) scheduled.insert_or_assign(n.id, std::move(n));
}

void DesktopLocalNotifications::Schedule(const LocalNotification& notification) {
  // Checked before anything is touched, so a refused notification leaves the map and the file as
  // they were.
  if (!notification.due.IsValid()) {
    Log::Error("Notifications: notification {} not scheduled: its due time {} is no real date and time",
               notification.id, notification.due.ToIso8601());
    return;
  }
  Load();
  scheduled.insert_or_assign(notification.id, notification);
  // Must come after the insert above: Save looks up each changed id with at(), which throws if it
  // is missing.
  changed.insert(notification.id);
  Save();
}

std::vector<LocalNotification> DesktopLocalNotifications::GetScheduled() const {
  std::vector<LocalNotification> out;
  for (const auto& [id, n] : scheduled) out.push_back(n);
  return out;
}

void DesktopLocalNotifications::Save() {
  if (!persistent) return;
  const auto& path = file.GetPath();
  // Another run on the same folder may have written since this one read: its notifications stay,
  // and the ones scheduled here replace theirs under the same id.
  Listing disk = List(path.parent_path());
  std::string why;
  if (!disk.readable) {
    why = disk.why;
  } else if (!disk.problems.empty()) {
    // The broken lines are not written again, so the file as it was is kept beside the new one.
    if (auto copy = file.KeepBrokenCopy(why))
      Log::Warn("Notifications: the broken file is kept as {}", copy->string());
    else
      disk.readable = false;
  }
  if (disk.readable) {
    std::map<int, LocalNotification> merged;
    for (auto& n : disk.notifications) merged.insert_or_assign(n.id, std::move(n));
    // With ids 1 and 2 on disk, and 2 and 5 scheduled here, the result is 1 from disk and 2 and 5
    // from this session.
    for (int id : changed) merged.insert_or_assign(id, scheduled.at(id));
    // The map takes over the merged set, so GetScheduled also shows what other runs added.
    scheduled = std::move(merged);
    std::vector<std::vector<std::string>> records;
    for (const auto& [id, n] : scheduled)
      records.push_back({std::to_string(id), n.due.ToIso8601(), n.title, n.text});
    if (file.Write(records, why)) {
      reportedWriteFailure = false;
      return;
    }
  }
  // Logged once per run of failures and armed again by a successful write. The ids stay in
  // changed, so the next Schedule tries to write them all again.
  if (!reportedWriteFailure)
    Log::Error("Notifications: {} cannot be written ({}); this session's notifications are not kept",
               path.string(), why);
  reportedWriteFailure = true;
}

}  // namespace engine

/*
 * Keeps one log of the calls made to three phone services, so a test can check what was asked and
 * in what order. Initialize, Schedule, Authenticate and ReportScore append an entry to calls
 * first; all but Schedule then answer from the matching success flag. Operations and Scheduled
 * read that log without changing it.
 */
#include "engine/platform/RecordingPhoneServices.h"

#include "engine/core/Engine.h"

namespace engine {

void RecordingPhoneServices::Register(Engine& engine) {
  engine.SetService<LocalNotificationService>(this);
  engine.SetService<PushMessagingService>(this);
  engine.SetService<GameServicesClient>(this);
}

void RecordingPhoneServices::Unregister(Engine& engine) {
  engine.SetService<LocalNotificationService>(nullptr);
  engine.SetService<PushMessagingService>(nullptr);
  engine.SetService<GameServicesClient>(nullptr);
}

std::vector<std::string> RecordingPhoneServices::Operations() const {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(c.operation);
  return out;
}

std::vector<LocalNotification> RecordingPhoneServices::Scheduled() const {
  std::vector<LocalNotification> out;
  for (const auto& c : calls) {
    // Must match the string Schedule writes, or the result stays empty.
    if (c.operation == "notifications.Schedule") out.push_back(c.notification);
  }
  return out;
}

bool RecordingPhoneServices::Initialize() {
  calls.push_back({.operation = "notifications.Initialize"});
  return initializeSucceeds;
}

void RecordingPhoneServices::Schedule(const LocalNotification& notification) {
  calls.push_back({.operation = "notifications.Schedule", .notification = notification});
}

void RecordingPhoneServices::Authenticate(ResultHandler done) {
  calls.push_back({.operation = "games.Authenticate"});
  // The answer arrives before Authenticate returns, with the call already in the log; an empty
  // handler is skipped.
  if (done) done(signInSucceeds);
}

void RecordingPhoneServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                         ResultHandler done) {
  calls.push_back({.operation = "games.ReportScore", .score = score, .leaderboardId = leaderboardId});
  if (done) done(reportSucceeds);
}

}  // namespace engine

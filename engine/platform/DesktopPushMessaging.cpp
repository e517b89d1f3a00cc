/*
 * Settles the registration token once, in the constructor, by one of three routes: a well-formed
 * kept token is reused, a missing or broken file is replaced with a new token, and a file that can
 * be neither read nor copied aside is left alone while a token lives in memory. After that the
 * work is a queue: Queue adds at the back, and DeliverPending empties it from the front, token
 * first, as far as there are subscribers.
 */
#include "engine/platform/DesktopPushMessaging.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/platform/LogSafe.h"

namespace engine {

namespace {

constexpr const char* TOKEN_DESCRIPTION = "Rim Rivals push registration token: a credential, keep it private";
// Only the player's account may read the token.
constexpr unsigned TOKEN_MODE = 0600;

bool IsToken(const std::string& text) {
  // With 32 token bytes this asks for exactly 64 characters; upper-case hex is refused because
  // MakeToken writes lower case only.
  if (text.size() != 2 * DesktopPushMessaging::TOKEN_BYTES) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string MakeToken() {
  std::random_device source;
  std::uniform_int_distribution<int> byte(0, 255);
  std::string token;
  for (std::size_t i = 0; i < DesktopPushMessaging::TOKEN_BYTES; ++i)
    token += fmt::format("{:02x}", byte(source));
  return token;
}

std::string Describe(const PushData& data) {
  if (data.empty()) return "(no data)";
  std::string out;
  for (const auto& [key, value] : data) {
    if (!out.empty()) out += ", ";
    out += LogSafe(key) + "=" + LogSafe(value);
  }
  return out;
}

}  // namespace

DesktopPushMessaging::DesktopPushMessaging(const std::filesystem::path& folder) {
  const RecordFile file(folder / TOKEN_FILE_NAME, TOKEN_DESCRIPTION, TOKEN_MODE);
  const RecordFile::Contents kept = file.Read();
  // An unreadable file may still hold a good token, so it is not overwritten; a later start can
  // pick it up again.
  if (!kept.readable) {
    token = MakeToken();
    Log::Warn("Push messaging: {} cannot be read ({}); a new registration token is used for this session",
              file.GetPath().string(), kept.why);
    return;
  }
  if (kept.exists && kept.problems.empty() && kept.records.size() == 1 &&
      kept.records[0].fields.size() == 1 && IsToken(kept.records[0].fields[0])) {
    token = kept.records[0].fields[0];
    return;
  }
  std::string why;
  if (kept.exists) {
    // Write replaces the file, so the copy must succeed first; without one the old content stays
    // where it is.
    if (auto copy = file.KeepBrokenCopy(why)) {
      Log::Warn("Push messaging: {} holds no token; it is kept as {} and a new token is made",
                file.GetPath().string(), copy->string());
    } else {
      token = MakeToken();
      Log::Warn(
          "Push messaging: {} holds no token and cannot be copied aside ({}); a new registration "
          "token is used for this session",
          file.GetPath().string(), why);
      return;
    }
  }
  token = MakeToken();
  if (!file.Write({{token}}, why))
    Log::Warn("Push messaging: the registration token cannot be kept in {} ({}); it is used for this session",
              file.GetPath().string(), why);
}

DesktopPushMessaging::~DesktopPushMessaging() {
  if (!waiting.empty())
    Log::Info("Push messaging: {} message(s) never delivered: nothing listened for messages", waiting.size());
}

void DesktopPushMessaging::Queue(PushMessage message) { waiting.push_back(std::move(message)); }

void DesktopPushMessaging::DeliverPending() {
  if (!tokenDelivered && tokenReceived.SubscriberCount() > 0) {
    // Set before Invoke, so a listener that calls DeliverPending again does not get the token
    // twice.
    tokenDelivered = true;
    tokenReceived.Invoke(token);
  }
  while (!waiting.empty() && messageReceived.SubscriberCount() > 0) {
    // Moved out and popped before the listeners run: a listener may call Queue or DeliverPending
    // without disturbing this message, and whatever it queues goes out in this same loop.
    PushMessage message = std::move(waiting.front());
    waiting.pop_front();
    Log::Info("Push message delivered: {}", Describe(message.data));
    messageReceived.Invoke(message);
  }
}

}  // namespace engine

#pragma once
// Desktop stand-in for the push-messaging service. The registration token is made on the first start
// and kept in <folder>/push-token, readable by the player's account only; messages come from the
// command line (`--push-message KEY=VALUE,...`). Both are handed out on the main thread by
// DeliverPending, once someone listens: a message waits for its first listener, as on the phone.
// Used from the main thread only.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

#include "engine/platform/PushMessagingService.h"
#include "engine/platform/RecordFile.h"

namespace engine {

class DesktopPushMessaging : public PushMessagingService {
 public:
  static constexpr const char* TOKEN_FILE_NAME = "push-token";
  /// Random bytes in a token, written as twice as many hex digits.
  static constexpr std::size_t TOKEN_BYTES = 32;

  /// Reads the kept token, or makes one and keeps it. A folder that cannot be written gives a token
  /// for this session only; a broken token file is copied aside and replaced. Nothing logs the token.
  explicit DesktopPushMessaging(const std::filesystem::path& folder);
  /// Notes messages that never found a listener (the cloud services never became ready).
  ~DesktopPushMessaging() override;

  Sink<const std::string&> TokenReceived() override { return tokenReceived; }
  Sink<const PushMessage&> MessageReceived() override { return messageReceived; }

  /// Holds a message until DeliverPending finds a listener for it.
  void Queue(PushMessage message);
  /// Hands the token to its first listeners (once a run) and the waiting messages, in order, to the
  /// message listeners; each delivered message is logged with its data escaped. Call on the main
  /// thread, once a frame.
  void DeliverPending();

 private:
  std::string token;
  bool tokenDelivered = false;
  std::deque<PushMessage> waiting;
  Event<const std::string&> tokenReceived;
  Event<const PushMessage&> messageReceived;
};

}  // namespace engine

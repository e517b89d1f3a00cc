#pragma once
// The push-messaging service: a registration token for this device and remote messages carrying a
// map of string data.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

/// A remote message's data: string keys to string values, in the order they came. Both are outside
/// text: never run or opened, escaped before they are logged.
using PushData = std::vector<std::pair<std::string, std::string>>;

struct PushMessage {
  PushData data;
};

class PushMessagingService {
 public:
  virtual ~PushMessagingService() = default;
  /// Raised with this device's registration token, on the main thread. The token is a credential:
  /// listeners never log or show it.
  virtual Sink<const std::string&> TokenReceived() = 0;
  /// Raised with each remote message, on the main thread.
  virtual Sink<const PushMessage&> MessageReceived() = 0;
};

}  // namespace engine

#pragma once
// A test double for the local-notification service, push messaging and the game-services client: it
// records every call in one list, in order, answers as the test sets it, and delivers tokens and
// messages when the test says.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/GameServicesClient.h"
#include "engine/platform/LocalNotificationService.h"
#include "engine/platform/PushMessagingService.h"

namespace engine {

class Engine;

class RecordingPhoneServices : public LocalNotificationService,
                               public PushMessagingService,
                               public GameServicesClient {
 public:
  struct Call {
    std::string
        operation;  ///< "notifications.Initialize", "notifications.Schedule", "games.Authenticate", ...
    LocalNotification notification{};
    std::int64_t score = 0;
    std::string leaderboardId{};
  };

  std::vector<Call> calls;
  /// What Initialize, Authenticate and ReportScore answer.
  bool initializeSucceeds = true;
  bool signInSucceeds = true;
  bool reportSucceeds = true;

  /// Registers this double as all three services of `engine`, or removes it.
  void Register(Engine& engine);
  void Unregister(Engine& engine);
  /// The operations in call order.
  std::vector<std::string> Operations() const;
  /// The notifications of every Schedule call, in order.
  std::vector<LocalNotification> Scheduled() const;

  bool Initialize() override;
  void Schedule(const LocalNotification& notification) override;

  Sink<const std::string&> TokenReceived() override { return tokenReceived; }
  Sink<const PushMessage&> MessageReceived() override { return messageReceived; }
  /// Raises the token or message event now, on the calling thread.
  void DeliverToken(const std::string& token) { tokenReceived.Invoke(token); }
  void DeliverMessage(const PushMessage& message) { messageReceived.Invoke(message); }
  std::size_t GetTokenSubscriberCount() const { return tokenReceived.SubscriberCount(); }
  std::size_t GetMessageSubscriberCount() const { return messageReceived.SubscriberCount(); }

  void Authenticate(ResultHandler done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, ResultHandler done) override;

 private:
  Event<const std::string&> tokenReceived;
  Event<const PushMessage&> messageReceived;
};

}  // namespace engine

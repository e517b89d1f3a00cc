#pragma once
// Multicast events with two sides: the owner keeps an `Event` private and raises it; listeners get a
// `Sink` from the owner and connect to that, so only the owner can raise. Handlers run in subscription
// order, the same handler subscribed twice runs twice, and subscribing or unsubscribing while the
// event is being raised is safe (a handler added during a raise waits for the next one, a handler
// removed during a raise is not called again). The handlers live in state the event shares with its
// sinks and connections, so either side may go first.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Names one subscription within its event; 0 names none.
using SubscriptionId = uint64_t;

template <typename... Args>
class Sink;

namespace detail {

// What a connection needs of an event's state without knowing the event's arguments.
class SubscriberList {
 public:
  virtual ~SubscriberList() = default;
  virtual void Remove(SubscriptionId id) = 0;
};

template <typename... Args>
class Subscribers final : public SubscriberList {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Add(Handler handler) {
    const SubscriptionId id = ++lastId;
    entries.push_back({id, std::move(handler)});
    return id;
  }

  void Remove(SubscriptionId id) override {
    for (auto& e : entries) {
      if (e.id == id) {
        e.id = 0;
        break;
      }
    }
    if (depth == 0) Compact();
  }

  void Invoke(Args... args) {
    ++depth;
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
      if (entries[i].id == 0) continue;
      // Copy: the handler may subscribe and grow the vector under us.
      Handler h = entries[i].handler;
      h(args...);
    }
    if (--depth == 0) Compact();
  }

  size_t Count() const {
    size_t n = 0;
    for (const auto& e : entries) n += e.id != 0;
    return n;
  }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
  };
  void Compact() {
    std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
  }

  std::vector<Entry> entries;
  SubscriptionId lastId = 0;
  int depth = 0;
};

}  // namespace detail

/// One subscription, removed when this goes away or is reset; harmless if the event went first.
class ScopedConnection {
 public:
  /// Holds no subscription.
  ScopedConnection() = default;
  /// Takes the subscription over; `other` is left holding none.
  ScopedConnection(ScopedConnection&& other) noexcept
      : subscribers(std::move(other.subscribers)), id(std::exchange(other.id, 0)) {}
  /// Drops the subscription held so far, then takes over `other`'s.
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      Reset();
      subscribers = std::move(other.subscribers);
      id = std::exchange(other.id, 0);
    }
    return *this;
  }
  /// A copy holds no subscription: a copied component has run no callback, so it has joined nothing.
  ScopedConnection(const ScopedConnection&) {}
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  /// Unsubscribes.
  ~ScopedConnection() { Reset(); }

  /// Unsubscribes now; afterwards this holds no subscription. Nothing happens if the event is gone.
  void Reset() {
    if (auto list = subscribers.lock()) list->Remove(id);
    subscribers.reset();
    id = 0;
  }
  /// True while the subscription is held and its event still exists.
  bool IsConnected() const { return id != 0 && !subscribers.expired(); }

 private:
  template <typename... Args>
  friend class Sink;
  ScopedConnection(std::weak_ptr<detail::SubscriberList> subscribers, SubscriptionId id)
      : subscribers(std::move(subscribers)), id(id) {}

  std::weak_ptr<detail::SubscriberList> subscribers;
  SubscriptionId id = 0;
};

/// The publishing side: keep it private and hand listeners its `Sink`.
template <typename... Args>
class Event {
 public:
  /// What a subscriber runs on every raise.
  using Handler = std::function<void(Args...)>;

  /// An event with no subscribers.
  Event() = default;
  /// A copy starts with no subscribers: listeners joined the original, not the copy.
  Event(const Event&) : Event() {}
  Event& operator=(const Event&) = delete;

  /// Runs every handler in subscription order with `args`; does nothing without subscribers.
  void Invoke(Args... args) { subscribers->Invoke(args...); }
  /// How many subscriptions are held now.
  size_t SubscriberCount() const { return subscribers->Count(); }

 private:
  friend class Sink<Args...>;
  std::shared_ptr<detail::Subscribers<Args...>> subscribers =
      std::make_shared<detail::Subscribers<Args...>>();
};

/// The listening side of an event. It may outlive the event: then every call does nothing.
template <typename... Args>
class Sink {
 public:
  /// What a subscriber runs on every raise.
  using Handler = typename Event<Args...>::Handler;

  /// The sink of `event`; owners return their private event through this.
  Sink(Event<Args...>& event) : subscribers(event.subscribers) {}

  /// Adds `handler` after the others and returns its id; 0 (and nothing added) if the event is gone.
  SubscriptionId Subscribe(Handler handler) const {
    auto list = subscribers.lock();
    return list ? list->Add(std::move(handler)) : 0;
  }
  /// Removes the subscription `id`; unknown ids and a gone event are ignored.
  void Unsubscribe(SubscriptionId id) const {
    if (auto list = subscribers.lock()) list->Remove(id);
  }
  /// Subscribes `handler` for as long as the returned connection lives (the recommended form).
  [[nodiscard]] ScopedConnection Connect(Handler handler) const {
    auto list = subscribers.lock();
    if (!list) return {};
    const SubscriptionId id = list->Add(std::move(handler));
    return ScopedConnection(std::move(list), id);
  }

 private:
  std::weak_ptr<detail::Subscribers<Args...>> subscribers;
};

}  // namespace engine

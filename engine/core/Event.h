#pragma once
// Multicast events: subscribers run in subscription order; subscribing or unsubscribing while the
// event is being raised is safe (a handler added during a raise waits for the next one, a handler
// removed during a raise is not called again).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using SubscriptionId = uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Subscribe(Handler handler) {
    SubscriptionId id = ++lastId;
    entries.push_back({id, std::move(handler)});
    return id;
  }

  void Unsubscribe(SubscriptionId id) {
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

  size_t SubscriberCount() const {
    size_t n = 0;
    for (const auto& e : entries) n += e.id != 0;
    return n;
  }
  void Clear() {
    for (auto& e : entries) e.id = 0;
    if (depth == 0) Compact();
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

/// Unsubscribes itself when it goes away, so a listener never outlives its subscription.
template <typename... Args>
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  ScopedSubscription(Event<Args...>& e, typename Event<Args...>::Handler h)
      : event(&e), id(e.Subscribe(std::move(h))) {}
  ScopedSubscription(ScopedSubscription&& o) noexcept : event(o.event), id(o.id) { o.event = nullptr; }
  ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
    Reset();
    event = o.event;
    id = o.id;
    o.event = nullptr;
    return *this;
  }
  ~ScopedSubscription() { Reset(); }
  void Reset() {
    if (event) event->Unsubscribe(id);
    event = nullptr;
  }

 private:
  Event<Args...>* event = nullptr;
  SubscriptionId id = 0;
};

}  // namespace engine

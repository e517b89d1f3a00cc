#pragma once
// Timed sequences on C++20 coroutines. A sequence runs at once, synchronously, up to its first wait;
// the scheduler resumes it on a later frame when its wait is over.

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
struct CoroutineRunner;

/// The return type of a sequence: `engine::Coroutine AnimateElements() { co_await WaitForSeconds{1}; }`.
/// Awaiting a Coroutine from inside another runs it as a nested step of the same sequence.
class Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    std::coroutine_handle<> continuation;
    CoroutineRunner* runner = nullptr;
  };

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle(h) {}
  Coroutine(Coroutine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
  Coroutine& operator=(Coroutine&& other) noexcept;
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine();

  bool await_ready() const noexcept { return !handle || handle.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  /// Hands the frame over to a runner (the scheduler owns it from then on).
  Handle Release() {
    Handle h = handle;
    handle = nullptr;
    return h;
  }

 private:
  Handle handle;
};

/// What a suspended sequence waits for.
enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until, While };

struct CoroutineRunner {
  std::string name;
  Component* owner = nullptr;
  Coroutine::Handle root;
  std::coroutine_handle<> resumePoint;
  WaitKind wait = WaitKind::None;
  double resumeTime = 0;
  long long yieldFrame = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool done = false;
  bool stopped = false;

  void Suspend(std::coroutine_handle<> at, WaitKind kind);
};

/// A weak view of a started sequence; awaiting it waits until that sequence ends.
class CoroutineHandle {
 public:
  CoroutineHandle() = default;
  explicit CoroutineHandle(std::weak_ptr<CoroutineRunner> r) : runner(std::move(r)) {}
  bool IsRunning() const;
  bool await_ready() const noexcept { return !IsRunning(); }
  bool await_suspend(Coroutine::Handle h);
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<CoroutineRunner> runner;
};

/// Resume on the next frame, after Update.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resume at the end of this frame, after rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resume once this many seconds of game time have passed.
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resume on the first frame after Update at which the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h);
  void await_resume() const noexcept {}
};

/// Resume on the first frame after Update at which the condition no longer holds.
struct WaitWhile {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h);
  void await_resume() const noexcept {}
};

/// Owns every running sequence and resumes them at the frame's phases.
class CoroutineScheduler {
 public:
  CoroutineScheduler() = default;
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;
  ~CoroutineScheduler();

  CoroutineHandle Start(Component* owner, std::string name, Coroutine co);
  /// Stops every sequence of this owner with this name.
  void Stop(const Component* owner, const std::string& name);
  void StopAll(const Component* owner);
  /// Resumes sequences waiting for frames, seconds or conditions (after Update).
  void TickAfterUpdate();
  /// Resumes sequences waiting for the end of the frame.
  void TickEndOfFrame();
  size_t RunningCount() const;

 private:
  void Resume(CoroutineRunner& r);
  void Finish(const std::shared_ptr<CoroutineRunner>& r);
  void Collect();
  void Tick(bool endOfFrame);

  std::vector<std::shared_ptr<CoroutineRunner>> runners;
  std::vector<std::shared_ptr<CoroutineRunner>> snapshot;
};

}  // namespace engine

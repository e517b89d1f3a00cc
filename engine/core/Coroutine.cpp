/*
 * Carries sequences from start to destruction. Start puts a coroutine frame into a shared runner
 * and resumes it at once; a wait then records in that runner where to resume and on what
 * condition, and Tick resumes it once that holds. Nested sequences use their root's runner and
 * pass control straight between frames. Finish destroys the root frame of an ended or stopped
 * sequence, and Collect later drops its runner.
 */
#include "engine/core/Coroutine.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = other.handle;
    other.handle = nullptr;
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (handle) handle.destroy();
}

std::coroutine_handle<> Coroutine::await_suspend(Handle parent) noexcept {
  // The nested sequence runs now, as part of its parent, and hands control back when it ends.
  handle.promise().continuation = parent;
  // A wait inside the nested sequence must suspend the whole sequence, so both frames record it in
  // the same runner.
  handle.promise().runner = parent.promise().runner;
  return handle;
}

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  // Only the root has no continuation, so a nested sequence that ends resumes its parent without
  // marking the runner done.
  if (p.continuation) return p.continuation;
  if (p.runner) p.runner->done = true;
  return std::noop_coroutine();
}

void CoroutineRunner::Suspend(std::coroutine_handle<> at, WaitKind kind) {
  resumePoint = at;
  wait = kind;
  // Tick asks for a later frame than this one: a NextFrame wait begun in frame 10 resumes in frame
  // 11 at the earliest.
  yieldFrame = Engine::Get().GetTime().GetFrameCount();
}

bool CoroutineHandle::IsRunning() const {
  auto r = runner.lock();
  return r && !r->done && !r->stopped;
}

bool CoroutineHandle::await_suspend(Coroutine::Handle h) {
  auto* self = h.promise().runner;
  self->predicate = [r = runner] {
    // The weak reference lets the awaited runner be dropped meanwhile; a runner that is gone
    // counts as ended.
    auto s = r.lock();
    return !s || s->done || s->stopped;
  };
  self->Suspend(h, WaitKind::Until);
  return true;
}

void NextFrame::await_suspend(Coroutine::Handle h) const {
  h.promise().runner->Suspend(h, WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(Coroutine::Handle h) const {
  h.promise().runner->Suspend(h, WaitKind::EndOfFrame);
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
  auto* r = h.promise().runner;
  r->Suspend(h, WaitKind::Seconds);
  r->resumeTime = Engine::Get().GetTime().GetTime() + seconds;
}

void WaitUntil::await_suspend(Coroutine::Handle h) {
  auto* r = h.promise().runner;
  r->Suspend(h, WaitKind::Until);
  r->predicate = std::move(condition);
}

void WaitWhile::await_suspend(Coroutine::Handle h) {
  auto* r = h.promise().runner;
  r->Suspend(h, WaitKind::While);
  r->predicate = std::move(condition);
}

CoroutineScheduler::~CoroutineScheduler() {
  for (auto& r : runners) {
    if (r->root) r->root.destroy();
  }
}

CoroutineHandle CoroutineScheduler::Start(Component* owner, std::string name, Coroutine co) {
  auto r = std::make_shared<CoroutineRunner>();
  r->name = std::move(name);
  r->owner = owner;
  r->root = co.Release();
  if (!r->root) return {};
  r->root.promise().runner = r.get();
  r->resumePoint = r->root;
  // Listed before the first step, so a sequence that stops itself by name in that step is found.
  runners.push_back(r);
  CoroutineHandle handle{r};
  Resume(*r);
  // A sequence without waits has already ended here, so its frame is freed at once.
  Finish(r);
  return handle;
}

void CoroutineScheduler::Resume(CoroutineRunner& r) {
  r.wait = WaitKind::None;
  r.running = true;
  r.resumePoint.resume();
  r.running = false;
}

void CoroutineScheduler::Finish(const std::shared_ptr<CoroutineRunner>& r) {
  // A frame is destroyed only once it is suspended: a sequence may stop itself mid-step.
  if ((r->done || r->stopped) && !r->running && r->root) {
    r->root.destroy();
    r->root = nullptr;
    r->stopped = true;
  }
}

void CoroutineScheduler::Stop(const Component* owner, const std::string& name) {
  for (auto& r : runners) {
    if (r->owner == owner && r->name == name && !r->done) {
      r->stopped = true;
      Finish(r);
    }
  }
  Collect();
}

void CoroutineScheduler::StopAll(const Component* owner) {
  for (auto& r : runners) {
    if (r->owner == owner && !r->done) {
      r->stopped = true;
      Finish(r);
    }
  }
  Collect();
}

void CoroutineScheduler::Collect() {
  bool anyRunning = std::any_of(runners.begin(), runners.end(), [](auto& r) { return r->running; });
  // Inside a running step the list stays as it is; a later Stop or Tick drops the finished
  // runners.
  if (anyRunning) return;
  std::erase_if(runners, [](auto& r) { return !r->root; });
}

size_t CoroutineScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(runners.begin(), runners.end(),
                                           [](auto& r) { return r->root && !r->done && !r->stopped; }));
}

void CoroutineScheduler::TickAfterUpdate() { Tick(false); }

void CoroutineScheduler::TickEndOfFrame() { Tick(true); }

void CoroutineScheduler::Tick(bool endOfFrame) {
  const auto& t = Engine::Get().GetTime();
  const long long frame = t.GetFrameCount();
  // A resumed sequence may start others and grow the list, so the loop walks a copy, which also
  // keeps its runners alive.
  snapshot = runners;
  for (auto& r : snapshot) {
    if (!r->root || r->done || r->stopped || r->running) continue;
    bool ready = false;
    if (endOfFrame) {
      ready = r->wait == WaitKind::EndOfFrame;
    } else if (frame > r->yieldFrame) {
      switch (r->wait) {
        case WaitKind::NextFrame: ready = true; break;
        // The small tolerance keeps rounding in the summed times from costing an extra frame.
        case WaitKind::Seconds: ready = t.GetTime() >= r->resumeTime - 1e-9; break;
        case WaitKind::Until: ready = r->predicate(); break;
        case WaitKind::While: ready = !r->predicate(); break;
        case WaitKind::None:
        case WaitKind::EndOfFrame: break;
      }
    }
    if (ready) {
      // Cleared before resuming, because the step may reach another wait and store a new predicate
      // that must survive.
      r->predicate = nullptr;
      Resume(*r);
    }
    Finish(r);
  }
  snapshot.clear();
  Collect();
}

}  // namespace engine

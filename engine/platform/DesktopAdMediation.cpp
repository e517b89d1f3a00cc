/*
 * Runs a rewarded video as a small state machine. ShowRewardedVideo only notes the request and
 * picks the first state; FrameUpdate then advances it and calls the listener. A video that plays
 * goes through Opening, Playing, EndCard and back to Idle, while a refused one goes from
 * FailPending to Idle. Close ends it early from any of the three showing states.
 */
#include "engine/platform/DesktopAdMediation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/LogSafe.h"
#include "engine/platform/RewardedVideoView.h"

namespace engine {

namespace {

RewardedVideoView* View() {
  // Null without an engine, so callers test it; the states and reports then run on with no view.
  return Engine::Exists() ? Engine::Get().GetService<RewardedVideoView>() : nullptr;
}

}  // namespace

DesktopAdMediation::DesktopAdMediation(Availability availability) : availability(availability) {}

void DesktopAdMediation::Init(const std::string&, const std::vector<std::string>&) {
  // The key only identifies the app to a real network; the stand-in needs nothing from it.
  initialised = true;
}

bool DesktopAdMediation::IsRewardedVideoAvailable() const {
  return initialised && availability != Availability::None;
}

void DesktopAdMediation::ShowRewardedVideo(const std::string& requested) {
  if (state != State::Idle) {
    Log::Warn("Rewarded video {} asked for while another is showing", LogSafe(requested));
    return;
  }
  placement = requested;
  if (!IsRewardedVideoAvailable()) {
    failure = initialised ? "no video loaded" : "service not initialised";
    state = State::FailPending;
  } else if (availability == Availability::Fail) {
    failure = "the video could not be played";
    state = State::FailPending;
  } else {
    state = State::Opening;
  }
}

void DesktopAdMediation::FrameUpdate(float deltaTime) {
  if (paused) return;
  switch (state) {
    case State::Idle: return;
    case State::FailPending:
      // Idle is set before the report, so a listener may ask for another video from inside it;
      // ShowRewardedVideo turns down requests in any other state.
      state = State::Idle;
      if (listener.showFailed) listener.showFailed(failure);
      return;
    case State::Opening: {
      state = State::Playing;
      elapsed = 0;
      Log::Info("Rewarded video {} playing (desktop stand-in)", LogSafe(placement));
      if (RewardedVideoView* view = View()) view->Open(placement, VIDEO_SECONDS, [this] { Close(); });
      if (listener.opened) listener.opened();
      return;
    }
    case State::Playing:
      // Capped so the view never gets more than the full length: 5.9 + 0.3 gives 6.0, which also
      // ends the film.
      elapsed = std::min(elapsed + deltaTime, VIDEO_SECONDS);
      if (RewardedVideoView* view = View()) view->Progress(elapsed);
      if (elapsed >= VIDEO_SECONDS) {
        state = State::EndCard;
        elapsed = 0;
        if (listener.rewarded) listener.rewarded(placement);
      }
      return;
    case State::EndCard:
      elapsed += deltaTime;
      if (elapsed >= END_CARD_SECONDS) Close();
      return;
  }
}

void DesktopAdMediation::Close() {
  // A second Close, or one before a pending failure is reported, does nothing, so closed is
  // reported once per video.
  if (!IsShowing()) return;
  state = State::Idle;
  if (RewardedVideoView* view = View()) view->Close();
  if (listener.closed) listener.closed();
}

}  // namespace engine

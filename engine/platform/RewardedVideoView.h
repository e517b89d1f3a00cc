#pragma once
// What the desktop rewarded video draws on: the game registers one view as an engine service, and
// the desktop ad service opens it, tells it how far the video has run and closes it.

#include <functional>
#include <string>

namespace engine {

class RewardedVideoView {
 public:
  virtual ~RewardedVideoView() = default;
  /// A video starts for `placement`; the view calls `closeRequested` when the player closes it.
  virtual void Open(const std::string& placement, float durationSeconds,
                    std::function<void()> closeRequested) = 0;
  /// Seconds of the video played so far (0 to its duration); past the end the reward is earned.
  virtual void Progress(float elapsedSeconds) = 0;
  /// The video is gone.
  virtual void Close() = 0;
};

}  // namespace engine

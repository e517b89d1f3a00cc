#pragma once
// How far a real device has mixed: a silent clip that plays from the clock's start, whose playback
// position is the mixer's own time. Real output goes at the mixer's pace, however fast or slow the
// test runs, so tests wait on this clock instead of sleeping for a guessed while.
//
//   test::MixerClock clock(device);
//   ASSERT_TRUE(clock.WaitFor(0.25f));   // the device has mixed a quarter of a second since

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

namespace test {

class MixerClock {
 public:
  /// Longer than any test listens.
  static constexpr int SECONDS = 20;
  static constexpr int RATE = 44100;

  explicit MixerClock(engine::AudioDevice& device) : source(device) {
    source.SetClip(engine::AudioClip::FromSamples(std::vector<int16_t>(size_t(SECONDS) * RATE, 0), 1, RATE,
                                                  "MixerClock"));
    source.Play();
  }

  /// Seconds mixed since the clock started.
  float Seconds() const { return source.GetPlaybackPosition(); }
  /// Waits until `seconds` are mixed since the clock started; false if the clock ran out or `cap` of
  /// real time passed first (a device that stalls).
  bool WaitUntil(float seconds, std::chrono::milliseconds cap = std::chrono::seconds(10)) const {
    const auto end = std::chrono::steady_clock::now() + cap;
    while (Seconds() < seconds) {
      if (!source.IsPlaying() || std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  /// Waits until `seconds` more are mixed.
  bool WaitFor(float seconds, std::chrono::milliseconds cap = std::chrono::seconds(10)) const {
    return WaitUntil(Seconds() + seconds, cap);
  }

 private:
  engine::AudioSource source;
};

}  // namespace test

#pragma once
// CPU-side PCM sound: 16-bit mono or stereo samples at a sample rate, with a name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Immutable sound data, shared by every source that plays it. Plain data, so headless code and
/// content builders make clips without an audio device; the device uploads a clip on its first play.
class AudioClip {
 public:
  /// Clips from sample rates outside this range are refused.
  static constexpr int MIN_SAMPLE_RATE = 1000;
  static constexpr int MAX_SAMPLE_RATE = 192000;
  /// Tone peak: 0.85 of full scale, about −1.4 dBFS, so a tone never clips.
  static constexpr float TONE_PEAK = 0.85f;

  /// A clip of interleaved samples (`channels` 1 or 2). Null, with an error log line, when the samples
  /// are empty or not whole frames, or the channel count or sample rate is out of range.
  static std::shared_ptr<const AudioClip> FromSamples(std::vector<int16_t> samples, int channels,
                                                      int sampleRate, std::string name);
  /// A mono sine of `frequency` Hz lasting `seconds`, with 5 ms fades against clicks. Null, with an
  /// error log line, for a non-positive length, or a frequency outside (0, sampleRate / 2).
  static std::shared_ptr<const AudioClip> Tone(float frequency, float seconds, int sampleRate = 44100);

  const std::string& GetName() const { return name; }
  int GetChannels() const { return channels; }
  int GetSampleRate() const { return sampleRate; }
  /// Sample frames (one sample per channel each).
  int GetFrameCount() const { return static_cast<int>(samples.size()) / channels; }
  /// Length in seconds at pitch 1.
  float GetLength() const { return static_cast<float>(GetFrameCount()) / static_cast<float>(sampleRate); }
  /// Interleaved samples.
  const std::vector<int16_t>& GetSamples() const { return samples; }

 private:
  AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name);

  std::vector<int16_t> samples;
  int channels;
  int sampleRate;
  std::string name;
};

}  // namespace engine

#pragma once
// CPU-side PCM sound: 16-bit mono or stereo samples at a sample rate, with a name. The samples may
// come from a generator that runs on first use, so a clip that is never heard costs nothing to make.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// Immutable sound data, shared by every source that plays it. Plain data, so headless code and
/// content builders make clips without an audio device; the device uploads a clip on its first play.
/// Every method may be called from any thread.
class AudioClip {
 public:
  /// Makes a clip's interleaved samples.
  using Generator = std::function<std::vector<int16_t>()>;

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
  /// A clip of `frameCount` frames whose samples `generate` makes on the first GetSamples(), once, so
  /// the length is known before any sample exists. Null, with an error log line, for a non-positive
  /// frame count or the channel and sample-rate faults of FromSamples. A generator that returns a
  /// different number of samples is logged as an error and its output cut or padded with silence.
  static std::shared_ptr<const AudioClip> FromGenerator(int frameCount, int channels, int sampleRate,
                                                        std::string name, Generator generate);
  static std::shared_ptr<const AudioClip> Tone(float frequency, float seconds, int sampleRate = 44100);

  const std::string& GetName() const { return name; }
  int GetChannels() const { return channels; }
  int GetSampleRate() const { return sampleRate; }
  /// Sample frames (one sample per channel each).
  int GetFrameCount() const { return frameCount; }
  /// Length in seconds at pitch 1.
  float GetLength() const { return static_cast<float>(GetFrameCount()) / static_cast<float>(sampleRate); }
  /// Interleaved samples; the first call on a generated clip runs its generator (other callers wait).
  const std::vector<int16_t>& GetSamples() const;

 private:
  AudioClip(std::vector<int16_t> samples, int frameCount, int channels, int sampleRate, std::string name,
            Generator generate);
  static bool IsValidFormat(int channels, int sampleRate, const std::string& name);
  void Generate() const;

  // Written once, under `generated`, when the clip is lazy.
  mutable std::vector<int16_t> samples;
  mutable Generator generator;
  mutable std::once_flag generated;
  int frameCount;
  int channels;
  int sampleRate;
  std::string name;
};

}  // namespace engine

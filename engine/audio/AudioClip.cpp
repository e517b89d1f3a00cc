/*
 * Builds clips along two paths: samples handed over at once, or a generator stored for later. The
 * factories report a refusal by logging and returning null. Tone computes its samples eagerly and
 * ends in FromSamples, which does the remaining checks. GetSamples sends every reader through one
 * once-flag, so a lazy clip fills in its samples a single time, while its frame count is fixed
 * from the start.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::vector<int16_t> samples, int frameCount, int channels, int sampleRate,
                     std::string name, Generator generate)
    : samples(std::move(samples)),
      generator(std::move(generate)),
      frameCount(frameCount),
      channels(channels),
      sampleRate(sampleRate),
      name(std::move(name)) {}

bool AudioClip::IsValidFormat(int channels, int sampleRate, const std::string& name) {
  if (channels != 1 && channels != 2) {
    Log::Error("AudioClip '{}': {} channels, expected 1 or 2", name, channels);
    return false;
  }
  if (sampleRate < MIN_SAMPLE_RATE || sampleRate > MAX_SAMPLE_RATE) {
    Log::Error("AudioClip '{}': sample rate {} outside {}..{}", name, sampleRate, MIN_SAMPLE_RATE,
               MAX_SAMPLE_RATE);
    return false;
  }
  return true;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels,
                                                        int sampleRate, std::string name) {
  if (!IsValidFormat(channels, sampleRate, name)) return nullptr;
  if (samples.empty()) {
    Log::Error("AudioClip '{}': no samples", name);
    return nullptr;
  }
  // The format check above has already ruled out zero channels, so the modulo is defined. Five
  // samples in stereo would leave half a frame and are refused.
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Error("AudioClip '{}': {} samples do not make whole {}-channel frames", name, samples.size(),
               channels);
    return nullptr;
  }
  const int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
  // make_shared cannot reach the private constructor.
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(samples), frames, channels, sampleRate, std::move(name), nullptr));
}

std::shared_ptr<const AudioClip> AudioClip::FromGenerator(int frameCount, int channels, int sampleRate,
                                                          std::string name, Generator generate) {
  if (!IsValidFormat(channels, sampleRate, name)) return nullptr;
  if (frameCount <= 0 || !generate) {
    Log::Error("AudioClip '{}': nothing to generate ({} frames)", name, frameCount);
    return nullptr;
  }
  return std::shared_ptr<const AudioClip>(
      new AudioClip({}, frameCount, channels, sampleRate, std::move(name), std::move(generate)));
}

const std::vector<int16_t>& AudioClip::GetSamples() const {
  // For a clip from FromSamples this only sets the flag, as its generator is null. If a generator
  // throws, call_once leaves the flag unset and the next caller tries again.
  std::call_once(generated, [this] { Generate(); });
  return samples;
}

void AudioClip::Generate() const {
  if (!generator) return;
  samples = generator();
  // The captured state of a generator can be large; it is never needed again.
  generator = nullptr;
  const size_t expected = static_cast<size_t>(frameCount) * static_cast<size_t>(channels);
  if (samples.size() != expected) {
    Log::Error("AudioClip '{}': generator made {} samples, expected {}", name, samples.size(), expected);
    // Players were promised this length (a silent backend timed the clip by it), so keep it.
    samples.resize(expected, 0);
  }
}

std::shared_ptr<const AudioClip> AudioClip::Tone(float frequency, float seconds, int sampleRate) {
  std::string name = fmt::format("tone {} Hz", frequency);
  // Written as negated comparisons so that a NaN length or frequency is refused as well.
  if (!(seconds > 0.0f) || !(frequency > 0.0f) || !(frequency < static_cast<float>(sampleRate) / 2.0f)) {
    Log::Error("AudioClip '{}': cannot make a {} s tone at {} Hz sample rate", name, seconds, sampleRate);
    return nullptr;
  }
  const int frames = static_cast<int>(std::lround(seconds * static_cast<float>(sampleRate)));
  // At 44100 Hz the fade is 220 frames; a tone of 100 frames gets 50, so its two fades do not
  // overlap. The floor of 1 keeps the divisions below defined.
  const int fadeFrames = std::max(1, std::min(frames / 2, sampleRate / 200));
  std::vector<int16_t> samples(static_cast<size_t>(std::max(frames, 0)));
  const double step = 2.0 * std::numbers::pi * frequency / sampleRate;
  for (int i = 0; i < frames; ++i) {
    // The lowest of full level, fade-in and fade-out wins: with 220 fade frames, the first and
    // last frames are both scaled by 1/220, and frame 219 is the first to reach 1.
    const double fade = std::min({1.0, (i + 1.0) / fadeFrames, static_cast<double>(frames - i) / fadeFrames});
    samples[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::lround(TONE_PEAK * 32767.0 * fade * std::sin(step * i)));
  }
  return FromSamples(std::move(samples), 1, sampleRate, std::move(name));
}

}  // namespace engine

/*
 * Builds sounds as float buffers and turns them into 16-bit mono clips. Oscillators, noise,
 * filters and envelopes keep their state between calls and advance one sample per call, so each
 * note needs its own instances. A finished buffer may be folded into a loop, then ToPcm normalises
 * it when the clip's generator runs.
 */
#include "content/sounds/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace content::synth {

// A table is several times faster than std::sin, which keeps start-up synthesis short.
const float* SineTable() {
  static const auto table = [] {
    std::array<float, SINE_TABLE_SIZE + 1> t{};
    // The inclusive bound fills one extra entry, because Sine interpolates towards index + 1 even
    // from the last index, 4095.
    for (int i = 0; i <= SINE_TABLE_SIZE; ++i) {
      t[static_cast<size_t>(i)] = static_cast<float>(std::sin(TWO_PI * i / SINE_TABLE_SIZE));
    }
    return t;
  }();
  return table.data();
}

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * SAMPLE_RATE)); }

double NoteFrequency(int midiNote) { return 440.0 * std::exp2((midiNote - 69) / 12.0); }

Oscillator::Oscillator(double hertz)
    : cosStep(std::cos(TWO_PI * hertz / SAMPLE_RATE)), sinStep(std::sin(TWO_PI * hertz / SAMPLE_RATE)) {}

float Noise::Next() {
  // A zero state would stay zero forever; the constructor replaces seed 0 with 1.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

void StateVariable::Step(float x, double hertz, float damping) {
  if (hertz != tunedHertz) {
    tunedHertz = hertz;
    // The cutoff is capped at 7350 Hz, where the coefficient reaches 2 · sin(π/6) = 1.
    tuning =
        static_cast<float>(2.0 * std::sin(TWO_PI * 0.5 * std::min(hertz, SAMPLE_RATE / 6.0) / SAMPLE_RATE));
  }
  // Order matters: low takes the previous band, high the new low, and band is updated last.
  low += tuning * band;
  const float high = x - low - damping * band;
  band += tuning * high;
}

float StateVariable::Band(float x, double hertz, float damping) {
  Step(x, hertz, damping);
  return band;
}

float StateVariable::Low(float x, double hertz, float damping) {
  Step(x, hertz, damping);
  return low;
}

Decay::Decay(double seconds) {
  // Zero seconds keeps factor at 1, so the level never falls.
  if (seconds > 0.0) factor = static_cast<float>(std::exp(-1.0 / (seconds * SAMPLE_RATE)));
}

Envelope::Envelope(double length, double attack, double decay, double release)
    : lengthFrames(Frames(length)),
      attackFrames(Frames(attack)),
      releaseFrames(Frames(release)),
      fall(decay > 0.0 ? decay : 0.0) {}

Buffer LoopWithCrossfade(const Buffer& rendered, double fadeSeconds) {
  // Needs at least two samples, or the clamp's upper bound drops below 1. The result is shorter by
  // the fade: 10 s with a 1 s fade leaves 396900 frames.
  const size_t fade =
      static_cast<size_t>(std::clamp(Frames(fadeSeconds), 1, static_cast<int>(rendered.size() / 2)));
  Buffer loop(rendered.begin(), rendered.end() - static_cast<std::ptrdiff_t>(fade));
  // The loop's last sample is followed by rendered[size - fade] in the source, which is exactly
  // where the crossfade starts, so the seam is as smooth as the rendering itself.
  for (size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    loop[i] = loop[i] * w + rendered[loop.size() + i] * (1.0f - w);
  }
  return loop;
}

std::vector<int16_t> ToPcm(const Buffer& samples, float peak) {
  float largest = 0.0f;
  for (float s : samples) largest = std::max(largest, std::abs(s));
  // Silence gets scale 0 instead of a division by zero.
  const float scale = largest > 0.0f ? peak * 32767.0f / largest : 0.0f;
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float v = std::clamp(samples[i] * scale, -32767.0f, 32767.0f);
    // The cast truncates towards zero, so adding half away from zero rounds to nearest: −2.6
    // becomes −3.1, then −3.
    pcm[i] = static_cast<int16_t>(v >= 0.0f ? v + 0.5f : v - 0.5f);
  }
  return pcm;
}

std::shared_ptr<const engine::AudioClip> LazyClip(int frames, float peak, std::string name,
                                                  std::function<Buffer()> render) {
  return engine::AudioClip::FromGenerator(
      frames, 1, SAMPLE_RATE, std::move(name),
      [peak, render = std::move(render)] { return ToPcm(render(), peak); });
}

}  // namespace content::synth

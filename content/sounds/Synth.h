#pragma once
// A small synthesiser toolkit for the game's sounds: oscillators, noise, filters, envelopes, and
// mixing notes into float buffers that become clips.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace content::synth {

inline constexpr int SAMPLE_RATE = 44100;
inline constexpr double TWO_PI = 6.283185307179586;

/// Mono samples at SAMPLE_RATE, nominally in −1..1.
using Buffer = std::vector<float>;

/// Whole frames in `seconds`.
int Frames(double seconds);
/// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteFrequency(int midiNote);
inline constexpr int SINE_TABLE_SIZE = 4096;
/// sin(2π · i / SINE_TABLE_SIZE) for i = 0..SINE_TABLE_SIZE.
const float* SineTable();

/// sin(2π · phase) from a table; `phase` in cycles, any value. Inline: it runs for most samples.
inline float Sine(double phase) {
  const double position = (phase - std::floor(phase)) * SINE_TABLE_SIZE;
  const int index = static_cast<int>(position);
  const float fraction = static_cast<float>(position - index);
  const float* table = SineTable();
  return table[index] + fraction * (table[index + 1] - table[index]);
}

/// A sine at a fixed frequency, sample by sample: a rotation per sample, several times cheaper than
/// a table look-up, so the dense chords of the music build quickly.
class Oscillator {
 public:
  explicit Oscillator(double hertz);
  float Next() {
    const double value = y;
    const double nextX = x * cosStep - y * sinStep;
    y = x * sinStep + y * cosStep;
    x = nextX;
    return static_cast<float>(value);
  }

 private:
  double cosStep;
  double sinStep;
  double x = 1.0;
  double y = 0.0;
};

/// Deterministic white noise in −1..1 (xorshift), so every build makes the same clip.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
  float Next();
  /// Uniform in [min, max).
  float Range(float min, float max) { return min + (max - min) * 0.5f * (Next() + 1.0f); }

 private:
  uint32_t state;
};

/// One-pole low-pass; `High` gives the complementary high-pass.
class OnePole {
 public:
  /// w / (1 + w) follows 1 − exp(−w) closely enough for tone shaping, without an exp per sample
  /// in filters that sweep.
  void SetCutoff(double hertz) {
    const double w = TWO_PI * hertz / SAMPLE_RATE;
    coefficient = static_cast<float>(w / (1.0 + w));
  }
  float Low(float x) { return state += coefficient * (x - state); }
  float High(float x) { return x - Low(x); }

 private:
  float coefficient = 1.0f;
  float state = 0.0f;
};

/// State-variable filter (Chamberlin) whose cutoff may change every sample; stable below ~SAMPLE_RATE / 6.
class StateVariable {
 public:
  /// Band-pass output at `hertz`; `damping` 0.1 (narrow) .. 1.4 (wide).
  float Band(float x, double hertz, float damping);
  /// Low-pass output of the same step.
  float Low(float x, double hertz, float damping);

 private:
  void Step(float x, double hertz, float damping);
  float low = 0.0f;
  float band = 0.0f;
  // The tuning coefficient, kept while the cutoff stays the same (most filters never sweep).
  double tunedHertz = -1.0;
  float tuning = 0.0f;
};

/// exp(−t / seconds), sample by sample (a multiply per sample instead of an exp).
class Decay {
 public:
  explicit Decay(double seconds);
  float Next() {
    const float value = level;
    level *= factor;
    return value;
  }

 private:
  float level = 1.0f;
  float factor = 1.0f;
};

/// Attack-decay envelope, sample by sample, that reaches exactly zero at `length`: a linear rise over
/// `attack`, an exponential fall with time constant `decay` (0: none), and a linear release over the
/// last `release` seconds.
class Envelope {
 public:
  Envelope(double length, double attack, double decay, double release);
  float Next() {
    if (frame >= lengthFrames) return 0.0f;
    float level =
        frame < attackFrames ? static_cast<float>(frame) / static_cast<float>(attackFrames) : fall.Next();
    const int left = lengthFrames - frame;
    if (left < releaseFrames) level *= static_cast<float>(left) / static_cast<float>(releaseFrames);
    ++frame;
    return level;
  }

 private:
  int frame = 0;
  int lengthFrames;
  int attackFrames;
  int releaseFrames;
  Decay fall;
};

/// Adds `voice(t)` (t in seconds from the note's start) for `seconds` into `out` from `startSeconds`.
/// With `wrap` the part past the end continues at the start, so a loop's last notes ring into its
/// first bar without a seam; without it the part past the end is dropped.
template <typename Voice>
void Mix(Buffer& out, double startSeconds, double seconds, bool wrap, Voice&& voice) {
  const int start = Frames(startSeconds);
  const int count = Frames(seconds);
  const int size = static_cast<int>(out.size());
  for (int i = 0; i < count; ++i) {
    int at = start + i;
    if (at >= size) {
      if (!wrap) break;
      at %= size;
    }
    out[static_cast<size_t>(at)] += voice(static_cast<double>(i) / SAMPLE_RATE);
  }
}

/// Crossfades the last `fadeSeconds` of `rendered` into its start and drops them, so a texture with
/// no note boundaries (crowd noise) loops seamlessly.
Buffer LoopWithCrossfade(const Buffer& rendered, double fadeSeconds);

/// Scales the samples so that their largest magnitude is `peak` (of full scale) as 16-bit PCM.
std::vector<int16_t> ToPcm(const Buffer& samples, float peak);
/// A clip of `frames` frames that `render` synthesises on its first use, scaled by ToPcm: a sound
/// nobody plays (every sound, headless) is never synthesised. `render` must make exactly `frames`.
std::shared_ptr<const engine::AudioClip> LazyClip(int frames, float peak, std::string name,
                                                  std::function<Buffer()> render);

}  // namespace content::synth

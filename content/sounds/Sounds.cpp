#include "content/sounds/Sounds.h"

// Sections: instruments (voices mixed into buffers) · effects · music · the effect list and manager.
// Every clip is mono 44.1 kHz, normalised to CLIP_PEAK; levels between sounds come from the sources'
// volumes. Noise has fixed seeds, so every run makes the same clips.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "game/audio/AudioManager.h"
#include "game/audio/Track.h"
#include "content/sounds/Synth.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"

namespace content {

namespace {

using synth::Buffer;
using synth::Decay;
using synth::Envelope;
using synth::Frames;
using synth::Mix;
using synth::Noise;
using synth::NoteFrequency;
using synth::OnePole;
using synth::Oscillator;
using synth::SAMPLE_RATE;
using synth::Sine;
using synth::StateVariable;
using Clip = std::shared_ptr<const engine::AudioClip>;

Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(Frames(seconds)), 0.0f); }

float Saw(double phase) { return static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0); }
float Triangle(double phase) {
  return static_cast<float>(4.0 * std::abs(phase - std::floor(phase) - 0.5) - 1.0);
}

// ---------------------------------------------------------------------------------------------
// Instruments

// A struck metal bar: inharmonic partials that die faster the higher they are.
void Bell(Buffer& out, double start, int note, double decay, float level, bool wrap) {
  const double f = NoteFrequency(note);
  const double length = decay * 5.0;
  Envelope body(length, 0.002, decay, 0.02);
  Envelope ring(length, 0.001, decay * 0.4, 0.02);
  Envelope glint(length, 0.001, decay * 0.15, 0.02);
  Oscillator fundamental(f);
  Oscillator second(2.76 * f);
  Oscillator third(5.4 * f);
  Mix(out, start, length, wrap, [=](double) mutable {
    return level * (fundamental.Next() * body.Next() + 0.4f * second.Next() * ring.Next() +
                    0.2f * third.Next() * glint.Next());
  });
}

// Brass: two slightly detuned saws through a low-pass that opens with the attack ("blat"),
// with vibrato on long notes. `wah` > 0 sweeps the filter closed again over the note.
void Brass(Buffer& out, double start, double length, int note, float level, double wah, bool wrap) {
  const double f = NoteFrequency(note);
  double phaseA = 0.0;
  double phaseB = 0.3;
  OnePole first;
  OnePole second;
  Decay blat(0.03);
  Envelope shape(length, 0.02, 0.0, 0.06);
  Mix(out, start, length, wrap, [=](double t) mutable {
    const double vibrato = t > 0.2 ? 1.0 + 0.006 * Sine(5.5 * t) * std::min(1.0, (t - 0.2) * 4.0) : 1.0;
    phaseA += f * vibrato * 1.003 / SAMPLE_RATE;
    phaseB += f * vibrato * 0.997 / SAMPLE_RATE;
    const double open = 1.0 - blat.Next();
    const double closing = wah > 0.0 ? Sine(0.5 * std::min(1.0, t / length)) * wah : 0.0;
    const double cutoff = f * (1.2 + 4.0 * open * (1.0 - 0.3 * t / length) + 6.0 * closing);
    first.SetCutoff(cutoff);
    second.SetCutoff(cutoff);
    const float raw = 0.5f * (Saw(phaseA) + Saw(phaseB));
    return level * second.Low(first.Low(raw)) * shape.Next();
  });
}

// A soft electric piano: a sine with a quickly fading octave and tine.
void Piano(Buffer& out, double start, double length, int note, float level, bool wrap) {
  const double f = NoteFrequency(note);
  Decay octave(0.15);
  Decay tine(0.03);
  Envelope shape(length, 0.004, 0.7, 0.08);
  Oscillator fundamental(f);
  Oscillator octaveUp(2.0 * f);
  Oscillator tineTone(7.0 * f);
  Mix(out, start, length, wrap, [=](double) mutable {
    const float tone =
        fundamental.Next() + 0.35f * octaveUp.Next() * octave.Next() + 0.08f * tineTone.Next() * tine.Next();
    return level * tone * shape.Next();
  });
}

// Round bass: a triangle with a sine an octave below it.
void SoftBass(Buffer& out, double start, double length, int note, float level, bool wrap) {
  const double f = NoteFrequency(note);
  Envelope shape(length, 0.006, 0.45, 0.05);
  Oscillator sub(0.5 * f);
  Mix(out, start, length, wrap,
      [=](double t) mutable { return level * (0.7f * Triangle(f * t) + 0.5f * sub.Next()) * shape.Next(); });
}

// Driving bass: a saw whose low-pass closes quickly after each pluck.
void SawBass(Buffer& out, double start, double length, int note, float level, bool wrap) {
  const double f = NoteFrequency(note);
  OnePole first;
  OnePole second;
  Decay pluck(0.05);
  Envelope shape(length, 0.003, 0.25, 0.03);
  Mix(out, start, length, wrap, [=](double t) mutable {
    const double cutoff = f * (1.5 + 6.0 * pluck.Next());
    first.SetCutoff(cutoff);
    second.SetCutoff(cutoff);
    return level * second.Low(first.Low(Saw(f * t))) * shape.Next();
  });
}

void Kick(Buffer& out, double start, float level, bool wrap) {
  const double length = 0.32;
  double phase = 0.0;
  Decay drop(0.035);
  Envelope shape(length, 0.0015, 0.11, 0.03);
  Mix(out, start, length, wrap, [=](double) mutable {
    phase += (45.0 + 75.0 * drop.Next()) / SAMPLE_RATE;
    return level * Sine(phase) * shape.Next();
  });
}

void Snare(Buffer& out, double start, float level, uint32_t seed, bool wrap) {
  const double length = 0.18;
  Noise noise(seed);
  OnePole high;
  high.SetCutoff(1500.0);
  Envelope rattleShape(length, 0.001, 0.05, 0.03);
  Envelope bodyShape(length, 0.001, 0.03, 0.03);
  Oscillator tone(185.0);
  Mix(out, start, length, wrap, [=](double) mutable {
    const float rattle = high.High(noise.Next()) * rattleShape.Next();
    const float body = tone.Next() * bodyShape.Next();
    return level * (rattle + 0.6f * body);
  });
}

void Hat(Buffer& out, double start, float level, uint32_t seed, bool wrap) {
  const double length = 0.06;
  Noise noise(seed);
  OnePole first;
  OnePole second;
  first.SetCutoff(7000.0);
  second.SetCutoff(7000.0);
  Envelope shape(length, 0.0005, 0.014, 0.01);
  Mix(out, start, length, wrap,
      [=](double) mutable { return level * second.High(first.High(noise.Next())) * shape.Next(); });
}

// A hand clap: a few quick bursts of band-passed noise, then a short tail.
void Clap(Buffer& out, double start, float level, uint32_t seed, double tail, bool wrap) {
  const double length = 0.03 + tail * 3.0;
  Noise noise(seed);
  StateVariable band;
  const double centre = 1100.0 + 600.0 * (seed % 7) / 6.0;
  Envelope shape(length, 0.0005, tail, 0.01);
  Mix(out, start, length, wrap, [=](double t) mutable {
    // Three quick bursts before the tail: hands never meet in one go.
    const float burst = t < 0.03 ? 0.6f + 0.4f * Sine(t / 0.01 + 0.25) : 1.0f;
    return level * band.Band(noise.Next(), centre, 0.6f) * shape.Next() * burst;
  });
}

// Many people clapping: claps at random moments, `rate` per second scaled by `level(t)`. A few
// claps are rendered once and placed at random levels, which sounds as varied and costs far less.
void Applause(Buffer& out, double length, double rate, uint32_t seed,
              const std::function<float(double)>& level) {
  constexpr int VARIANTS = 8;
  const double clapSeconds = 0.05;
  Buffer claps[VARIANTS];
  for (int v = 0; v < VARIANTS; ++v) {
    claps[v] = Silence(clapSeconds);
    Clap(claps[v], 0.0, 1.0f, seed * 31u + static_cast<uint32_t>(v), 0.006, false);
  }
  Noise timing(seed);
  for (double t = 0.0; t < length;) {
    const float here = level(t);
    if (here > 0.01f) {
      const Buffer& clap = claps[static_cast<int>(timing.Range(0.0f, 0.999f) * VARIANTS)];
      const size_t start = static_cast<size_t>(Frames(t));
      const float gain = here * timing.Range(0.4f, 1.0f);
      for (size_t i = 0; i < clap.size() && start + i < out.size(); ++i) out[start + i] += gain * clap[i];
    }
    // Exponential gaps make the claps irregular like a real crowd's.
    t += -std::log(std::max(1e-4f, timing.Range(0.0f, 1.0f))) / rate;
  }
}

// A crowd's voices: noise shaped by three vowel-like bands, slowly swelling and falling.
void CrowdVoices(Buffer& out, double length, uint32_t seed, const std::function<float(double)>& level) {
  Noise noise(seed);
  StateVariable low;
  StateVariable mid;
  StateVariable high;
  Mix(out, 0.0, length, false, [&](double t) {
    const float n = noise.Next();
    const float voices =
        low.Band(n, 600.0, 0.5f) + 0.7f * mid.Band(n, 1150.0, 0.45f) + 0.3f * high.Band(n, 2500.0, 0.5f);
    const float murmur = 0.85f + 0.15f * Sine(0.7 * t) * Sine(1.9 * t + 0.3);
    return voices * murmur * level(t);
  });
}

// ---------------------------------------------------------------------------------------------
// Effects

// A spring: a pitch that rises and wobbles as it settles.
Buffer JumpSound(double length) {
  Buffer out = Silence(length);
  double phase = 0.0;
  Decay settle(0.05);
  Decay spring(0.08);
  Envelope shape(length, 0.004, 0.07, 0.02);
  Mix(out, 0.0, length, false, [&](double t) {
    const double rise = 1.0 + 0.7 * (1.0 - settle.Next());
    const double wobble = 1.0 + 0.12 * Sine(16.0 * t) * spring.Next();
    phase += 300.0 * rise * wobble / SAMPLE_RATE;
    return (Sine(phase) + 0.25f * Sine(2.0 * phase)) * shape.Next();
  });
  return out;
}

// The ball through the net: noise whose band falls as the net is brushed top to bottom.
Buffer Swish(uint32_t seed, double length, double top) {
  Buffer out = Silence(length);
  Noise noise(seed);
  StateVariable band;
  StateVariable rustle;
  Envelope shape(length, 0.03, length * 0.4, 0.08);
  Mix(out, 0.0, length, false, [&](double t) {
    const double centre = top * (1.0 - 0.65 * t / length);
    const float n = noise.Next();
    const float air = band.Band(n, centre, 0.7f) + 0.5f * rustle.Band(n, centre * 0.45, 1.0f);
    return air * shape.Next();
  });
  return out;
}

// A referee's pea whistle: a high tone with a fast trill and some breath.
Buffer Whistle(double length) {
  Buffer out = Silence(length);
  Noise noise(7);
  StateVariable breath;
  double phase = 0.0;
  Envelope shape(length, 0.012, 0.0, 0.06);
  Mix(out, 0.0, length, false, [&](double t) {
    const float trill = Sine(27.0 * t);
    phase += (2800.0 + 120.0 * trill) / SAMPLE_RATE;
    const float tone = Sine(phase) * (0.75f + 0.25f * trill);
    const float air = 0.3f * breath.Band(noise.Next(), 2800.0, 0.3f);
    return (tone + air) * shape.Next();
  });
  return out;
}

// Short linear fades on both ends, so a noise texture starts and stops without a click.
void FadeEdges(Buffer& samples, double seconds) {
  const size_t fade = std::min(samples.size() / 2, static_cast<size_t>(Frames(seconds)));
  for (size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    samples[i] *= w;
    samples[samples.size() - 1 - i] *= w;
  }
}

// The cheer in three parts: swelling up from a murmur, a steady roar that loops, dying away.
Buffer CheerStart(double length) {
  Buffer out = Silence(length);
  auto level = [=](double t) { return static_cast<float>(0.15 + 0.85 * (t / length) * (t / length)); };
  CrowdVoices(out, length, 101, level);
  Applause(out, length, 30.0, 102, [&](double t) { return 0.25f * level(t); });
  FadeEdges(out, 0.01);
  return out;
}

Buffer CheerLoop(double length) {
  const double fade = 0.25;
  Buffer rendered = Silence(length + fade);
  auto level = [](double) { return 1.0f; };
  CrowdVoices(rendered, length + fade, 201, level);
  Applause(rendered, length + fade, 35.0, 202, [](double) { return 0.25f; });
  return synth::LoopWithCrossfade(rendered, fade);
}

Buffer CheerEnd(double length) {
  Buffer out = Silence(length);
  auto level = [=](double t) { return static_cast<float>(std::exp(-t / 0.35) * (1.0 - t / length)); };
  CrowdVoices(out, length, 301, level);
  Applause(out, length, 30.0, 302, [&](double t) { return 0.25f * level(t); });
  FadeEdges(out, 0.01);
  return out;
}

// Applause that rises quickly, holds and thins out, over a crowd's voices.
Buffer ClappingCrowd(uint32_t seed, double length, float voices) {
  Buffer out = Silence(length);
  auto level = [=](double t) {
    return static_cast<float>(std::min(1.0, t / 0.12) * std::min(1.0, (length - t) / (length * 0.45)));
  };
  CrowdVoices(out, length, seed, [&](double t) { return voices * level(t); });
  Applause(out, length, 70.0, seed + 1, level);
  return out;
}

// The round is won: a quick bright "ta-da" over applause.
Buffer RoundWonSound(double length) {
  Buffer out = ClappingCrowd(401, length, 0.5f);
  Brass(out, 0.0, 0.12, 79, 0.25f, 0.0, false);
  Brass(out, 0.13, 0.5, 84, 0.25f, 0.0, false);
  Brass(out, 0.13, 0.5, 76, 0.15f, 0.0, false);
  return out;
}

// The round is lost: a sad trombone, sliding down with a "wah" on every note.
Buffer RoundLostSound(double length) {
  Buffer out = Silence(length);
  Brass(out, 0.0, 0.28, 55, 0.5f, 0.5, false);
  Brass(out, 0.3, 0.28, 54, 0.5f, 0.5, false);
  Brass(out, 0.6, 0.28, 53, 0.5f, 0.5, false);
  Brass(out, 0.9, 0.55, 52, 0.5f, 0.8, false);
  return out;
}

// The trophy arrives: G, C, E, then a held G with a third under it.
Buffer Fanfare(double length) {
  Buffer out = Silence(length);
  Brass(out, 0.0, 0.13, 67, 0.4f, 0.0, false);
  Brass(out, 0.14, 0.13, 72, 0.4f, 0.0, false);
  Brass(out, 0.28, 0.13, 76, 0.4f, 0.0, false);
  Brass(out, 0.42, 0.9, 79, 0.4f, 0.0, false);
  Brass(out, 0.42, 0.9, 76, 0.25f, 0.0, false);
  Brass(out, 0.42, 0.9, 72, 0.2f, 0.0, false);
  return out;
}

// A diamond: three quick chimes climbing an E major triad.
Buffer DiamondChime(double length) {
  Buffer out = Silence(length);
  const int notes[] = {88, 95, 100};
  for (int i = 0; i < 3; ++i) Bell(out, 0.06 * i, notes[i], 0.07, 0.5f, false);
  return out;
}

// Diamonds credited: a longer cascade up two octaves of C major, closing on a chord.
Buffer RewardCascade(double length) {
  Buffer out = Silence(length);
  const int notes[] = {84, 88, 91, 96, 100, 103};
  for (int i = 0; i < 6; ++i) Bell(out, 0.07 * i, notes[i], 0.08, 0.45f, false);
  Bell(out, 0.45, 96, 0.12, 0.35f, false);
  Bell(out, 0.45, 103, 0.12, 0.3f, false);
  return out;
}

// The tournament mark lands: a falling low thump with a short slap.
Buffer Thud(double length) {
  Buffer out = Silence(length);
  Noise noise(11);
  OnePole click;
  click.SetCutoff(2000.0);
  StateVariable slap;
  double phase = 0.0;
  Decay drop(0.03);
  Envelope bodyShape(length, 0.001, 0.09, 0.03);
  Envelope hitShape(length, 0.0005, 0.004, 0.03);
  Envelope woodShape(length, 0.0005, 0.03, 0.03);
  Mix(out, 0.0, length, false, [&](double) {
    phase += (50.0 + 100.0 * drop.Next()) / SAMPLE_RATE;
    const float n = noise.Next();
    const float body = Sine(phase) * bodyShape.Next();
    const float hit = 0.6f * click.Low(n) * hitShape.Next();
    const float wood = 0.8f * slap.Band(n, 350.0, 0.5f) * woodShape.Next();
    return body + hit + wood;
  });
  return out;
}

// A panel sliding past: a rising band of noise with a bell-shaped swell.
Buffer Whoosh(double length) {
  Buffer out = Silence(length);
  Noise noise(13);
  StateVariable band;
  OnePole body;
  body.SetCutoff(400.0);
  Mix(out, 0.0, length, false, [&](double t) {
    const double u = t / length;
    const float half = Sine(0.5 * u);
    const float swell = half * half;
    const float n = noise.Next();
    return swell * (band.Band(n, 400.0 * std::pow(9.0, u), 0.6f) + 0.4f * body.Low(n));
  });
  return out;
}

// A crisp tick: a short high ping with a tiny burst of noise on the front.
Buffer Click(double length) {
  Buffer out = Silence(length);
  Noise noise(17);
  OnePole high;
  high.SetCutoff(3000.0);
  Envelope pingShape(length, 0.0003, 0.005, 0.005);
  Envelope tickShape(length, 0.0002, 0.0015, 0.005);
  Mix(out, 0.0, length, false, [&](double t) {
    const float ping = Sine(2400.0 * t) * pingShape.Next();
    const float tick = 0.6f * high.High(noise.Next()) * tickShape.Next();
    return ping + tick;
  });
  return out;
}

// ---------------------------------------------------------------------------------------------
// Music. Both loops are whole bars; notes past the end ring on into the first bar (wrap), so the
// loop seam is as smooth as any other moment of the track.

// A laid-back groove at 96 BPM: Cmaj7 Am7 Dm7 G7, an electric piano, a round bass, soft drums
// with swung hats, and a chime melody in the second half.
// Both tracks repeat a four-bar pattern; it is rendered once (its tails wrapping into its own first
// bar) and played twice, and the second half adds a melody. Every distinct note is rendered once
// and then placed wherever it sounds, which keeps start-up synthesis short.
constexpr int PATTERN_BARS = 4;
constexpr int TRACK_BARS = 8;
constexpr double MENU_BPM = 96.0;
constexpr double MATCH_BPM = 128.0;

// Frames of a track at `bpm`: the pattern's frames, repeated (as Repeat makes them).
int TrackFrames(double bpm) {
  const double bar = 4.0 * (60.0 / bpm);
  return TRACK_BARS / PATTERN_BARS * Frames(bar * PATTERN_BARS);
}

Buffer Repeat(const Buffer& pattern, int times) {
  Buffer out;
  out.reserve(pattern.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
  return out;
}

// Adds `voice` × `gain` into `out` from `startSeconds`, wrapping past the end into the start.
void Place(Buffer& out, const Buffer& voice, double startSeconds, float gain) {
  const size_t size = out.size();
  size_t at = static_cast<size_t>(Frames(startSeconds)) % size;
  for (float sample : voice) {
    out[at] += gain * sample;
    if (++at == size) at = 0;
  }
}

// A voice rendered on its own at full level, to be placed many times.
template <typename Draw>
Buffer Render(double seconds, Draw&& draw) {
  Buffer voice = Silence(seconds);
  draw(voice);
  return voice;
}

// Renders each (note, variant) once.
class NoteCache {
 public:
  template <typename Draw>
  const Buffer& Get(int key, double seconds, Draw&& draw) {
    auto it = voices.find(key);
    if (it == voices.end()) it = voices.emplace(key, Render(seconds, draw)).first;
    return it->second;
  }

 private:
  std::map<int, Buffer> voices;
};

// A laid-back groove at 96 BPM: Cmaj7 Am7 Dm7 G7, an electric piano, a round bass, soft drums
// with swung hats, and a chime melody in the second half.
Buffer MenuGroove() {
  const double beat = 60.0 / MENU_BPM;
  const double bar = 4.0 * beat;
  Buffer pattern = Silence(bar * PATTERN_BARS);
  const int chords[PATTERN_BARS][4] = {
      {60, 64, 67, 71}, {57, 60, 64, 67}, {62, 65, 69, 72}, {55, 59, 62, 65}};
  const int roots[PATTERN_BARS] = {36, 33, 38, 31};
  NoteCache piano;
  NoteCache bass;
  auto pianoNote = [&](int note) -> const Buffer& {
    return piano.Get(note, 1.0, [&](Buffer& b) { Piano(b, 0.0, 1.0, note, 1.0f, false); });
  };
  // Long and short bass notes share a cache by their key's sign.
  auto bassNote = [&](int note, double length) -> const Buffer& {
    return bass.Get(length > 0.4 ? note : -note, length,
                    [&](Buffer& b) { SoftBass(b, 0.0, length, note, 1.0f, false); });
  };
  const Buffer kick = Render(0.32, [](Buffer& b) { Kick(b, 0.0, 1.0f, false); });
  Buffer snares[2];
  Buffer hats[4];
  for (uint32_t v = 0; v < 2; ++v)
    snares[v] = Render(0.18, [v](Buffer& b) { Snare(b, 0.0, 1.0f, 1000u + v, false); });
  for (uint32_t v = 0; v < 4; ++v)
    hats[v] = Render(0.06, [v](Buffer& b) { Hat(b, 0.0, 1.0f, 3000u + v, false); });
  for (int b = 0; b < PATTERN_BARS; ++b) {
    const double at = b * bar;
    for (int note : chords[b]) {
      Place(pattern, pianoNote(note), at, 0.16f);
      Place(pattern, pianoNote(note), at + 2.5 * beat, 0.12f);
    }
    Place(pattern, bassNote(roots[b], 0.55), at, 0.5f);
    Place(pattern, bassNote(roots[b] + 12, 0.3), at + 1.5 * beat, 0.35f);
    Place(pattern, bassNote(roots[b] + 7, 0.55), at + 2.0 * beat, 0.45f);
    Place(pattern, bassNote(roots[b], 0.3), at + 3.5 * beat, 0.35f);
    Place(pattern, kick, at, 0.55f);
    Place(pattern, kick, at + 2.5 * beat, 0.45f);
    Place(pattern, snares[0], at + beat, 0.18f);
    Place(pattern, snares[1], at + 3.0 * beat, 0.18f);
    for (int e = 0; e < 8; ++e) {
      // Swing: every second eighth comes late.
      const double offset = (e / 2) * beat + (e % 2 ? 0.58 * beat : 0.0);
      Place(pattern, hats[e % 4], at + offset, e % 2 ? 0.07f : 0.11f);
    }
  }
  Buffer out = Repeat(pattern, TRACK_BARS / PATTERN_BARS);
  struct Note {
    int bar;
    double beat;
    int note;
  };
  const Note melody[] = {{4, 0.0, 76}, {4, 1.0, 79}, {4, 2.5, 81}, {5, 0.0, 79}, {5, 1.5, 76},
                         {5, 3.0, 72}, {6, 0.0, 74}, {6, 1.0, 77}, {6, 2.0, 81}, {6, 3.0, 79},
                         {7, 0.0, 74}, {7, 1.0, 71}, {7, 2.0, 67}};
  for (const Note& n : melody) Bell(out, n.bar * bar + n.beat * beat, n.note, 0.25, 0.12f, true);
  return out;
}

// A driving beat at 128 BPM: Am F C G, four-on-the-floor, claps, sixteenth hats, an eighth-note
// saw bass, off-beat stabs, and an arpeggio in the second half.
Buffer MatchBeat() {
  const double beat = 60.0 / MATCH_BPM;
  const double bar = 4.0 * beat;
  Buffer pattern = Silence(bar * PATTERN_BARS);
  const int chords[PATTERN_BARS][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
  const int roots[PATTERN_BARS] = {33, 29, 36, 31};
  NoteCache bass;
  NoteCache stabs;
  NoteCache arpeggio;
  const Buffer kick = Render(0.32, [](Buffer& b) { Kick(b, 0.0, 1.0f, false); });
  Buffer claps[2];
  Buffer hats[4];
  for (uint32_t v = 0; v < 2; ++v)
    claps[v] = Render(0.2, [v](Buffer& b) { Clap(b, 0.0, 1.0f, 5000u + v, 0.05, false); });
  for (uint32_t v = 0; v < 4; ++v)
    hats[v] = Render(0.06, [v](Buffer& b) { Hat(b, 0.0, 1.0f, 7000u + v, false); });
  for (int b = 0; b < PATTERN_BARS; ++b) {
    const double at = b * bar;
    for (int q = 0; q < 4; ++q) Place(pattern, kick, at + q * beat, 0.6f);
    Place(pattern, claps[0], at + beat, 0.3f);
    Place(pattern, claps[1], at + 3.0 * beat, 0.3f);
    for (int s = 0; s < 16; ++s) Place(pattern, hats[s % 4], at + s * beat / 4.0, s % 4 == 2 ? 0.12f : 0.05f);
    for (int e = 0; e < 8; ++e) {
      const int note = roots[b] + (e % 2 ? 12 : 0);
      const Buffer& pluck = bass.Get(note, 0.2, [&](Buffer& v) { SawBass(v, 0.0, 0.2, note, 1.0f, false); });
      Place(pattern, pluck, at + e * beat / 2.0, 0.4f);
    }
    for (int note : chords[b]) {
      const Buffer& stab =
          stabs.Get(note, 0.16, [&](Buffer& v) { Brass(v, 0.0, 0.16, note, 1.0f, 0.0, false); });
      Place(pattern, stab, at + 1.5 * beat, 0.07f);
      Place(pattern, stab, at + 3.5 * beat, 0.07f);
    }
  }
  Buffer out = Repeat(pattern, TRACK_BARS / PATTERN_BARS);
  for (int b = PATTERN_BARS; b < TRACK_BARS; ++b) {
    const int* chord = chords[b % PATTERN_BARS];
    for (int e = 0; e < 8; ++e) {
      const int note = chord[e % 3] + 12 + (e >= 6 ? 12 : 0);
      const Buffer& chime =
          arpeggio.Get(note, 0.3, [&](Buffer& v) { Bell(v, 0.0, note, 0.06, 1.0f, false); });
      Place(out, chime, b * bar + e * beat / 2.0, 0.1f);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// The effect list

game::SoundEffect Effect(std::string name, game::SoundEffectType type, std::vector<Clip> clips,
                         float volume) {
  game::SoundEffect effect;
  effect.name = std::move(name);
  effect.type = type;
  effect.clips = std::move(clips);
  effect.volume = volume;
  return effect;
}

// A clip synthesised on its first play: `synthesise(seconds)` makes exactly `seconds` of sound.
Clip Make(double seconds, const char* name, std::function<Buffer(double)> synthesise) {
  return synth::LazyClip(Frames(seconds), CLIP_PEAK, name,
                         [seconds, synthesise = std::move(synthesise)] { return synthesise(seconds); });
}

}  // namespace

std::vector<game::SoundEffect> MakeSoundEffects() {
  using game::SoundEffectType;
  const Clip applause =
      Make(2.2, "TrophyCheer", [](double length) { return ClappingCrowd(501, length, 0.8f); });
  const Clip chime = Make(0.5, "DiamondCollected", DiamondChime);
  std::vector<game::SoundEffect> effects;
  effects.push_back(Effect("MenuSlide", SoundEffectType::PlayOnce, {Make(0.3, "MenuSlide", Whoosh)}, 0.35f));
  effects.push_back(
      Effect("ButtonClick", SoundEffectType::PlayOnce, {Make(0.035, "ButtonClick", Click)}, 0.5f));
  // Quick repeated jumps climb in pitch.
  effects.push_back(Effect("Jump", SoundEffectType::PitchShift, {Make(0.2, "Jump", JumpSound)}, 0.45f));
  // Three swishes, so repeated goals do not sound copied.
  effects.push_back(
      Effect("GoalScored", SoundEffectType::Random,
             {Make(0.35, "GoalScored 1", [](double length) { return Swish(21, length, 6000.0); }),
              Make(0.42, "GoalScored 2", [](double length) { return Swish(22, length, 5200.0); }),
              Make(0.3, "GoalScored 3", [](double length) { return Swish(23, length, 6800.0); })},
             0.7f));
  effects.push_back(
      Effect("RoundWon", SoundEffectType::PlayOnce, {Make(1.6, "RoundWon", RoundWonSound)}, 0.6f));
  effects.push_back(
      Effect("RoundLost", SoundEffectType::PlayOnce, {Make(1.45, "RoundLost", RoundLostSound)}, 0.55f));
  effects.push_back(Effect("Go", SoundEffectType::PlayOnce, {Make(0.45, "Go", Whistle)}, 0.5f));
  effects.push_back(Effect("DiamondCollected", SoundEffectType::PitchShift, {chime}, 0.5f));
  effects.push_back(Effect("DiamondScreenReward", SoundEffectType::PlayOnce,
                           {Make(1.1, "DiamondScreenReward", RewardCascade)}, 0.5f));
  effects.push_back(Effect("HitX", SoundEffectType::PlayOnce, {Make(0.3, "HitX", Thud)}, 0.7f));
  effects.push_back(
      Effect("TrophyTrumpet", SoundEffectType::PlayOnce, {Make(1.35, "TrophyTrumpet", Fanfare)}, 0.6f));
  effects.push_back(Effect("TrophyCheer", SoundEffectType::PlayOnce, {applause}, 0.6f));
  // A crowd that can roar for as long as a screen needs: nothing requests it yet, and a request
  // must be paired with StopSoundEffect, as its loop never ends by itself.
  effects.push_back(Effect("CrowdCheer", SoundEffectType::StartLoopEnd,
                           {Make(0.9, "CrowdCheer start", CheerStart),
                            Make(2.0, "CrowdCheer loop", CheerLoop), Make(1.2, "CrowdCheer end", CheerEnd)},
                           0.5f));
  return effects;
}

std::vector<Clip> MakeMusicTracks() {
  std::vector<Clip> tracks(2);
  tracks[static_cast<size_t>(game::Track::MainMenu)] =
      synth::LazyClip(TrackFrames(MENU_BPM), CLIP_PEAK, "MainMenu", MenuGroove);
  tracks[static_cast<size_t>(game::Track::Gameplay)] =
      synth::LazyClip(TrackFrames(MATCH_BPM), CLIP_PEAK, "Gameplay", MatchBeat);
  return tracks;
}

void AddAudioManager(engine::Node& managers) {
  engine::Node* node = managers.CreateChild("AudioManager");
  std::vector<Clip> tracks = MakeMusicTracks();
  const Clip& menuTrack = tracks[static_cast<size_t>(game::Track::MainMenu)];
  std::vector<game::SoundEffect> effects = MakeSoundEffects();
  if (auto* device = engine::Engine::Get().GetService<engine::AudioDevice>()) {
    // With a device to hear them, synthesise the sounds meanwhile: the menu track first, as it starts
    // on the first frame, then the rest, so no first play stalls a frame.
    std::vector<Clip> clips = {menuTrack};
    for (const Clip& track : tracks) {
      if (track != menuTrack) clips.push_back(track);
    }
    for (const game::SoundEffect& effect : effects)
      clips.insert(clips.end(), effect.clips.begin(), effect.clips.end());
    device->Preload(std::move(clips));
  }
  engine::AudioSource* music = node->AddComponent<engine::AudioSource>();
  music->SetClip(menuTrack);
  music->SetVolume(MUSIC_VOLUME);
  music->SetLoop(true);
  // Off until the manager's first frame applies the player's setting; switched back on, the
  // music starts again by itself (after a rewarded video, or a settings change).
  music->SetEnabled(false);
  music->SetPlayOnEnable(true);
  node->AddComponent<game::AudioManager>(music, std::move(tracks), std::move(effects));
}

}  // namespace content

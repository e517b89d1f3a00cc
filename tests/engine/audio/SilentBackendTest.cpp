// The silent backend: no device, yet sources behave as they would when heard, in game time.

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioDeviceDef;
using engine::AudioSource;

// The step of the helpers below, and the usual tolerance: the end of a clip is noticed only after
// a whole update, so a measured length can be one step late.
constexpr float FRAME = 1.0f / 60.0f;

// Game time of frames until the source stops playing (or `limit` seconds).
float SecondsUntilStopped(AudioDevice& device, const AudioSource& source, float limit = 10.0f) {
  float t = 0.0f;
  // The limit turns a source that never stops into a wrong result instead of a hang. A 0.5 s clip
  // takes about 30 steps.
  while (source.IsPlaying() && t < limit) {
    device.Update(FRAME);
    t += FRAME;
  }
  return t;
}

void Advance(AudioDevice& device, float seconds) {
  // Runs whole steps only, so it can overshoot the requested time by up to about one step.
  for (float t = 0.0f; t < seconds; t += FRAME) device.Update(FRAME);
}

class SilentBackend : public testing::Test {
 protected:
  // The log is declared before the device so that it already captures while the device is
  // constructed, and outlives it.
  engine::LogCapture log;
  AudioDevice device{AudioDeviceDef{true, "", 32}};
  std::shared_ptr<const AudioClip> oneSecond = AudioClip::Tone(440.0f, 1.0f);
};

TEST(SilentBackendStart, SaysOnceWhyAudioIsOff) {
  struct Case {
    const char* what;
    AudioDeviceDef def;
    const char* reason;
  };
  // Covers both ways to become silent: asked for in the definition, and falling back when the
  // named device cannot be opened.
  const Case cases[] = {
      {"headless", AudioDeviceDef{true, "", 32}, "Audio is off: headless run"},
      {"missing device", AudioDeviceDef{false, "No Such Device 42", 32},
       "Audio is off: the audio device 'No Such Device 42' could not be opened"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    AudioDevice device(c.def);
    EXPECT_TRUE(device.IsSilent()) << c.what;
    EXPECT_EQ(log.Count("Audio is off"), 1) << c.what;
    EXPECT_TRUE(log.Contains(c.reason)) << c.what;
    // And it works: a source plays for the clip's length.
    AudioSource source(device);
    source.SetClip(AudioClip::Tone(440.0f, 0.5f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << c.what;
    EXPECT_NEAR(SecondsUntilStopped(device, source), 0.5f, FRAME) << c.what;
    // Still one line after a full play: the reason is given at construction and not repeated for
    // each sound.
    EXPECT_EQ(log.Count("Audio is off"), 1) << c.what;
  }
}

TEST_F(SilentBackend, PlayLastsTheClipLengthOverPitch) {
  // At 1.05 the clip lasts 0.952 s, about 57.1 steps, so it is seen to stop after 58 steps or
  // 0.967 s. That case checks a length that is not a whole number of steps.
  const float pitches[] = {1.0f, 2.0f, 0.5f, 1.05f};
  for (float pitch : pitches) {
    AudioSource source(device);
    source.SetClip(oneSecond);
    source.SetPitch(pitch);
    source.Play();
    EXPECT_NEAR(SecondsUntilStopped(device, source), 1.0f / pitch, FRAME) << "pitch " << pitch;
    EXPECT_EQ(source.GetPlaybackPosition(), 0.0f);
  }
}

TEST_F(SilentBackend, PlaysAGeneratedClipWithoutEverMakingItsSamples) {
  int runs = 0;
  // The declared 44100 frames at 44100 Hz already give the length of one second, so timing the
  // play needs no samples. The counter shows that neither Preload nor Play runs the generator.
  auto clip = AudioClip::FromGenerator(44100, 1, 44100, "Unheard", [&runs] {
    ++runs;
    return std::vector<int16_t>(44100, 0);
  });
  device.Preload({clip});
  AudioSource source(device);
  source.SetClip(clip);
  source.Play();
  EXPECT_NEAR(SecondsUntilStopped(device, source), 1.0f, FRAME);
  EXPECT_EQ(runs, 0);
}

TEST_F(SilentBackend, PositionAdvancesWithGameTimeAndLoopWraps) {
  AudioSource source(device);
  source.SetClip(oneSecond);
  source.SetLoop(true);
  source.Play();
  device.Update(0.25f);
  EXPECT_NEAR(source.GetPlaybackPosition(), 0.25f, 1e-5f);
  // Zero and negative steps must leave the position alone; time never runs backwards.
  device.Update(0.0f);
  device.Update(-1.0f);
  EXPECT_NEAR(source.GetPlaybackPosition(), 0.25f, 1e-5f);
  // Five seconds are about five passes of the clip, so a position below 1.0 shows that it wraps
  // instead of growing.
  Advance(device, 5.0f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_LT(source.GetPlaybackPosition(), 1.0f);
  // Switching looping off mid-play lets the current pass finish.
  source.SetLoop(false);
  EXPECT_LE(SecondsUntilStopped(device, source), 1.0f + FRAME);
}

TEST_F(SilentBackend, PitchChangeWhilePlayingTakesEffect) {
  AudioSource source(device);
  source.SetClip(oneSecond);
  source.Play();
  device.Update(0.5f);
  source.SetPitch(2.0f);
  // Half of the clip is left and now runs at double speed: 0.5 / 2 = 0.25 s.
  EXPECT_NEAR(SecondsUntilStopped(device, source), 0.25f, FRAME);
}

TEST_F(SilentBackend, PauseFreezesPlayback) {
  AudioSource source(device);
  source.SetClip(oneSecond);
  source.Play();
  device.Update(0.4f);
  device.SetPaused(true);
  // Three seconds would outlast the 0.6 s still to play if paused updates counted.
  Advance(device, 3.0f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.GetPlaybackPosition(), 0.4f, 1e-5f);
  device.SetPaused(false);
  EXPECT_NEAR(SecondsUntilStopped(device, source), 0.6f, FRAME);
}

TEST_F(SilentBackend, StartPositionSetWhileStoppedIsUsedOnce) {
  AudioSource source(device);
  source.SetClip(oneSecond);
  source.SetPlaybackPosition(0.75f);
  EXPECT_FLOAT_EQ(source.GetPlaybackPosition(), 0.75f);
  source.Play();
  EXPECT_FLOAT_EQ(source.GetPlaybackPosition(), 0.75f);
  EXPECT_NEAR(SecondsUntilStopped(device, source), 0.25f, FRAME);
  source.Play();
  // The first play consumed the 0.75 s start, so a replay after the natural end begins at zero.
  EXPECT_FLOAT_EQ(source.GetPlaybackPosition(), 0.0f);
  // Seeking while playing; past the end wraps.
  source.SetPlaybackPosition(2.5f);
  // 2.5 s in a one-second clip wraps twice and leaves 0.5 s.
  EXPECT_FLOAT_EQ(source.GetPlaybackPosition(), 0.5f);
}

TEST_F(SilentBackend, NewClipStopsPlaybackAndRewinds) {
  AudioSource source(device);
  source.SetClip(oneSecond);
  source.Play();
  device.Update(0.3f);
  source.SetClip(AudioClip::Tone(220.0f, 2.0f));
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.GetPlaybackPosition(), 0.0f);
}

TEST_F(SilentBackend, BadSettingsAreRefusedAndKeepTheOldValue) {
  AudioSource source(device);
  source.SetClip(oneSecond);
  source.SetPitch(1.5f);
  // NaN fails every ordered comparison, so a check for values at or below zero would not catch it.
  // Each of the four refusals logs once.
  for (float bad : {0.0f, -1.0f, NAN, INFINITY}) source.SetPitch(bad);
  EXPECT_EQ(source.GetPitch(), 1.5f);
  EXPECT_EQ(log.Count("AudioSource: pitch"), 4);

  source.SetVolume(0.5f);
  source.SetVolume(NAN);
  EXPECT_EQ(source.GetVolume(), 0.5f);
  // Finite volumes out of range are clamped to 0..1, whereas NaN above is refused and the old
  // value stays.
  source.SetVolume(3.0f);
  EXPECT_EQ(source.GetVolume(), 1.0f);
  source.SetVolume(-3.0f);
  EXPECT_EQ(source.GetVolume(), 0.0f);

  source.SetPlaybackPosition(0.25f);
  source.SetPlaybackPosition(-1.0f);
  source.SetPlaybackPosition(NAN);
  EXPECT_EQ(source.GetPlaybackPosition(), 0.25f);
  // One message each for -1 and NaN; the valid 0.25 logs nothing.
  EXPECT_EQ(log.Count("AudioSource: playback position"), 2);

  device.SetMasterGain(0.5f);
  device.SetMasterGain(NAN);
  EXPECT_EQ(device.GetMasterGain(), 0.5f);
}

TEST_F(SilentBackend, PlayWithoutClipWarnsAndDoesNothing) {
  AudioSource source(device);
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(log.Count("AudioSource: Play with no clip"), 1);
}

TEST(SilentBackendPool, BusyPoolDropsPlaysAndFinishedVoicesAreReused) {
  engine::LogCapture log;
  // A pool of two voices for three sources, so the third play finds none free.
  AudioDevice device(AudioDeviceDef{true, "", 2});
  auto clip = AudioClip::Tone(440.0f, 0.5f);
  AudioSource a(device), b(device), c(device);
  for (AudioSource* s : {&a, &b, &c}) s->SetClip(clip);
  a.Play();
  b.Play();
  c.Play();
  EXPECT_FALSE(c.IsPlaying());
  EXPECT_EQ(log.Count("all 2 voices are busy; 'tone 440 Hz' not played"), 1);

  // 0.6 s outlasts the 0.5 s clip, so both voices end and return to the pool.
  Advance(device, 0.6f);
  EXPECT_EQ(device.GetActiveVoiceCount(), 0);
  c.Play();
  EXPECT_TRUE(c.IsPlaying());
  // `a` held a voice that `c` may now own: stopping `a` must leave `c` alone.
  a.Stop();
  b.Stop();
  EXPECT_TRUE(c.IsPlaying());
  // A replay restarts on its voice rather than taking a second one.
  c.Play();
  c.Play();
  EXPECT_EQ(device.GetActiveVoiceCount(), 1);
}

TEST(SilentBackendPool, DestroyedSourceReturnsItsVoice) {
  // With a single voice, the next source can play only if the first one gave its voice back.
  // Looping keeps that voice from ending by itself, which leaves destruction as the only way to
  // free it.
  AudioDevice device(AudioDeviceDef{true, "", 1});
  auto clip = AudioClip::Tone(440.0f, 1.0f);
  {
    AudioSource looping(device);
    looping.SetClip(clip);
    looping.SetLoop(true);
    looping.Play();
    EXPECT_EQ(device.GetActiveVoiceCount(), 1);
  }
  AudioSource next(device);
  next.SetClip(clip);
  next.Play();
  EXPECT_TRUE(next.IsPlaying());
}

}  // namespace

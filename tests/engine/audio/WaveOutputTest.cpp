// Real output, through OpenAL Soft's wave writer: what a player would hear.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/MixerClock.h"
#include "tests/engine/audio/WaveFile.h"
#include "tests/engine/audio/WaveWriterProcess.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioSource;
using namespace std::chrono_literals;

// Opens a device, lets `setUp` set up a source, plays it and listens on the mixer's clock: until it
// ends by itself, or for `mixSeconds` of mixing when given (a loop, a switched-off source). Then a
// little trailing silence, closes the device and returns what the device wrote.
template <typename SetUp>
test::WaveFile Record(SetUp setUp, float mixSeconds = 0) {
  {
    AudioDevice device;
    EXPECT_FALSE(device.IsSilent());
    const test::MixerClock clock(device);
    AudioSource source(device);
    setUp(device, source);
    source.Play();
    if (mixSeconds > 0) {
      EXPECT_TRUE(clock.WaitFor(mixSeconds)) << "the device stalled";
    } else {
      const auto cap = std::chrono::steady_clock::now() + 10s;
      while (source.IsPlaying() && std::chrono::steady_clock::now() < cap) std::this_thread::sleep_for(1ms);
      EXPECT_FALSE(source.IsPlaying()) << "the clip never ended";
    }
    source.Stop();
    EXPECT_TRUE(clock.WaitFor(0.05f)) << "the device stalled";
  }
  auto wave = test::WaveFile::Read(test::WaveWriterProcess::OutputPath());
  EXPECT_TRUE(wave.has_value());
  return wave.value_or(test::WaveFile{});
}

TEST(WaveOutput, PlayedToneIsHeardForItsLengthAtItsPitch) {
  if (test::WaveWriterProcess::RunInChild()) return;
  const auto wave =
      Record([](AudioDevice&, AudioSource& s) { s.SetClip(AudioClip::Tone(440.0f, 0.2f, 44100)); });
  EXPECT_GT(wave.Peak(), 5000);
  EXPECT_NEAR(wave.AudibleSeconds(), 0.2, 0.01);
  EXPECT_NEAR(wave.AudibleFrequency(), 440.0, 5.0);
}

TEST(WaveOutput, SwitchedOffSourceIsSilent) {
  if (test::WaveWriterProcess::RunInChild()) return;
  const auto wave = Record(
      [](AudioDevice&, AudioSource& s) {
        s.SetClip(AudioClip::Tone(440.0f, 0.2f, 44100));
        s.SetEnabled(false);
      },
      0.25f);
  EXPECT_GT(wave.Frames(), 0);
  EXPECT_EQ(wave.Peak(), 0);
}

TEST(WaveOutput, PitchTwoHalvesTheLengthAndDoublesTheFrequency) {
  if (test::WaveWriterProcess::RunInChild()) return;
  const auto wave = Record([](AudioDevice&, AudioSource& s) {
    s.SetClip(AudioClip::Tone(440.0f, 0.2f, 44100));
    s.SetPitch(2.0f);
  });
  EXPECT_NEAR(wave.AudibleSeconds(), 0.1, 0.01);
  EXPECT_NEAR(wave.AudibleFrequency(), 880.0, 10.0);
}

TEST(WaveOutput, LoopKeepsPlayingPastTheClipEnd) {
  if (test::WaveWriterProcess::RunInChild()) return;
  const auto wave = Record(
      [](AudioDevice&, AudioSource& s) {
        s.SetClip(AudioClip::Tone(440.0f, 0.05f, 44100));
        s.SetLoop(true);
      },
      0.4f);
  // Eight passes of the clip were mixed (less the mixer period before the first).
  EXPECT_GT(wave.AudibleSeconds(), 0.35);
}

TEST(WaveOutput, MasterGainScalesEverything) {
  if (test::WaveWriterProcess::RunInChild()) return;
  auto clip = AudioClip::Tone(440.0f, 0.1f, 44100);
  const auto full = Record([&](AudioDevice&, AudioSource& s) { s.SetClip(clip); });
  const auto half = Record([&](AudioDevice& d, AudioSource& s) {
    d.SetMasterGain(0.5f);
    s.SetClip(clip);
  });
  ASSERT_GT(full.Peak(), 0);
  EXPECT_NEAR(static_cast<double>(half.Peak()) / full.Peak(), 0.5, 0.05);
}

TEST(WaveOutput, SpatialSourceIsHeardFromItsSide) {
  if (test::WaveWriterProcess::RunInChild()) return;
  const auto wave = Record([](AudioDevice& d, AudioSource& s) {
    // Listener at the origin looking along +z: +x is on its left.
    d.SetListener({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    s.SetClip(AudioClip::Tone(440.0f, 0.1f, 44100));
    s.SetSpatial(true);
    s.SetPosition({3.0f, 0.0f, 0.0f});
  });
  ASSERT_EQ(wave.channels, 2);
  EXPECT_GT(wave.Energy(0), 4.0 * wave.Energy(1));
}

}  // namespace

// Real output, through OpenAL Soft's wave writer: what a player would hear.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/WaveFile.h"
#include "tests/engine/audio/WaveWriterProcess.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioSource;
using namespace std::chrono_literals;

// Opens a device, lets `play` set up and start a source, waits while it plays (or for `hold`),
// stops it, closes the device and returns what the device wrote.
template <typename SetUp>
test::WaveFile Record(SetUp setUp, std::chrono::milliseconds hold = 3000ms) {
  {
    AudioDevice device;
    EXPECT_FALSE(device.IsSilent());
    AudioSource source(device);
    setUp(device, source);
    source.Play();
    const auto end = std::chrono::steady_clock::now() + hold;
    while (source.IsPlaying() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
    source.Stop();
    // Trailing silence, so the last audible frames are surely written before the file closes.
    std::this_thread::sleep_for(50ms);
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
      250ms);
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
      400ms);
  // Eight passes of the clip were due; allow for a slow mixer.
  EXPECT_GT(wave.AudibleSeconds(), 0.2);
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

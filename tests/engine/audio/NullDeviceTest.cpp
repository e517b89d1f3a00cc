// The real backend on OpenAL Soft's null device: the same API behaviour with AL underneath.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioDeviceDef;
using engine::AudioSource;

// Real playback runs on the mixer's clock; wait for it, with a generous limit.
bool WaitUntilStopped(const AudioSource& source, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (source.IsPlaying() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return !source.IsPlaying();
}

class NullDevice : public testing::Test {
 protected:
  void SetUp() override {
    if (device.IsSilent()) GTEST_SKIP() << "OpenAL Soft's null device did not open";
  }
  engine::LogCapture log;
  AudioDevice device;
};

TEST_F(NullDevice, OpensWithOneLogLine) {
  EXPECT_FALSE(device.GetDeviceName().empty());
  EXPECT_EQ(log.Count("Audio: playing on"), 1);
  EXPECT_FALSE(log.Contains("Audio is off"));
}

TEST_F(NullDevice, PreloadedClipPlaysWithSamplesMadeOnce) {
  std::atomic<int> runs = 0;
  auto clip = AudioClip::FromGenerator(2205, 1, 44100, "Preloaded", [&runs] {
    ++runs;
    return AudioClip::Tone(440.0f, 0.05f)->GetSamples();
  });
  device.Preload({nullptr, clip, clip});
  device.Preload({});
  AudioSource source(device);
  source.SetClip(clip);
  // The play may come before the worker is done: it waits for the same single run.
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(WaitUntilStopped(source));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(log.Contains("could not be uploaded"));
}

TEST_F(NullDevice, PlaysUntilItsClipEnds) {
  AudioSource source(device);
  source.SetClip(AudioClip::Tone(440.0f, 0.05f));
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(WaitUntilStopped(source));
  EXPECT_EQ(source.GetPlaybackPosition(), 0.0f);
}

TEST_F(NullDevice, StopEndsPlaybackAtOnce) {
  AudioSource source(device);
  source.SetClip(AudioClip::Tone(440.0f, 5.0f));
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(device.GetActiveVoiceCount(), 0);
}

TEST_F(NullDevice, StartsAtAPositionSetWhileStopped) {
  AudioSource source(device);
  source.SetClip(AudioClip::Tone(440.0f, 2.0f));
  source.SetPlaybackPosition(1.5f);
  source.Play();
  EXPECT_GE(source.GetPlaybackPosition(), 1.5f);
  EXPECT_LT(source.GetPlaybackPosition(), 2.0f);
  // Recycled voices must not carry a start offset over to their next clip.
  source.Stop();
  source.Play();
  EXPECT_LT(source.GetPlaybackPosition(), 0.5f);
}

TEST_F(NullDevice, PauseHoldsPlaybackWhereItWas) {
  AudioSource source(device);
  source.SetClip(AudioClip::Tone(440.0f, 0.1f));
  source.SetPlaybackPosition(0.05f);
  source.Play();
  device.SetPaused(true);
  const float position = source.GetPlaybackPosition();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.GetPlaybackPosition(), position);
  device.SetPaused(false);
  EXPECT_TRUE(WaitUntilStopped(source));
}

TEST(NullDevicePool, RecyclesFinishedSourcesAndReuploadsNewClips) {
  engine::LogCapture log;
  AudioDevice device(AudioDeviceDef{false, "", 2});
  if (device.IsSilent()) GTEST_SKIP() << "OpenAL Soft's null device did not open";
  AudioSource a(device), b(device), c(device);
  for (int round = 0; round < 3; ++round) {
    // A fresh clip each round may land at a freed clip's address; it must still be uploaded.
    auto clip = AudioClip::Tone(440.0f + 100.0f * round, 0.03f);
    a.SetClip(clip);
    b.SetClip(clip);
    a.Play();
    b.Play();
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
    ASSERT_TRUE(WaitUntilStopped(a));
    ASSERT_TRUE(WaitUntilStopped(b));
    device.Update(0.0f);
  }
  // Both voices ended by themselves: a third source finds one without an Update.
  c.SetClip(AudioClip::Tone(440.0f, 1.0f));
  a.SetClip(c.GetClip());
  a.Play();
  ASSERT_TRUE(WaitUntilStopped(b));
  c.Play();
  EXPECT_TRUE(c.IsPlaying());
  EXPECT_FALSE(log.Contains("busy"));
  EXPECT_FALSE(log.Contains("could not be uploaded"));
}

}  // namespace

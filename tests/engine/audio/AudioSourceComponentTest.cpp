// AudioSource as a component: the enabled switch, the node's activity, copies, and the device
// following the engine's frame and application pause.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioSource;

// The world is declared first because the members after it are references into it or are made from
// it, and members are initialised in the order they are declared.
class AudioSourceComponent : public testing::Test {
 protected:
  // Adds a source with a 440 Hz tone as its clip. Play on enable is left alone, so nothing sounds
  // until a test calls Play.
  AudioSource& MakeSource(engine::Node* node, float seconds = 1.0f) {
    AudioSource* source = node->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Tone(440.0f, seconds));
    return *source;
  }

  engine::test::TestEngine world{engine::test::TestEngineOptions().WithSilentAudio()};
  engine::LogCapture& log = world.log;
  AudioDevice& device = *world.audio;
  engine::Engine& engineContext = world.engine;
  engine::Node* node = engineContext.GetScene().CreateNode("Audio");
};

TEST_F(AudioSourceComponent, SwitchedOffIsSilentAndIgnoresPlay) {
  AudioSource& source = MakeSource(node);
  // Looping rules out the clip's own end as the reason for the silence checked below.
  source.SetLoop(true);
  source.Play();
  ASSERT_TRUE(source.IsPlaying());
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(device.GetActiveVoiceCount(), 0);
  // Back on it stays quiet unless it plays when enabled.
  source.SetEnabled(true);
  EXPECT_FALSE(source.IsPlaying());
  source.SetEnabled(false);
  source.SetPlayOnEnable(true);
  source.SetEnabled(true);
  EXPECT_TRUE(source.IsPlaying());
  // Ignoring Play on a switched-off source is normal behaviour, so unlike Play with no clip it
  // must not log a warning.
  EXPECT_FALSE(log.Contains("AudioSource"));
}

TEST_F(AudioSourceComponent, InactiveNodeStopsItsSources) {
  AudioSource& source = MakeSource(node);
  source.Play();
  node->SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  // Set while the node is inactive, so the activation that follows is what starts playback.
  source.SetPlayOnEnable(true);
  node->SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceComponent, FramesAdvancePlaybackAndPauseHoldsIt) {
  AudioSource& source = MakeSource(node, 0.5f);
  source.Play();
  // Fifteen frames must add up to 0.25 s, so a headless frame counts as 1/60 s.
  for (int i = 0; i < 15; ++i) engineContext.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_NEAR(source.GetPlaybackPosition(), 0.25f, 1e-4f);
  engineContext.SetApplicationPaused(true);
  EXPECT_TRUE(device.IsPaused());
  // A full second is far more than the 0.25 s left of the clip, so an update that ignored the
  // pause would end it.
  device.Update(1.0f);
  EXPECT_NEAR(source.GetPlaybackPosition(), 0.25f, 1e-4f);
  engineContext.SetApplicationPaused(false);
  // The remaining 0.25 s takes 15 frames; the sixteenth allows for rounding in the summed
  // position.
  for (int i = 0; i < 16 && source.IsPlaying(); ++i) engineContext.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceComponent, CopyKeepsSettingsButNotPlayback) {
  AudioSource& source = MakeSource(node);
  source.SetVolume(0.4f);
  source.SetPitch(1.25f);
  source.SetLoop(true);
  source.SetPlayOnEnable(true);
  source.Play();
  engine::Node* copyRoot = engineContext.GetScene().Instantiate(*node);
  AudioSource* copy = copyRoot->GetComponent<AudioSource>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, &source);
  EXPECT_EQ(copy->GetClip(), source.GetClip());
  EXPECT_EQ(copy->GetVolume(), 0.4f);
  EXPECT_EQ(copy->GetPitch(), 1.25f);
  EXPECT_TRUE(copy->GetLoop());
  // It plays because it plays when enabled, on a voice of its own.
  EXPECT_TRUE(copy->IsPlaying());
  // One voice for the original and one for the copy. Stopping the copy must then leave the
  // original's voice playing.
  EXPECT_EQ(device.GetActiveVoiceCount(), 2);
  copy->Stop();
  EXPECT_TRUE(source.IsPlaying());
}

// Uses a bare Engine instead of the fixture, whose test world comes with a silent device. The
// exception has to reach the caller of AddComponent.
TEST(AudioSourceWithoutDevice, RefusesToBeMadeWithoutARegisteredDevice) {
  engine::Engine engineContext;
  engine::Node* node = engineContext.GetScene().CreateNode("Audio");
  EXPECT_THROW(node->AddComponent<AudioSource>(), std::logic_error);
}

}  // namespace

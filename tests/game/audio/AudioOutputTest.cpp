// What a player hears: the real effects and music through OpenAL Soft's wave writer, in a child
// process (see tests/engine/audio/WaveWriterProcess.h).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "content/sounds/Sounds.h"
#include "game/audio/AudioManager.h"
#include "game/progression/GameStateManager.h"
#include "tests/engine/audio/MixerClock.h"
#include "tests/engine/audio/WaveFile.h"
#include "tests/engine/audio/WaveWriterProcess.h"
#include "tests/support/TestEngine.h"

namespace {

using game::AudioManager;

// −1 dBFS of 16-bit full scale.
constexpr int MAX_PEAK = 29204;

enum class Mute { None, Switches, Settings };

struct OutputCase {
  const char* label;
  Mute mute;
};

// The named effects in the order a session might ask for them, by frame (60 per second).
struct Request {
  int frame;
  const char* name;
};
constexpr Request SCRIPT[] = {{5, "ButtonClick"},   {12, "MenuSlide"},
                              {30, "Go"},           {45, "Jump"},
                              {55, "Jump"},         {65, "Jump"},
                              {80, "GoalScored"},   {95, "DiamondCollected"},
                              {110, "HitX"},        {120, "DiamondScreenReward"},
                              {150, "RoundLost"},   {170, "TrophyTrumpet"},
                              {200, "TrophyCheer"}, {215, "RoundWon"}};
constexpr int FRAMES = 250;

class AudioOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(AudioOutput, ScriptedSessionIsHeardUnlessSoundIsOff) {
  if (test::WaveWriterProcess::RunInChild()) return;
  const Mute mute = GetParam().mute;
  {
    engine::test::TestEngine world(engine::test::TestEngineOptions().WithAudioDevice({}).WithStore());
    ASSERT_FALSE(world.audio->IsSilent());
    const test::MixerClock clock(*world.audio);
    engine::Scene& scene = world.GetScene();
    // The player's settings, with the state's own loading held back.
    auto* state = scene.CreateNode("State")->AddComponent<game::GameStateManager>();
    state->SetEnabled(false);
    state->SetSoundsEnabled(mute != Mute::Settings);
    state->SetMusicEnabled(mute != Mute::Settings);
    content::AddAudioManager(*scene.CreateNode("Managers"));

    const Request* next = std::begin(SCRIPT);
    for (int frame = 0; frame < FRAMES; ++frame) {
      world.RunFrames(1);
      if (frame == 0 && mute == Mute::Switches) {
        // The settings screen's switch.
        AudioManager::instance->SetMusicActive(false);
        AudioManager::instance->SetSoundEffectsActive(false);
      }
      for (; next != std::end(SCRIPT) && next->frame == frame; ++next)
        AudioManager::instance->PlaySoundEffect(next->name);
      // The wave writer mixes in real time: each frame waits until the device has mixed up to it, so
      // the requests land as far apart as the script has them however fast the frames run.
      ASSERT_TRUE(clock.WaitUntil(float(frame + 1) * engine::Engine::HEADLESS_FRAME_TIME))
          << "the device stalled";
    }
  }
  const auto wave = test::WaveFile::Read(test::WaveWriterProcess::OutputPath());
  ASSERT_TRUE(wave.has_value());
  ASSERT_GT(wave->Frames(), 44100);
  if (mute == Mute::None) {
    EXPECT_GT(wave->Peak(), 8000);
    EXPECT_GT(wave->AudibleSeconds(), 3.0);
    EXPECT_LT(wave->Peak(), MAX_PEAK) << "the mix clips";
    std::printf("mix peak %d (%.2f dBFS)\n", wave->Peak(), 20.0 * std::log10(wave->Peak() / 32767.0));
  } else {
    EXPECT_EQ(wave->Peak(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, AudioOutput,
                         testing::Values(OutputCase{"SoundOn", Mute::None},
                                         OutputCase{"SwitchedOff", Mute::Switches},
                                         OutputCase{"SettingOff", Mute::Settings}),
                         [](const testing::TestParamInfo<OutputCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace

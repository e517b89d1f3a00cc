// AudioManager rules on the silent backend, driven by game time.

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/progression/GameStateManager.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using game::AudioManager;
using game::SoundEffect;
using game::SoundEffectType;
using game::Track;
using Clip = std::shared_ptr<const AudioClip>;

// Differs from 1 on purpose: a pitch climb counted from 1.0 instead of the effect's own pitch
// would miss the expected values by 0.2.
constexpr float BASE_PITCH = 1.2f;
// An exact binary fraction, so request times land exactly on the table's seconds.
constexpr float FRAME = 0.25f;

// Leaves the source field unset. The manager fills it in when it makes an AudioSource for the
// effect, which UnknownNamesOnlyWarn checks through GetSoundEffect.
SoundEffect Effect(std::string name, SoundEffectType type, std::vector<Clip> clips) {
  SoundEffect effect;
  effect.name = std::move(name);
  effect.type = type;
  effect.clips = std::move(clips);
  effect.volume = 0.5f;
  effect.pitch = BASE_PITCH;
  return effect;
}

// Builds a real manager in a headless engine and moves game time by hand, so a test decides
// exactly how many frames pass between requests. The usual order is MakeState if settings matter,
// then MakeManager, then at least one frame for the manager's start-up, then requests through
// AudioManager::instance. Results are read from the AudioSource components and, for refused
// requests, from the captured log. Without MakeState there is no GameStateManager, and the tests
// then expect both sounds and music to be on.
class AudioManagerTest : public testing::Test {
 protected:
  // A manager under a "Managers" group, as the scene builds it, with a looping music source.
  AudioManager* MakeManager(const std::string& group = "Managers") {
    engine::Node* node = engineContext.GetScene().CreateNode(group)->CreateChild("AudioManager");
    // Added before the manager and its effect sources, because the tests fetch the music with
    // GetComponent<AudioSource>() on a node that ends up holding all of them.
    AudioSource* music = node->AddComponent<AudioSource>();
    music->SetLoop(true);
    // One effect of each kind. Clips are shared between effects, so tests compare clip pointers
    // only within a single effect's source. The order of Cheer's three clips matters: start, loop,
    // end.
    std::vector<SoundEffect> effects = {
        Effect("Click", SoundEffectType::PlayOnce, {click}),
        Effect("Hum", SoundEffectType::Loop, {click}),
        Effect("Jump", SoundEffectType::PitchShift, {click}),
        Effect("Swish", SoundEffectType::Random, {startClip, loopClip, endClip}),
        Effect("Cheer", SoundEffectType::StartLoopEnd, {startClip, loopClip, endClip}),
    };
    // The list is in Track order: MainMenu plays the first clip and Gameplay the second.
    return node->AddComponent<AudioManager>(music, std::vector<Clip>{menuTrack, matchTrack},
                                            std::move(effects));
  }
  // A GameStateManager holding these settings; its loading is held back (its Start is not under test).
  void MakeState(bool sounds, bool music) {
    auto* state = engineContext.GetScene().CreateNode("State")->AddComponent<game::GameStateManager>();
    state->SetEnabled(false);
    state->SetSoundsEnabled(sounds);
    state->SetMusicEnabled(music);
  }
  // Runs whole frames until the clock reaches the target, so a target off the 0.25 s grid is
  // overshot and one already reached runs no frame. From 2.0 to 3.0 it runs four.
  void AdvanceTo(double seconds) {
    while (engineContext.GetTime().GetTime() < seconds) engineContext.Frame(FRAME);
  }
  void Advance(double seconds) { AdvanceTo(engineContext.GetTime().GetTime() + seconds); }
  // The name must be one of the manager's effects: an unknown one gives a null source, which must
  // not be dereferenced here.
  AudioSource& Source(const char* name) { return *AudioManager::instance->GetSoundEffectSource(name); }

  // Must stay the first member. The three references below bind to its parts, and members are
  // initialised in declaration order.
  engine::test::TestEngine world{engine::test::TestEngineOptions().WithSilentAudio().WithStore()};
  engine::LogCapture& log = world.log;
  engine::AudioDevice& device = *world.audio;
  engine::Engine& engineContext = world.engine;
  // Shorter than one 0.25 s frame, so a single click is over after any advance, while the start
  // and end clips last two frames and the loop clip four.
  Clip click = AudioClip::Tone(1000.0f, 0.05f);
  Clip startClip = AudioClip::Tone(300.0f, 0.5f);
  Clip loopClip = AudioClip::Tone(400.0f, 1.0f);
  Clip endClip = AudioClip::Tone(500.0f, 0.5f);
  // Both tracks outlast the music time any test here runs, so a playback position never wraps and
  // can be compared as plain elapsed time.
  Clip menuTrack = AudioClip::Tone(200.0f, 8.0f);
  Clip matchTrack = AudioClip::Tone(250.0f, 8.0f);
};

// ------------------------------------------------------------------ PitchShift

struct PitchCase {
  const char* label;
  // Game time in seconds, ascending and in steps of FRAME.
  std::vector<double> requestTimes;
  // Offsets from BASE_PITCH, one for each request time, since the test indexes both lists with the
  // same counter.
  std::vector<float> pitchesAboveBase;
};

// Uses WithParamInterface rather than TestWithParam because the fixture already derives from
// testing::Test, and a second Test base would be ambiguous.
class PitchShiftRule : public AudioManagerTest, public testing::WithParamInterface<PitchCase> {};

// The pitch is read right after each request with no frame in between, so it has to be set by the
// play call itself. The small tolerance absorbs rounding from repeated float steps.
TEST_P(PitchShiftRule, QuickRepeatsClimbAndARestResets) {
  MakeManager();
  const PitchCase& c = GetParam();
  for (size_t i = 0; i < c.requestTimes.size(); ++i) {
    AdvanceTo(c.requestTimes[i]);
    AudioManager::instance->PlaySoundEffect("Jump");
    EXPECT_NEAR(Source("Jump").GetPitch(), BASE_PITCH + c.pitchesAboveBase[i], 1e-5) << "request " << i;
    EXPECT_TRUE(Source("Jump").IsPlaying());
  }
}

// The table pins a threshold of 1.5 s since the previous request: 3.0 to 4.25 is 1.25 s and climbs
// by 0.05, while 3.0 to 4.5 is exactly 1.5 s and resets. The gap counts from the last request, not
// the first of the run, so 2, 3, 4 keeps climbing. A first request at 1.0 already climbs, as if
// one had been made at time zero.
INSTANTIATE_TEST_SUITE_P(
    Requests, PitchShiftRule,
    testing::Values(
        PitchCase{"WithinFirstSeconds", {1.0}, {0.05f}}, PitchCase{"AfterFirstSeconds", {2.0}, {0.0f}},
        PitchCase{"SecondApartClimb", {2.0, 3.0, 4.0}, {0.0f, 0.05f, 0.10f}},
        PitchCase{"ExactlyThresholdResets", {2.0, 3.0, 4.5}, {0.0f, 0.05f, 0.0f}},
        PitchCase{"JustUnderThresholdClimbs", {2.0, 3.0, 4.25}, {0.0f, 0.05f, 0.10f}},
        PitchCase{
            "NoUpperLimit", {2.0, 2.25, 2.5, 2.75, 3.0, 3.25}, {0.0f, 0.05f, 0.10f, 0.15f, 0.20f, 0.25f}},
        PitchCase{"ClimbRestClimb", {2.0, 3.0, 4.0, 5.5, 6.0}, {0.0f, 0.05f, 0.10f, 0.0f, 0.05f}}),
    [](const testing::TestParamInfo<PitchCase>& info) { return std::string(info.param.label); });

// ------------------------------------------------------------------ StartLoopEnd

TEST_F(AudioManagerTest, StartLoopEndGoesStartLoopEndIdle) {
  MakeManager();
  Advance(1.0);
  // One source carries all three phases; the manager swaps its clip and loop flag, so this
  // reference stays good throughout.
  AudioSource& cheer = Source("Cheer");
  AudioManager::instance->PlaySoundEffect("Cheer");
  EXPECT_EQ(cheer.GetClip(), startClip);
  EXPECT_FALSE(cheer.GetLoop());
  EXPECT_TRUE(cheer.IsPlaying());

  Advance(1.0);  // the 0.5 s start clip has ended
  EXPECT_EQ(cheer.GetClip(), loopClip);
  EXPECT_TRUE(cheer.GetLoop());
  Advance(3.0);  // three passes of the loop clip later it still sounds
  EXPECT_TRUE(cheer.IsPlaying());
  EXPECT_EQ(cheer.GetClip(), loopClip);

  // The change to the end clip happens inside the call, without waiting for the loop clip to
  // finish or for a frame.
  AudioManager::instance->StopSoundEffect("Cheer");
  EXPECT_EQ(cheer.GetClip(), endClip);
  EXPECT_FALSE(cheer.GetLoop());
  EXPECT_TRUE(cheer.IsPlaying());
  Advance(1.0);
  EXPECT_FALSE(cheer.IsPlaying());
  EXPECT_EQ(log.Count("Failed to"), 0);

  // Idle again: a stop is refused, a play starts over.
  AudioManager::instance->StopSoundEffect("Cheer");
  // The count was zero just above, so this one refusal belongs to the stop made while idle.
  EXPECT_EQ(log.Count("Failed to Stop SoundEffect"), 1);
  AudioManager::instance->PlaySoundEffect("Cheer");
  EXPECT_EQ(cheer.GetClip(), startClip);
}

TEST_F(AudioManagerTest, StartLoopEndPlayWhileSoundingIsRefused) {
  MakeManager();
  Advance(1.0);
  AudioSource& cheer = Source("Cheer");
  AudioManager::instance->PlaySoundEffect("Cheer");
  // One frame, which leaves the source halfway through the 0.5 s start clip.
  Advance(0.25);
  const float position = cheer.GetPlaybackPosition();
  AudioManager::instance->PlaySoundEffect("Cheer");  // during the start clip
  EXPECT_EQ(log.Count("Failed to Play SoundEffect"), 1);
  EXPECT_EQ(cheer.GetClip(), startClip);
  EXPECT_FLOAT_EQ(cheer.GetPlaybackPosition(), position);  // not restarted
  Advance(1.0);
  AudioManager::instance->PlaySoundEffect("Cheer");  // during the loop
  // The log is not cleared in between, so the count includes the refusal during the start clip.
  EXPECT_EQ(log.Count("Failed to Play SoundEffect"), 2);
  EXPECT_EQ(cheer.GetClip(), loopClip);
  EXPECT_TRUE(cheer.GetLoop());
}

TEST_F(AudioManagerTest, StartLoopEndStopDuringStartIsRefusedAndTheLoopStillBegins) {
  MakeManager();
  Advance(1.0);
  AudioSource& cheer = Source("Cheer");
  AudioManager::instance->PlaySoundEffect("Cheer");
  // No frame has run since the play, so the start clip is still sounding. The refused stop is not
  // remembered: the loop begins as usual.
  AudioManager::instance->StopSoundEffect("Cheer");
  EXPECT_EQ(log.Count("Failed to Stop SoundEffect"), 1);
  EXPECT_EQ(cheer.GetClip(), startClip);
  Advance(1.0);
  EXPECT_EQ(cheer.GetClip(), loopClip);
  EXPECT_TRUE(cheer.IsPlaying());
}

TEST_F(AudioManagerTest, StopAllSoundsCancelsThePendingLoopAndResumeFollowsSettings) {
  MakeState(true, false);
  AudioManager* manager = MakeManager();
  Advance(1.0);
  AudioSource& cheer = Source("Cheer");
  AudioManager::instance->PlaySoundEffect("Cheer");
  AudioManager::instance->StopAllSounds();
  EXPECT_FALSE(cheer.IsEnabled());
  EXPECT_FALSE(cheer.IsPlaying());
  // Four times the start clip's length, so a switch to the loop that was still pending would have
  // shown by now.
  Advance(2.0);
  EXPECT_EQ(cheer.GetClip(), startClip);  // the loop phase never began
  EXPECT_FALSE(cheer.GetLoop());
  // While everything is stopped, a new request makes no sound either.
  AudioManager::instance->PlaySoundEffect("Click");
  EXPECT_FALSE(Source("Click").IsPlaying());

  AudioManager::instance->ResumeAllSounds();
  EXPECT_TRUE(cheer.IsEnabled());
  EXPECT_TRUE(Source("Click").IsEnabled());
  EXPECT_FALSE(manager->GetNode().GetComponent<AudioSource>()->IsEnabled());  // music stays off
}

// ------------------------------------------------------------------ other kinds and lookups

TEST_F(AudioManagerTest, PlayOnceLoopAndRandomPlayTheirClips) {
  MakeManager();
  Advance(1.0);
  AudioManager::instance->PlaySoundEffect("Click");
  EXPECT_TRUE(Source("Click").IsPlaying());
  Advance(0.5);
  EXPECT_FALSE(Source("Click").IsPlaying());

  AudioManager::instance->PlaySoundEffect("Hum");
  Advance(1.0);
  EXPECT_TRUE(Source("Hum").IsPlaying());  // 20 passes of its 50 ms clip
  AudioManager::instance->StopSoundEffect("Hum");
  EXPECT_FALSE(Source("Hum").IsPlaying());

  std::set<Clip> heard;
  // No frame runs between requests, so each one replaces a clip that is still sounding. With
  // equally likely picks, the chance that 60 tries miss one of the three clips is about 3 *
  // (2/3)^60, below one in a billion.
  for (int i = 0; i < 60; ++i) {
    AudioManager::instance->PlaySoundEffect("Swish");
    EXPECT_TRUE(Source("Swish").IsPlaying());
    heard.insert(Source("Swish").GetClip());
  }
  EXPECT_EQ(heard, (std::set<Clip>{startClip, loopClip, endClip}));
}

TEST_F(AudioManagerTest, UnknownNamesOnlyWarn) {
  MakeManager();
  Advance(1.0);
  // The last two differ from "Jump" only by case or a trailing space, so names must match exactly.
  for (const char* name : {"Nope", "jump", "Jump "}) {
    log.Clear();
    AudioManager::instance->PlaySoundEffect(name);
    AudioManager::instance->StopSoundEffect(name);
    EXPECT_EQ(AudioManager::instance->GetSoundEffect(name), nullptr);
    EXPECT_EQ(AudioManager::instance->GetSoundEffectSource(name), nullptr);
    // Four lookups per name, two by request and two by query, each logging one warning. The log is
    // cleared per name to keep the counts apart.
    EXPECT_EQ(log.Count(std::string("Sound : ") + name + " not found."), 4) << name;
  }
  EXPECT_EQ(device.GetActiveVoiceCount(), 1);  // the music only
  ASSERT_NE(AudioManager::instance->GetSoundEffect("Jump"), nullptr);
  EXPECT_EQ(AudioManager::instance->GetSoundEffect("Jump")->source, &Source("Jump"));
}

// ------------------------------------------------------------------ start-up, music and settings

TEST_F(AudioManagerTest, StartUpMakesOneSourcePerEffectAndStartsTheMenuMusic) {
  // Everything up to the Frame call is checked before any frame has run, so the effect sources
  // must exist as soon as the component is added. Only the music waits for the first frame.
  AudioManager* manager = MakeManager();
  EXPECT_EQ(AudioManager::instance, manager);
  engine::Node& node = manager->GetNode();
  EXPECT_EQ(node.GetParent(), nullptr);  // only roots survive scene loads
  EXPECT_TRUE(node.IsPersistent());
  EXPECT_EQ(node.GetComponents<AudioSource>().size(), 1u + manager->soundEffects.size());
  EXPECT_TRUE(Source("Hum").GetLoop());
  EXPECT_FALSE(Source("Click").GetLoop());
  EXPECT_FLOAT_EQ(Source("Click").GetVolume(), 0.5f);
  EXPECT_FLOAT_EQ(Source("Click").GetPitch(), BASE_PITCH);
  EXPECT_FALSE(Source("Click").IsPlaying());

  engine::AudioSource* music = node.GetComponent<AudioSource>();
  EXPECT_FALSE(music->IsPlaying());
  engineContext.Frame(FRAME);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->GetClip(), menuTrack);
}

TEST_F(AudioManagerTest, PlayMusicResumesOnlyWhenAsked) {
  AudioManager* manager = MakeManager();
  engine::AudioSource* music = manager->GetNode().GetComponent<AudioSource>();
  Advance(2.0);
  const float reached = music->GetPlaybackPosition();
  // Without a position well away from zero, the resume check below could not tell resuming from
  // restarting.
  ASSERT_GT(reached, 1.0f);
  manager->PlayMusic(Track::Gameplay, true);
  EXPECT_EQ(music->GetClip(), matchTrack);
  EXPECT_NEAR(music->GetPlaybackPosition(), reached, 1e-3);
  // Moves the new track on, so that a position near zero afterwards can only come from a restart.
  Advance(1.0);
  manager->PlayMusic(Track::MainMenu, false);
  EXPECT_EQ(music->GetClip(), menuTrack);
  EXPECT_NEAR(music->GetPlaybackPosition(), 0.0f, 1e-3);
  EXPECT_TRUE(music->IsPlaying());
}

struct SettingsCase {
  bool sounds;
  bool music;
};

class StartUpSettings : public AudioManagerTest, public testing::WithParamInterface<SettingsCase> {};

TEST_P(StartUpSettings, FirstFrameFollowsThePlayersSettings) {
  MakeState(GetParam().sounds, GetParam().music);
  AudioManager* manager = MakeManager();
  // The stored settings must have taken effect by the end of this frame.
  engineContext.Frame(FRAME);
  engine::AudioSource* music = manager->GetNode().GetComponent<AudioSource>();
  EXPECT_EQ(music->IsPlaying(), GetParam().music);
  for (const char* name : {"Click", "Jump", "Swish", "Cheer"}) {
    manager->PlaySoundEffect(name);
    EXPECT_EQ(Source(name).IsPlaying(), GetParam().sounds) << name;
  }
  // The settings screen's switch turns both back on.
  manager->SetMusicActive(true);
  // Takes effect at once: Click is requested next with no frame in between, even where the stored
  // setting had sounds off.
  manager->SetSoundEffectsActive(true);
  manager->PlaySoundEffect("Click");
  EXPECT_TRUE(Source("Click").IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Settings, StartUpSettings,
                         testing::Values(SettingsCase{true, true}, SettingsCase{false, false},
                                         SettingsCase{true, false}, SettingsCase{false, true}),
                         [](const auto& info) {
                           // The std::string comes first so that + joins text; {true, false}
                           // becomes "SoundsOnMusicOff".
                           return std::string(info.param.sounds ? "SoundsOn" : "SoundsOff") +
                                  (info.param.music ? "MusicOn" : "MusicOff");
                         });

TEST_F(AudioManagerTest, SecondManagerDestroysItselfAndTheFirstKeepsPlaying) {
  AudioManager* first = MakeManager();
  engine::AudioSource* music = first->GetNode().GetComponent<AudioSource>();
  engineContext.Frame(FRAME);
  ASSERT_TRUE(music->IsPlaying());

  // Held as a Ref, which turns false once its object is destroyed; a raw pointer would dangle
  // after the next frame.
  engine::Ref<AudioManager> second = MakeManager("LaterManagers");
  engine::Ref<engine::Node> secondNode = &second->GetNode();
  EXPECT_EQ(AudioManager::instance, first);
  engineContext.Frame(FRAME);
  EXPECT_FALSE(second);
  EXPECT_FALSE(secondNode);
  EXPECT_NE(engineContext.GetScene().Find("LaterManagers"), nullptr);  // only its own node goes
  EXPECT_EQ(AudioManager::instance, first);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->GetClip(), menuTrack);

  // Destroying the surviving manager must also clear the static instance, or later code would
  // reach a dead object.
  engineContext.GetScene().Destroy(&first->GetNode());
  engineContext.Frame(FRAME);
  EXPECT_EQ(AudioManager::instance, nullptr);
}

TEST_F(AudioManagerTest, ManagerSurvivesASceneLoadThatBringsAnother) {
  // Each load of this scene builds a new manager, so the second load sets a newcomer against the
  // survivor of the first.
  engineContext.GetScene().RegisterScene("Level", [this](engine::Scene&) { MakeManager(); });
  ASSERT_TRUE(engineContext.GetScene().LoadSceneNow("Level"));
  engineContext.Frame(FRAME);
  AudioManager* first = AudioManager::instance;
  ASSERT_NE(first, nullptr);
  engine::AudioSource* music = first->GetNode().GetComponent<AudioSource>();
  Advance(1.0);
  ASSERT_TRUE(engineContext.GetScene().LoadSceneNow("Level"));
  engineContext.Frame(FRAME);
  EXPECT_EQ(AudioManager::instance, first);
  EXPECT_TRUE(music->IsPlaying());
  // About 1.25 s or more has played since the first start. Music restarted by the second load
  // would have had only one 0.25 s frame.
  EXPECT_GT(music->GetPlaybackPosition(), 1.0f);  // not restarted
  int managers = 0;
  // Searches every root, because the survivor is a root itself while a newcomer would sit below
  // its "Managers" group.
  for (size_t i = 0; i < engineContext.GetScene().GetRootCount(); ++i) {
    managers +=
        static_cast<int>(engineContext.GetScene().GetRoot(i)->GetComponentsInChildren<AudioManager>().size());
  }
  EXPECT_EQ(managers, 1);
}

}  // namespace

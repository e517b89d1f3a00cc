// The synthesised content: every requested name, clean levels, click-free edges and loop seams.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/audio/Track.h"
#include "content/sounds/Sounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

using game::SoundEffect;
using game::SoundEffectType;

// −1 dBFS of 16-bit full scale.
constexpr int MAX_PEAK = 29204;
// 1 % of full scale: an edge below this does not click.
constexpr int QUIET_EDGE = 328;

const std::vector<SoundEffect>& Effects() {
  static const std::vector<SoundEffect> effects = content::MakeSoundEffects();
  return effects;
}
const std::vector<std::shared_ptr<const engine::AudioClip>>& Tracks() {
  static const auto tracks = content::MakeMusicTracks();
  return tracks;
}
const SoundEffect* Find(const std::string& name) {
  for (const SoundEffect& e : Effects()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}
int Peak(const engine::AudioClip& clip) {
  int peak = 0;
  for (int16_t s : clip.GetSamples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// How far a loop's wrap from its last sample to its first jumps, against the largest step between
// neighbouring samples within 5 ms on either side of the seam. A loop that continues smoothly steps
// across its seam like anywhere near it (about 1 or less); a click stands far out.
double SeamRatio(const engine::AudioClip& clip) {
  const std::vector<int16_t>& s = clip.GetSamples();
  const size_t n = s.size();
  const size_t window = 220;
  auto step = [&](size_t i) { return std::abs(static_cast<double>(s[(i + 1) % n]) - s[i % n]); };
  double local = 1.0;
  for (size_t i = 0; i + 1 < window; ++i) local = std::max({local, step(i), step(n - window + i)});
  return step(n - 1) / local;
}

TEST(Sounds, EveryRequestedNameIsInTheListWithClipsForItsKind) {
  const char* requested[] = {
      "MenuSlide",        "ButtonClick",         "Jump", "GoalScored",    "RoundWon",   "RoundLost", "Go",
      "DiamondCollected", "DiamondScreenReward", "HitX", "TrophyTrumpet", "TrophyCheer"};
  for (const char* name : requested) {
    const SoundEffect* effect = Find(name);
    ASSERT_NE(effect, nullptr) << name;
    // Nothing ever stops a requested effect, so none may loop.
    EXPECT_NE(effect->type, SoundEffectType::Loop) << name;
    EXPECT_NE(effect->type, SoundEffectType::StartLoopEnd) << name;
  }
  for (const SoundEffect& effect : Effects()) {
    const size_t needed = effect.type == SoundEffectType::StartLoopEnd ? 3 : 1;
    EXPECT_GE(effect.clips.size(), needed) << effect.name;
    if (effect.type == SoundEffectType::Random) {
      EXPECT_GE(effect.clips.size(), 2u) << effect.name;
    }
    for (const auto& clip : effect.clips) ASSERT_NE(clip, nullptr) << effect.name;
    EXPECT_GT(effect.volume, content::MUSIC_VOLUME) << effect.name << " must sound over the music";
    EXPECT_LE(effect.volume, 1.0f) << effect.name;
    EXPECT_GT(effect.pitch, 0.0f) << effect.name;
    EXPECT_EQ(effect.source, nullptr);
  }
}

TEST(Sounds, EverySynthesisMakesTheLengthItsClipPromised) {
  // Fresh clips, synthesised here under the log capture: a clip's length is promised before its
  // samples exist, and a wrong promise is logged and patched over.
  engine::LogCapture log;
  std::vector<std::shared_ptr<const engine::AudioClip>> clips = content::MakeMusicTracks();
  for (const SoundEffect& effect : content::MakeSoundEffects())
    clips.insert(clips.end(), effect.clips.begin(), effect.clips.end());
  for (const auto& clip : clips) {
    EXPECT_EQ(clip->GetSamples().size(), static_cast<size_t>(clip->GetFrameCount())) << clip->GetName();
  }
  EXPECT_FALSE(log.Contains("generator made")) << (log.Lines().empty() ? "" : log.Lines().front());
}

TEST(Sounds, EveryClipPeaksBelowMinusOneDecibelAndIsNotSilent) {
  std::vector<std::shared_ptr<const engine::AudioClip>> clips = Tracks();
  for (const SoundEffect& effect : Effects())
    clips.insert(clips.end(), effect.clips.begin(), effect.clips.end());
  for (const auto& clip : clips) {
    EXPECT_EQ(clip->GetSampleRate(), 44100) << clip->GetName();
    EXPECT_LT(Peak(*clip), MAX_PEAK) << clip->GetName();
    EXPECT_GT(Peak(*clip), MAX_PEAK / 2) << clip->GetName();
  }
}

TEST(Sounds, EffectsAreShortAndStartAndEndWithoutAClick) {
  for (const SoundEffect& effect : Effects()) {
    for (size_t i = 0; i < effect.clips.size(); ++i) {
      const auto& clip = *effect.clips[i];
      EXPECT_LE(clip.GetLength(), 2.5f) << clip.GetName();
      const auto& s = clip.GetSamples();
      const bool loopClip = effect.type == SoundEffectType::StartLoopEnd && i == 1;
      // A loop clip flows on from its end into its start instead (checked below).
      if (loopClip) continue;
      EXPECT_LT(std::abs(s.front()), QUIET_EDGE) << clip.GetName();
      EXPECT_LT(std::abs(s.back()), QUIET_EDGE) << clip.GetName();
    }
  }
}

TEST(Sounds, LoopsHaveSmoothSeams) {
  std::vector<std::shared_ptr<const engine::AudioClip>> loops = Tracks();
  for (const SoundEffect& effect : Effects()) {
    if (effect.type == SoundEffectType::StartLoopEnd) loops.push_back(effect.clips[1]);
    if (effect.type == SoundEffectType::Loop) loops.push_back(effect.clips[0]);
  }
  for (const auto& loop : loops) EXPECT_LT(SeamRatio(*loop), 1.5) << loop->GetName();
}

TEST(Sounds, SeamCheckCatchesACutLoop) {
  // Each track cut short in the middle of a loud note in its last bar must fail the seam check.
  for (const auto& track : Tracks()) {
    const std::vector<int16_t>& s = track->GetSamples();
    const auto lastBar = s.end() - 44100;
    const auto loudest =
        std::max_element(lastBar, s.end(), [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    auto clip = engine::AudioClip::FromSamples(std::vector<int16_t>(s.begin(), loudest + 1), 1, 44100, "cut");
    EXPECT_GT(SeamRatio(*clip), 1.5) << track->GetName();
  }
}

TEST(Sounds, MusicLoopsAreWholeBarsOfEightToSixteen) {
  struct Tempo {
    game::Track track;
    double bpm;
  };
  for (const Tempo t : {Tempo{game::Track::MainMenu, 96.0}, Tempo{game::Track::Gameplay, 128.0}}) {
    const auto& clip = *Tracks()[static_cast<size_t>(t.track)];
    const double bars = clip.GetLength() / (4.0 * 60.0 / t.bpm);
    EXPECT_NEAR(bars, std::round(bars), 1e-3) << clip.GetName();
    EXPECT_GE(bars, 8.0);
    EXPECT_LE(bars, 16.0);
  }
}

TEST(Sounds, SynthesisIsDeterministic) {
  const auto again = content::MakeSoundEffects();
  ASSERT_EQ(again.size(), Effects().size());
  for (size_t i = 0; i < again.size(); ++i) {
    for (size_t c = 0; c < again[i].clips.size(); ++c) {
      EXPECT_EQ(again[i].clips[c]->GetSamples(), Effects()[i].clips[c]->GetSamples()) << again[i].name;
    }
  }
}

}  // namespace

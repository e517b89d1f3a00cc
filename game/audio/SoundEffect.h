#pragma once
// One named sound effect of the AudioManager: its kind, clips, level and its own audio source.

#include <memory>
#include <string>
#include <vector>

#include "game/audio/SoundEffectType.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

struct SoundEffect {
  /// The key callers ask for; compared exactly.
  std::string name;
  SoundEffectType type = SoundEffectType::PlayOnce;
  /// `clips[0]` is the default; `StartLoopEnd` needs start, loop and end; `Random` picks among all.
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  /// Volume of the effect's source, 0..1.
  float volume = 1.0f;
  /// Base pitch of the effect's source.
  float pitch = 1.0f;
  /// Made by the manager at start-up on its own node; null before that.
  engine::AudioSource* source = nullptr;
  /// Game time (seconds) of the last `PitchShift` request.
  double lastPitchShiftTime = 0.0;
};

}  // namespace game

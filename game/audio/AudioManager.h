#pragma once
// The game's one audio component: a background music track and the named sound effects.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/SoundEffect.h"
#include "game/audio/Track.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

/// Plays one music track at a time and the named effects, each on its own source. Unique: a second
/// manager destroys its node; the first detaches its node to the root and keeps it across scene
/// loads. Muting switches sources off (a switched-off source ignores Play).
class AudioManager : public engine::ComponentT<AudioManager> {
 public:
  /// Seconds: a `PitchShift` request at least this long after the previous one starts at the base pitch.
  static constexpr float PITCH_SHIFT_THRESHOLD = 1.5f;
  /// Pitch added for each quick repeat of a `PitchShift` effect.
  static constexpr float PITCH_SHIFT = 0.05f;

  /// The live manager, or null.
  static AudioManager* instance;

  /// The scene's set-up: the music source (on the manager's node), the music clips indexed by Track,
  /// and the effects (their sources are made at start-up).
  AudioManager(engine::AudioSource* musicSource, std::vector<std::shared_ptr<const engine::AudioClip>> tracks,
               std::vector<SoundEffect> soundEffects);

  /// The named effects; set up by the scene, their `source` filled in at start-up.
  std::vector<SoundEffect> soundEffects;

  /// Switches the music to `track`, from the position the previous track had reached when
  /// `resumeLastTrack` is set, else from the start.
  void PlayMusic(Track track, bool resumeLastTrack);
  /// Plays an effect by name as its kind says; unknown names only log a warning.
  void PlaySoundEffect(std::string_view name);
  /// Stops an effect by name; a `StartLoopEnd` effect in its loop plays its end clip instead.
  void StopSoundEffect(std::string_view name);
  /// The effect's source, or null (with a warning) for an unknown name.
  engine::AudioSource* GetSoundEffectSource(std::string_view name);
  /// The effect, or null (with a warning) for an unknown name.
  SoundEffect* GetSoundEffect(std::string_view name);
  /// Switches the music source on or off.
  void SetMusicActive(bool isActive);
  /// Switches every effect's source on or off.
  void SetSoundEffectsActive(bool isActive);
  /// Cancels pending start-loop sequences, then switches effects and music off.
  void StopAllSounds();
  /// Switches effects and music on or off as the player's settings say.
  void ResumeAllSounds();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(engine::ReferenceMap& map) override;

 private:
  /// The effect named `name`, or null after logging the warning.
  SoundEffect* Find(std::string_view name);
  /// False, with an error line, when the effect has too few clips for its kind.
  static bool HasClipsForKind(const SoundEffect& effect);
  engine::Coroutine StartLoopSequence(size_t effectIndex);

  engine::Ref<engine::AudioSource> musicSource;
  std::vector<std::shared_ptr<const engine::AudioClip>> tracks;
  float trackPlaybackTime = 0.0f;
};

}  // namespace game

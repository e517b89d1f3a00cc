/*
 * Plays background music on one source and each named effect on a source of its own. Awake claims
 * the single instance and creates the effect sources; Start then applies the player's sound
 * settings and begins the menu music. Effect requests look the name up, check the clip count and
 * branch on the kind. Only the start-loop-end kind spans several frames: a coroutine moves it from
 * the start clip to the loop, and the source's loop flag tells a later stop request which stage it
 * has reached.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "game/progression/GameStateManager.h"

namespace game {

AudioManager* AudioManager::instance = nullptr;

AudioManager::AudioManager(engine::AudioSource* musicSource,
                           std::vector<std::shared_ptr<const engine::AudioClip>> tracks,
                           std::vector<SoundEffect> soundEffects)
    : soundEffects(std::move(soundEffects)), musicSource(musicSource), tracks(std::move(tracks)) {}

void AudioManager::Awake() {
  if (instance && instance != this) {
    // A later scene brought its own manager; the first one keeps playing.
    GetNode().GetScene().Destroy(&GetNode());
    return;
  }
  // Set only after the duplicate check, so a second manager returns without creating sources or
  // replacing the pointer.
  instance = this;
  engine::Node& node = GetNode();
  // Only root nodes survive scene loads, so the manager leaves whatever group the scene put it in.
  if (node.GetParent()) node.SetParent(nullptr);
  node.SetPersistent(true);
  // One source per effect, so an effect never overlaps itself: a new request restarts it.
  for (SoundEffect& effect : soundEffects) {
    engine::AudioSource* source = node.AddComponent<engine::AudioSource>();
    source->SetClip(effect.clips.empty() ? nullptr : effect.clips[0]);
    source->SetVolume(effect.volume);
    source->SetPitch(effect.pitch);
    // A StartLoopEnd source also begins with looping off; its coroutine turns the flag on when the
    // loop clip takes over.
    source->SetLoop(effect.type == SoundEffectType::Loop);
    effect.source = source;
  }
}

void AudioManager::Start() {
  // Must come before the music request, because a source that is switched off ignores Play, and
  // these switches decide which sources are on.
  ResumeAllSounds();
  PlayMusic(Track::MainMenu, false);
}

void AudioManager::OnDestroy() {
  // A duplicate is destroyed too, and the comparison keeps it from clearing the first manager's
  // pointer.
  if (instance == this) instance = nullptr;
}

void AudioManager::RemapReferences(engine::ReferenceMap& map) {
  map(musicSource);
  for (SoundEffect& effect : soundEffects) map(effect.source);
}

void AudioManager::PlayMusic(Track track, bool resumeLastTrack) {
  engine::AudioSource* music = musicSource.Get();
  const size_t index = static_cast<size_t>(track);
  // A bad request returns before anything is touched, so the current music plays on.
  if (!music || index >= tracks.size() || !tracks[index]) {
    engine::Log::Error("AudioManager: no music source or clip for track {}", index);
    return;
  }
  // Read before SetClip, while the position still belongs to the old track. If that had reached 12
  // seconds, a resumed switch starts the new clip at 12 seconds.
  trackPlaybackTime = music->GetPlaybackPosition();
  music->SetClip(tracks[index]);
  if (resumeLastTrack) music->SetPlaybackPosition(trackPlaybackTime);
  music->Play();
}

void AudioManager::PlaySoundEffect(std::string_view name) {
  SoundEffect* effect = Find(name);
  if (!effect || !effect->source || !HasClipsForKind(*effect)) return;
  engine::AudioSource& source = *effect->source;
  switch (effect->type) {
    case SoundEffectType::PlayOnce:
    case SoundEffectType::Loop: source.Play(); break;
    case SoundEffectType::Random: {
      // At least 1 here, since HasClipsForKind has already refused an empty list.
      const int count = static_cast<int>(effect->clips.size());
      source.SetClip(effect->clips[static_cast<size_t>(engine::Engine::Get().GetRandom().Range(0, count))]);
      source.Play();
      break;
    }
    case SoundEffectType::PitchShift: {
      // Quick repeats climb without limit; a pause resets to the base pitch.
      const double now = engine::Engine::Get().GetTime().GetTime();
      // With a base pitch of 1, requests at 10, 11 and 12 seconds play at 1, 1.05 and 1.1. One at
      // 13.5 is exactly the threshold after the last and returns to 1.
      const bool rested = now >= effect->lastPitchShiftTime + PITCH_SHIFT_THRESHOLD;
      source.SetPitch(rested ? effect->pitch : source.GetPitch() + PITCH_SHIFT);
      effect->lastPitchShiftTime = now;
      source.Play();
      break;
    }
    case SoundEffectType::StartLoopEnd: {
      // A new sequence is refused while the start, loop or end clip is still sounding.
      if (source.IsPlaying()) {
        engine::Log::Error("Failed to Play SoundEffect");
        return;
      }
      // The effect's name is part of the key, so sequences of different effects run side by side
      // without replacing each other.
      const std::string sequence = "StartLoop " + effect->name;
      // A sequence whose start clip has just ended may not have resumed yet; it is replaced.
      StopCoroutine(sequence);
      StartCoroutine(sequence, StartLoopSequence(static_cast<size_t>(effect - soundEffects.data())));
      break;
    }
  }
}

// Relies on the caller having checked for three clips. The wait ends whenever the source falls
// silent, whether its clip ran out or it was stopped, so a caller that silences it for good must
// cancel the coroutine as well.
engine::Coroutine AudioManager::StartLoopSequence(size_t effectIndex) {
  engine::AudioSource* source = soundEffects[effectIndex].source;
  source->SetClip(soundEffects[effectIndex].clips[0]);
  source->SetLoop(false);
  source->Play();
  co_await engine::WaitUntil{[source] { return !source->IsPlaying(); }};
  source->SetLoop(true);
  source->SetClip(soundEffects[effectIndex].clips[1]);
  source->Play();
}

void AudioManager::StopSoundEffect(std::string_view name) {
  SoundEffect* effect = Find(name);
  if (!effect || !effect->source) return;
  engine::AudioSource& source = *effect->source;
  if (effect->type != SoundEffectType::StartLoopEnd) {
    source.Stop();
    return;
  }
  if (!HasClipsForKind(*effect)) return;
  // Not looping: the start clip is still sounding (its loop follows) or the effect is idle.
  if (!source.GetLoop()) {
    engine::Log::Warn("Failed to Stop SoundEffect");
    return;
  }
  source.SetClip(effect->clips[2]);
  // With looping off the end clip plays once, and another stop request meanwhile ends in the
  // warning above.
  source.SetLoop(false);
  source.Play();
}

engine::AudioSource* AudioManager::GetSoundEffectSource(std::string_view name) {
  SoundEffect* effect = Find(name);
  return effect ? effect->source : nullptr;
}

SoundEffect* AudioManager::GetSoundEffect(std::string_view name) { return Find(name); }

void AudioManager::SetMusicActive(bool isActive) {
  if (engine::AudioSource* music = musicSource.Get()) music->SetEnabled(isActive);
}

void AudioManager::SetSoundEffectsActive(bool isActive) {
  for (SoundEffect& effect : soundEffects) {
    if (effect.source) effect.source->SetEnabled(isActive);
  }
}

void AudioManager::StopAllSounds() {
  // A start clip cut off here must not be followed by its loop.
  StopAllCoroutines();
  SetSoundEffectsActive(false);
  SetMusicActive(false);
}

void AudioManager::ResumeAllSounds() {
  const GameStateManager* state = GameStateManager::instance;
  if (!state) {
    // Without the player's settings the defaults apply: sound on.
    engine::Log::Warn("AudioManager: no GameStateManager, sounds stay on");
    SetSoundEffectsActive(true);
    SetMusicActive(true);
    return;
  }
  SetSoundEffectsActive(state->GetSoundsEnabled());
  SetMusicActive(state->GetMusicEnabled());
}

// Names are searched in list order and the first match wins. The result points into the vector, so
// it must not be kept across a change to the list.
SoundEffect* AudioManager::Find(std::string_view name) {
  for (SoundEffect& effect : soundEffects) {
    if (effect.name == name) return &effect;
  }
  engine::Log::Warn("Sound : {} not found.", name);
  return nullptr;
}

bool AudioManager::HasClipsForKind(const SoundEffect& effect) {
  // A StartLoopEnd effect with two clips is refused, because stopping it would read clips[2].
  const size_t needed = effect.type == SoundEffectType::StartLoopEnd ? 3 : 1;
  if (effect.clips.size() >= needed) return true;
  engine::Log::Error("SoundEffect {} has {} clips, its kind needs {}", effect.name, effect.clips.size(),
                     needed);
  return false;
}

}  // namespace game

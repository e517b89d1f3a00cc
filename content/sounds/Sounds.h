#pragma once
// The game's sound effects and music, synthesised in code, and the AudioManager that plays them.

#include <memory>
#include <vector>

#include "game/audio/SoundEffect.h"

namespace engine {
class AudioClip;
class Node;
}  // namespace engine

namespace content {

/// Volume of the music source: under the effects, so play stays readable over the groove.
inline constexpr float MUSIC_VOLUME = 0.3f;
/// Peak of every synthesised clip (of full scale), about −1.9 dBFS.
inline constexpr float CLIP_PEAK = 0.8f;

/// Every named effect with its kind, clips, volume and pitch (sources are made by the manager).
std::vector<game::SoundEffect> MakeSoundEffects();
/// The music loops indexed by game::Track: a relaxed menu groove and a driving match beat.
std::vector<std::shared_ptr<const engine::AudioClip>> MakeMusicTracks();
/// Adds a child "AudioManager" to `managers` with the music source, the tracks and every effect.
/// The manager moves its node to the root to survive scene loads.
void AddAudioManager(engine::Node& managers);

}  // namespace content

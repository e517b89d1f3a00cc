#pragma once
// How a named sound effect plays.

namespace game {

/// `PlayOnce` restarts its clip; `Loop` loops until stopped; `StartLoopEnd` plays a start clip, then
/// loops a second clip until stopped, then plays an end clip; `Random` plays one of its clips;
/// `PitchShift` rises in pitch when requested again quickly.
enum class SoundEffectType { PlayOnce = 0, Loop = 1, StartLoopEnd = 2, Random = 3, PitchShift = 4 };

}  // namespace game

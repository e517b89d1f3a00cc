#pragma once
// A playable sound: a clip with volume, pitch, loop, position and an on/off switch.

#include <glm/vec3.hpp>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

/// A component that plays one clip at a time on a voice borrowed from an AudioDevice (which must
/// outlive it). Its settings persist across plays; the voice returns to the pool when playback stops
/// or ends. The component's enabled flag is the on/off switch: off stops playback and makes Play do
/// nothing; switching on plays at once when play-on-enable is set. (A source on no node gets no
/// OnDisable, so there switching off only blocks Play.)
class AudioSource : public ComponentT<AudioSource> {
 public:
  /// On the AudioDevice registered with the engine (`Engine::Get().SetService<AudioDevice>`); throws
  /// std::logic_error when none is, as a start-up that forgot it cannot make sound.
  AudioSource();
  explicit AudioSource(AudioDevice& device);
  /// A copy has the same clip and settings, and is not playing.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  /// Stops playback and sets the clip to play next (null: none).
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& GetClip() const { return clip; }

  /// 0..1 (clamped); a NaN is ignored with a warning.
  void SetVolume(float volume);
  float GetVolume() const { return volume; }
  /// Playback speed factor: 2 plays an octave up in half the time. Must be positive and finite;
  /// anything else is ignored with a warning.
  void SetPitch(float pitch);
  float GetPitch() const { return pitch; }
  void SetLoop(bool loop);
  bool GetLoop() const { return loop; }

  /// Heard from its position relative to the device's listener instead of centred (mono clips only:
  /// stereo clips always play centred).
  void SetSpatial(bool spatial);
  bool IsSpatial() const { return spatial; }
  /// World position used when spatial.
  void SetPosition(const glm::vec3& position);
  const glm::vec3& GetPosition() const { return position; }

  void SetPlayOnEnable(bool playOnEnable) { this->playOnEnable = playOnEnable; }
  bool GetPlayOnEnable() const { return playOnEnable; }

  /// Plays the clip from the start, or from a position set while stopped; restarts if playing.
  /// Does nothing when switched off; warns when there is no clip.
  void Play();
  /// Stops and rewinds to the start.
  void Stop();
  /// True from Play until Stop, or until a non-looping clip has ended (its length ÷ pitch).
  bool IsPlaying() const;

  /// Seconds into the clip (at pitch 1 scale): where playback is, or where the next Play starts.
  float GetPlaybackPosition() const;
  /// Seeks while playing, or sets where the next Play starts. Past the end wraps around the clip's
  /// length; a negative or non-finite value is ignored with a warning.
  void SetPlaybackPosition(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioDevice::VoiceParams Params() const;

  AudioDevice& device;
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool spatial = false;
  glm::vec3 position{0.0f};
  bool playOnEnable = false;
  float startSeconds = 0.0f;
  VoiceHandle voice;
};

}  // namespace engine

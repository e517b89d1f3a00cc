/*
 * Keeps the playback settings of one sound and drives at most one device voice through a handle.
 * Volume, pitch, loop and spatial changes are stored and passed on to the current voice. The
 * device ignores a stale handle, so a change made between plays takes effect at the next Play,
 * which gathers the settings with Params. A voice can end by itself, so the playing state is asked
 * of the device, not stored here.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

AudioDevice& RegisteredDevice() {
  AudioDevice* device = Engine::Exists() ? Engine::Get().GetService<AudioDevice>() : nullptr;
  if (!device) throw std::logic_error("AudioSource: no AudioDevice is registered with the engine");
  return *device;
}

}  // namespace

AudioSource::AudioSource() : AudioSource(RegisteredDevice()) {}

AudioSource::AudioSource(AudioDevice& device) : device(device) {}

// The voice handle and the pending start offset are not copied, so the copy never stops or retunes
// a sound the original is playing.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT<AudioSource>(other),
      device(other.device),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      spatial(other.spatial),
      position(other.position),
      playOnEnable(other.playOnEnable) {}

AudioSource::~AudioSource() { device.StopVoice(voice); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> newClip) {
  Stop();
  clip = std::move(newClip);
}

void AudioSource::SetVolume(float value) {
  if (std::isnan(value)) {
    Log::Warn("AudioSource: volume NaN ignored");
    return;
  }
  volume = std::clamp(value, 0.0f, 1.0f);
  device.SetVoiceVolume(voice, volume);
}

void AudioSource::SetPitch(float value) {
  if (!std::isfinite(value) || value <= 0.0f) {
    Log::Warn("AudioSource: pitch {} ignored, it must be positive", value);
    return;
  }
  pitch = value;
  device.SetVoicePitch(voice, pitch);
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  device.SetVoiceLoop(voice, loop);
}

void AudioSource::SetSpatial(bool value) {
  spatial = value;
  device.SetVoiceSpatial(voice, spatial, position);
}

void AudioSource::SetPosition(const glm::vec3& value) {
  position = value;
  device.SetVoiceSpatial(voice, spatial, position);
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  // A switched-off source is the game's mute, so a play on it is expected and stays quiet.
  if (!IsEnabled()) return;
  if (!clip) {
    Log::Warn("AudioSource: Play with no clip");
    return;
  }
  // Releasing the old voice first lets a restart reuse it even when every other voice is busy.
  device.StopVoice(voice);
  voice = device.StartVoice(clip, Params());
  // Params has already consumed the offset; clearing it makes a later Play start from the
  // beginning.
  startSeconds = 0.0f;
}

void AudioSource::Stop() {
  device.StopVoice(voice);
  voice = {};
  startSeconds = 0.0f;
}

bool AudioSource::IsPlaying() const { return device.IsVoicePlaying(voice); }

float AudioSource::GetPlaybackPosition() const {
  return device.IsVoicePlaying(voice) ? device.GetVoicePosition(voice) : startSeconds;
}

void AudioSource::SetPlaybackPosition(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::Warn("AudioSource: playback position {} ignored", seconds);
    return;
  }
  // Wraps an offset past the end: 7 s in a 3 s clip becomes 1 s.
  if (clip) seconds = std::fmod(seconds, clip->GetLength());
  if (device.IsVoicePlaying(voice)) {
    device.SetVoicePosition(voice, seconds);
  } else {
    startSeconds = seconds;
  }
}

AudioDevice::VoiceParams AudioSource::Params() const {
  // The values are positional, so their order must match the fields of VoiceParams.
  return AudioDevice::VoiceParams{volume, pitch, loop, spatial, position, startSeconds};
}

}  // namespace engine

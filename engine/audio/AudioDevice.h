#pragma once
// The audio backend: one OpenAL Soft device and context, a pool of voices, one listener. Without a
// device (headless, or none could be opened) it runs a silent backend with the same behaviour.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioClip;

/// How to open an AudioDevice.
struct AudioDeviceDef {
  /// No device at all: the silent backend (a `--headless` run).
  bool headless = false;
  /// The OpenAL device to open; empty for the system default.
  std::string deviceName;
  /// Voices that can sound at once; a play beyond this is dropped with a warning.
  int maxVoices = 32;
};

/// A voice as a source holds it: stale (and harmless) once the device recycles the voice.
struct VoiceHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live voice
};

/// Owns the OpenAL device and context. Must outlive every AudioSource made on it. Main thread only.
/// Added to the engine as a system it follows the frame and the application pause by itself.
class AudioDevice : public EngineSystem {
 public:
  explicit AudioDevice(const AudioDeviceDef& def = {});
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// True when no device is open: nothing is heard, but voices play out in game time.
  bool IsSilent() const;
  /// The opened device's name, or empty for the silent backend.
  const std::string& GetDeviceName() const;

  /// Once per frame with the game time step (seconds): advances the silent backend's voices and
  /// recycles finished ones.
  void Update(float dt);

  /// Silences everything while the application is paused; playback resumes where it was.
  void SetPaused(bool paused);
  bool IsPaused() const;

  /// Gain applied to everything, 0..1 (clamped).
  void SetMasterGain(float gain);
  float GetMasterGain() const;

  /// The one listener that spatial sources are heard from (world units; forward and up need not be
  /// normalised). By default at the origin, looking along −z with +y up.
  void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);

  /// EngineSystem: Update with the frame's game time step.
  void Render() override;
  /// EngineSystem: the application pause silences audio.
  void OnApplicationPause(bool paused) override { SetPaused(paused); }

  /// Voices sounding right now.
  int GetActiveVoiceCount() const;

  /// Starts making generated clips' samples, in order, on a worker thread, so that their first plays
  /// (a track that starts on the first frame) wait for little or nothing; a play that comes first
  /// makes its clip itself. The silent backend never needs samples and does nothing. Closing the
  /// device stops the worker after its current clip.
  void Preload(std::vector<std::shared_ptr<const AudioClip>> clips);

 private:
  friend class AudioSource;

  /// What a source asks a voice to do.
  struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;
    glm::vec3 position{0.0f};
    float startSeconds = 0.0f;
  };

  /// Starts `clip` on a free voice; a null handle if none is free or the clip cannot be uploaded.
  VoiceHandle StartVoice(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params);
  /// Stops the voice and returns it to the pool; a stale handle is ignored.
  void StopVoice(VoiceHandle voice);
  bool IsVoicePlaying(VoiceHandle voice) const;
  /// Seconds into the clip; 0 for a stale handle.
  float GetVoicePosition(VoiceHandle voice) const;
  void SetVoicePosition(VoiceHandle voice, float seconds);
  void SetVoiceVolume(VoiceHandle voice, float volume);
  void SetVoicePitch(VoiceHandle voice, float pitch);
  void SetVoiceLoop(VoiceHandle voice, bool loop);
  void SetVoiceSpatial(VoiceHandle voice, bool spatial, const glm::vec3& position);

  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace engine

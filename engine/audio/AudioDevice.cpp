#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

// Sections: the voice pool and its state · opening and closing · the silent clock · the real
// backend's AL calls · voice operations.

namespace engine {

namespace {

using PauseDeviceFn = void(ALC_APIENTRY*)(ALCdevice*);

// A voice is one playing clip. In the real backend it wraps an AL source that is kept for reuse;
// in the silent backend it is only the clock below. Both keep the clip alive while it sounds, so a
// clip's AL buffer is never deleted under a playing source.
struct Voice {
  uint32_t generation = 1;
  bool active = false;
  ALuint source = 0;
  std::shared_ptr<const AudioClip> clip;
  // Silent backend: seconds into the clip, advanced by Update(dt) at the voice's pitch.
  double position = 0.0;
  float pitch = 1.0f;
  bool loop = false;
};

struct UploadedClip {
  std::weak_ptr<const AudioClip> clip;
  ALuint buffer = 0;
};

}  // namespace

struct AudioDevice::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string deviceName;
  int maxVoices = 0;
  bool paused = false;
  float masterGain = 1.0f;
  PauseDeviceFn pauseDevice = nullptr;
  PauseDeviceFn resumeDevice = nullptr;
  std::vector<Voice> voices;
  std::vector<uint32_t> freeVoices;
  // Keyed by address; the weak pointer tells a live clip from a new one at a reused address.
  std::unordered_map<const AudioClip*, UploadedClip> uploads;
  std::vector<std::thread> preloads;
  std::atomic<bool> closing = false;

  bool Silent() const { return context == nullptr; }

  // Several devices may exist (tests); AL calls go to the current context, so make ours current.
  void MakeCurrent() const {
    if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  Voice* Find(VoiceHandle h) {
    if (h.generation == 0 || h.index >= voices.size()) return nullptr;
    Voice& v = voices[h.index];
    return (v.active && v.generation == h.generation) ? &v : nullptr;
  }
  const Voice* Find(VoiceHandle h) const { return const_cast<Impl*>(this)->Find(h); }

  bool SourceStopped(const Voice& v) const {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
  }

  void Release(uint32_t index) {
    Voice& v = voices[index];
    if (!Silent()) {
      MakeCurrent();
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      // Back to the initial state, so the next play honours a start offset set before it.
      alSourceRewind(v.source);
    }
    v.active = false;
    v.clip.reset();
    ++v.generation;
    if (v.generation == 0) v.generation = 1;
    freeVoices.push_back(index);
  }

  // Real backend: voices whose clip has ended go back to the pool.
  void RecycleStopped() {
    if (Silent()) return;
    MakeCurrent();
    for (uint32_t i = 0; i < voices.size(); ++i) {
      if (voices[i].active && SourceStopped(voices[i])) Release(i);
    }
  }

  void DropDeadUploads() {
    MakeCurrent();
    for (auto it = uploads.begin(); it != uploads.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = uploads.erase(it);
      } else {
        ++it;
      }
    }
  }

  // The clip's AL buffer, uploaded on first use; 0 (with a warning) if AL refuses it.
  ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = uploads.find(clip.get());
    if (it != uploads.end()) {
      if (it->second.clip.lock() == clip) return it->second.buffer;
      alDeleteBuffers(1, &it->second.buffer);
      uploads.erase(it);
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip->GetSamples();
    alBufferData(buffer, clip->GetChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->GetSampleRate());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
      Log::Warn("Audio: clip '{}' could not be uploaded (AL error 0x{:x})", clip->GetName(), error);
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    uploads[clip.get()] = UploadedClip{clip, buffer};
    return buffer;
  }

  // A free voice index, or -1 when every voice is busy.
  int64_t Acquire() {
    if (freeVoices.empty()) RecycleStopped();
    if (!freeVoices.empty()) {
      const uint32_t index = freeVoices.back();
      freeVoices.pop_back();
      return index;
    }
    if (static_cast<int>(voices.size()) >= maxVoices) return -1;
    Voice v;
    if (!Silent()) {
      alGetError();
      alGenSources(1, &v.source);
      // The device may allow fewer sources than maxVoices.
      if (alGetError() != AL_NO_ERROR) return -1;
    }
    voices.push_back(std::move(v));
    return static_cast<int64_t>(voices.size() - 1);
  }

  void ApplySpatial(const Voice& v, bool spatial, const glm::vec3& p) const {
    // A 2D source sits on the listener, so it is heard centred at full volume.
    alSourcei(v.source, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    if (spatial) {
      alSource3f(v.source, AL_POSITION, p.x, p.y, p.z);
    } else {
      alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
  }

  void ApplyPaused() {
    if (Silent()) return;
    if (pauseDevice && resumeDevice) {
      (paused ? pauseDevice : resumeDevice)(device);
    } else {
      // Without the pause extension, silence instead; voices run on underneath.
      MakeCurrent();
      alListenerf(AL_GAIN, paused ? 0.0f : masterGain);
    }
  }
};

AudioDevice::AudioDevice(const AudioDeviceDef& def) : impl(std::make_unique<Impl>()) {
  impl->maxVoices = std::max(1, def.maxVoices);
  if (def.headless) {
    Log::Info("Audio is off: headless run");
    return;
  }
  impl->device = alcOpenDevice(def.deviceName.empty() ? nullptr : def.deviceName.c_str());
  if (!impl->device) {
    if (def.deviceName.empty()) {
      Log::Warn("Audio is off: no audio device could be opened");
    } else {
      Log::Warn("Audio is off: the audio device '{}' could not be opened", def.deviceName);
    }
    return;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    Log::Warn("Audio is off: no audio context on '{}' (ALC error 0x{:x})",
              alcGetString(impl->device, ALC_DEVICE_SPECIFIER), alcGetError(impl->device));
    if (impl->context) alcDestroyContext(impl->context);
    impl->context = nullptr;
    alcCloseDevice(impl->device);
    impl->device = nullptr;
    return;
  }
  impl->deviceName = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
  if (alcIsExtensionPresent(impl->device, "ALC_SOFT_pause_device")) {
    impl->pauseDevice =
        reinterpret_cast<PauseDeviceFn>(alcGetProcAddress(impl->device, "alcDevicePauseSOFT"));
    impl->resumeDevice =
        reinterpret_cast<PauseDeviceFn>(alcGetProcAddress(impl->device, "alcDeviceResumeSOFT"));
  }
  Log::Info("Audio: playing on '{}'", impl->deviceName);
}

AudioDevice::~AudioDevice() {
  impl->closing = true;
  for (std::thread& worker : impl->preloads) worker.join();
  if (impl->Silent()) return;
  impl->MakeCurrent();
  for (Voice& v : impl->voices) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (auto& [clip, upload] : impl->uploads) alDeleteBuffers(1, &upload.buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(impl->context);
  alcCloseDevice(impl->device);
}

bool AudioDevice::IsSilent() const { return impl->Silent(); }

void AudioDevice::Preload(std::vector<std::shared_ptr<const AudioClip>> clips) {
  if (impl->Silent() || clips.empty()) return;
  // A clip makes its samples once, whoever asks first; a play of the clip in the making waits for
  // it inside GetSamples.
  impl->preloads.emplace_back([clips = std::move(clips), &closing = impl->closing] {
    for (const auto& clip : clips) {
      if (closing) return;
      if (clip) clip->GetSamples();
    }
  });
}

const std::string& AudioDevice::GetDeviceName() const { return impl->deviceName; }

void AudioDevice::Update(float dt) {
  if (!impl->Silent()) {
    impl->RecycleStopped();
    impl->DropDeadUploads();
    return;
  }
  if (impl->paused || !(dt > 0.0f)) return;
  for (uint32_t i = 0; i < impl->voices.size(); ++i) {
    Voice& v = impl->voices[i];
    if (!v.active) continue;
    const double length = v.clip->GetLength();
    v.position += static_cast<double>(dt) * v.pitch;
    if (v.position < length) continue;
    if (v.loop) {
      v.position = std::fmod(v.position, length);
    } else {
      impl->Release(i);
    }
  }
}

void AudioDevice::Render() { Update(Engine::Get().GetTime().GetDeltaTime()); }

void AudioDevice::SetPaused(bool paused) {
  if (paused == impl->paused) return;
  impl->paused = paused;
  impl->ApplyPaused();
}

bool AudioDevice::IsPaused() const { return impl->paused; }

void AudioDevice::SetMasterGain(float gain) {
  if (std::isnan(gain)) {
    Log::Warn("Audio: master gain NaN ignored");
    return;
  }
  impl->masterGain = std::clamp(gain, 0.0f, 1.0f);
  if (impl->Silent() || (impl->paused && !impl->pauseDevice)) return;
  impl->MakeCurrent();
  alListenerf(AL_GAIN, impl->masterGain);
}

float AudioDevice::GetMasterGain() const { return impl->masterGain; }

void AudioDevice::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
  if (impl->Silent()) return;
  impl->MakeCurrent();
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

int AudioDevice::GetActiveVoiceCount() const {
  impl->RecycleStopped();
  return static_cast<int>(
      std::count_if(impl->voices.begin(), impl->voices.end(), [](const Voice& v) { return v.active; }));
}

VoiceHandle AudioDevice::StartVoice(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
  impl->MakeCurrent();
  ALuint buffer = 0;
  if (!impl->Silent()) {
    buffer = impl->BufferFor(clip);
    if (buffer == 0) return {};
  }
  const int64_t index = impl->Acquire();
  if (index < 0) {
    Log::Warn("Audio: all {} voices are busy; '{}' not played", impl->voices.size(), clip->GetName());
    return {};
  }
  Voice& v = impl->voices[static_cast<size_t>(index)];
  v.active = true;
  v.clip = clip;
  v.position = params.startSeconds;
  v.pitch = params.pitch;
  v.loop = params.loop;
  if (!impl->Silent()) {
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(v.source, AL_GAIN, params.volume);
    alSourcef(v.source, AL_PITCH, params.pitch);
    alSourcei(v.source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    impl->ApplySpatial(v, params.spatial, params.position);
    alSourcef(v.source, AL_SEC_OFFSET, params.startSeconds);
    alSourcePlay(v.source);
  }
  return VoiceHandle{static_cast<uint32_t>(index), v.generation};
}

void AudioDevice::StopVoice(VoiceHandle voice) {
  if (impl->Find(voice)) impl->Release(voice.index);
}

bool AudioDevice::IsVoicePlaying(VoiceHandle voice) const {
  const Voice* v = impl->Find(voice);
  if (!v) return false;
  if (impl->Silent()) return true;
  impl->MakeCurrent();
  return !impl->SourceStopped(*v);
}

float AudioDevice::GetVoicePosition(VoiceHandle voice) const {
  const Voice* v = impl->Find(voice);
  if (!v) return 0.0f;
  if (impl->Silent()) return static_cast<float>(v->position);
  impl->MakeCurrent();
  ALfloat seconds = 0.0f;
  alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioDevice::SetVoicePosition(VoiceHandle voice, float seconds) {
  Voice* v = impl->Find(voice);
  if (!v) return;
  v->position = seconds;
  if (impl->Silent()) return;
  impl->MakeCurrent();
  alSourcef(v->source, AL_SEC_OFFSET, seconds);
}

void AudioDevice::SetVoiceVolume(VoiceHandle voice, float volume) {
  Voice* v = impl->Find(voice);
  if (!v || impl->Silent()) return;
  impl->MakeCurrent();
  alSourcef(v->source, AL_GAIN, volume);
}

void AudioDevice::SetVoicePitch(VoiceHandle voice, float pitch) {
  Voice* v = impl->Find(voice);
  if (!v) return;
  v->pitch = pitch;
  if (impl->Silent()) return;
  impl->MakeCurrent();
  alSourcef(v->source, AL_PITCH, pitch);
}

void AudioDevice::SetVoiceLoop(VoiceHandle voice, bool loop) {
  Voice* v = impl->Find(voice);
  if (!v) return;
  v->loop = loop;
  if (impl->Silent()) return;
  impl->MakeCurrent();
  alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioDevice::SetVoiceSpatial(VoiceHandle voice, bool spatial, const glm::vec3& position) {
  Voice* v = impl->Find(voice);
  if (!v || impl->Silent()) return;
  impl->MakeCurrent();
  impl->ApplySpatial(*v, spatial, position);
}

}  // namespace engine

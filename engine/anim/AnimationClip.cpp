#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The key pair around `time` and the blend between them; keys are few, so a linear scan is fine.
template <typename Key>
std::pair<size_t, float> Locate(const std::vector<Key>& keys, float time) {
  if (time <= keys.front().time) return {0, 0.0f};
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time < keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      return {i - 1, span > 0 ? (time - keys[i - 1].time) / span : 1.0f};
    }
  }
  return {keys.size() - 1, 0.0f};
}

}  // namespace

AnimationClip::Track& AnimationClip::GetTrack(const std::string& path) {
  for (Track& t : tracks) {
    if (t.path == path) return t;
  }
  tracks.push_back({path, {}, {}});
  return tracks.back();
}

float AnimationClip::LocalTime(float seconds) const {
  if (length <= 0) return 0;
  if (!loop) return std::clamp(seconds, 0.0f, length);
  float t = std::fmod(seconds, length);
  return t < 0 ? t + length : t;
}

std::optional<glm::quat> AnimationClip::SampleRotation(const Track& track, float time) {
  const auto& keys = track.rotations;
  if (keys.empty()) return std::nullopt;
  auto [i, u] = Locate(keys, time);
  if (u <= 0 || i + 1 >= keys.size()) return keys[i].value;
  // glm::slerp takes the short way round, so keys may be authored with either sign.
  return glm::slerp(keys[i].value, keys[i + 1].value, u);
}

std::optional<glm::vec3> AnimationClip::SamplePosition(const Track& track, float time) {
  const auto& keys = track.positions;
  if (keys.empty()) return std::nullopt;
  auto [i, u] = Locate(keys, time);
  if (u <= 0 || i + 1 >= keys.size()) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * u;
}

}  // namespace engine

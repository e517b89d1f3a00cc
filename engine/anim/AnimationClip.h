#pragma once
// A keyframed clip of bone local rotations and positions. Bones are named by their slash-separated
// path relative to the animated node ("Root/Spine/Head"); an empty path is the node itself.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AnimationClip {
 public:
  struct RotationKey {
    float time;
    glm::quat value;
  };
  struct PositionKey {
    float time;
    glm::vec3 value;
  };
  /// The keys of one bone, each list in ascending time; either list may be empty.
  struct Track {
    std::string path;
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;
  };

  std::string name;
  /// Seconds; a looping clip wraps at this time, a one-shot clip holds its last pose after it.
  float length = 1.0f;
  bool loop = true;
  std::vector<Track> tracks;

  /// The track of `path`, made empty on first use.
  Track& GetTrack(const std::string& path);
  /// Clip time for `seconds` of playback: wrapped into [0, length) or clamped to [0, length].
  float LocalTime(float seconds) const;
  /// The rotation at `time` (slerp between the surrounding keys); none when the track has no keys.
  static std::optional<glm::quat> SampleRotation(const Track& track, float time);
  /// The position at `time` (linear between the surrounding keys); none when the track has no keys.
  static std::optional<glm::vec3> SamplePosition(const Track& track, float time);
};

}  // namespace engine

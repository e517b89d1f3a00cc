#pragma once
// Plays one keyframed clip on the bones under its node: each Update advances the playback time by the
// frame time times `speed` and writes the sampled local rotations and positions. Switching the
// component off (the ragdoll does) leaves the bones where they are.

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Node;

class Animator : public ComponentT<Animator> {
 public:
  Animator() = default;
  /// Copies the clip, speed and playback time; bones are looked up again under the copy's node.
  Animator(const Animator& other);

  /// Playback rate: 1 plays the clip in real time, 0 holds it.
  float speed = 1.0f;

  /// Starts `clip` from its beginning (null stops playing).
  void Play(std::shared_ptr<const AnimationClip> clip);
  const std::shared_ptr<const AnimationClip>& GetClip() const { return clip; }
  /// Seconds of playback since Play, scaled by speed.
  float GetTime() const { return time; }
  /// Jumps to `seconds` of playback and poses the bones there at once.
  void SetTime(float seconds);

  void Update() override;

 private:
  /// Writes the pose at the current time.
  void Apply();
  void ResolveBones();

  std::shared_ptr<const AnimationClip> clip;
  float time = 0;
  /// One entry per track of the clip; null where the path names no node.
  std::vector<Ref<Node>> bones;
  bool bonesResolved = false;
};

}  // namespace engine

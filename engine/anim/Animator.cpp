/*
 * Turns playback time into a pose: the time is mapped into the clip, each track is sampled, and
 * the results go to nodes cached in `bones`. The first Apply after Play fills that cache. Its
 * entries match the clip's tracks index by index.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace engine {

Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other), speed(other.speed), clip(other.clip), time(other.time) {}

void Animator::Play(std::shared_ptr<const AnimationClip> value) {
  clip = std::move(value);
  time = 0;
  bonesResolved = false;
  bones.clear();
}

void Animator::SetTime(float seconds) {
  time = seconds;
  Apply();
}

void Animator::Update() {
  if (!clip) return;
  time += Engine::Get().GetTime().GetDeltaTime() * speed;
  Apply();
}

void Animator::ResolveBones() {
  // Paths are resolved once per clip: the skeleton does not change shape while it plays.
  bones.clear();
  for (const AnimationClip::Track& track : clip->tracks) {
    bones.emplace_back(track.path.empty() ? &GetNode() : GetNode().Find(track.path));
  }
  bonesResolved = true;
}

void Animator::Apply() {
  if (!clip) return;
  if (!bonesResolved) ResolveBones();
  const float t = clip->LocalTime(time);
  for (size_t i = 0; i < clip->tracks.size(); ++i) {
    Node* bone = bones[i].Get();
    if (!bone) continue;
    const AnimationClip::Track& track = clip->tracks[i];
    // A track with no keys of one kind yields nothing here, so that part of the bone's transform
    // keeps its current value.
    if (auto r = AnimationClip::SampleRotation(track, t)) bone->SetLocalRotation(*r);
    if (auto p = AnimationClip::SamplePosition(track, t)) bone->SetLocalPosition(*p);
  }
}

}  // namespace engine

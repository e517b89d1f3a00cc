#pragma once
// One fighter, the human's ("Player") or the computer's ("AI"). Before each match it makes its skin, a
// copy of a character model from the catalog, as its child. The skin stands animated until the first
// jump; from then on it is a ragdoll thrown about by jump impulses, glove hits and collisions.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/CharacterType.h"

namespace game {

class Player : public engine::ComponentT<Player> {
 public:
  /// Jumps are refused for this many seconds after a glove hit.
  static constexpr float GLOVE_STUN_SECONDS = 0.5f;
  /// `gloveHitDelay` after a reset: long past any hit.
  static constexpr float NO_GLOVE_HIT = 100000.0f;
  /// Jump factor for a character standing or falling, and for one rising at RISING_FAST_SPEED or more.
  static constexpr float STILL_FACTOR = 1.5f;
  static constexpr float RISING_FACTOR = 0.4f;
  /// Left jumps are this much stronger on both axes.
  static constexpr float LEFT_BOOST = 1.1f;
  /// Radius of the random offset of the impulse's point, which adds a little spin to every jump.
  static constexpr float OFFSET_RADIUS = 0.5f;
  /// Blend back to a saved pose: progress per second.
  static constexpr float BLEND_SPEED = 0.8f;

  Player() = default;
  /// Copies the scene values; a copy has no skin and no subscription.
  Player(const Player& other);

  // Scene values.
  CharacterType characterType = CharacterType::Player;
  /// Friction and bounce of every ragdoll collider.
  engine::PhysicsMaterial ragdollPhysicsMaterial{0.6f, 0.05f};

  int ExecutionOrder() const override;
  /// Makes the first skin, joins the match controller's resets and refits, and reads the bounds box.
  void Start() override;
  /// Counts the glove stun down and keeps the ragdoll's clamped bone inside the bounds.
  void Update() override;

  /// The reset before a match: a fresh standing skin with the ragdoll off. `value` is ignored.
  void Init(int value);
  /// One jump: the first one switches the ragdoll on; refused while stunned by a glove. Draws the push's
  /// point at random.
  void ApplyForce(bool isRight, float upwardForce, float sidewardForce);
  /// A jump as ApplyForce made it, for the instant replay: the ragdoll on, then, if it was `pushed` (not
  /// refused), the push at `offset` from the bone.
  void RepeatJump(bool isRight, float upwardForce, float sidewardForce, bool pushed, const glm::vec3& offset);
  /// After each jump asked of this character: (to the right, pushed, the push's offset from the bone).
  engine::Sink<bool, bool, glm::vec3> Jumped() { return jumped; }
  /// After each time a frame of play moved the clamped bone back inside the bounds: its position and
  /// velocity then.
  engine::Sink<glm::vec3, glm::vec3> KeptInBounds() { return keptInBounds; }
  /// Puts the clamped bone where such a correction put it, for the instant replay: the bounds may have
  /// changed since with the window's shape.
  void PutBoneBack(const glm::vec3& position, const glm::vec3& velocity);
  /// Starts the glove stun.
  void GloveHit();
  /// Freezes the ragdoll, remembering every body's motion.
  void PauseRagdoll();
  /// Lets a paused ragdoll go on with its old motion (at the end of this frame); nothing before the
  /// first jump.
  void ResumeRagdoll();
  /// Remembers the skeleton's current local pose.
  void SavePose();
  /// Blends the skeleton back to the saved pose over about 1.25 s.
  void BlendToSavedPose();

  /// What the instant replay rewinds besides the bodies: the ragdoll switch and the standing animation.
  struct ReplayState {
    bool ragdoll = false;
    bool animating = true;
    float animationTime = 0;
  };
  ReplayState GetReplayState() const;
  void SetReplayState(const ReplayState& state);

  /// The jump factor for a vertical speed `vy` of the head: 1.5 still or falling, 0.4 rising fast.
  static float JumpFactor(float vy);

  engine::Node* GetFbxRoot() const { return fbxRoot.Get(); }
  /// The head bone's node, which the flames follow.
  engine::Node* GetHeadJoint() const;
  CharacterType GetCharacterType() const { return characterType; }
  engine::Node* GetPlayerSkinTransform() const { return playerSkinTransform.Get(); }
  engine::Animator* GetAnimator() const { return animator.Get(); }
  engine::Rigidbody* GetLeftForceRigidbody() const { return leftForceRigidbody.Get(); }
  engine::Rigidbody* GetRightForceRigidbody() const { return rightForceRigidbody.Get(); }
  bool GetFirstTimeForceApplied() const { return firstTimeForceApplied; }
  float GetGloveHitDelay() const { return gloveHitDelay; }
  const glm::vec3& GetMinBounds() const { return minBounds; }
  const glm::vec3& GetMaxBounds() const { return maxBounds; }

 private:
  /// Takes the "Bounds" box's size as the limits of the clamped bone.
  void ReadBounds();
  void SetRagdoll(bool on);
  void SwitchOnRagdoll();
  /// Puts the clamped bone back inside the bounds if the ragdoll carried it out: what every frame of
  /// play does.
  void KeepInBounds();
  void Push(bool isRight, float upwardForce, float sidewardForce, const glm::vec3& offset);
  /// Every body under the root bone on active nodes.
  std::vector<engine::Rigidbody*> RagdollBodies() const;
  engine::Coroutine RestoreVelocities();
  engine::Coroutine BlendBack();

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Node> playerSkinTransform;
  engine::Ref<engine::Node> fbxRoot;
  engine::Ref<engine::Rigidbody> leftForceRigidbody;
  engine::Ref<engine::Rigidbody> rightForceRigidbody;
  std::vector<engine::Ref<engine::Node>> allJoints;
  std::vector<glm::quat> allJointRotations;
  std::vector<glm::quat> allJointCurrentRotations;
  glm::vec3 rootPosition{0, 0, 0};
  glm::vec3 rootCurrentPosition{0, 0, 0};
  bool firstTimeForceApplied = false;
  float gloveHitDelay = NO_GLOVE_HIT;
  // Without a "Bounds" box nothing is clamped.
  glm::vec3 minBounds{-1e6f, -1e6f, -1e6f};
  glm::vec3 maxBounds{1e6f, 1e6f, 1e6f};
  std::vector<engine::Ref<engine::Rigidbody>> allRigidbodies;
  std::vector<glm::vec3> allVelocities;
  std::vector<glm::vec3> allAngularVelocities;
  engine::ScopedConnection initConnection;
  engine::Event<bool, bool, glm::vec3> jumped;
  engine::Event<glm::vec3, glm::vec3> keptInBounds;
  engine::ScopedConnection fitConnection;
};

}  // namespace game

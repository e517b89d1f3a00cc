/*
 * Dresses a character in a skin and moves it between two states: posed by its animator, or limp
 * and thrown about by pushes. Init builds the skin and leaves it standing; the first jump turns
 * the ragdoll on, and it stays on until Init runs again. A live jump goes through ApplyForce,
 * which settles the stun and the random offset and reports the result, while RepeatJump takes both
 * as given; the two share Push. Pausing and pose blending each save lists matched by index and
 * read them back in a later call, so the saving call must come first.
 */
#include "game/match/Player.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/ExecutionOrder.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchReplay.h"
#include "game/match/PlayerInfo.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"

namespace game {

namespace {

// Parents come before their children, with the root first. SavePose fills its rotations in this
// same order, so index i means the same joint in both lists.
void CollectNodes(engine::Node& node, std::vector<engine::Ref<engine::Node>>& out) {
  out.emplace_back(&node);
  for (size_t i = 0; i < node.GetChildCount(); ++i) CollectNodes(*node.GetChild(i), out);
}

// A trigger collider reports overlaps but pushes nothing, so a standing or paused body lets others
// pass through it.
void SetSolid(engine::Rigidbody& body, bool solid) {
  for (engine::Collider* c : body.GetNode().GetComponents<engine::Collider>()) c->SetTrigger(!solid);
}

}  // namespace

// Takes over the settings alone. Skin references, connections and saved poses belong to the
// source's own nodes, so a copy starts without them and gets its own in Start.
Player::Player(const Player& other)
    : engine::ComponentT<Player>(other),
      characterType(other.characterType),
      ragdollPhysicsMaterial(other.ragdollPhysicsMaterial) {}

int Player::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

void Player::Start() {
  allRigidbodies.clear();
  Init(0);
  if (GameplayManager* match = GameplayManager::instance) {
    initConnection = match->GameplayInit().Connect([this](int value) { Init(value); });
    // A bone beyond a narrower box is brought inside in this frame's Update.
    fitConnection = match->ArenaFitted().Connect([this](float) { ReadBounds(); });
  }
  // The match controller has sized the box for this screen before any character starts.
  ReadBounds();
}

// The box is centred on x and z but runs from the floor to half the height: a scale of (10, 12, 4)
// gives (-5, 0, -2) to (5, 6, 2). With no such node the earlier bounds stay.
void Player::ReadBounds() {
  if (engine::Node* bounds = engine::Engine::Get().GetScene().Find("Bounds")) {
    const glm::vec3 s = bounds->GetLocalScale();
    minBounds = {-s.x / 2, 0, -s.z / 2};
    maxBounds = {s.x / 2, s.y / 2, s.z / 2};
  }
}

// Runs at the start and again at each match reset; the argument is not used. Without a model the
// references stay null, and the methods that need a bone or an animator do nothing.
void Player::Init(int) {
  if (engine::Animator* old = animator.Get()) {
    // Hidden now, gone at the end of the frame: the old heap must not meet the new skin in this
    // frame's physics or drawing.
    engine::Node& oldSkin = old->GetNode();
    oldSkin.SetActive(false);
    engine::Engine::Get().GetScene().Destroy(&oldSkin);
  }
  animator.Set(nullptr);
  playerSkinTransform.Set(nullptr);
  fbxRoot.Set(nullptr);
  leftForceRigidbody.Set(nullptr);
  rightForceRigidbody.Set(nullptr);

  int index = 0;
  if (characterType == CharacterType::Player) {
    if (GameStateManager::instance) index = GameStateManager::instance->GetCurrentPlayerSkin();
  } else if (GameplayManager::instance) {
    index = GameplayManager::instance->GetCurrentAISkinIndex();
  }
  engine::Node* model = GameData::instance ? GameData::instance->GetCharacter(index) : nullptr;
  if (model) {
    engine::Node* skin = engine::Engine::Get().GetScene().Instantiate(*model, &GetNode());
    skin->SetLocalPosition({0, 0, 0});
    skin->SetLocalRotation({1, 0, 0, 0});
    // Templates are kept inactive; the copy is switched on already standing (kinematic triggers).
    skin->SetActive(true);
    playerSkinTransform.Set(skin);
    animator.Set(skin->GetComponent<engine::Animator>());
    if (auto* info = skin->GetComponent<PlayerInfo>()) {
      fbxRoot.Set(info->fbxRoot.Get());
      leftForceRigidbody.Set(info->leftForceRigidbody.Get());
      rightForceRigidbody.Set(info->rightForceRigidbody.Get());
    }
    // Must follow the assignment of fbxRoot, from which RagdollBodies starts its search.
    for (engine::Rigidbody* body : RagdollBodies()) {
      for (engine::Collider* c : body->GetNode().GetComponents<engine::Collider>())
        c->SetMaterial(ragdollPhysicsMaterial);
    }
    SetRagdoll(false);
  }
  gloveHitDelay = NO_GLOVE_HIT;
  firstTimeForceApplied = false;
}

std::vector<engine::Rigidbody*> Player::RagdollBodies() const {
  engine::Node* root = fbxRoot.Get();
  if (!root) return {};
  return root->GetComponentsInChildren<engine::Rigidbody>(false);
}

// One side drives the bones at a time: physics with the animator off, or the animator with
// kinematic bodies. With both on, each would overwrite the other's pose.
void Player::SetRagdoll(bool on) {
  for (engine::Rigidbody* body : RagdollBodies()) {
    body->SetKinematic(!on);
    SetSolid(*body, on);
  }
  if (engine::Animator* a = animator.Get()) a->SetEnabled(!on);
}

void Player::Update() {
  // Counts up from the last glove hit; ApplyForce refuses to push until it reaches
  // GLOVE_STUN_SECONDS.
  gloveHitDelay += engine::Engine::Get().GetTime().GetDeltaTime();
  // While the instant replay drives the arena it puts the bone back itself, where the match did.
  if (!MatchReplay::IsDriving()) KeepInBounds();
}

void Player::KeepInBounds() {
  // A standing skin is posed by its animator and slides in from off-screen: only the ragdoll is kept in.
  engine::Rigidbody* body = leftForceRigidbody.Get();
  if (!body || !firstTimeForceApplied) return;
  const glm::vec3 p = body->GetPosition();
  const glm::vec3 clamped = glm::clamp(p, minBounds, maxBounds);
  // Only a real correction teleports: an unchanged position must not disturb the solver.
  if (clamped == p) return;
  body->SetPosition(clamped);
  // A hard wall: the motion that carried the bone out goes, or the next step carries it out again and
  // the joints drag the whole body along the wall.
  glm::vec3 v = body->GetVelocity();
  // Only the outward part of the velocity goes, axis by axis. With a limit of 5, a bone at x = 5.2
  // moving (3, -2, 0) is left at x = 5 with (0, -2, 0), so it still falls along the wall.
  for (int axis = 0; axis < 3; ++axis) {
    if ((p[axis] < minBounds[axis] && v[axis] < 0) || (p[axis] > maxBounds[axis] && v[axis] > 0)) v[axis] = 0;
  }
  body->SetVelocity(v);
  keptInBounds.Invoke(clamped, v);
}

void Player::PutBoneBack(const glm::vec3& position, const glm::vec3& velocity) {
  engine::Rigidbody* body = leftForceRigidbody.Get();
  if (!body) return;
  body->SetPosition(position);
  body->SetVelocity(velocity);
}

// Linear between two ends: a vy of -1 or less gives STILL_FACTOR, 7 or more gives RISING_FACTOR,
// and 3 gives t = 0.5, halfway between them.
float Player::JumpFactor(float vy) {
  const float t = std::clamp((vy + 1.0f) / 8.0f, 0.0f, 1.0f);
  return STILL_FACTOR + (RISING_FACTOR - STILL_FACTOR) * t;
}

void Player::SwitchOnRagdoll() {
  if (firstTimeForceApplied) return;
  SetRagdoll(true);
  firstTimeForceApplied = true;
}

// A refused jump still turns the ragdoll on and is still reported, as not pushed, so a listener
// can repeat it exactly. It draws no random numbers.
void Player::ApplyForce(bool isRight, float upwardForce, float sidewardForce) {
  SwitchOnRagdoll();
  // A left jump needs both bones, since Push reads the head's speed whichever side it pushes.
  const bool hasBone = rightForceRigidbody && (isRight || leftForceRigidbody);
  if (gloveHitDelay < GLOVE_STUN_SECONDS || !hasBone) {
    jumped.Invoke(isRight, false, glm::vec3(0));
    return;
  }
  // A uniform point in the ball: rejection from the enclosing cube.
  auto& random = engine::Engine::Get().GetRandom();
  glm::vec3 offset;
  do {
    // The ball fills about 52% of the cube, so a jump takes about two tries on average and the
    // count of draws varies. Braces fix the order of the draws as x, y, z, which keeps a seeded
    // match repeatable.
    offset = {random.Range(-OFFSET_RADIUS, OFFSET_RADIUS), random.Range(-OFFSET_RADIUS, OFFSET_RADIUS),
              random.Range(-OFFSET_RADIUS, OFFSET_RADIUS)};
  } while (glm::dot(offset, offset) > OFFSET_RADIUS * OFFSET_RADIUS);
  Push(isRight, upwardForce, sidewardForce, offset);
  jumped.Invoke(isRight, true, offset);
}

// Skips the stun check, the draws and the jumped event, as the recorded jump already settled them.
void Player::RepeatJump(bool isRight, float upwardForce, float sidewardForce, bool pushed,
                        const glm::vec3& offset) {
  SwitchOnRagdoll();
  if (pushed) Push(isRight, upwardForce, sidewardForce, offset);
}

// The offset moves the point of attack off the body's position, so the impulse can spin it as well
// as move it. A left jump goes towards -x, with both parts scaled by LEFT_BOOST.
void Player::Push(bool isRight, float upwardForce, float sidewardForce, const glm::vec3& offset) {
  engine::Rigidbody* head = rightForceRigidbody.Get();
  engine::Rigidbody* body = isRight ? head : leftForceRigidbody.Get();
  if (!head || !body) return;
  const float k = JumpFactor(head->GetVelocity().y);
  const glm::vec3 force = isRight ? glm::vec3(sidewardForce, k * upwardForce, 0)
                                  : glm::vec3(-LEFT_BOOST * sidewardForce, LEFT_BOOST * k * upwardForce, 0);
  body->AddForceAtPosition(force, body->GetPosition() + offset, engine::ForceMode::Impulse);
}

void Player::GloveHit() { gloveHitDelay = 0; }

engine::Node* Player::GetHeadJoint() const {
  engine::Rigidbody* head = rightForceRigidbody.Get();
  return head ? &head->GetNode() : nullptr;
}

// Velocities are read before the body turns kinematic, while they are still those of the motion to
// be restored.
void Player::PauseRagdoll() {
  allRigidbodies.clear();
  allVelocities.clear();
  allAngularVelocities.clear();
  for (engine::Rigidbody* body : RagdollBodies()) {
    allRigidbodies.emplace_back(body);
    allVelocities.push_back(body->GetVelocity());
    allAngularVelocities.push_back(body->GetAngularVelocity());
    body->SetKinematic(true);
    SetSolid(*body, false);
  }
}

// A character still standing has kinematic bodies by right; freeing them here would drop it out of
// its animation.
void Player::ResumeRagdoll() {
  if (!firstTimeForceApplied) return;
  for (auto& ref : allRigidbodies) {
    if (engine::Rigidbody* body = ref.Get()) {
      body->SetKinematic(false);
      SetSolid(*body, true);
      body->WakeUp();
    }
  }
  StartCoroutine("RestoreVelocities", RestoreVelocities());
}

// The bodies are back in the simulation only once this frame's changes are applied.
engine::Coroutine Player::RestoreVelocities() {
  co_await engine::EndOfFrame{};
  for (size_t i = 0; i < allRigidbodies.size(); ++i) {
    engine::Rigidbody* body = allRigidbodies[i].Get();
    // A bone destroyed since the pause is skipped, not removed, so the indices still match the
    // velocities.
    if (!body) continue;
    body->AddForce(allVelocities[i], engine::ForceMode::VelocityChange);
    body->AddTorque(allAngularVelocities[i], engine::ForceMode::VelocityChange);
    const glm::vec3& w = allAngularVelocities[i];
    engine::Log::Debug("({:.2f}, {:.2f}, {:.2f})", w.x, w.y, w.z);
  }
}

Player::ReplayState Player::GetReplayState() const {
  ReplayState state;
  state.ragdoll = firstTimeForceApplied;
  if (const engine::Animator* a = animator.Get()) {
    state.animating = a->IsEnabled();
    state.animationTime = a->GetTime();
  }
  return state;
}

void Player::SetReplayState(const ReplayState& state) {
  // The bodies' kinematic and trigger switches come back with the physics; only the game's side here.
  firstTimeForceApplied = state.ragdoll;
  if (engine::Animator* a = animator.Get()) {
    a->SetEnabled(state.animating);
    a->SetTime(state.animationTime);
  }
}

// Keeps a position for the root alone; the other joints are restored by rotation. Clearing first
// means a missing skin leaves no stale pose to blend to.
void Player::SavePose() {
  allJoints.clear();
  allJointRotations.clear();
  engine::Node* root = fbxRoot.Get();
  if (!root) return;
  CollectNodes(*root, allJoints);
  for (auto& joint : allJoints) allJointRotations.push_back(joint->GetLocalRotation());
  rootPosition = root->GetLocalPosition();
}

void Player::BlendToSavedPose() {
  if (!fbxRoot || allJoints.empty()) return;
  StartCoroutine("BlendBack", BlendBack());
}

engine::Coroutine Player::BlendBack() {
  allJointCurrentRotations.clear();
  for (auto& joint : allJoints) {
    engine::Node* n = joint.Get();
    // The identity stands in for a lost joint to keep the lists aligned; it is never applied.
    allJointCurrentRotations.push_back(n ? n->GetLocalRotation() : glm::quat(1, 0, 0, 0));
  }
  if (engine::Node* root = fbxRoot.Get()) rootCurrentPosition = root->GetLocalPosition();
  auto pose = [this](float u, bool exact) {
    for (size_t i = 0; i < allJoints.size(); ++i) {
      if (engine::Node* n = allJoints[i].Get())
        n->SetLocalRotation(exact ? allJointRotations[i]
                                  : glm::slerp(allJointCurrentRotations[i], allJointRotations[i], u));
    }
    if (engine::Node* root = fbxRoot.Get())
      root->SetLocalPosition(exact ? rootPosition
                                   : rootCurrentPosition + (rootPosition - rootCurrentPosition) * u);
  };
  // If each frame adds 0.3, the poses shown are at 0, 0.3 and 0.6, and the pass at 0.9 reaches 1.2
  // and sets the saved pose in that same frame. The exact copy avoids the rounding of a slerp.
  float u = 0;
  while (u <= 1) {
    pose(u, false);
    u += engine::Engine::Get().GetTime().GetDeltaTime() * BLEND_SPEED;
    if (u >= 1) pose(1, true);
    co_await engine::NextFrame{};
  }
}

}  // namespace game

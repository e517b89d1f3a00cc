#include "game/match/Diamond.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/match/DiamondSpawner.h"
#include "game/match/FXManager.h"
#include "game/match/MatchReplay.h"
#include "game/match/Player.h"
#include "game/mathutil/MyMath.h"

namespace game {

namespace {

// The character layers: torso and head, and the limbs.
constexpr int BODY_LAYER = 8;
constexpr int LIMB_LAYER = 12;
// Angular speed of the glows' pulse, radians per second, and the second glow's lag in seconds.
constexpr float PULSE_SPEED = 4;
constexpr float PULSE_LAG = 0.5f;

void Spin(engine::Node* node, const glm::vec3& axis, float degrees) {
  if (node) node->SetLocalRotation(node->GetLocalRotation() * glm::angleAxis(glm::radians(degrees), axis));
}

void SetUniformScale(engine::Node* node, float s) {
  if (node) node->SetLocalScale({s, s, s});
}

}  // namespace

engine::Node* Diamond::GetRoot() const {
  engine::Node* parent = GetNode().GetParent();
  return parent ? parent : &GetNode();
}

void Diamond::Awake() {
  engine::Node* root = GetRoot();
  initialScale = root->GetLocalScale().x;
  currentScale = MyMath::EaseOutElastic(0) * initialScale;
  SetUniformScale(root, currentScale);
  growTime = MatchReplay::FrameTime();
  growing = true;
}

void Diamond::Update() {
  if (!MatchReplay::IsDriving()) Advance(engine::Engine::Get().GetTime().GetDeltaTime());
}

void Diamond::Advance(float dt) {
  const float turn = SPIN_SPEED * dt;
  engine::Node* root = GetRoot();
  engine::Node* shine1 = root->Find("Shine1");
  engine::Node* shine2 = root->Find("Shine2");
  Spin(shine1, {0, 0, 1}, turn);
  Spin(shine2, {0, 0, 1}, turn);
  Spin(root->Find("diamond"), {0, 1, 0}, turn);
  // Real time since start-up, so the two glows pulse out of step whatever the game time does.
  const float t = float(engine::Engine::Get().GetTime().GetRealtimeSinceStartup());
  SetUniformScale(shine1, (std::sin(PULSE_SPEED * t) + 1) / 2);
  SetUniformScale(shine2, (std::sin(PULSE_SPEED * (t + PULSE_LAG)) + 1) / 2);
  if (!growing) return;
  // The elastic pop overshoots on the way; the frame after it ends the diamond stands at full size.
  if (growTime < 1) {
    currentScale = MyMath::EaseOutElastic(growTime) * initialScale;
    growTime += dt;
  } else {
    currentScale = initialScale;
    growing = false;
  }
  SetUniformScale(root, currentScale);
}

void Diamond::OnTriggerEnter(engine::Collider& other) {
  // Two colliders of one character can enter in the same step; only the first counts.
  if (collected || !IsEnabled()) return;
  const int layer = other.GetNode().GetLayer();
  if (layer != BODY_LAYER && layer != LIMB_LAYER) return;
  collected = true;

  engine::Node* characterRoot = &other.GetNode();
  while (characterRoot->GetParent()) characterRoot = characterRoot->GetParent();
  const Player* player = characterRoot->GetComponent<Player>();
  const bool byPlayer = player && player->GetCharacterType() == CharacterType::Player;
  auto& scene = engine::Engine::Get().GetScene();
  if (engine::Node* managers = scene.Find("Managers")) {
    if (auto* spawner = managers->GetComponent<DiamondSpawner>()) spawner->DiamondCollected(byPlayer);
  }
  engine::Node* root = GetRoot();
  if (FXManager::instance) FXManager::instance->DiamondCollected(root->GetPosition());

  growing = false;
  scene.Destroy(root);
  SetEnabled(false);
}

}  // namespace game

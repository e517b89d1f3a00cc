#include "game/match/Lit.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"

namespace game {

namespace {

// Far out of every camera's view.
constexpr glm::vec3 OUT_OF_SIGHT{10000, 10000, 10000};

}  // namespace

void Lit::Awake() {
  if (auto* renderer = GetComponent<engine::RenderComponent>()) myMat = &renderer->GetMaterial();
}

void Lit::RemapReferences(engine::ReferenceMap& map) {
  map(myHead);
  map(myHeadChild);
  // The copy's material is its own renderer's, taken again when it wakes.
  myMat = nullptr;
}

void Lit::SetMyHead(engine::Node* inputHead) {
  myHead.Set(inputHead);
  myHeadChild.Set(inputHead && inputHead->GetChildCount() > 0 ? inputHead->GetChild(0) : nullptr);
}

void Lit::Update() {
  engine::Node& node = GetNode();
  const engine::Node* head = myHead.Get();
  if (!head) {
    node.SetLocalPosition(OUT_OF_SIGHT);
    return;
  }
  const glm::vec3 headPosition = head->GetPosition();
  const engine::Node* child = myHeadChild.Get();
  glm::vec2 d = child ? glm::vec2(child->GetPosition() - headPosition) : glm::vec2(0, 1);
  // A child at the joint itself gives no direction: keep the flame upright.
  if (glm::length(d) < 1e-6f) d = {0, 1};
  const glm::vec2 offset = glm::normalize(d) * offsetFromHead;
  node.SetLocalPosition({headPosition.x + offset.x, headPosition.y + offset.y, 0});
  // Signed angle from straight up to the head's direction, counter-clockwise positive.
  const float angle = std::atan2(-d.x, d.y);
  node.SetLocalRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)));

  if (frames.empty()) return;
  if (myMat) myMat->mainTexture = frames[size_t(currentFrame)];
  currentFrame += engine::Engine::Get().GetTime().GetDeltaTime() * animSpeed;
  const float count = float(frames.size());
  while (currentFrame >= count) currentFrame -= count;
}

}  // namespace game

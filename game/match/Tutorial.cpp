#include "game/match/Tutorial.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/TextMesh.h"
#include "game/match/GameplayManager.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/StoreKeys.h"

namespace game {

namespace {

// Radians per second of the blink, and the alpha below which the hint may vanish.
constexpr float BLINK_SPEED = 11.0f;
constexpr float BLINK_SCALE = 0.9f;
constexpr float VANISH_ALPHA = 0.1f;

}  // namespace

void Tutorial::ShowTutorial(bool value) {
  const GameplayManager* match = GameplayManager::instance;
  const bool friendly = match && match->GetFriendlyMatch();
  // An absent count reads as no finals played.
  if (!friendly)
    value = value && GameStateManager::GetInt(StoreKeys::TAP_LEFT_RIGHT_NUMBER) < FINALS_BEFORE_HIDING;
  if (secondPlayerHint) value = value && friendly;
  delayTime = 0;
  GetNode().SetActive(value);
}

void Tutorial::Update() {
  const float alpha = (std::sin(BLINK_SPEED * delayTime) + 1) * BLINK_SCALE;
  SetAlpha(alpha);
  delayTime += engine::Engine::Get().GetTime().GetDeltaTime();
  // Never while bright: after its time the hint waits for the dark part of the blink.
  if (alpha < VANISH_ALPHA && delayTime > SHOW_SECONDS) {
    delayTime = 0;
    GetNode().SetActive(false);
  }
}

void Tutorial::SetAlpha(float alpha) {
  const glm::vec4 colour(1, 1, 1, alpha);
  for (const char* path : {"Left", "Right"}) {
    if (engine::Node* marker = GetNode().Find(path)) {
      if (auto* renderer = marker->GetComponent<engine::RenderComponent>())
        renderer->GetMaterial().color = colour;
    }
  }
  for (const char* path : {"Left/Jump", "Right/Jump"}) {
    if (engine::Node* caption = GetNode().Find(path)) {
      if (auto* text = caption->GetComponent<engine::TextMesh>()) text->color = colour;
    }
  }
}

}  // namespace game

#include "game/menus/BaseMenu.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/boot/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/mathutil/MyMath.h"
#include "game/menus/MenuController.h"

namespace game {

namespace {

// Where an element's pivot lies seen from its parent's origin. An interface element's local position
// only says how far it sits from its anchor, so an element pinned to the top edge still slides in
// from above.
glm::vec3 FromParentOrigin(const engine::Node& element) {
  const glm::vec3 local = element.GetLocalPosition();
  const auto* rect = element.GetComponent<engine::UiRect>();
  const engine::Canvas* canvas = engine::Canvas::FindFor(element);
  const engine::Node* parent = element.GetParent();
  if (!rect || !canvas || !parent) return local;
  const std::optional<engine::UiElement> above = canvas->ComputeElement(*parent);
  if (!above) return local;
  const glm::vec2 pivot = rect->GetPivotPosition(above->rect, {local.x, local.y});
  return {pivot.x, pivot.y, local.z};
}

}  // namespace

void BaseMenu::Init() {
  menuController = nullptr;
  if (engine::Node* canvas = engine::Engine::Get().GetScene().Find("Canvas"))
    menuController = canvas->GetComponent<MenuController>();

  numAnimatedElements = static_cast<int>(animatedElements.size());
  animatedElementsFinalPosition.assign(numAnimatedElements, glm::vec3(0));
  animatedElementsStartingPosition.assign(numAnimatedElements, glm::vec3(0));
  for (int i = 0; i < numAnimatedElements; ++i) {
    const glm::vec3 final = animatedElements[i]->GetLocalPosition();
    // An element at its parent's origin has no direction to come from, so it stays put.
    const glm::vec3 place = FromParentOrigin(*animatedElements[i]);
    const float length = glm::length(place);
    const glm::vec3 outward = length > 0 ? place / length : glm::vec3(0);
    animatedElementsFinalPosition[i] = final;
    animatedElementsStartingPosition[i] = final + outward * SLIDE_DISTANCE;
    animatedElements[i]->SetLocalPosition(animatedElementsStartingPosition[i]);
  }

  numAnimatedScaledElements = static_cast<int>(animatedScaledElements.size());
  animatedScaledElementsFinalScale.assign(numAnimatedScaledElements, glm::vec3(0));
  animatedScaledElementsStartingScale.assign(numAnimatedScaledElements, glm::vec3(0));
  for (int i = 0; i < numAnimatedScaledElements; ++i) {
    animatedScaledElementsFinalScale[i] = animatedScaledElements[i]->GetLocalScale();
    animatedScaledElements[i]->SetLocalScale(glm::vec3(0));
  }
}

void BaseMenu::MyUpdate() {
  // The press that opened this screen (the main menu's back key opening the quit popup) is not also
  // this screen's own back key: that would close it in the frame it opened.
  if (engine::Engine::Get().GetTime().GetFrameCount() == enabledFrame) return;
  if (engine::Engine::Get().GetInput().GetKeyDown(engine::Key::Escape)) HandleBackButton();
}

void BaseMenu::Update() { MyUpdate(); }

void BaseMenu::Disable() { GetNode().SetActive(false); }

void BaseMenu::Enable(const std::string&) {
  settled = false;
  enabledFrame = engine::Engine::Get().GetTime().GetFrameCount();
  GetNode().SetActive(true);
  StartCoroutine("AnimateElements", AnimateElements());
}

void BaseMenu::AdjustElementsAffectedByNotch() {
  if (!GameplayManager::GetNotch()) return;
  for (engine::Node* element : elementsAffectedByNotch)
    element->SetLocalPosition(element->GetLocalPosition() + glm::vec3(0, NOTCH_SHIFT, 0));
}

void BaseMenu::PlaceElements(float eased) {
  for (int i = 0; i < numAnimatedElements; ++i) {
    const glm::vec3& start = animatedElementsStartingPosition[i];
    animatedElements[i]->SetLocalPosition(start + (animatedElementsFinalPosition[i] - start) * eased);
  }
  for (int i = 0; i < numAnimatedScaledElements; ++i) {
    const glm::vec3& start = animatedScaledElementsStartingScale[i];
    animatedScaledElements[i]->SetLocalScale(start + (animatedScaledElementsFinalScale[i] - start) * eased);
  }
}

engine::Coroutine BaseMenu::AnimateElements() {
  auto& time = engine::Engine::Get().GetTime();
  // Behind the splash the elements wait, but never longer than the limit.
  const GameplayManager* match = GameplayManager::instance;
  if (match && match->GetStartedFromInitial()) {
    float waited = 0;
    while (GameController::splashScreenInFront && waited < SPLASH_WAIT_LIMIT) {
      waited += time.GetDeltaTime();
      co_await engine::EndOfFrame{};
    }
  }
  PlaceElements(0);
  float t = 0;
  while (t < 1) {
    // Unclamped: the curve's overshoot carries the elements past their places and back.
    PlaceElements(MyMath::EaseOutElastic(t));
    const float speed = menuController ? menuController->GetMenuAnimationSpeed() : 0.75f;
    t += time.GetDeltaTime() * speed;
    co_await engine::EndOfFrame{};
  }
  for (int i = 0; i < numAnimatedElements; ++i)
    animatedElements[i]->SetLocalPosition(animatedElementsFinalPosition[i]);
  for (int i = 0; i < numAnimatedScaledElements; ++i)
    animatedScaledElements[i]->SetLocalScale(animatedScaledElementsFinalScale[i]);
  // Settled: the buttons are where a player can tap them.
  settled = true;
  if (menuController) menuController->ReportMenuReady(*this);
}

void BaseMenu::ReportButtonsChanged() {
  if (settled && menuController) menuController->ReportMenuReady(*this);
}

}  // namespace game

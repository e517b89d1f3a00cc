/*
 * Builds a small text panel on its own persistent canvas node and hides it once its time is up.
 * Create makes the node, Awake builds the hidden panel and label, Show fills and reveals them, and
 * Update hides them again. Show and IsShowing use the pointers Awake sets, so it must have run
 * first.
 */
#include "engine/ui/Notice.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

Notice* Notice::Create() {
  Node* node = Engine::Get().GetScene().CreateNode("Notice");
  node->SetPersistent(true);
  node->AddComponent<Canvas>()->sortingOrder = SORTING_ORDER;
  return node->AddComponent<Notice>();
}

void Notice::Awake() {
  // A slim bar under the top edge, narrower than the narrowest screen, clear of the game's buttons.
  panel = GetNode().CreateChild("Panel");
  auto* rect = panel->AddComponent<UiRect>();
  rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
  // With the pivot on the top edge, the -8 offset below leaves an 8 unit gap above the bar.
  rect->pivot = {0.5f, 1.0f};
  rect->sizeDelta = {280.0f, 28.0f};
  panel->SetLocalPosition({0.0f, -8.0f, 0.0f});
  auto* background = panel->AddComponent<Image>();
  background->color = {0.05f, 0.06f, 0.12f, 0.82f};
  // Half the bar's height of 28, which makes the ends fully round.
  background->cornerRadius = 14.0f;
  background->raycastTarget = false;

  Node* labelNode = panel->CreateChild("Text");
  labelNode->AddComponent<UiRect>()->SetStretch(6.0f);
  label = labelNode->AddComponent<Text>();
  label->fontSize = 13.0f;
  label->color = {1.0f, 1.0f, 1.0f, 1.0f};
  label->alignment = TextAnchor::MiddleCenter;
  label->wrap = false;
  panel->SetActive(false);
}

void Notice::Update() {
  if (panel->IsActiveSelf() && !IsShowing()) panel->SetActive(false);
}

void Notice::Show(std::string value) {
  text = std::move(value);
  label->text = text;
  shownAt = Engine::Get().GetTime().GetRealtimeSinceStartup();
  panel->SetActive(true);
}

// Turns false at the deadline itself, before Update hides the panel: shown at 100 for 6 seconds,
// it is true at 105.9 and false at 106.
bool Notice::IsShowing() const {
  return panel->IsActiveSelf() && Engine::Get().GetTime().GetRealtimeSinceStartup() - shownAt < seconds;
}

}  // namespace engine

#include "content/screens/RewardedVideoScreen.h"

#include <string>

#include "content/screens/Pictures.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/services/RewardedVideoOverlay.h"

namespace content {

namespace {

using glm::vec2;
using glm::vec4;

constexpr vec4 ORANGE{1.0f, 0.58f, 0.16f, 1};
constexpr vec4 TEAL{0.16f, 0.82f, 0.78f, 1};
constexpr vec4 GOLD{1.0f, 0.84f, 0.3f, 1};
constexpr vec4 WHITE{1, 1, 1, 1};

engine::Node* Box(engine::Scene& scene, engine::Node& parent, const char* name, vec2 anchor, vec2 size) {
  engine::Node* node = scene.CreateNode(name, &parent);
  node->AddComponent<engine::UiRect>()->SetAnchoredBox(anchor, size);
  return node;
}

engine::Text* Label(engine::Node& node, const std::string& text, float size, const vec4& colour) {
  auto* label = node.AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  label->color = colour;
  label->outlineWidth = 2;
  return label;
}

engine::Image* Panel(engine::Node& node, const vec4& colour, float radius) {
  auto* image = node.AddComponent<engine::Image>();
  image->color = colour;
  image->cornerRadius = radius;
  return image;
}

}  // namespace

game::RewardedVideoOverlay* BuildRewardedVideoOverlay(engine::Scene& scene, engine::Node& canvas) {
  engine::Node* root = scene.CreateNode("RewardedVideo", &canvas);
  root->AddComponent<engine::UiRect>()->SetStretch();
  // Opaque and taking every press: nothing of the game shows or answers through the film.
  auto* backdrop = root->AddComponent<engine::Image>();
  backdrop->color = {0.16f, 0.07f, 0.3f, 1};
  backdrop->gradient = true;
  backdrop->gradientBottom = {0.02f, 0.02f, 0.1f, 1};

  engine::Node* rays = Box(scene, *root, "Rays", {0.5f, 0.56f}, {560, 560});
  rays->AddComponent<engine::Image>()->texture = ShinePicture();
  rays->GetComponent<engine::Image>()->color = {1, 0.8f, 0.45f, 0.9f};
  rays->GetComponent<engine::Image>()->raycastTarget = false;

  engine::Node* headline = Box(scene, *root, "Headline", {0.5f, 0.83f}, {330, 50});
  engine::Text* headlineText = Label(*headline, "", 30, ORANGE);

  engine::Node* hero = Box(scene, *root, "Hero", {0.5f, 0.57f}, {250, 250});
  auto* heroImage = hero->AddComponent<engine::Image>();
  heroImage->raycastTarget = false;

  engine::Node* ribbon = Box(scene, *root, "RarityRibbon", {0.5f, 0.37f}, {170, 34});
  Panel(*ribbon, TEAL, 17)->shadowSize = 6;
  engine::Node* rarity = Box(scene, *ribbon, "Rarity", {0.5f, 0.5f}, {170, 34});
  engine::Text* rarityText = Label(*rarity, "", 18, WHITE);

  engine::Node* name = Box(scene, *root, "HeroName", {0.5f, 0.3f}, {330, 50});
  engine::Text* nameText = Label(*name, "", 36, WHITE);
  nameText->outlineWidth = 3;

  engine::Node* caption = Box(scene, *root, "Caption", {0.5f, 0.235f}, {330, 30});
  engine::Text* captionText = Label(*caption, "", 18, GOLD);

  engine::Node* tag = Box(scene, *root, "AdTag", {0.09f, 0.95f}, {38, 24});
  Panel(*tag, {1, 1, 1, 0.2f}, 6);
  Label(*Box(scene, *tag, "Text", {0.5f, 0.5f}, {38, 24}), "AD", 14, WHITE)->outlineWidth = 0;
  engine::Node* count = Box(scene, *root, "Countdown", {0.38f, 0.95f}, {170, 24});
  engine::Text* countText = Label(*count, "", 16, WHITE);
  countText->alignment = engine::TextAnchor::MiddleLeft;

  engine::Node* close = Box(scene, *root, "CloseButton", {0.9f, 0.95f}, {44, 44});
  Panel(*close, {0.05f, 0.05f, 0.12f, 0.85f}, 22)->outlineWidth = 2;
  close->GetComponent<engine::Image>()->outlineColor = {1, 1, 1, 0.8f};
  auto* closeButton = close->AddComponent<engine::Button>();
  Label(*Box(scene, *close, "X", {0.5f, 0.5f}, {44, 44}), "X", 22, WHITE)->outlineWidth = 0;

  engine::Node* bar = Box(scene, *root, "Progress", {0.5f, 0.06f}, {300, 10});
  Panel(*bar, {1, 1, 1, 0.18f}, 5);
  engine::Node* fill = scene.CreateNode("Fill", bar);
  auto* fillRect = fill->AddComponent<engine::UiRect>();
  fillRect->anchorMin = {0, 0};
  fillRect->anchorMax = {0, 1};
  fillRect->pivot = {0, 0.5f};
  fillRect->sizeDelta = {0, 0};
  Panel(*fill, ORANGE, 5)->raycastTarget = false;

  engine::Node* badge = Box(scene, *root, "RewardBadge", {0.5f, 0.13f}, {230, 44});
  Panel(*badge, GOLD, 22)->shadowSize = 8;
  Label(*Box(scene, *badge, "Text", {0.5f, 0.5f}, {230, 44}), "REWARD EARNED!", 22, WHITE);

  auto* overlay = root->AddComponent<game::RewardedVideoOverlay>();
  overlay->hero = heroImage;
  overlay->rays = rays;
  overlay->heroName = nameText;
  overlay->rarity = rarityText;
  overlay->headline = headlineText;
  overlay->caption = captionText;
  overlay->countdown = countText;
  overlay->progressFill = fill;
  overlay->closeButton = closeButton;
  overlay->rewardBadge = badge;
  return overlay;
}

}  // namespace content

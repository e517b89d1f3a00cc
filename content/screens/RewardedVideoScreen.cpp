/*
 * Lays out the full-screen rewarded video view and stores its changeable parts in the fields of a
 * RewardedVideoOverlay on the root node. The texts for the headline, rarity, name, caption and
 * countdown start empty, the hero image has no texture yet and the progress fill has no width, so
 * the view is a frame to be filled through those fields. The close button is the one control wired
 * here, and it calls back into the same overlay.
 */
#include "content/screens/RewardedVideoScreen.h"

#include "content/screens/Pictures.h"
#include "content/screens/ScreenKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/services/RewardedVideoOverlay.h"

namespace content {

using namespace screens;

game::RewardedVideoOverlay* BuildRewardedVideoOverlay(engine::Node& canvas) {
  engine::Node* root = Fill(canvas, "RewardedVideo");
  auto* overlay = root->AddComponent<game::RewardedVideoOverlay>();
  // Opaque and taking every press: nothing of the game shows or answers through the film.
  auto* backdrop = root->AddComponent<engine::Image>();
  backdrop->color = {0.16f, 0.07f, 0.3f, 1};
  backdrop->gradient = true;
  backdrop->gradientBottom = {0.02f, 0.02f, 0.1f, 1};

  engine::Node* rays = Box(*root, "Rays", {560, 560}, {0, 40});
  auto* raysImage = rays->AddComponent<engine::Image>();
  raysImage->texture = ShinePicture();
  raysImage->color = {1, 0.8f, 0.45f, 0.9f};
  // The rays are a 560-unit decoration behind much of the screen's middle, so they are kept from
  // taking presses.
  raysImage->raycastTarget = false;
  overlay->rays = rays;

  overlay->headline = Heading(*root, "Headline", "", 30, {330, 50}, {0, 215}, CENTER, palette::ORANGE);
  engine::Node* hero = Box(*root, "Hero", {250, 250}, {0, 45});
  overlay->hero = hero->AddComponent<engine::Image>();
  overlay->hero->raycastTarget = false;

  engine::Node* ribbon = Panel(*root, "RarityRibbon", {170, 36}, {0, -85});
  // Panel has already put an Image on the node, so it is fetched and recoloured instead of adding
  // a second one. The radius of 18 is half the height of 36, which rounds the ends fully; the
  // reward badge does the same with 23 of 46.
  auto* band = ribbon->GetComponent<engine::Image>();
  band->color = palette::TEAL_LIGHT;
  band->gradientBottom = palette::TEAL_DARK;
  band->cornerRadius = 18;
  overlay->rarity = Label(*ribbon, "Rarity", "", 18, {170, 34});
  overlay->heroName = Heading(*root, "HeroName", "", 36, {330, 50}, {0, -130});
  overlay->caption = Label(*root, "Caption", "", 18, {330, 30}, {0, -172}, CENTER,
                           engine::TextAnchor::MiddleCenter, palette::GOLD);

  engine::Node* tag = Box(*root, "AdTag", {38, 24}, {32, -30}, TOP_LEFT);
  auto* tagImage = tag->AddComponent<engine::Image>();
  tagImage->color = {1, 1, 1, 0.2f};
  tagImage->cornerRadius = 6;
  Label(*tag, "Text", "AD", 14, {38, 24});
  // Left alignment keeps the start of the text in place when its length changes.
  overlay->countdown =
      Label(*root, "Countdown", "", 16, {170, 24}, {145, -30}, TOP_LEFT, engine::TextAnchor::MiddleLeft);
  // The callback holds a plain pointer to the overlay, which sits on the root above this button,
  // so the two should go together.
  IconButton(
      *root, "CloseButton", Icon::Close, Accent::Grey, 44, {-34, -30},
      [overlay] { overlay->CloseButtonCallback(); }, TOP_RIGHT);

  engine::Node* bar = Box(*root, "Progress", {300, 10}, {0, 34}, BOTTOM);
  auto* barImage = bar->AddComponent<engine::Image>();
  barImage->color = {1, 1, 1, 0.18f};
  barImage->cornerRadius = 5;
  engine::Node* fill = bar->CreateChild("Fill");
  auto* fillRect = fill->AddComponent<engine::UiRect>();
  fillRect->anchorMin = {0, 0};
  // Both x anchors are 0 and sizeDelta is zero, so the fill starts empty while its height follows
  // the bar. Its width is then set by anchorMax.x alone: 0.25 would cover 75 of the 300 units,
  // growing from the left edge.
  fillRect->anchorMax = {0, 1};
  fillRect->pivot = {0, 0.5f};
  fillRect->sizeDelta = {0, 0};
  auto* fillImage = fill->AddComponent<engine::Image>();
  fillImage->color = palette::ORANGE;
  fillImage->cornerRadius = 5;
  fillImage->raycastTarget = false;
  overlay->progressFill = fill;

  engine::Node* badge = Panel(*root, "RewardBadge", {240, 46}, {0, 80}, BOTTOM);
  auto* badgeImage = badge->GetComponent<engine::Image>();
  badgeImage->color = palette::GOLD;
  badgeImage->gradientBottom = palette::ORANGE_DARK;
  badgeImage->cornerRadius = 23;
  Heading(*badge, "Text", "REWARD EARNED!", 22, {230, 44});
  // The badge is handed over as built; this function doesn't hide it.
  overlay->rewardBadge = badge;
  return overlay;
}

}  // namespace content

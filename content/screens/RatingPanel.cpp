/*
 * Builds a full-screen rating prompt from plain nodes and routes its three answers to one RatingUI
 * component. The component sits on a root node that stays active, while everything visible hangs
 * under a child panel that is hidden once it is complete. Small helpers place a box, paint a
 * rounded gradient and add outlined text, and LabelledButton joins them into a button. A click
 * travels from the button's onClick through a weak reference to the matching RatingUI method.
 */
#include "content/screens/RatingPanel.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/services/RatingUI.h"

namespace content {

namespace {

using engine::Node;

// The colours work in pairs: the first is the top of a gradient and its _DEEP or _BOTTOM partner
// the lower end, so change both together.
const glm::vec4 ORANGE{1.0f, 0.55f, 0.12f, 1.0f};
const glm::vec4 ORANGE_DEEP{0.88f, 0.33f, 0.05f, 1.0f};
const glm::vec4 TEAL{0.1f, 0.72f, 0.7f, 1.0f};
const glm::vec4 TEAL_DEEP{0.03f, 0.45f, 0.5f, 1.0f};
const glm::vec4 SLATE{0.36f, 0.4f, 0.52f, 1.0f};
const glm::vec4 SLATE_DEEP{0.2f, 0.23f, 0.33f, 1.0f};
const glm::vec4 CARD_TOP{0.16f, 0.2f, 0.36f, 0.98f};
const glm::vec4 CARD_BOTTOM{0.09f, 0.11f, 0.22f, 0.98f};
const glm::vec4 INK{0.05f, 0.06f, 0.12f, 1.0f};

constexpr glm::vec2 CARD_SIZE{304, 318};
constexpr glm::vec2 RATE_SIZE{232, 60};
// Two small buttons centred at -62 and 62 span -116 to 116, which is 232 units: the same width as
// RATE_SIZE. A change to one width needs the others adjusted to keep the edges in line.
constexpr glm::vec2 SMALL_SIZE{108, 48};

// The offset goes into the node's local position, counted from the anchor with y upwards. Elements
// anchored to the card's top therefore pass a negative y, and those anchored to its bottom a
// positive one.
Node* Element(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 offset = {0, 0}) {
  Node* n = parent.CreateChild(name);
  n->AddComponent<engine::UiRect>()->SetAnchoredBox(anchor, size);
  n->SetLocalPosition({offset.x, offset.y, 0});
  return n;
}

engine::Image* Rounded(Node& n, glm::vec4 top, glm::vec4 bottom, float radius, float shadow) {
  auto* image = n.AddComponent<engine::Image>();
  image->color = top;
  image->gradient = true;
  image->gradientBottom = bottom;
  image->cornerRadius = radius;
  image->shadowSize = shadow;
  return image;
}

// The text gets a child node of its own, stretched over the parent less `inset`, so it follows the
// parent's size and the parent stays free to carry an Image.
engine::Text* Label(Node& parent, const std::string& text, float size, float inset = 6) {
  Node* n = parent.CreateChild("Text");
  n->AddComponent<engine::UiRect>()->SetStretch(inset);
  auto* label = n->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  label->outlineWidth = 1.5f;
  label->outlineColor = INK;
  return label;
}

engine::Button* LabelledButton(Node& parent, const std::string& name, const std::string& text, glm::vec2 size,
                               glm::vec2 offset, glm::vec4 top, glm::vec4 bottom, float fontSize) {
  Node* n = Element(parent, name, {0.5f, 0}, size, offset);
  // The corner radius follows the height, so both button sizes keep the same look: 60 high gives
  // 21.6, 48 high gives 17.28.
  engine::Image* face = Rounded(*n, top, bottom, size.y * 0.36f, 5);
  face->outlineWidth = 2.5f;
  face->outlineColor = {1, 1, 1, 0.9f};
  Label(*n, text, fontSize);
  return n->AddComponent<engine::Button>();
}

}  // namespace

game::RatingUI* BuildRatingPanel(Node& canvas) {
  Node* root = canvas.CreateChild("RatingUI");
  root->AddComponent<engine::UiRect>()->SetStretch();
  auto* rating = root->AddComponent<game::RatingUI>();

  // Hiding happens on this child and not on the root, so the node that carries RatingUI is still
  // active while the prompt is out of sight.
  Node* panel = root->CreateChild("RatingPanel");
  panel->AddComponent<engine::UiRect>()->SetStretch();
  // The backdrop dims the arena and takes every press that misses the buttons.
  Node* backdrop = panel->CreateChild("Backdrop");
  backdrop->AddComponent<engine::UiRect>()->SetStretch();
  backdrop->AddComponent<engine::Image>()->color = {0.01f, 0.02f, 0.06f, 0.6f};

  Node* card = Element(*panel, "Card", {0.5f, 0.5f}, CARD_SIZE, {0, 10});
  engine::Image* cardImage = Rounded(*card, CARD_TOP, CARD_BOTTOM, 26, 16);
  cardImage->shadowOffset = {0, -8};
  cardImage->outlineWidth = 2;
  cardImage->outlineColor = {1, 1, 1, 0.18f};

  Node* title = Element(*card, "Title", {0.5f, 1}, {284, 70}, {0, -14});
  engine::Text* titleText = Label(*title, "ENJOYING\nRIM RIVALS?", 28, 2);
  titleText->color = ORANGE;
  titleText->outlineWidth = 2;

  Node* message = Element(*card, "Message", {0.5f, 1}, {264, 72}, {0, -92});
  Label(*message, "A quick rating helps new rivals find the court. Thanks for playing!", 17, 2);

  engine::Button* rateNow =
      LabelledButton(*card, "RateNowButton", "RATE NOW", RATE_SIZE, {0, 82}, ORANGE, ORANGE_DEEP, 26);
  engine::Button* later =
      LabelledButton(*card, "LaterButton", "LATER", SMALL_SIZE, {-62, 20}, TEAL, TEAL_DEEP, 20);
  engine::Button* never =
      LabelledButton(*card, "NeverButton", "NEVER", SMALL_SIZE, {62, 20}, SLATE, SLATE_DEEP, 20);

  // Weak references: a callback does nothing once the panel's component is gone.
  engine::Ref<game::RatingUI> target(rating);
  rateNow->onClick = [target] {
    if (auto* r = target.Get()) r->OnClickRateNow();
  };
  later->onClick = [target] {
    if (auto* r = target.Get()) r->OnClickRateLater();
  };
  never->onClick = [target] {
    if (auto* r = target.Get()) r->OnClickNever();
  };

  // RatingUI needs the panel before it can show it. The panel is switched off only after it is
  // filled and wired.
  rating->SetPanel(panel);
  panel->SetActive(false);
  return rating;
}

}  // namespace content

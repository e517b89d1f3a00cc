/*
 * Assembles screen elements from small pieces and returns pointers so that the caller can tune or
 * update them. Box creates and places a node, while Label, Panel and Picture each add one
 * component to a node that already exists. The button and counter makers combine these pieces and
 * bundle the results in a struct. No state is kept here: what is built lives in the scene under
 * the given parent.
 */
#include "content/screens/RewardScreenParts.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace content::parts {

engine::Node* Root(engine::Scene& scene, engine::Node& canvas, const char* name, float dim) {
  engine::Node* root = scene.CreateNode(name, &canvas);
  root->AddComponent<engine::UiRect>()->SetStretch();
  // With a dim of 0 the root gets no Image at all, so it neither darkens the arena nor has a
  // picture to catch presses.
  if (dim > 0) {
    auto* backdrop = root->AddComponent<engine::Image>();
    backdrop->color = {0.03f, 0.04f, 0.12f, dim};
    backdrop->gradient = true;
    // The lower edge is halfway between `dim` and opaque: 0.6 at the top gives 0.8 at the bottom,
    // and the result can't pass 1 while `dim` doesn't.
    backdrop->gradientBottom = {0.02f, 0.02f, 0.07f, dim + (1 - dim) * 0.5f};
  }
  return root;
}

engine::Node* Box(engine::Scene& scene, engine::Node& parent, const char* name, glm::vec2 anchor,
                  glm::vec2 size, glm::vec2 offset) {
  engine::Node* node = scene.CreateNode(name, &parent);
  auto* rect = node->AddComponent<engine::UiRect>();
  // Equal anchors make sizeDelta the full size, whatever the parent's size. The middle pivot makes
  // the offset point at the element's centre, so a box at a screen edge needs at least half its
  // size as offset to stay inside.
  rect->anchorMin = rect->anchorMax = anchor;
  rect->pivot = {0.5f, 0.5f};
  rect->sizeDelta = size;
  node->SetLocalPosition({offset.x, offset.y, 0});
  return node;
}

engine::Text* Label(engine::Node& node, const std::string& text, float size, const glm::vec4& colour) {
  auto* label = node.AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  label->color = colour;
  // Large text gets the thicker outline. For MakeButton's labels the step falls between heights 66
  // (size 27.72, outline 2) and 67 (size 28.14, outline 3).
  label->outlineWidth = size >= 28 ? 3.0f : 2.0f;
  return label;
}

// Presses are left as Image has them by default; callers that only decorate turn raycastTarget off
// on the returned image.
engine::Image* Panel(engine::Node& node, const glm::vec4& colour, float radius, float shadow) {
  auto* image = node.AddComponent<engine::Image>();
  image->color = colour;
  image->cornerRadius = radius;
  image->shadowSize = shadow;
  image->shadowOffset = {0, -5};
  return image;
}

engine::Image* Picture(engine::Node& node, std::shared_ptr<engine::Texture> texture) {
  auto* image = node.AddComponent<engine::Image>();
  image->texture = std::move(texture);
  image->raycastTarget = false;
  return image;
}

ButtonParts MakeButton(engine::Scene& scene, engine::Node& parent, const char* name, glm::vec2 anchor,
                       glm::vec2 size, glm::vec2 offset, const std::string& text, const glm::vec4& colour,
                       const glm::vec4& lip, std::function<void()> onClick) {
  ButtonParts parts;
  parts.node = Box(scene, parent, name, anchor, size, offset);
  // The lip under the face makes the button stand up off the screen; it presses down with it.
  engine::Node* lipNode = Box(scene, *parts.node, "Lip", {0.5f, 0.5f}, size, {0, -5});
  Panel(*lipNode, lip, size.y * 0.4f, 10)->raycastTarget = false;
  engine::Node* face = Box(scene, *parts.node, "Face", {0.5f, 0.5f}, size);
  auto* faceImage = Panel(*face, colour, size.y * 0.4f, 0);
  faceImage->gradient = true;
  // Only the colour is darkened, not the alpha: ORANGE (1, 0.56, 0.14) ends at about (0.86, 0.48,
  // 0.12).
  faceImage->gradientBottom = colour * glm::vec4(0.86f, 0.86f, 0.86f, 1);
  faceImage->raycastTarget = false;
  parts.label = Label(*Box(scene, *parts.node, "Label", {0.5f, 0.5f}, size), text, size.y * 0.42f);
  parts.button = parts.node->AddComponent<engine::Button>();
  parts.button->onClick = std::move(onClick);
  return parts;
}

// No panel is drawn, and the box is a fixed 180 by 44, so longer text doesn't widen the button.
ButtonParts MakeTextButton(engine::Scene& scene, engine::Node& parent, const char* name, glm::vec2 anchor,
                           glm::vec2 offset, const std::string& text, std::function<void()> onClick) {
  ButtonParts parts;
  parts.node = Box(scene, parent, name, anchor, {180, 44}, offset);
  parts.label = Label(*parts.node, text, 20, {1, 1, 1, 0.85f});
  parts.button = parts.node->AddComponent<engine::Button>();
  parts.button->onClick = std::move(onClick);
  return parts;
}

Counter MakeCounter(engine::Scene& scene, engine::Node& parent, const char* name, float x,
                    std::shared_ptr<engine::Texture> icon) {
  Counter counter;
  // `x` counts from the middle of the top edge, so counters side by side need values at least 120
  // apart.
  counter.node = Box(scene, parent, name, {0.5f, 1}, {120, 38}, {x, -34});
  Panel(*counter.node, {0.04f, 0.05f, 0.14f, 0.8f}, 19, 6)->raycastTarget = false;
  // The 40-unit icon is centred 18 units from the pill's left edge, so it sticks out by 2 there
  // and ends at 38. The value box runs from 39 to 109 and just clears it.
  Picture(*Box(scene, *counter.node, "Icon", {0, 0.5f}, {40, 40}, {18, 0}), std::move(icon));
  engine::Node* value = Box(scene, *counter.node, "Value", {0.5f, 0.5f}, {70, 34}, {14, 0});
  counter.value = Label(*value, "0", 22);
  return counter;
}

}  // namespace content::parts

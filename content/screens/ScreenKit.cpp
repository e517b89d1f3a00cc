/*
 * Builds the widgets that screens are put together from: boxes, panels, popups, texts, icons,
 * buttons, counters and moving highlights. Box makes a node of fixed size at an anchor and Fill
 * one stretched over its parent; the larger widgets call them and add image, text or button
 * components. RaisedBody gives both kinds of button their look and returns the face, where their
 * icons and labels go. Parts are created back to front, since later nodes are drawn over earlier
 * ones. The last three functions only enter an element in a menu's lists.
 */
#include "content/screens/ScreenKit.h"

#include <algorithm>

#include "content/effects/EffectTextures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "game/menus/ShineLine.h"
#include "game/menus/Sparkle.h"

namespace content::screens {

namespace {

// The face runs from light at its top to base at its bottom; lip is the darker edge that shows
// beneath it.
struct AccentColors {
  glm::vec4 light;
  glm::vec4 base;
  glm::vec4 lip;
};

AccentColors ColorsOf(Accent accent) {
  switch (accent) {
    case Accent::Orange: return {palette::ORANGE_LIGHT, palette::ORANGE, palette::ORANGE_DARK};
    case Accent::Teal: return {palette::TEAL_LIGHT, palette::TEAL, palette::TEAL_DARK};
    case Accent::Red: return {{1.0f, 0.47f, 0.45f, 1}, palette::RED, {0.58f, 0.08f, 0.12f, 1}};
    case Accent::Grey: return {{0.74f, 0.78f, 0.87f, 1}, palette::GREY, {0.3f, 0.34f, 0.45f, 1}};
  }
  // Reached only by a value that matches no case: a plain white face on a grey lip.
  return {palette::WHITE, palette::WHITE, palette::GREY};
}

// Units the face of a raised button stands above its lip, and its side margin.
constexpr float LIP = 5.0f;
constexpr float SIDE = 2.0f;

// The raised body shared by every button: a lip with a shadow and a face over it, which darken and
// shrink together while held.
engine::Node* RaisedBody(engine::Node& node, Accent accent, float radius) {
  const AccentColors colors = ColorsOf(accent);
  auto* lip = node.AddComponent<engine::Image>();
  lip->color = colors.lip;
  lip->cornerRadius = radius;
  lip->shadowSize = 7;
  lip->shadowOffset = {0, -4};
  lip->shadowColor = {0, 0, 0, 0.38f};
  engine::Node* face = node.CreateChild("Face");
  auto* rect = face->AddComponent<engine::UiRect>();
  rect->SetStretch();
  // The face is smaller than the button by a margin of 2 at the sides and top and 5 at the bottom.
  // For a button of 100 by 50 it is 96 by 43; centred, it would leave 3.5 above and below, and the
  // shift of 1.5 below makes that 2 and 5.
  rect->sizeDelta = {-2 * SIDE, -LIP - SIDE};
  face->SetLocalPosition({0, (LIP - SIDE) * 0.5f, 0});
  auto* fill = face->AddComponent<engine::Image>();
  fill->color = colors.light;
  fill->gradient = true;
  fill->gradientBottom = colors.base;
  // Inner corners need a smaller radius to run parallel to the outer ones: 18 on the lip gives 16
  // here and 13 on the gloss. The floor of 0 covers buttons with nearly square corners.
  fill->cornerRadius = std::max(0.0f, radius - SIDE);
  // A soft gloss over the upper half of the face.
  engine::Node* gloss = face->CreateChild("Gloss");
  auto* glossRect = gloss->AddComponent<engine::UiRect>();
  glossRect->anchorMin = {0, 0.5f};
  glossRect->anchorMax = {1, 1};
  glossRect->sizeDelta = {-8, -4};
  gloss->SetLocalPosition({0, -1, 0});
  auto* shine = gloss->AddComponent<engine::Image>();
  shine->color = {1, 1, 1, 0.22f};
  shine->gradient = true;
  shine->gradientBottom = {1, 1, 1, 0.04f};
  shine->cornerRadius = std::max(0.0f, radius - SIDE - 3);
  // The gloss is only paint, so it must not catch the taps meant for the button under it.
  shine->raycastTarget = false;
  return face;
}

engine::Button* MakeButton(engine::Node& node, std::function<void()> onClick) {
  auto* button = node.AddComponent<engine::Button>();
  button->onClick = std::move(onClick);
  return button;
}

}  // namespace

// Both anchors are the same point, so the size is absolute and does not follow the parent. The
// pivot is the centre, so the offset leads from the anchor to the middle of the box, not to a
// corner; y points up.
engine::Node* Box(engine::Node& parent, const std::string& name, glm::vec2 size, glm::vec2 offset,
                  glm::vec2 anchor) {
  engine::Node* node = parent.CreateChild(name);
  auto* rect = node->AddComponent<engine::UiRect>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->pivot = CENTER;
  rect->sizeDelta = size;
  node->SetLocalPosition({offset.x, offset.y, 0});
  return node;
}

// Follows the parent's size, with the same inset on all sides.
engine::Node* Fill(engine::Node& parent, const std::string& name, float inset) {
  engine::Node* node = parent.CreateChild(name);
  node->AddComponent<engine::UiRect>()->SetStretch(inset);
  return node;
}

// Create it before the popup's content. Made later, it would lie over the panel, dim it and take
// its taps.
engine::Node* Backdrop(engine::Node& screen) {
  engine::Node* node = Fill(screen, "Backdrop");
  auto* image = node->AddComponent<engine::Image>();
  image->color = palette::BACKDROP;
  // A raycast target with nothing to press: taps beside the popup stop here.
  image->raycastTarget = true;
  return node;
}

engine::Node* Panel(engine::Node& parent, const std::string& name, glm::vec2 size, glm::vec2 offset,
                    glm::vec2 anchor) {
  engine::Node* node = Box(parent, name, size, offset, anchor);
  auto* image = node->AddComponent<engine::Image>();
  image->color = palette::PANEL_TOP;
  image->gradient = true;
  image->gradientBottom = palette::PANEL_BOTTOM;
  image->cornerRadius = 22;
  image->outlineWidth = 2.5f;
  image->outlineColor = palette::PANEL_EDGE;
  image->shadowSize = 16;
  image->shadowOffset = {0, -8};
  image->shadowColor = {0, 0, 0, 0.5f};
  return node;
}

// Makes the backdrop, the panel and its title ribbon, and returns the panel for the content. The
// ribbon is 50 high and centred 2 above the top edge, so it covers the panel's first 23 units;
// start the content below that.
engine::Node* PopupPanel(engine::Node& screen, const std::string& title, glm::vec2 size, glm::vec2 offset) {
  Backdrop(screen);
  engine::Node* panel = Panel(screen, "Panel", size, offset);
  // The ribbon straddles the panel's top edge.
  engine::Node* ribbon = Box(*panel, "Ribbon", {std::min(size.x - 24, 290.0f), 50}, {0, 2}, TOP);
  auto* band = ribbon->AddComponent<engine::Image>();
  band->color = palette::ORANGE_LIGHT;
  band->gradient = true;
  band->gradientBottom = palette::ORANGE;
  band->cornerRadius = 16;
  band->outlineWidth = 3;
  band->outlineColor = palette::ORANGE_DARK;
  band->shadowSize = 6;
  band->shadowOffset = {0, -3};
  band->shadowColor = {0, 0, 0, 0.35f};
  // The title box is 16 narrower than the ribbon, 8 at each side. A panel 300 wide gets a ribbon
  // of 276 and a title of 260; from 314 on both stay at 290 and 274.
  Heading(*ribbon, "Title", title, 25, {std::min(size.x - 40, 274.0f), 44});
  return panel;
}

// The outline grows with the font but is at least 1.5, which holds for sizes up to 18.75; size 25
// gets 2.
engine::Text* Label(engine::Node& parent, const std::string& name, const std::string& text, float fontSize,
                    glm::vec2 size, glm::vec2 offset, glm::vec2 anchor, engine::TextAnchor alignment,
                    glm::vec4 color) {
  engine::Node* node = Box(parent, name, size, offset, anchor);
  auto* label = node->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  // Thick enough to read over the bright arena at arm's length, thin enough to keep counters open.
  label->outlineWidth = std::max(1.5f, fontSize * 0.08f);
  label->outlineColor = palette::INK;
  return label;
}

// A centred Label whose outline is then replaced by a heavier one, at least 2, with a shadow
// added. Both scale with the font: size 25 gets an outline of 2.5 and a shadow 2.25 lower.
engine::Text* Heading(engine::Node& parent, const std::string& name, const std::string& text, float fontSize,
                      glm::vec2 size, glm::vec2 offset, glm::vec2 anchor, glm::vec4 color) {
  engine::Text* heading =
      Label(parent, name, text, fontSize, size, offset, anchor, engine::TextAnchor::MiddleCenter, color);
  heading->outlineWidth = std::max(2.0f, fontSize * 0.1f);
  heading->shadowOffset = {0, -fontSize * 0.09f};
  heading->shadowColor = {0, 0, 0, 0.55f};
  return heading;
}

engine::Image* IconImage(engine::Node& parent, const std::string& name, Icon icon, float size,
                         glm::vec2 offset, glm::vec2 anchor) {
  engine::Node* node = Box(parent, name, {size, size}, offset, anchor);
  auto* image = node->AddComponent<engine::Image>();
  image->texture = IconTexture(icon);
  // Icons lie on top of buttons and counters, so they let taps through to what is under them.
  image->raycastTarget = false;
  return image;
}

// A null icon means a button with text alone; otherwise the value is read during the call, so the
// pointer may be to a local. Corners stop growing at 18 and the font at 26, so tall buttons keep
// the same look.
ButtonParts BigButton(engine::Node& parent, const std::string& name, const std::string& label, Accent accent,
                      glm::vec2 size, glm::vec2 offset, std::function<void()> onClick, glm::vec2 anchor,
                      const Icon* icon) {
  engine::Node* node = Box(parent, name, size, offset, anchor);
  ButtonParts parts;
  parts.button = MakeButton(*node, std::move(onClick));
  parts.face = RaisedBody(*node, accent, std::min(size.y * 0.5f, 18.0f));
  const float fontSize = std::min(size.y * 0.42f, 26.0f);
  // Repeats the size that RaisedBody gives the face, so the two must change together. A button of
  // 200 by 60 has a face of 196 by 53.
  const glm::vec2 faceSize{size.x - 2 * SIDE, size.y - LIP - SIDE};
  float labelShift = 0;
  if (icon) {
    const float iconSize = faceSize.y * 0.78f;
    // Puts the icon's left edge 8 units inside the face. With the face of 196 by 53 the icon is
    // about 41 wide and its centre is at about -69.
    IconImage(*parts.face, "Icon", *icon, iconSize, {-faceSize.x * 0.5f + iconSize * 0.5f + 8, 0});
    // The label moves right by half an icon and gets narrower by a whole one, so its right edge
    // stays 6 units inside the face, with or without an icon.
    labelShift = iconSize * 0.5f;
  }
  parts.label = Label(*parts.face, "Label", label, fontSize, {faceSize.x - 12 - 2 * labelShift, faceSize.y},
                      {labelShift, 0});
  return parts;
}

// Half the diameter as corner radius makes the lip a circle. The icon takes 0.64 of the diameter,
// which leaves a rim of the face around it.
engine::Button* IconButton(engine::Node& parent, const std::string& name, Icon icon, Accent accent,
                           float diameter, glm::vec2 offset, std::function<void()> onClick,
                           glm::vec2 anchor) {
  engine::Node* node = Box(parent, name, {diameter, diameter}, offset, anchor);
  engine::Button* button = MakeButton(*node, std::move(onClick));
  engine::Node* face = RaisedBody(*node, accent, diameter * 0.5f);
  IconImage(*face, "Icon", icon, diameter * 0.64f);
  return button;
}

engine::Text* Counter(engine::Node& parent, const std::string& name, Icon icon, glm::vec2 offset,
                      glm::vec2 anchor) {
  engine::Node* pill = Box(parent, name, {104, 34}, offset, anchor);
  auto* well = pill->AddComponent<engine::Image>();
  well->color = palette::WELL;
  well->cornerRadius = 17;
  well->outlineWidth = 2;
  well->outlineColor = {1, 1, 1, 0.18f};
  // Decoration: a tap on it still reaches what lies beneath.
  well->raycastTarget = false;
  // The icon is larger than the 34-high pill and hangs over its left end: it spans x from -71 to
  // -25 while the pill starts at -52. The value's box begins at that same -25, so digits stay
  // clear of it.
  IconImage(*pill, "Icon", icon, 46, {-48, 1});
  return Label(*pill, "Value", "0", 21, {70, 30}, {10, 0});
}

// The face size is passed in, not read from the node, so it must match the real face or the sweep
// starts and ends in the wrong place. The mask hides the strip wherever it is off the face.
void AddShine(engine::Node& face, glm::vec2 faceSize) {
  engine::Node* mask = Fill(face, "ShineMask");
  mask->AddComponent<engine::RectMask>();
  // The strip sweeps from wholly left of the face to wholly right of it: the holder stretches the
  // sweep's 90 units over the face and a strip's width, and lowers its line onto the face's middle.
  const float strip = faceSize.x * 0.35f;
  // For a face 180 wide the strip is 63 and the sweep must cover 243 units, so the stretch is 243
  // / 90 = 2.7.
  const float stretch = (faceSize.x + strip) / (game::ShineLine::END_X - game::ShineLine::START_X);
  engine::Node* holder = mask->CreateChild("ShineHolder");
  holder->SetLocalPosition({0, -game::ShineLine::SWEEP_Y, 0});
  holder->SetLocalScale({stretch, 1, 1});
  // The width is divided by the stretch because the holder's scale multiplies it again: 63 / 2.7
  // is about 23.3 here and 63 on screen. The extra height keeps the strip's upper and lower ends
  // outside the mask.
  engine::Node* line = Box(*holder, "ShineLine", {strip / stretch, faceSize.y * 1.6f},
                           {game::ShineLine::START_X, game::ShineLine::SWEEP_Y});
  auto* image = line->AddComponent<engine::Image>();
  image->texture = ShineTexture();
  image->raycastTarget = false;
  line->AddComponent<game::ShineLine>();
}

engine::Node* AddSparkle(engine::Node& parent, const std::string& name, float size, glm::vec2 offset,
                         float timeOffset, glm::vec2 anchor) {
  engine::Node* node = Box(parent, name, {size, size}, offset, anchor);
  auto* image = node->AddComponent<engine::Image>();
  image->texture = SparkleTexture();
  image->color = {1, 0.97f, 0.82f, 1};
  // A sparkle may lie over a button, so it lets taps through.
  image->raycastTarget = false;
  node->AddComponent<game::Sparkle>()->timeOffset = timeOffset;
  return node;
}

// This and the two functions below append to the menu's list in the order of the calls and check
// nothing, so pass an element that is already built, and pass it once.
void SlideIn(game::BaseMenu& menu, engine::Node* element) { menu.animatedElements.push_back(element); }

void GrowIn(game::BaseMenu& menu, engine::Node* element) { menu.animatedScaledElements.push_back(element); }

void ShiftForNotch(game::BaseMenu& menu, engine::Node* element) {
  menu.elementsAffectedByNotch.push_back(element);
}

}  // namespace content::screens

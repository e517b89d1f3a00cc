#pragma once
// The one look of every screen: small builder functions that make the nodes of a screen under
// "Canvas" in interface units (a 360 × 640 portrait reference, origin of an element at its pivot, y up).
//
//   AddScreen      a full-screen root with the screen's BaseMenu component
//   Backdrop       the dimmed layer under a popup; it takes every tap that misses the popup
//   Panel          a rounded dark-blue panel with a soft shadow; PopupPanel adds a title ribbon
//   Heading/Label  white text with a dark outline
//   BigButton      a raised, rounded button in an accent colour with a label and an optional icon;
//                  it presses down (shrinks and darkens) while held
//   IconButton     a round button with a painted symbol (settings cog, back arrow, close, ...)
//   Counter        the diamond balance or the gold trophies: a pill with a painted gem or cup
//   AddShine       a highlight strip sweeping across a button face (ShineLine)
//   AddSparkle     a spinning, pulsing star (Sparkle)
//   SlideIn / GrowIn / ShiftForNotch   the entry animation and notch lists of the screen
//
// Layout helpers take an `anchor` (0..1 of the parent's rect) and an `offset` in units from it, so an
// element pinned to the top edge stays there on short and tall screens alike.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "content/screens/ScreenIcons.h"
#include "engine/core/Node.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UiRect.h"
#include "game/menus/BaseMenu.h"
#include "game/menus/MenuType.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace content::screens {

/// The colours of the screens.
namespace palette {
inline constexpr glm::vec4 ORANGE{1.0f, 0.56f, 0.12f, 1};
inline constexpr glm::vec4 ORANGE_LIGHT{1.0f, 0.72f, 0.3f, 1};
inline constexpr glm::vec4 ORANGE_DARK{0.74f, 0.3f, 0.04f, 1};
inline constexpr glm::vec4 TEAL{0.1f, 0.74f, 0.72f, 1};
inline constexpr glm::vec4 TEAL_LIGHT{0.32f, 0.88f, 0.84f, 1};
inline constexpr glm::vec4 TEAL_DARK{0.02f, 0.44f, 0.46f, 1};
inline constexpr glm::vec4 RED{0.93f, 0.24f, 0.26f, 1};
inline constexpr glm::vec4 GREY{0.52f, 0.57f, 0.68f, 1};
inline constexpr glm::vec4 PANEL_TOP{0.17f, 0.24f, 0.46f, 1};
inline constexpr glm::vec4 PANEL_BOTTOM{0.09f, 0.13f, 0.3f, 1};
inline constexpr glm::vec4 PANEL_EDGE{0.42f, 0.54f, 0.86f, 1};
inline constexpr glm::vec4 WELL{0.05f, 0.08f, 0.2f, 0.85f};
/// Text outlines and icon ink.
inline constexpr glm::vec4 INK{0.05f, 0.06f, 0.13f, 1};
inline constexpr glm::vec4 WHITE{1, 1, 1, 1};
inline constexpr glm::vec4 SOFT_WHITE{0.84f, 0.88f, 0.97f, 1};
inline constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.22f, 1};
inline constexpr glm::vec4 BACKDROP{0.01f, 0.02f, 0.07f, 0.66f};
}  // namespace palette

/// The colour family of a button.
enum class Accent { Orange, Teal, Red, Grey };

/// Anchors of the parent's rect.
inline constexpr glm::vec2 CENTER{0.5f, 0.5f};
inline constexpr glm::vec2 TOP{0.5f, 1.0f};
inline constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
inline constexpr glm::vec2 TOP_LEFT{0.0f, 1.0f};
inline constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};

/// A box of `size` units whose pivot lies `offset` units from `anchor` of the parent. The pivot is the
/// box's centre, so offsets name where the box's middle goes.
engine::Node* Box(engine::Node& parent, const std::string& name, glm::vec2 size, glm::vec2 offset = {0, 0},
                  glm::vec2 anchor = CENTER);
/// A node stretched over its parent, `inset` units in from every edge.
engine::Node* Fill(engine::Node& parent, const std::string& name, float inset = 0);

/// A full-screen root `name` under the canvas carrying the screen's component of class `Menu` with
/// its type and popup flag set. Build the screen's nodes under `menu->GetNode()`.
template <typename Menu>
Menu* AddScreen(engine::Node& canvas, const std::string& name, game::MenuType type, bool isPopup) {
  engine::Node* root = Fill(canvas, name);
  auto* menu = root->AddComponent<Menu>();
  menu->type = type;
  menu->isPopup = isPopup;
  return menu;
}

/// The dimmed layer over everything beneath a popup; a tap on it does nothing.
engine::Node* Backdrop(engine::Node& screen);
/// A rounded panel with a soft shadow and a thin light edge.
engine::Node* Panel(engine::Node& parent, const std::string& name, glm::vec2 size, glm::vec2 offset = {0, 0},
                    glm::vec2 anchor = CENTER);
/// A popup's panel with a title ribbon across its top edge holding `title`.
engine::Node* PopupPanel(engine::Node& screen, const std::string& title, glm::vec2 size,
                         glm::vec2 offset = {0, 0});

/// A single text in the display font: white with a dark outline unless `color` says otherwise.
engine::Text* Label(engine::Node& parent, const std::string& name, const std::string& text, float fontSize,
                    glm::vec2 size, glm::vec2 offset = {0, 0}, glm::vec2 anchor = CENTER,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    glm::vec4 color = palette::WHITE);
/// A big title: a larger label with a heavier outline and a drop shadow.
engine::Text* Heading(engine::Node& parent, const std::string& name, const std::string& text, float fontSize,
                      glm::vec2 size, glm::vec2 offset = {0, 0}, glm::vec2 anchor = CENTER,
                      glm::vec4 color = palette::WHITE);
/// A picture of an icon.
engine::Image* IconImage(engine::Node& parent, const std::string& name, Icon icon, float size,
                         glm::vec2 offset = {0, 0}, glm::vec2 anchor = CENTER);

/// What BigButton made: the button (on the outer node, whose name is the button's), its raised face
/// and its label.
struct ButtonParts {
  engine::Button* button = nullptr;
  engine::Node* face = nullptr;
  engine::Text* label = nullptr;
};
/// A raised button of `size` units: a darker lip under a face with a soft gradient, the label (and
/// the icon, when given, left of it) on the face. It calls `onClick` when tapped.
ButtonParts BigButton(engine::Node& parent, const std::string& name, const std::string& label, Accent accent,
                      glm::vec2 size, glm::vec2 offset, std::function<void()> onClick,
                      glm::vec2 anchor = CENTER, const Icon* icon = nullptr);
/// A round raised button of `diameter` units with a painted symbol.
engine::Button* IconButton(engine::Node& parent, const std::string& name, Icon icon, Accent accent,
                           float diameter, glm::vec2 offset, std::function<void()> onClick,
                           glm::vec2 anchor = CENTER);

/// A counter pill: a painted gem (Icon::Diamond) or cup (Icon::Trophy) over its left end and the value
/// in it. Returns the value's label ("0" until set).
engine::Text* Counter(engine::Node& parent, const std::string& name, Icon icon, glm::vec2 offset,
                      glm::vec2 anchor = TOP_LEFT);

/// A glint sweeping across `face` (a button face or any element `faceSize` units large) again and
/// again, clipped to it.
void AddShine(engine::Node& face, glm::vec2 faceSize);
/// A spinning, pulsing star of `size` units; `timeOffset` shifts its pulse against its neighbours'.
engine::Node* AddSparkle(engine::Node& parent, const std::string& name, float size, glm::vec2 offset,
                         float timeOffset, glm::vec2 anchor = CENTER);

/// Adds `element` to the screen's elements that slide in from further out when it opens.
void SlideIn(game::BaseMenu& menu, engine::Node* element);
/// Adds `element` to the screen's elements that grow from nothing when it opens.
void GrowIn(game::BaseMenu& menu, engine::Node* element);
/// Adds `element` to those moved down on notched screens (the top bar).
void ShiftForNotch(game::BaseMenu& menu, engine::Node* element);

}  // namespace content::screens

// The name: a white field with the stored name, ready for typing, the limit in a word, and OK.

#include "game/menus/NameScreen.h"

#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace content::screens {

// The field is built with its text, selection bar, caret and placeholder, each part is handed to
// the InputField, and the finished field goes to `menu->nameInput`. The button callbacks hold the
// raw `menu` pointer, so the menu must outlive them.
game::BaseMenu* BuildNameScreen(engine::Node& canvas) {
  auto* menu = AddScreen<game::NameScreen>(canvas, "NameScreen", game::MenuType::NameScreen, true);
  engine::Node* panel = PopupPanel(menu->GetNode(), "YOUR NAME", {304, 262});

  engine::Node* fieldNode = Box(*panel, "NameInput", {248, 58}, {0, 42});
  auto* box = fieldNode->AddComponent<engine::Image>();
  box->color = palette::WHITE;
  box->gradient = true;
  box->gradientBottom = {0.9f, 0.93f, 0.98f, 1};
  box->cornerRadius = 16;
  box->outlineWidth = 3;
  box->outlineColor = palette::TEAL;
  // The text does not wrap, so one long line could run past the box; the mask cuts it at the
  // field's edges.
  fieldNode->AddComponent<engine::RectMask>();
  auto* field = fieldNode->AddComponent<engine::InputField>();

  engine::Node* textNode = Fill(*fieldNode, "Text", 14);
  auto* text = textNode->AddComponent<engine::Text>();
  text->fontSize = 28;
  text->color = palette::INK;
  text->alignment = engine::TextAnchor::MiddleLeft;
  text->wrap = false;
  field->textComponent.Set(text);
  // Starts with no width and has its pivot on the left edge, so giving it a width makes it grow to
  // the right from where it stands. It is made before the caret, so the caret lies over it.
  engine::Node* highlight = Box(*textNode, "Selection", {0, 36}, {0, 0}, {0, 0.5f});
  highlight->GetComponent<engine::UiRect>()->pivot = {0, 0.5f};
  auto* marker = highlight->AddComponent<engine::Image>();
  marker->color = {palette::TEAL.r, palette::TEAL.g, palette::TEAL.b, 0.35f};
  marker->cornerRadius = 6;
  marker->raycastTarget = false;
  field->selectionHighlight.Set(highlight);
  engine::Node* caret = Box(*textNode, "Caret", {3, 32});
  auto* bar = caret->AddComponent<engine::Image>();
  bar->color = palette::TEAL_DARK;
  bar->raycastTarget = false;
  field->caret.Set(caret);
  engine::Text* hint = Label(*fieldNode, "Placeholder", "Type your name", 22, {220, 40}, {0, 0}, CENTER,
                             engine::TextAnchor::MiddleCenter, palette::GREY);
  hint->outlineWidth = 0;
  field->placeholder.Set(&hint->GetNode());
  menu->nameInput.Set(field);

  // The 8 is only wording: this builder gives the field no limit, so a changed limit means
  // changing this text too.
  Label(*panel, "Hint", "Up to 8 letters", 16, {240, 24}, {0, -8}, CENTER, engine::TextAnchor::MiddleCenter,
        palette::SOFT_WHITE);
  ButtonParts ok =
      BigButton(*panel, "OKButton", "OK", Accent::Orange, {150, 54}, {0, -74}, [menu] { menu->OKButton(); });
  AddShine(*ok.face, {146, 47});
  IconButton(
      *panel, "CloseButton", Icon::Close, Accent::Grey, 40, {-6, -6}, [menu] { menu->BackButtonCallback(); },
      TOP_RIGHT);
  GrowIn(*menu, panel);
  return menu;
}

}  // namespace content::screens

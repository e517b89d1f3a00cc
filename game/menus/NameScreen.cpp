/*
 * Edits the player's name in a text field and hands it to the game state on confirmation. Init
 * sets the limit and the Return handler, Enable refills and focuses the field at each opening,
 * Update trims it, and OKButton passes the text through NameFor before closing. Without a field,
 * OK still stores the default name.
 */
#include "game/menus/NameScreen.h"

#include "engine/core/ReferenceMap.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameStateManager.h"

namespace game {

void NameScreen::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
  if (engine::InputField* field = nameInput.Get()) {
    field->characterLimit = MAX_NAME_UNITS;
    // Return confirms like OK.
    submitConnection = field->Submitted().Connect([this](const std::string&) { OKButton(); });
  }
}

void NameScreen::Enable(const std::string& arguments) {
  BaseMenu::Enable(arguments);
  engine::InputField* field = nameInput.Get();
  if (!field) return;
  // The stored name overwrites whatever an earlier, cancelled edit left in the field.
  if (const GameStateManager* state = GameStateManager::instance) field->SetText(state->GetPlayerName());
  field->ActivateInputField();
}

void NameScreen::Update() {
  BaseMenu::Update();
  // Whatever reached the field (a paste, a stored name from an older build) is cut between characters.
  engine::InputField* field = nameInput.Get();
  // Units are counted, not characters: four emoji of two units each fill the limit of 8, and a
  // fifth is cut.
  if (field && field->GetTextLengthUtf16() > MAX_NAME_UNITS) field->TruncateToUtf16Units(MAX_NAME_UNITS);
}

std::string NameScreen::NameFor(const std::string& text) {
  if (text.empty()) return DEFAULT_NAME;
  // The text is sanitised first, so the cut counts the units that are stored. Seven letters and a
  // two-unit emoji make 9, so the emoji goes whole and seven letters remain.
  return std::string(engine::Utf8::TruncateToUtf16Units(engine::Utf8::Sanitize(text), MAX_NAME_UNITS));
}

void NameScreen::OKButton() {
  const engine::InputField* field = nameInput.Get();
  if (GameStateManager* state = GameStateManager::instance)
    state->SetPlayerName(NameFor(field ? field->GetText() : std::string()));
  BackButtonCallback();
}

void NameScreen::BackButtonCallback() {
  if (menuController) menuController->BackButtonCallback("");
}

void NameScreen::RemapReferences(engine::ReferenceMap& map) { map(nameInput); }

}  // namespace game

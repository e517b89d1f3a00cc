/*
 * Passes the press of a grid slot to the customization screen with the slot's index; without a
 * screen nothing happens.
 */
#include "game/menus/ItemButton.h"

#include "engine/core/ReferenceMap.h"
#include "game/menus/CustomizationScreen.h"

namespace game {

void ItemButton::ButtonClicked() {
  if (CustomizationScreen* screen = customizationScreen.Get()) screen->ItemButtonCallback(index);
}

void ItemButton::RemapReferences(engine::ReferenceMap& map) { map(customizationScreen); }

}  // namespace game

#pragma once
// A slot of the customization screen's grid: its press chooses the slot's item.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class CustomizationScreen;

class ItemButton : public engine::ComponentT<ItemButton> {
 public:
  // Scene values.
  /// The slot number, 1-18.
  int index = 0;
  engine::Ref<CustomizationScreen> customizationScreen;

  void SetIndex(int value) { index = value; }
  int GetIndex() const { return index; }
  /// The grid button's press: the screen's ItemButtonCallback with this slot.
  void ButtonClicked();
  void RemapReferences(engine::ReferenceMap& map) override;
};

}  // namespace game

#pragma once
// The player's name over the main menu: the text field opens with the stored name ready for typing
// (any UTF-8, emoji, pastes), holds at most MAX_NAME_UNITS UTF-16 units and never splits a character;
// OK or Return stores it ("Me" for an empty field), back closes without storing.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/menus/BaseMenu.h"

namespace engine {
class InputField;
}

namespace game {

class NameScreen : public engine::ComponentT<NameScreen, BaseMenu> {
 public:
  /// The longest name in UTF-16 units; a character that needs two is kept whole or dropped.
  static constexpr size_t MAX_NAME_UNITS = 8;
  /// What an empty name becomes.
  static constexpr const char* DEFAULT_NAME = "Me";

  // Scene values.
  engine::Ref<engine::InputField> nameInput;

  void Init() override;
  /// Shows the stored name in the field and starts editing it.
  void Enable(const std::string& arguments) override;
  void HandleBackButton() override { BackButtonCallback(); }
  /// The back key, then the name limit.
  void Update() override;

  /// Stores the field's text, cut to the limit ("Me" when empty), and closes.
  void OKButton();
  /// Closes through the stack's back operation.
  void BackButtonCallback();

  /// The name OK stores for `text`: its longest whole-character prefix within the limit, "Me" when empty.
  static std::string NameFor(const std::string& text);

  void RemapReferences(engine::ReferenceMap& map) override;

 private:
  engine::ScopedConnection submitConnection;
};

}  // namespace game

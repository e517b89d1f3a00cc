#pragma once
// A single-line text input: a press selects it and starts typing, the frame's typed and pasted text
// (Input::GetTypedText) goes in at the caret, Backspace deletes the character before it, Return or a
// press elsewhere ends the edit. The text is always valid UTF-8 and never splits a character.

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Node;
class Text;
class TextInputSource;

class InputField : public ComponentT<InputField, PointerTarget> {
 public:
  /// Most UTF-16 units the text may hold (0: no limit). Typing and pasting stop there.
  size_t characterLimit = 0;
  /// Shows the text.
  Ref<Text> textComponent;
  /// Shown instead while the text is empty (may be null).
  Ref<Node> placeholder;
  /// A thin element moved to the caret and blinked while editing (may be null).
  Ref<Node> caret;
  /// Seconds per caret blink phase.
  float caretBlinkSeconds = 0.5f;
  /// Shown behind the text while all of it is selected (may be null); a child of the label, whose
  /// width and place follow the text.
  Ref<Node> selectionHighlight;

  /// Raised with the text after every change of it.
  Sink<const std::string&> ValueChanged() { return valueChanged; }
  /// Raised with the text when an edit ends.
  Sink<const std::string&> EditEnded() { return editEnded; }
  /// Raised with the text when Return ends an edit (after EditEnded): the player confirmed it.
  Sink<const std::string&> Submitted() { return submitted; }

  const std::string& GetText() const { return text; }
  /// Replaces the text: invalid bytes become U+FFFD, line breaks and other control characters are
  /// dropped, the character limit applies. The caret goes to the end.
  void SetText(std::string_view value);
  /// Length in UTF-16 code units (a character beyond U+FFFF counts 2).
  size_t GetTextLengthUtf16() const;
  /// Keeps the whole characters that fit in `units` UTF-16 units; a surrogate pair is kept or dropped
  /// whole. Does nothing when the text is already that short.
  void TruncateToUtf16Units(size_t units);

  bool IsEditing() const { return editing; }
  /// Selects the field and starts editing with the whole text selected, so what is typed first replaces
  /// it (Backspace clears it, a press on the field keeps it and puts the caret at the end).
  void ActivateInputField();
  bool IsAllSelected() const { return allSelected; }
  /// Byte offset of the caret in the text (always on a character boundary).
  size_t GetCaretPosition() const { return caretPosition; }

  bool TakesPress() const override { return true; }
  void OnPointerClick(const PointerEventData&) override;
  void OnDeselect() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void RemapReferences(ReferenceMap& map) override;

 private:
  void Insert(std::string_view typed);
  void DeleteBackward();
  void BeginEdit();
  void EndEdit();
  void Changed();
  void PlaceAlongText(Node& mark, const Text& label, size_t from, size_t to) const;

  Event<const std::string&> valueChanged;
  Event<const std::string&> editEnded;
  Event<const std::string&> submitted;
  std::string text;
  size_t caretPosition = 0;
  bool editing = false;
  bool allSelected = false;
  double editStartTime = 0;
  long long editStartFrame = 0;
};

}  // namespace engine

/*
 * Edits one line of UTF-8 text from the engine's per-frame input and mirrors it into a label,
 * placeholder, caret and highlight. A click or ActivateInputField begins an edit; Update applies
 * typed text and keys while it lasts, and LateUpdate then refreshes the visuals. Text enters
 * through Insert, which cleans it and keeps the caret on a character boundary. Return,
 * deselection, disabling or losing interactability all finish through EndEdit, which reports the
 * end once per edit.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/ReferenceMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInputSource.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029; }

TextInputSource* CurrentSource() {
  EventSystem* events = EventSystem::Current();
  return events ? events->GetTextInput() : nullptr;
}

}  // namespace

void InputField::SetText(std::string_view value) {
  text.clear();
  caretPosition = 0;
  Insert(value);
  Changed();
}

size_t InputField::GetTextLengthUtf16() const { return Utf8::Utf16Length(text); }

// Cuts on a whole character, so the result may be shorter than asked: one letter followed by a
// character beyond U+FFFF is 3 units, and truncating to 2 keeps just the letter. The caret is
// pulled back if it lay in the removed part.
void InputField::TruncateToUtf16Units(size_t units) {
  const size_t keep = Utf8::TruncateToUtf16Units(text, units).size();
  if (keep == text.size()) return;
  text.resize(keep);
  if (caretPosition > keep) caretPosition = keep;
  Changed();
}

// Leaves notifying to the caller, so SetText and Update each raise one change for the whole edit.
void InputField::Insert(std::string_view typed) {
  // Cleaned character by character so an invalid byte or a line break never reaches the text, and the
  // limit cuts between characters.
  size_t units = Utf8::Utf16Length(text);
  std::string add;
  size_t offset = 0;
  while (offset < typed.size()) {
    const char32_t cp = Utf8::Next(typed, offset);
    if (IsControl(cp)) continue;
    const size_t cost = cp > 0xFFFF ? 2 : 1;
    // Stops at the first character that does not fit, even if a later, narrower one would. With
    // limit 5 and 4 units used, a 2-unit character ends the insertion. A text already over the
    // limit accepts nothing.
    if (characterLimit > 0 && units + cost > characterLimit) break;
    units += cost;
    Utf8::Append(add, cp);
  }
  text.insert(caretPosition, add);
  caretPosition += add.size();
}

void InputField::DeleteBackward() {
  if (caretPosition == 0) return;
  const size_t start = Utf8::PreviousBoundary(text, caretPosition);
  text.erase(start, caretPosition - start);
  caretPosition = start;
}

void InputField::OnPointerClick(const PointerEventData&) {
  allSelected = false;
  if (!editing) BeginEdit();
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::ActivateInputField() {
  // Selection comes first so that a previously selected field hears OnDeselect and stops text
  // input before this one starts it; the other order would leave input stopped.
  if (EventSystem* events = EventSystem::Current()) events->SetSelected(&GetNode());
  if (!editing) BeginEdit();
  allSelected = !text.empty();
}

void InputField::OnDisable() { EndEdit(); }

void InputField::BeginEdit() {
  editing = true;
  caretPosition = text.size();
  editStartTime = Engine::Get().GetTime().GetRealtimeSinceStartup();
  editStartFrame = Engine::Get().GetTime().GetFrameCount();
  if (TextInputSource* input = CurrentSource()) input->StartTextInput();
}

void InputField::EndEdit() {
  if (!editing) return;
  // Cleared before anything is called, because SetSelected(nullptr) below leads back here through
  // OnDeselect. The second entry then returns at once and EditEnded is not raised twice.
  editing = false;
  allSelected = false;
  if (TextInputSource* input = CurrentSource()) input->StopTextInput();
  if (EventSystem* events = EventSystem::Current(); events && events->GetSelected() == &GetNode()) {
    events->SetSelected(nullptr);
  }
  editEnded.Invoke(text);
}

// Restarting the blink clock keeps the caret visible right after each change.
void InputField::Changed() {
  editStartTime = Engine::Get().GetTime().GetRealtimeSinceStartup();
  valueChanged.Invoke(text);
}

void InputField::Update() {
  if (!editing) return;
  if (!interactable) {
    EndEdit();
    return;
  }
  // Comparing with a copy reports only a real difference: a letter typed and erased within one
  // frame raises nothing.
  const std::string before = text;
  const Input& keys = Engine::Get().GetInput();
  // Text typed in the frame of the press that focused the field belongs to nobody.
  const std::string_view typed =
      Engine::Get().GetTime().GetFrameCount() != editStartFrame ? std::string_view(keys.GetTypedText()) : "";
  const bool backspace = keys.GetKeyDown(Key::Backspace);
  if (allSelected && (!typed.empty() || backspace)) {
    // The selection goes as a whole, and the key that replaced it has done its work.
    allSelected = false;
    text.clear();
    caretPosition = 0;
    Insert(typed);
  } else {
    Insert(typed);
    // Backspace applies after the frame's typed text, so "ab" plus Backspace inserts "a".
    if (backspace) DeleteBackward();
  }
  // Listeners hear ValueChanged before EditEnded and Submitted when text and Return arrive in the
  // same frame.
  if (text != before) Changed();
  if (keys.GetKeyDown(Key::Return)) {
    EndEdit();
    submitted.Invoke(text);
  }
}

void InputField::LateUpdate() {
  Text* label = textComponent.Get();
  // The label gets the text before the highlight and caret are placed, since both are measured
  // through it.
  if (label) label->text = text;
  if (Node* hint = placeholder.Get(); hint && hint->IsActiveSelf() != text.empty())
    hint->SetActive(text.empty());
  if (Node* highlight = selectionHighlight.Get()) {
    const bool shown = editing && allSelected && !text.empty();
    if (highlight->IsActiveSelf() != shown) highlight->SetActive(shown);
    if (shown && label && highlight->GetParent() == &label->GetNode())
      PlaceAlongText(*highlight, *label, 0, text.size());
  }
  Node* mark = caret.Get();
  if (!mark) return;
  const double since = Engine::Get().GetTime().GetRealtimeSinceStartup() - editStartTime;
  // One blink period is two phases, the first one visible. At 0.5 seconds per phase, 0.3 is on,
  // 0.7 is off and 1.2 is on again. A phase of zero or less keeps the caret steady.
  const bool on =
      editing && (caretBlinkSeconds <= 0 || std::fmod(since, 2.0 * caretBlinkSeconds) < caretBlinkSeconds);
  if (mark->IsActiveSelf() != on) mark->SetActive(on);
  if (!on || !label || mark->GetParent() != &label->GetNode()) return;
  PlaceAlongText(*mark, *label, caretPosition, caretPosition);
}

void InputField::PlaceAlongText(Node& mark, const Text& label, size_t from, size_t to) const {
  // `mark` is a child of the label: its pivot goes to the x of byte `from` within the label's rect,
  // and a mark with a UiRect spans to byte `to` (a caret spans nothing and keeps its own width).
  const Canvas* canvas = Canvas::FindFor(label.GetNode());
  std::optional<UiElement> area = canvas ? canvas->ComputeElement(label.GetNode()) : std::nullopt;
  if (!area) return;
  UiRect* layout = mark.GetComponent<UiRect>();
  const UiRect& rect = layout ? *layout : UiRect::Default();
  // The local position counts from the midpoint of the mark's anchors, so that point is
  // subtracted. In a label spanning -100 to 100 with both anchors at 0, the anchor lies at -100,
  // and text x -40 gives position 60.
  const float anchorX =
      area->rect.min.x + area->rect.GetSize().x * (rect.anchorMin.x + rect.anchorMax.x) * 0.5f;
  const float start = label.GetCaretX(from, area->rect);
  glm::vec3 p = mark.GetLocalPosition();
  p.x = start - anchorX;
  mark.SetLocalPosition(p);
  if (layout && to > from) layout->sizeDelta.x = label.GetCaretX(to, area->rect) - start;
}

void InputField::RemapReferences(ReferenceMap& map) {
  map(textComponent);
  map(placeholder);
  map(caret);
  map(selectionHighlight);
}

}  // namespace engine

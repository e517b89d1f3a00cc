#pragma once
// A short line the program says about itself ("Progress is not being saved"), in a small dark panel
// at the top of the screen, over every other canvas, for a few seconds of real time. Takes no taps.
// It lives on a node of its own that survives scene loads; headless it keeps the text unseen.

#include <string>

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class Node;
class Text;

class Notice : public ComponentT<Notice> {
 public:
  /// Above every canvas of the game.
  static constexpr int SORTING_ORDER = 10000;

  /// Seconds of real time a notice stays up.
  float seconds = 6.0f;

  /// Makes the node that shows notices, surviving scene loads.
  static Notice* Create();

  void Awake() override;
  void Update() override;

  /// Shows `text` from now for `seconds`, replacing a notice on screen.
  void Show(std::string text);
  bool IsShowing() const;
  /// The text shown (or last shown).
  const std::string& GetText() const { return text; }

 private:
  std::string text;
  double shownAt = 0;
  Node* panel = nullptr;
  Text* label = nullptr;
};

}  // namespace engine

#pragma once
// Where typed text comes from: the window's text input in the game, a fake in tests.

#include <string>

namespace engine {

class TextInputSource {
 public:
  virtual ~TextInputSource() = default;
  /// Typing starts (a phone shows its keyboard); text collects until taken.
  virtual void StartTextInput() = 0;
  virtual void StopTextInput() = 0;
  /// UTF-8 typed since the last call (it may hold invalid bytes; the field cleans them).
  virtual std::string TakeTextInput() = 0;
  virtual std::string GetClipboardText() const = 0;
};

}  // namespace engine

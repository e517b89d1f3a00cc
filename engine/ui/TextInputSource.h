#pragma once
// Switches the platform's text typing on and off for input fields: the window's SDL text input in the
// game (a phone would show its keyboard), a fake in tests. The typed text itself arrives as the frame's
// input (Input::GetTypedText), so it can be recorded and replayed like taps and keys.

namespace engine {

class TextInputSource {
 public:
  virtual ~TextInputSource() = default;
  /// Typing starts: the platform sends typed and pasted text as input until StopTextInput.
  virtual void StartTextInput() = 0;
  virtual void StopTextInput() = 0;
};

}  // namespace engine

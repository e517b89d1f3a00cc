#pragma once
// The window's SDL text input as a TextInputSource.

#include "engine/ui/TextInputSource.h"

namespace engine {

class Window;

class WindowTextInput : public TextInputSource {
 public:
  /// The window must outlive this source.
  explicit WindowTextInput(Window& window) : window(window) {}
  void StartTextInput() override;
  void StopTextInput() override;

 private:
  Window& window;
};

}  // namespace engine

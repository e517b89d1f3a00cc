#include "engine/ui/WindowTextInput.h"

#include "engine/render/Window.h"

namespace engine {

void WindowTextInput::StartTextInput() { window.StartTextInput(); }
void WindowTextInput::StopTextInput() { window.StopTextInput(); }
std::string WindowTextInput::TakeTextInput() { return window.TakeTextInput(); }
std::string WindowTextInput::GetClipboardText() const { return window.GetClipboardText(); }

}  // namespace engine

/*
 * Forwards the start and stop of typing to the borrowed window.
 */
#include "engine/ui/WindowTextInput.h"

#include "engine/render/Window.h"

namespace engine {

void WindowTextInput::StartTextInput() { window.StartTextInput(); }
void WindowTextInput::StopTextInput() { window.StopTextInput(); }

}  // namespace engine

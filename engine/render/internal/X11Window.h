#pragma once
// What the X server itself says about an SDL window. Without a window manager SDL takes a fullscreen
// request it sent as granted and reports the display's size for a window that never changed; these
// answers come from the server, so they always match what is on screen.

#include <glm/vec2.hpp>
#include <optional>

struct SDL_Window;

namespace engine::x11 {

/// The window's size in pixels as the X server has it; nothing when the window is not on X11.
std::optional<glm::ivec2> WindowSize(SDL_Window* window);
/// False only for a window on X11 with no window manager (one that announces itself the freedesktop
/// way) to carry out fullscreen requests.
bool HasWindowManager(SDL_Window* window);

}  // namespace engine::x11

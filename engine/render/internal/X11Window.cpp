/*
 * Queries the X server over the display connection that SDL already holds for its window. When
 * there is no X11 handle, WindowSize gives nothing and HasWindowManager gives true, so other
 * platforms are treated as managed.
 */
#include "engine/render/internal/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace engine::x11 {

namespace {

struct Handle {
  Display* display;
  ::Window window;
};

std::optional<Handle> HandleOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn the layout of the struct and refuses the call without it.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return Handle{info.info.x11.display, info.info.x11.window};
}

}  // namespace

std::optional<glm::ivec2> WindowSize(SDL_Window* window) {
  const auto handle = HandleOf(window);
  XWindowAttributes attributes;
  if (!handle || !XGetWindowAttributes(handle->display, handle->window, &attributes)) return std::nullopt;
  return glm::ivec2(attributes.width, attributes.height);
}

bool HasWindowManager(SDL_Window* window) {
  const auto handle = HandleOf(window);
  if (!handle) return true;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(handle->display, handle->window, &attributes)) return true;
  // A freedesktop window manager names its own check window on the root window.
  const Atom check = XInternAtom(handle->display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(handle->display, attributes.root, check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &remaining, &data);
  const bool announced = status == Success && type == XA_WINDOW && count == 1;
  // Xlib allocates the data even when type or count are not the expected ones, so it is freed on
  // both outcomes.
  if (data) XFree(data);
  return announced;
}

}  // namespace engine::x11

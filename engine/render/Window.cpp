#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/internal/X11Window.h"

namespace engine {

struct Window::Impl {
  // An attached game controller and the input slot its buttons come from.
  struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    int slot;
  };
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::vector<Pad> controllers;
  bool offscreen = false;
  bool controllerSystem = false;
  // Window points and drawable pixels as they are on screen, measured at each pump and size change.
  glm::ivec2 points{1, 1};
  glm::ivec2 drawable{0, 0};
  // Fullscreen done by the window itself, and where it was before.
  bool coveringDisplay = false;
  SDL_Rect windowed{0, 0, 0, 0};

  void Measure() {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (const auto real = x11::WindowSize(window)) {
      // SDL's X11 surface is as large as the window, in pixels.
      w = dw = real->x;
      h = dh = real->y;
    }
    points = {std::max(w, 1), std::max(h, 1)};
    const bool minimised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
    drawable = minimised ? glm::ivec2(0, 0) : glm::ivec2(std::max(dw, 0), std::max(dh, 0));
  }

  // The lowest slot no attached controller has: the first controller plays the first side.
  int FreeSlot() const {
    int slot = 0;
    while (
        std::any_of(controllers.begin(), controllers.end(), [slot](const Pad& p) { return p.slot == slot; }))
      ++slot;
    return slot;
  }

  const Pad* Find(SDL_JoystickID id) const {
    const auto it =
        std::find_if(controllers.begin(), controllers.end(), [id](const Pad& p) { return p.id == id; });
    return it == controllers.end() ? nullptr : &*it;
  }

  ~Impl() {
    for (const Pad& pad : controllers) SDL_GameControllerClose(pad.controller);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (controllerSystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

Key MapKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_F11: return Key::F11;
    default: return Key::Unknown;
  }
}

// Ctrl+V, and Shift+Insert as on most desktops.
bool IsPaste(const SDL_Keysym& key) {
  return (key.sym == SDLK_v && (key.mod & KMOD_CTRL) != 0) ||
         (key.sym == SDLK_INSERT && (key.mod & KMOD_SHIFT) != 0);
}

Key MapButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::Right;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
    default: return Key::Unknown;
  }
}

// Odd requests (zero, negative, enormous) become a usable portrait window instead of a failure.
glm::ivec2 UsableSize(int width, int height) {
  const bool usable = width > 0 && width <= 16384 && height > 0 && height <= 16384;
  return usable ? glm::ivec2(width, height) : glm::ivec2(540, 960);
}

// The engine's screen is the drawable as it is on screen; while there is nothing to draw into
// (minimised) the game keeps the layout it had.
void UpdateScreen(Engine& engine, glm::ivec2 drawable, float dpi) {
  Screen& screen = engine.GetScreen();
  if (drawable.x <= 0 || drawable.y <= 0) return;
  if (screen.GetWidth() != drawable.x || screen.GetHeight() != drawable.y || screen.GetDpi() != dpi)
    screen.Set(drawable.x, drawable.y, dpi);
}

SDL_Window* TryCreate(const WindowSettings& s) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The renderer multisamples in its own framebuffer and resolves into this one: GLES 3 cannot blit
  // into a multisampled window surface, and a resolved copy keeps the last frame readable.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  // A fullscreen window is shown once it covers the display, so it never flashes at its windowed size.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (s.fullscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  const glm::ivec2 size = UsableSize(s.width, s.height);
  return SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                          flags);
}

}  // namespace

Window::Window(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
  static const char* NO_DISPLAY =
      "No display available (set SDL_VIDEODRIVER=offscreen to render without one, or use --headless)";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = NO_DISPLAY;
    Log::Debug("SDL video: {}", SDL_GetError());
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // SDL quietly falls back to its display-less drivers when no display answers; a player who ran the
  // game without one should hear so, not get an invisible window. Only an explicit request gets them.
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (!requested || driver != requested)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = NO_DISPLAY;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->offscreen = driver == "offscreen";
  impl->controllerSystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

  impl->window = TryCreate(settings);
  if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->window) {
    error = std::string("Cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  if (!impl->context) {
    error = std::string("No OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  // Typing only while an input field asks for it, so keys are not swallowed as text.
  SDL_StopTextInput();
  std::unique_ptr<Window> created(new Window(std::move(impl)));
  if (settings.fullscreen) {
    created->SetFullscreen(true);
    SDL_ShowWindow(created->impl->window);
  }
  created->impl->Measure();
  return created;
}

glm::ivec2 Window::GetDrawableSize() const { return impl->drawable; }

float Window::GetDpi() const {
  float dpi = 0;
  int display = SDL_GetWindowDisplayIndex(impl->window);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !std::isfinite(dpi) ||
      dpi < 0)
    return 0;
  return dpi;
}

bool Window::IsFullscreen() const {
  return impl->coveringDisplay || (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetFullscreen(bool value) {
  if (value == IsFullscreen()) return;
  SDL_Window* w = impl->window;
  if (impl->coveringDisplay || !x11::HasWindowManager(w)) {
    // Nobody would carry out a fullscreen request, and SDL would report it granted: the window
    // covers the display by itself, without a border, and goes back to where it was.
    if (value) {
      SDL_Rect display{0, 0, 0, 0};
      if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w), 0), &display) != 0) {
        Log::Warn("Cannot switch fullscreen: {}", SDL_GetError());
        return;
      }
      SDL_GetWindowPosition(w, &impl->windowed.x, &impl->windowed.y);
      SDL_GetWindowSize(w, &impl->windowed.w, &impl->windowed.h);
      SDL_SetWindowBordered(w, SDL_FALSE);
      SDL_SetWindowPosition(w, display.x, display.y);
      SDL_SetWindowSize(w, display.w, display.h);
    } else {
      SDL_SetWindowSize(w, impl->windowed.w, impl->windowed.h);
      SDL_SetWindowPosition(w, impl->windowed.x, impl->windowed.y);
      SDL_SetWindowBordered(w, SDL_TRUE);
    }
    impl->coveringDisplay = value;
  } else if (SDL_SetWindowFullscreen(w, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warn("Cannot switch fullscreen: {}", SDL_GetError());
  }
  impl->Measure();
}

void Window::SetSize(int width, int height) {
  const glm::ivec2 size = UsableSize(width, height);
  if (impl->coveringDisplay) {
    impl->windowed.w = size.x;
    impl->windowed.h = size.y;
    return;
  }
  SDL_SetWindowSize(impl->window, size.x, size.y);
  impl->Measure();
}

bool Window::IsOffscreen() const { return impl->offscreen; }

bool Window::PumpEvents(Engine& engine) {
  Input& input = engine.GetInput();
  // Every pump, not only on SDL's size events: a size change SDL did not see (or saw wrongly) shows
  // in the next frame.
  impl->Measure();
  const glm::ivec2& drawable = impl->drawable;
  const glm::ivec2& points = impl->points;
  UpdateScreen(engine, drawable, GetDpi());
  // Mouse events come in window points; the engine works in drawable pixels from the bottom-left.
  auto toPixels = [&](int x, int y) {
    float sx = float(drawable.x) / float(points.x);
    float sy = float(drawable.y) / float(points.y);
    return glm::vec2(float(x) * sx, float(drawable.y) - float(y) * sy);
  };
  auto fingerToPixels = [&](float x, float y) {
    return glm::vec2(x * float(drawable.x), (1.0f - y) * float(drawable.y));
  };
  auto remeasure = [&] {
    impl->Measure();
    UpdateScreen(engine, drawable, GetDpi());
  };
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_KEYDOWN:
        if (IsPaste(e.key.keysym) && SDL_IsTextInputActive()) {
          // A paste is typed text too, so a recorded run holds what was pasted, not the clipboard.
          input.InjectText(GetClipboardText());
          break;
        }
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) {
          SetFullscreen(!IsFullscreen());
          remeasure();
        }
        if (Key k = MapKey(e.key.keysym.sym); k != Key::Unknown) input.InjectKeyDown(k);
        break;
      case SDL_KEYUP:
        if (Key k = MapKey(e.key.keysym.sym); k != Key::Unknown) input.InjectKeyUp(k);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Touches arrive as finger events; SDL's mouse copies of them would press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input.InjectPointerDown(toPixels(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input.InjectPointerUp(toPixels(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.InjectPointerMove(toPixels(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN: input.InjectPointerDown(fingerToPixels(e.tfinger.x, e.tfinger.y)); break;
      case SDL_FINGERMOTION: input.InjectPointerMove(fingerToPixels(e.tfinger.x, e.tfinger.y)); break;
      case SDL_FINGERUP: input.InjectPointerUp(fingerToPixels(e.tfinger.x, e.tfinger.y)); break;
      case SDL_TEXTINPUT: input.InjectText(e.text.text); break;
      case SDL_CONTROLLERDEVICEADDED:
        // The added event names a device index; every later event names the joystick's instance.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
          const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
          if (impl->Find(id)) {
            SDL_GameControllerClose(c);
          } else {
            impl->controllers.push_back({c, id, impl->FreeSlot()});
          }
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = impl->controllers.begin(); it != impl->controllers.end(); ++it) {
          if (it->id == e.cdevice.which) {
            // What it held is let go, so no key of its slot stays down for ever.
            for (Key k : {Key::Left, Key::Right, Key::Escape}) input.InjectKeyUp(k, it->slot);
            SDL_GameControllerClose(it->controller);
            impl->controllers.erase(it);
            break;
          }
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        if (const Impl::Pad* pad = impl->Find(e.cbutton.which)) {
          if (Key k = MapButton(e.cbutton.button); k != Key::Unknown) {
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
              input.InjectKeyDown(k, pad->slot);
            else
              input.InjectKeyUp(k, pad->slot);
          }
        }
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_MAXIMIZED: remeasure(); break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!impl->offscreen) engine.SetApplicationPaused(true);
            remeasure();
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!impl->offscreen) engine.SetApplicationPaused(false);
            remeasure();
            break;
          case SDL_WINDOWEVENT_CLOSE: open = false; break;
          default: break;
        }
        break;
      default: break;
    }
  }
  return open;
}

void Window::Present() { SDL_GL_SwapWindow(impl->window); }

void Window::StartTextInput() { SDL_StartTextInput(); }
void Window::StopTextInput() { SDL_StopTextInput(); }

bool Window::Rumble(float strength, int milliseconds) {
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
  const auto length = static_cast<Uint32>(std::max(milliseconds, 0));
  bool any = false;
  for (const Impl::Pad& pad : impl->controllers) {
    // Controllers without a motor say no; one that buzzes is enough.
    if (SDL_GameControllerRumble(pad.controller, level, level, length) == 0) any = true;
  }
  return any;
}

std::string Window::GetClipboardText() const {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

void Window::SetClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace engine

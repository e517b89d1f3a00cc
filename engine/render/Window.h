#pragma once
// The game's window on SDL2 with an OpenGL ES 3.0 context, and the platform's events turned into the
// engine's input, screen size and application pause.

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace engine {

class Engine;

struct WindowSettings {
  /// Size in window points; sizes out of range give the default portrait window.
  int width = 540;
  int height = 960;
  /// Covers the whole display (F11 toggles it).
  bool fullscreen = false;
  /// Waits for the display between frames.
  bool vsync = true;
  std::string title = "Rim Rivals";
};

class Window {
 public:
  /// A shown window with a current GLES 3.0 context; null with a one-line `error` when there is no
  /// display or no suitable GL.
  static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
  /// Closes the controllers, the context and the window.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Feeds every pending platform event to the engine (keys, pointer, touch, controller, resize,
  /// pause). A controller's d-pad and shoulders come as the arrow keys and its back button as Escape,
  /// each from the controller's own input slot. False once the window was closed.
  bool PumpEvents(Engine& engine);
  /// Shows the frame drawn since the last call.
  void Present();
  /// Size of the GL surface in pixels as it is on screen (larger than the window size on high-density
  /// displays), as of the last pump or size change; 0 × 0 while minimised.
  glm::ivec2 GetDrawableSize() const;
  /// Dots per inch of the window's display; 0 when unknown.
  float GetDpi() const;
  bool IsFullscreen() const;
  /// Covers the display, or goes back to the window it was. With no window manager to do it, the
  /// window covers the display itself.
  void SetFullscreen(bool value);
  /// Asks for a window of `width` × `height` points (out of range: the default portrait size); a
  /// window manager may adjust it. In fullscreen it is the size to go back to.
  void SetSize(int width, int height);
  /// True when SDL runs without a display (SDL_VIDEODRIVER=offscreen): such runs never pause.
  bool IsOffscreen() const;

  /// Text typing for input fields: between Start and Stop, PumpEvents passes typed text, and the
  /// clipboard's text on Ctrl+V or Shift+Insert, to the engine's input.
  void StartTextInput();
  void StopTextInput();
  std::string GetClipboardText() const;
  void SetClipboardText(const std::string& text);
  /// Buzzes every attached game controller that has a motor (`strength` 0..1); false when none did.
  bool Rumble(float strength, int milliseconds);

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl;
};

}  // namespace engine

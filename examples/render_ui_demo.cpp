// The engine alone: the renderer's demo scene with the UI demo screen over it, in a window.
//   render_ui_demo [--frames N] [--screenshot FILE]
// With SDL_VIDEODRIVER=offscreen it renders without a display; --screenshot saves the last frame.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/render/GlesBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "examples/demo/DemoScene.h"
#include "examples/demo/DemoUi.h"

int main(int argc, char** argv) {
  long frames = -1;
  const char* screenshot = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--screenshot FILE]\n", argv[0]);
      return 2;
    }
  }

  // Initialisation: window, its GL backend, renderer, audio, then the scene.
  engine::Engine engine(1);
  std::string error;
  auto window = engine::Window::Create({540, 960, false, true, "Rim Rivals engine demo"}, error);
  if (!window) {
    std::fprintf(stderr, "render_ui_demo: %s\n", error.c_str());
    return 1;
  }
  engine::GlesBackend backend(*window);
  engine::Renderer renderer(backend, engine);
  engine::AudioDevice audio({false, "", 8});
  engine.AddSystemAndService(&audio);
  engine.GetScene().Build([&] {
    examples::BuildDemoScene(engine.GetScene());
    examples::AddDemoUi(engine.GetScene());
  });

  // Loop: events, update, draw.
  for (long frame = 0; frames < 0 || frame < frames; ++frame) {
    if (!backend.PumpEvents(engine)) break;
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    backend.Present();
  }

  // De-initialisation.
  int status = 0;
  if (screenshot && !renderer.SaveScreenshot(screenshot)) status = 1;
  engine.GetScene().Clear();
  return status;
}

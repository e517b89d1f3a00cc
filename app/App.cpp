#include "app/App.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rr {

int RunApp(int, char**) {
  engine::Engine engine;
  for (int i = 0; i < 600; ++i) engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  return 0;
}

}  // namespace rr

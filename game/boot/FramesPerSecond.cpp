/*
 * Averages the frame rate over a window and writes it to whichever kind of text Start found on the
 * node. Update adds up one rate per frame, publishes the mean when the window runs out and starts
 * again.
 */
#include "game/boot/FramesPerSecond.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

namespace game {

void FramesPerSecond::Start() {
  timeLeft = updateInterval;
  if (auto* text = GetComponent<engine::Text>()) {
    fpsTextRef.Set(text);
    textProperty = &text->text;
  } else if (auto* mesh = GetComponent<engine::TextMesh>()) {
    fpsTextRef.Set(mesh);
    textProperty = &mesh->text;
  } else {
    SetEnabled(false);
    GetNode().GetScene().Destroy(this);
    return;
  }
  SetEnabled(true);
}

void FramesPerSecond::Update() {
  auto& time = engine::Engine::Get().GetTime();
  const float dt = time.GetDeltaTime();
  timeLeft -= dt;
  // Dividing the time scale by the scaled delta gives the real rate: at half speed a 20 ms frame
  // has dt = 0.01, and 0.5 / 0.01 = 50.
  if (dt > 0) accum += time.GetTimeScale() / dt;
  ++frames;
  if (timeLeft > 0) return;
  FPS = accum / static_cast<float>(frames);
  if (fpsTextRef) *textProperty = FormatReadout(FPS);
  accum = 0;
  frames = 0;
  timeLeft = updateInterval;
}

std::string FramesPerSecond::FormatReadout(float fps) {
  // The pattern "00": rounded to a whole number, padded to two digits.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%02lld", static_cast<long long>(std::llround(fps)));
  return std::string("FPS\n") + digits;
}

}  // namespace game

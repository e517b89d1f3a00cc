#pragma once
// A frame-rate read-out on a text element: "FPS" and the average rate over each window.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class FramesPerSecond : public engine::ComponentT<FramesPerSecond> {
 public:
  /// Seconds per measuring window.
  float updateInterval = 0.5f;

  /// Finds the text element on this node (interface text first, then 3D text); without one the
  /// read-out removes itself.
  void Start() override;
  void Update() override;

  float GetFPS() const { return FPS; }
  /// "FPS\n" and the rate rounded to a whole number, at least two digits.
  static std::string FormatReadout(float fps);

 private:
  float accum = 0;
  int frames = 0;
  float timeLeft = 0;
  float FPS = 0;
  engine::Ref<engine::Component> fpsTextRef;
  std::string* textProperty = nullptr;
};

}  // namespace game

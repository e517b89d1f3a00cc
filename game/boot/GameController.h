#pragma once
// The boot object: records when the program started, survives every scene load and opens the main
// scene at once.

#include <string>

#include "engine/core/Component.h"

namespace game {

class GameController : public engine::ComponentT<GameController> {
 public:
  /// The boot object's controller; set when it is created, cleared when it is destroyed.
  static GameController* instance;
  /// Seconds since program start at which the boot object was created; 0 until then.
  static float splashScreenTime;
  /// True from program start until the splash overlay removes itself after its delay.
  static bool splashScreenInFront;

  /// The scene to open; scene value.
  std::string mainMenuSceneName;

  /// Records the time, keeps the boot object across scene loads and asks for the main scene.
  void Awake() override;
  void OnDestroy() override;

  /// Starts a match through the match controller.
  void StartGameplay();
};

}  // namespace game

#pragma once
// The real game, headless: the test engine with physics, a silent audio device, an in-memory store,
// recording measurement, phone and ad services, a scripted cloud double, a device on a test clock and a
// log capture. Loads "Main" (or "Boot", which hands over to it) and is driven by time, taps and keys.

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/menus/MenuType.h"
#include "tests/support/TestEngine.h"

namespace game::testing {

struct HeadlessGameOptions {
  uint32_t seed = 7;
  /// Start in "Boot" (the program's way) instead of opening "Main" directly.
  bool throughBoot = false;
  /// Screen pixels; the aspect ratio decides the bounds and the notch.
  int width = 540;
  int height = 960;
  /// Load the first scene in the constructor; otherwise call Load() (e.g. after seeding the store).
  bool loadNow = true;
  /// Render every frame into an offscreen window of the screen's size (`render`), for screenshots.
  bool window = false;
};

class HeadlessGame : public engine::test::TestEngine {
 public:
  static constexpr float FRAME_TIME = engine::Engine::HEADLESS_FRAME_TIME;

  explicit HeadlessGame(const HeadlessGameOptions& options = {});

  /// Loads the first scene now and runs one frame, so every component has started.
  void Load();

  /// A tap on the left or right quarter of the screen, seen on the next frame.
  void TapLeft();
  void TapRight();
  void PressKey(engine::Key key);

  /// Starts a match the way the main menu's play button does, and runs until play begins (after the
  /// slide-in and the countdown). False if play did not begin.
  bool StartMatchAndWaitForPlay();

  /// Taps the centre of the button `name` on the screen on top of the stack once that screen has
  /// settled and the button shows there (waiting up to `maxSeconds`), and runs the frames of the press
  /// and of the release that clicks it. False if it never showed.
  bool PressButton(const std::string& name, double maxSeconds = 10);
  /// True when the screen on top of the stack is of that type.
  bool IsOnTop(MenuType type) const;
  /// Runs until that screen is on top, up to `maxSeconds`.
  bool RunUntilOnTop(MenuType type, double maxSeconds);
  /// Every screen the stack has opened since "Main" was loaded directly, with its arguments, in order.
  const std::vector<std::pair<MenuType, std::string>>& ShownScreens() const { return shown; }

  /// Names of the analytics events logged so far, in order.
  std::vector<std::string> AnalyticsEvents() const;
  int CountAnalyticsEvent(const std::string& name) const;

 private:
  static engine::test::TestEngineOptions Setup(const HeadlessGameOptions& options);
  bool throughBoot;
  std::vector<std::pair<MenuType, std::string>> shown;
  // Screens whose entry animation has settled since they were last opened.
  std::set<MenuType> settled;
  engine::ScopedConnection shownConnection;
  engine::ScopedConnection readyConnection;
};

}  // namespace game::testing

// Game controllers on the window: each attached controller's buttons come from its own input slot,
// the first attached the first slot; an unplugged controller lets go of its keys and frees its slot
// for the next one. SDL's virtual controllers stand in for real ones.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Window.h"
#include "tests/support/TestEngine.h"

namespace {

class WindowControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.render->IsReady()) << world.render->GetError();
    // An offscreen window never has the focus, without which SDL drops controller events.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  }
  void TearDown() override {
    for (SDL_Joystick* pad : pads) {
      if (!pad) continue;
      const int instance = SDL_JoystickInstanceID(pad);
      SDL_JoystickClose(pad);
      for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
      }
    }
  }

  // Attaches a virtual controller and lets the window see it; its joystick drives its buttons.
  SDL_Joystick* Attach() {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    pads.push_back(pad);
    Frame();
    return pad;
  }
  void Detach(SDL_Joystick*& pad) {
    const int instance = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
    }
    std::erase(pads, pad);
    pad = nullptr;
    Frame();
  }
  static void Press(SDL_Joystick* pad, SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(pad, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void Frame() {
    SDL_JoystickUpdate();
    world.RunFrames(1);
  }
  const engine::Input& In() { return world.GetInput(); }

  engine::test::TestEngine world{engine::test::TestEngineOptions().Screen(200, 320).WithWindow()};
  std::vector<SDL_Joystick*> pads;
};

TEST_F(WindowControllerTest, EachControllerPressesFromItsOwnSlot) {
  SDL_Joystick* first = Attach();
  SDL_Joystick* second = Attach();
  ASSERT_TRUE(first && second);
  Press(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Press(first, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  Frame();
  EXPECT_TRUE(In().GetKeyDown(engine::Key::Left, 1));
  EXPECT_FALSE(In().GetKeyDown(engine::Key::Left, 0));
  EXPECT_TRUE(In().GetKeyDown(engine::Key::Right, 0));
  EXPECT_FALSE(In().GetKeyDown(engine::Key::Right, engine::Input::KEYBOARD));

  // Unplugged while held: its key is let go, and the next controller takes the freed first slot.
  Detach(first);
  EXPECT_FALSE(In().GetKey(engine::Key::Right));
  SDL_Joystick* third = Attach();
  ASSERT_TRUE(third);
  Press(third, SDL_CONTROLLER_BUTTON_BACK, true);
  Frame();
  EXPECT_TRUE(In().GetKeyDown(engine::Key::Escape, 0));
  EXPECT_TRUE(In().GetKey(engine::Key::Left));
}

}  // namespace

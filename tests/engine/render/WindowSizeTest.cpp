// The window's real size drives the engine at every moment: after a resize or a fullscreen switch the
// drawable, the engine's screen, the frame drawn and the pointer mapping all agree, offscreen.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "tests/support/TestEngine.h"

namespace {

class WindowSize : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.render->IsReady()) << world.render->GetError();
    window = &world.render->GetWindow();
    engine::Node* main = engine.GetScene().CreateNode("Main Camera");
    main->AddComponent<engine::Camera>()->backgroundColor = BACKGROUND;
  }

  // A left click at a point of the window, `fromTop` points below its top edge, seen in the next frame.
  void ClickAt(int x, int fromTop) {
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = x;
    click.button.y = fromTop;
    SDL_PushEvent(&click);
  }

  // Everything the game sees of the window's size, which must be one size.
  void ExpectOneSize(glm::ivec2 size) {
    EXPECT_EQ(window->GetDrawableSize(), size);
    EXPECT_EQ(engine.GetScreen().GetWidth(), size.x);
    EXPECT_EQ(engine.GetScreen().GetHeight(), size.y);
    const engine::test::Pixels frame = world.render->Read();
    EXPECT_EQ(frame.width, size.x);
    EXPECT_EQ(frame.height, size.y);
    // The view covers the whole frame, up to the far corner.
    EXPECT_NEAR(frame.At(size.x - 1, size.y - 1).g, BACKGROUND.g, 0.02f);
  }

  static constexpr glm::vec4 BACKGROUND{0.1f, 0.8f, 0.3f, 1};
  engine::test::TestEngine world{engine::test::TestEngineOptions().Screen(540, 960).WithWindow()};
  engine::Engine& engine = world.engine;
  engine::Window* window = nullptr;
};

struct Resize {
  int width;
  int height;
};

class WindowResize : public WindowSize, public ::testing::WithParamInterface<Resize> {};

TEST_P(WindowResize, TheNextFrameIsDrawnAndTappedAtTheNewSize) {
  const Resize r = GetParam();
  world.RunFrames(2);
  window->SetSize(r.width, r.height);
  // A click on the right half, a quarter down from the top, as the player sees the resized window.
  ClickAt(r.width * 3 / 4, r.height / 4);
  world.RunFrames(1);
  ExpectOneSize({r.width, r.height});
  const engine::Input& input = engine.GetInput();
  ASSERT_TRUE(input.GetPointerDown());
  EXPECT_NEAR(input.GetPointerPosition().x, float(r.width * 3 / 4), 1e-3f);
  EXPECT_NEAR(input.GetPointerPosition().y, float(r.height - r.height / 4), 1e-3f);
  if (r.width > 1) {
    EXPECT_GE(input.GetPointerPosition().x, engine.GetScreen().GetWidth() * 0.5f) << "right half";
  }

  // And back, with nothing lost on the way.
  window->SetSize(540, 960);
  world.RunFrames(1);
  ExpectOneSize({540, 960});
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowResize,
                         ::testing::Values(Resize{720, 1008}, Resize{400, 880}, Resize{1080, 1920},
                                           Resize{1, 1}, Resize{961, 541}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(WindowSize, FullscreenAndBackKeepDrawableScreenAndPointerTogether) {
  world.RunFrames(1);
  window->SetFullscreen(true);
  world.RunFrames(1);
  EXPECT_TRUE(window->IsFullscreen());
  const glm::ivec2 full = window->GetDrawableSize();
  ExpectOneSize(full);
  ClickAt(full.x - 10, 10);
  world.RunFrames(1);
  EXPECT_NEAR(engine.GetInput().GetPointerPosition().x, float(full.x - 10), 1e-3f);

  // Whatever size the platform goes back to, the game has that one.
  window->SetFullscreen(false);
  world.RunFrames(1);
  EXPECT_FALSE(window->IsFullscreen());
  ExpectOneSize(window->GetDrawableSize());
}

}  // namespace

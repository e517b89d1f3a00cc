// The demo screen as a player sees it: rendered offscreen, tapped through injected input.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "examples/demo/DemoScene.h"
#include "examples/demo/DemoUi.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace {

class DemoUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowSettings settings;
    settings.vsync = false;
    std::string error;
    window = engine::Window::Create(settings, error);
    ASSERT_TRUE(window) << error;
    engine.SetHeadless(false);
    renderer = std::make_unique<engine::Renderer>(*window, engine);
    engine.AddSystem(&audio);
    engine.SetService(&audio);
    engine.GetScene().Build([&] {
      examples::BuildDemoScene(engine.GetScene());
      examples::AddDemoUi(engine.GetScene());
    });
    Run(10);
    canvas = engine.GetScene().Find("Canvas")->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
  }
  void TearDown() override { engine.GetScene().Clear(); }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      window->PumpEvents(engine);
      engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    }
  }
  engine::Node& Element(const char* path) { return *engine.GetScene().Find("Canvas")->Find(path); }
  glm::vec2 Centre(const char* path) { return At(path, {0.5f, 0.5f}); }
  // A point of an element's rectangle, as fractions of its size from the bottom-left corner.
  glm::vec2 At(const char* path, glm::vec2 fraction) {
    auto r = canvas->GetElementScreenRect(Element(path));
    return r.min + (r.max - r.min) * fraction;
  }
  // Colour at a bottom-left based pixel of the last frame.
  glm::ivec3 Pixel(glm::vec2 p) {
    int w = 0, h = 0;
    auto rows = renderer->ReadPixels(w, h);
    const int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
    const uint8_t* px = &rows[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return {px[0], px[1], px[2]};
  }

  engine::Engine engine{5};
  engine::AudioDevice audio{{false, "", 8}};
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  engine::Canvas* canvas = nullptr;
};

TEST_F(DemoUiTest, ScrollPagesAreClippedToTheirViewport) {
  // Beside the tile's number, where only the tile's own colour is.
  const glm::vec2 shown = At("Panel/Scroll View/Viewport/Content/Group1/Item1", {0.15f, 0.5f});
  const glm::vec2 hidden = At("Panel/Scroll View/Viewport/Content/Group2/Item1", {0.15f, 0.5f});
  auto viewport = canvas->GetElementScreenRect(Element("Panel/Scroll View/Viewport"));
  ASSERT_GT(hidden.x, viewport.max.x);  // the second page waits to the right
  const glm::ivec3 tile = Pixel(shown);
  const glm::ivec3 beyond = Pixel(hidden);
  // A teal tile inside the view; nothing of the next page's tiles beyond its edge.
  EXPECT_GT(tile.g, tile.r + 40);
  EXPECT_GT(glm::abs(tile.g - beyond.g) + glm::abs(tile.b - beyond.b), 60);
}

TEST_F(DemoUiTest, TappingPlayPlaysTheTone) {
  auto* source = Element("Panel/PlayButton").GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->IsPlaying());
  engine.GetInput().InjectTap(Centre("Panel/PlayButton"));
  Run(2);
  EXPECT_TRUE(source->IsPlaying());
  // The device plays the tone in real time, however fast the frames run: wait for it to end.
  const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (source->IsPlaying() && std::chrono::steady_clock::now() < cap) {
    Run(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(source->IsPlaying());
  // A tap outside every button plays nothing new.
  engine.GetInput().InjectTap({2, 2});
  Run(2);
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace

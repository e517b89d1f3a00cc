// The demo screen as a player sees it: rendered offscreen, tapped through injected input.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "examples/demo/DemoScene.h"
#include "examples/demo/DemoUi.h"
#include "tests/support/TestEngine.h"

namespace {

class DemoUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.render->IsReady()) << world.render->GetError();
    world.GetScene().Build([&] {
      examples::BuildDemoScene(world.GetScene());
      examples::AddDemoUi(world.GetScene());
    });
    world.RunFrames(10);
    canvas = world.GetScene().Find("Canvas")->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
  }

  engine::Node& Element(const char* path) { return *world.GetScene().Find("Canvas")->Find(path); }
  glm::vec2 Centre(const char* path) { return At(path, {0.5f, 0.5f}); }
  // A point of an element's rectangle, as fractions of its size from the bottom-left corner.
  glm::vec2 At(const char* path, glm::vec2 fraction) {
    auto r = canvas->GetElementScreenRect(Element(path));
    return r.min + (r.max - r.min) * fraction;
  }

  // The demo's tone plays on a real device (OpenAL Soft's null driver), in real time.
  engine::test::TestEngine world{engine::test::TestEngineOptions()
                                     .Seed(5)
                                     .WithAudioDevice(engine::AudioDeviceDef{false, "", 8})
                                     .WithWindow()};
  engine::Canvas* canvas = nullptr;
};

TEST_F(DemoUiTest, ScrollPagesAreClippedToTheirViewport) {
  // Beside the tile's number, where only the tile's own colour is.
  const glm::vec2 shown = At("Panel/Scroll View/Viewport/Content/Group1/Item1", {0.15f, 0.5f});
  const glm::vec2 hidden = At("Panel/Scroll View/Viewport/Content/Group2/Item1", {0.15f, 0.5f});
  auto viewport = canvas->GetElementScreenRect(Element("Panel/Scroll View/Viewport"));
  ASSERT_GT(hidden.x, viewport.max.x);  // the second page waits to the right
  const engine::test::Pixels frame = world.render->Read();
  const glm::vec4 tile = frame.At(shown);
  const glm::vec4 beyond = frame.At(hidden);
  // A teal tile inside the view; nothing of the next page's tiles beyond its edge.
  EXPECT_GT(tile.g, tile.r + 40 / 255.0f);
  EXPECT_GT(glm::abs(tile.g - beyond.g) + glm::abs(tile.b - beyond.b), 60 / 255.0f);
}

TEST_F(DemoUiTest, TappingPlayPlaysTheTone) {
  auto* source = Element("Panel/PlayButton").GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->IsPlaying());
  world.GetInput().InjectTap(Centre("Panel/PlayButton"));
  world.RunFrames(2);
  EXPECT_TRUE(source->IsPlaying());
  // However fast the frames run, the tone ends on the device's clock: wait for that.
  ASSERT_TRUE(world.RunUntilInRealTime([&] { return !source->IsPlaying(); }, std::chrono::seconds(20)));
  // A tap outside every button plays nothing new.
  world.GetInput().InjectTap({2, 2});
  world.RunFrames(2);
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace

// A screen that does not change costs no allocation a frame: its layout, lines and draw list reuse
// the memory of the frame before. Allocations are counted by replacing this program's allocator.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiFixture.h"

namespace {
std::atomic<long> allocations{0};

void* Allocate(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

// GCC's check pairs the builtin new with free() here and cannot see that this new is malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

class SteadyFrameTest : public uitest::UiFixture {
 protected:
  // Labels longer than a short string's inline storage: a wrapped and outlined one, and one shrunk
  // to fit a button (a pointer target that tints its children) over a picture.
  void BuildScreen() {
    engine::Node* panel = Box("Panel", nullptr, {400, 600});
    panel->AddComponent<engine::Image>()->color = {0.2f, 0.3f, 0.8f, 1};
    title = Box("Title", panel, {360, 120}, {0, 200})->AddComponent<engine::Text>();
    title->text = "Tap to play and dunk on your rival before the buzzer";
    title->outlineWidth = 2;
    engine::Node* button = Box("Button", panel, {200, 80}, {0, -200});
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
    label = Box("Label", button, {200, 80})->AddComponent<engine::Text>();
    label->text = "CONTINUE WITH THE TOURNAMENT";
    label->wrap = false;
    label->minFontSize = 8;
  }
  // The size of the last run that shows `text`.
  float SizeOf(const std::string& text) const {
    float size = 0;
    for (const engine::UiDrawCommand& command : canvas->GetDrawList().GetCommands()) {
      if (const auto* run = std::get_if<engine::UiTextRun>(&command); run && run->text == text)
        size = run->pixelSize;
    }
    return size;
  }
  std::string ShownText() const {
    std::string shown;
    for (const engine::UiDrawCommand& command : canvas->GetDrawList().GetCommands()) {
      if (const auto* run = std::get_if<engine::UiTextRun>(&command)) shown += run->text + "|";
    }
    return shown;
  }
  long Runs() const {
    const std::string shown = ShownText();
    return std::count(shown.begin(), shown.end(), '|');
  }
  engine::Text* title = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(SteadyFrameTest, AnUnchangedScreenAllocatesNothingAndAChangedTextShowsAtOnce) {
  BuildScreen();
  Frame(3);
  const std::string before = ShownText();
  ASSERT_NE(before.find("CONTINUE WITH THE TOURNAMENT|"), std::string::npos) << before;
  const long start = allocations.load();
  Frame(10);
  EXPECT_EQ(allocations.load() - start, 0) << "allocations in ten steady frames";
  EXPECT_EQ(ShownText(), before);

  // The kept lines and runs follow a change of text, width and font size on the next frame.
  const float shrunk = SizeOf(label->text);
  label->text = "BACK";
  Frame();
  EXPECT_GT(SizeOf("BACK"), shrunk) << "a short label needs no shrinking to fit";
  EXPECT_NE(ShownText().find("|BACK|"), std::string::npos) << ShownText();
  EXPECT_EQ(ShownText().find("CONTINUE"), std::string::npos) << ShownText();
  const long runs = Runs();
  title->GetNode().GetComponent<engine::UiRect>()->SetAnchoredBox({0.5f, 0.5f}, {120, 120});
  Frame();
  EXPECT_GT(Runs(), runs) << "narrower: more lines";
  const long narrowRuns = Runs();
  title->fontSize = 8;
  Frame();
  EXPECT_LT(Runs(), narrowRuns) << "smaller: fewer lines";
}

TEST(UiDrawList, ReusedCommandsKeepWhatWasAddedAndLetGoOfTheRest) {
  engine::UiDrawList list;
  engine::UiQuad quad;
  quad.rect = {{0, 0}, {10, 10}};
  quad.clip = {{0, 0}, {100, 100}};
  list.Add(quad);
  list.AddText("first run of text, longer than inline", {1, 2}, 16, {1, 1, 1, 1}, quad.clip, nullptr);
  list.AddText("second", {3, 4}, 16, {1, 1, 1, 1}, quad.clip, nullptr);
  ASSERT_EQ(list.GetCommands().size(), 3u);
  list.Clear();
  EXPECT_TRUE(list.GetCommands().empty());
  // A text where a quad was, then a quad where a text was: each command is what was added.
  list.AddText("swapped", {5, 6}, 12, {0, 1, 0, 1}, quad.clip, nullptr);
  list.Add(quad);
  ASSERT_EQ(list.GetCommands().size(), 2u);
  const auto& run = std::get<engine::UiTextRun>(list.GetCommands()[0]);
  EXPECT_EQ(run.text, "swapped");
  EXPECT_EQ(run.origin, glm::vec2(5, 6));
  EXPECT_EQ(run.pixelSize, 12);
  EXPECT_TRUE(std::holds_alternative<engine::UiQuad>(list.GetCommands()[1]));

  // A frame that draws less lets go of the textures the commands it did not reach held.
  auto texture = std::make_shared<engine::Texture>(2, 2, std::vector<uint8_t>(16, 255));
  quad.texture = texture;
  list.Clear();
  list.Add(quad);
  list.Add(quad);
  EXPECT_EQ(texture.use_count(), 4) << "ours, the quad's and two commands'";
  list.Clear();
  list.Add(quad);
  list.Clear();
  EXPECT_EQ(texture.use_count(), 3) << "only the first command, used last frame, holds it";
}

}  // namespace

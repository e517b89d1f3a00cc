/*
 * Checks how a UI canvas fits its elements into windows of different shapes and how it turns them
 * into draw commands. The tests build boxes through the shared fixture, call Frame, and then
 * compare screen rectangles, point conversions and the draw list. Positions are read in pixels,
 * while sizes are given in canvas units, so expected values are multiplied by the scale factor.
 * Frame has to run after each change, because the checks read the result of the last layout.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Node;

struct Aspect {
  const char* name;
  int width;
  int height;
};

// Height ÷ width 1.4, 1.78 and 2.2, plus an odd tiny window.
const Aspect ASPECTS[] = {{"1.4", 720, 1008}, {"1.78", 540, 960}, {"2.2", 500, 1100}, {"tiny", 37, 53}};

class CanvasScalingTest : public uitest::UiFixture, public ::testing::WithParamInterface<Aspect> {
 protected:
  CanvasScalingTest() : UiFixture(GetParam().width, GetParam().height) {}
};

TEST_P(CanvasScalingTest, BottomBarStaysAtTheBottomAndThePageFits) {
  // The width of 0 is no mistake: the anchors set below run from 0 to 1 across the screen, so the
  // bar's width comes from the stretch and only its height of 80 from the size.
  Node* bar = Box("BottomBar", nullptr, {0, 80}, {0, 0}, {0.5f, 0});
  bar->GetComponent<engine::UiRect>()->anchorMin = {0, 0};
  bar->GetComponent<engine::UiRect>()->anchorMax = {1, 0};
  Node* top = Box("TopBar", nullptr, {360, 60}, {0, 0}, {0.5f, 1});
  Node* page = Box("Page", nullptr, {320, 500});
  Node* inPage = Box("Column", page, {100, 100}, {-100, 32});
  Frame();

  const glm::vec2 screen{float(GetParam().width), float(GetParam().height)};
  const engine::PixelRect barRect = canvas->GetElementScreenRect(*bar);
  EXPECT_NEAR(barRect.min.y, 0.0f, 1e-3f);
  EXPECT_NEAR(barRect.min.x, 0.0f, 1e-3f);
  EXPECT_NEAR(barRect.max.x, screen.x, 1e-3f);
  EXPECT_NEAR(barRect.GetHeight(), 80 * canvas->GetScaleFactor(), 1e-3f);

  const engine::PixelRect topRect = canvas->GetElementScreenRect(*top);
  EXPECT_NEAR(topRect.max.y, screen.y, 1e-3f);

  const engine::PixelRect pageRect = canvas->GetElementScreenRect(*page);
  EXPECT_GE(pageRect.min.x, -1e-3f);
  EXPECT_LE(pageRect.max.x, screen.x + 1e-3f);
  EXPECT_GE(pageRect.min.y, -1e-3f);
  EXPECT_LE(pageRect.max.y, screen.y + 1e-3f);
  EXPECT_NEAR(pageRect.GetCenter().x, screen.x / 2, 1e-3f);

  // The whole reference is on screen and 360 units never exceed the width.
  const glm::vec2 size = canvas->GetSize();
  // For the 720 by 1008 window this limits the scale to 1008 / 640 = 1.575. Scaling by width alone
  // would give 2 and leave only 504 units of height.
  EXPECT_GE(size.x, 360.0f - 1e-3f);
  EXPECT_GE(size.y, 640.0f - 1e-3f);

  // Element point conversions go both ways and agree with the laid-out rect.
  const glm::vec2 pivot = canvas->ElementToScreenPoint(*inPage);
  EXPECT_NEAR(pivot.x, canvas->GetElementScreenRect(*inPage).GetCenter().x, 1e-3f);
  // An offset of 10 pixels right and 4 down from the pivot must come back as the same offset
  // divided by the scale.
  const glm::vec2 back = canvas->ScreenToElementPoint(*inPage, pivot + glm::vec2(10, -4));
  EXPECT_NEAR(back.x, 10 / canvas->GetScaleFactor(), 1e-3f);
  EXPECT_NEAR(back.y, -4 / canvas->GetScaleFactor(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Aspects, CanvasScalingTest, ::testing::ValuesIn(ASPECTS), [](const auto& info) {
  std::string n = info.param.name;
  // Test names may hold only letters, digits and underscores, so "1.78" becomes "1_78".
  for (char& c : n) c = c == '.' ? '_' : c;
  return n;
});

class CanvasLayoutTest : public uitest::UiFixture {};

TEST_F(CanvasLayoutTest, HiddenElementsAreNeitherLaidOutNorDrawnAndScaleGrowsChildren) {
  Node* panel = Box("Panel", nullptr, {200, 200});
  panel->AddComponent<engine::Image>();
  Node* child = Box("Child", panel, {50, 50}, {50, 0});
  child->AddComponent<engine::Image>();
  Frame();
  const size_t shown = canvas->GetDrawList().GetCommands().size();
  EXPECT_GT(shown, 0u);

  panel->SetLocalScale({0.5f, 0.5f, 1});
  Frame();
  // A grow animation at half scale halves the child's size and its distance from the panel's pivot.
  const float k = canvas->GetScaleFactor();
  // The child is 50 wide and 50 from the panel's pivot; half scale makes both 25 units.
  EXPECT_NEAR(canvas->GetElementScreenRect(*child).GetWidth(), 25 * k, 1e-3f);
  EXPECT_NEAR(canvas->ElementToScreenPoint(*child).x - canvas->ElementToScreenPoint(*panel).x, 25 * k, 1e-3f);

  child->SetActive(false);
  Frame();
  EXPECT_LT(canvas->GetDrawList().GetCommands().size(), shown);
  // A hidden element has to vanish from the layout as well as from the drawing.
  EXPECT_EQ(canvas->FindElement(*child), nullptr) << "the layout behind that drawing has it";
  panel->SetActive(false);
  Frame();
  EXPECT_TRUE(canvas->GetDrawList().GetCommands().empty());
}

}  // namespace

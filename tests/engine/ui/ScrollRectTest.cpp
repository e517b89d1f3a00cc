/*
 * Moves a horizontal scroll view by set positions and by injected drags, then checks where its
 * content rests, how it coasts and how often drag events arrive. The content follows the pointer,
 * so dragging left makes its local x negative and raises the normalised position. Each pointer
 * helper runs a frame, which spreads a gesture over as many frames as it has moves.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Node;
using engine::ScrollRect;

// A 320-unit viewport over three 320-unit pages: normalised 0, 0.5 and 1 show pages 1, 2 and 3.
class ScrollRectTest : public uitest::UiFixture {
 protected:
  // The content is pinned to the viewport's left edge, so local x 0 shows page 1. It has no image
  // of its own, and the view's image is what a press between its items lands on.
  ScrollRectTest() {
    Node* view = Box("Scroll View", nullptr, {320, 200});
    view->AddComponent<engine::Image>();
    view->AddComponent<engine::RectMask>();
    scroll = view->AddComponent<ScrollRect>();
    content = Box("Content", view, {960, 200}, {0, 0}, {0, 0.5f});
    scroll->content = content;
    scroll->DragStarted().Subscribe([this](const engine::PointerEventData&) { ++drags; });
    scroll->DragEnded().Subscribe([this](const engine::PointerEventData&) { ++endDrags; });
    Frame();
  }
  ScrollRect* scroll = nullptr;
  Node* content = nullptr;
  int drags = 0;
  int endDrags = 0;
};

TEST_F(ScrollRectTest, NormalisedPositionReadsBackAsSet) {
  // Values such as 0.74 lie between pages and must read back unchanged, so setting a position does
  // not snap to a page.
  for (float n : {0.0f, 0.25f, 0.5f, 0.74f, 1.0f}) {
    scroll->SetHorizontalNormalizedPosition(n);
    EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), n, 1e-4f) << n;
  }
  scroll->SetHorizontalNormalizedPosition(1.7f);
  EXPECT_NEAR(scroll->GetHorizontalNormalizedPosition(), 1.0f, 1e-4f);
  // The content can travel 960 - 320 = 640 units, and half of that is 320 to the left.
  scroll->SetHorizontalNormalizedPosition(0.5f);
  // Page 2 of three fills the viewport exactly.
  EXPECT_NEAR(content->GetLocalPosition().x, -320.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ReleasedDragKeepsCoastingAndSlowsDown) {
  Press({100, 0});
  // Eight moves of 15 units carry the pointer 120 units left, up to 120 / 640 = 0.19 of the
  // travel, which leaves room above the 0.1 checked below.
  for (int i = 1; i <= 8; ++i) MoveTo({100.0f - 15.0f * float(i), 0});
  EXPECT_TRUE(scroll->IsDragging());
  const float whileDragging = scroll->GetHorizontalNormalizedPosition();
  EXPECT_GT(whileDragging, 0.1f);
  // Released where the last move ended, so the release adds no movement of its own.
  Release({100.0f - 15.0f * 8, 0});
  EXPECT_FALSE(scroll->IsDragging());

  float speed = std::abs(scroll->GetVelocity().x);
  float position = scroll->GetHorizontalNormalizedPosition();
  EXPECT_GT(speed, 300.0f) << "a flick leaves the view moving";
  for (int i = 0; i < 10; ++i) {
    Frame();
    const float nowSpeed = std::abs(scroll->GetVelocity().x);
    const float nowPosition = scroll->GetHorizontalNormalizedPosition();
    EXPECT_LT(nowSpeed, speed);
    EXPECT_GT(nowPosition, position) << "it coasts on in the direction of the flick";
    speed = nowSpeed;
    position = nowPosition;
  }
  Frame(600);
  // The comparison is exact: the speed must reach zero and not just become tiny, or the position
  // would creep on.
  EXPECT_EQ(scroll->GetVelocity().x, 0.0f);
  const float rest = scroll->GetHorizontalNormalizedPosition();
  Frame(10);
  EXPECT_EQ(scroll->GetHorizontalNormalizedPosition(), rest);
}

TEST_F(ScrollRectTest, DragAndEndDragArriveOncePerGesture) {
  // A button on the first page: a swipe across it scrolls and does not click it.
  int clicks = 0;
  Node* item = Box("Item", content, {100, 100}, {160, 0}, {0, 0.5f});
  item->AddComponent<engine::Image>();
  item->AddComponent<engine::Button>()->onClick = [&] { ++clicks; };
  Frame();

  Press({0, 0});
  EXPECT_EQ(drags, 0) << "a press alone is no drag";
  MoveTo({-2, 0});
  EXPECT_EQ(drags, 0) << "a tremble under the threshold is no drag";
  // Five moves past the threshold belong to one gesture and must report a single start.
  for (int i = 1; i <= 5; ++i) MoveTo({-20.0f * float(i), 0});
  Release({-100, 0});
  EXPECT_EQ(drags, 1);
  EXPECT_EQ(endDrags, 1);
  EXPECT_EQ(clicks, 0);

  Tap({-100, 0});  // a plain tap over the view is no drag either
  EXPECT_EQ(drags, 1);
  EXPECT_EQ(endDrags, 1);

  // Hiding the view mid-drag still ends the drag, once.
  Press({0, 0});
  MoveTo({-40, 0});
  EXPECT_EQ(drags, 2);
  // Deactivating the view ends the drag at once or in the next frame, and the release that follows
  // must not report a second end.
  scroll->GetNode().SetActive(false);
  Frame();
  Release({-60, 0});
  EXPECT_EQ(endDrags, 2);
}

TEST_F(ScrollRectTest, ContentStopsAtItsEdges) {
  Press({0, 0});
  // Following the pointer would push the content to a positive x and open a gap at the left, so
  // the position must stay at exactly 0 during the drag as well.
  for (int i = 1; i <= 6; ++i) MoveTo({30.0f * float(i), 0});  // drag right: already at the left edge
  EXPECT_EQ(scroll->GetHorizontalNormalizedPosition(), 0.0f);
  Release({180, 0});
  Frame(30);
  EXPECT_EQ(scroll->GetHorizontalNormalizedPosition(), 0.0f);
  EXPECT_EQ(scroll->GetVelocity().x, 0.0f);
}

}  // namespace

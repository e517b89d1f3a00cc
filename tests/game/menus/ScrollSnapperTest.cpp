// The snapping list on the engine's scroll view: a fling coasts and glides onto a whole page, a view
// left between pages glides to the nearest (a half to the even one), jumps are clamped, and the glide
// halves the distance every frame at 60 frames a second.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "game/menus/ScrollSnapper.h"
#include "tests/engine/ui/UiFixture.h"

namespace game {
namespace {

// Three pages of 300 units in a 300-unit viewport.
class ScrollSnapperTest : public uitest::UiFixture {
 protected:
  ScrollSnapperTest() {
    engine::Node* viewport = Box("Viewport", nullptr, {300, 200});
    viewport->AddComponent<engine::RectMask>();
    view = viewport->AddComponent<engine::ScrollRect>();
    engine::Node* content = Box("Content", viewport, {900, 200}, {0, 0}, {0, 0.5f});
    content->GetComponent<engine::UiRect>()->pivot = {0, 0.5f};
    view->content.Set(content);
    snapper = viewport->AddComponent<ScrollSnapper>();
    snapper->numElements = 3;
    Frame();
  }

  float Position() const { return view->GetHorizontalNormalizedPosition(); }

  // A drag that leaves the view at `position` at rest, as if the finger had stopped there.
  void LeaveAt(float position) {
    snapper->OnDrag({});
    view->SetHorizontalNormalizedPosition(position);
    view->SetVelocity({0, 0});
    snapper->OnEndDrag({});
  }

  // Until the glide holds the view on the page it aims at.
  bool Settle() {
    for (int i = 0; i < 600; ++i) {
      Frame();
      const float page = Position() * 2;
      if (snapper->IsLerping() && std::abs(page - static_cast<float>(snapper->GetScrollIndex())) < 1e-4f)
        return true;
    }
    return false;
  }

  engine::ScrollRect* view = nullptr;
  ScrollSnapper* snapper = nullptr;
};

TEST_F(ScrollSnapperTest, AFlingCoastsAndLandsOnAWholePage) {
  // A quick swipe to the left: the content follows, then coasts on after the release.
  world.GetInput().InjectPointerDown(Px({120, 0}));
  Frame();
  for (int step = 1; step <= 4; ++step) {
    world.GetInput().InjectPointerMove(Px({120.0f - 45.0f * static_cast<float>(step), 0}));
    Frame();
  }
  EXPECT_TRUE(snapper->IsDragging());
  world.GetInput().InjectPointerUp(Px({-60, 0}));
  Frame();
  EXPECT_FALSE(snapper->IsDragging());
  EXPECT_GT(std::abs(view->GetVelocity().x), snapper->velocityCutoff) << "released while moving fast";
  ASSERT_TRUE(Settle());
  const float page = Position() * 2;
  EXPECT_NEAR(page, std::round(page), 1e-4f);
  EXPECT_EQ(snapper->GetScrollIndex(), static_cast<int>(std::round(page)));
  EXPECT_GE(snapper->GetScrollIndex(), 1) << "a swipe to the left moves on";
}

struct NearestCase {
  const char* name;
  float leftAt;
  int page;
};

void PrintTo(const NearestCase& c, std::ostream* out) { *out << c.name; }

class ScrollSnapperNearest : public ScrollSnapperTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(ScrollSnapperNearest, GlidesToTheNearestPage) {
  const NearestCase& c = GetParam();
  LeaveAt(c.leftAt);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(snapper->GetScrollIndex(), c.page);
  EXPECT_NEAR(Position(), 0.5f * static_cast<float>(c.page), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(ThreePages, ScrollSnapperNearest,
                         ::testing::Values(NearestCase{"JustBelowThreeQuarters", 0.74f, 1},
                                           NearestCase{"JustAboveThreeQuarters", 0.76f, 2},
                                           NearestCase{"AQuarterRoundsToTheEvenPageZero", 0.25f, 0},
                                           NearestCase{"ThreeQuartersRoundsToTheEvenPageTwo", 0.75f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollSnapperTest, JumpsAreClampedToThePagesThereAre) {
  snapper->SnapToIndex(5);
  EXPECT_EQ(snapper->GetScrollIndex(), 2);
  EXPECT_FLOAT_EQ(Position(), 1.0f);
  snapper->SnapToIndex(-3);
  EXPECT_EQ(snapper->GetScrollIndex(), 0);
  EXPECT_FLOAT_EQ(Position(), 0.0f);
  snapper->SetNumberOfElements(5, 3);
  EXPECT_FLOAT_EQ(snapper->GetIncrement(), 0.25f);
  EXPECT_FLOAT_EQ(Position(), 0.75f);
}

TEST_F(ScrollSnapperTest, TheGlideHalvesTheDistanceEveryFrameAtSixtyFramesASecond) {
  LeaveAt(0.3f);
  Frame();  // the glide starts toward page 1 and takes its first step
  const float first = 0.5f - Position();
  Frame();
  EXPECT_NEAR(0.5f - Position(), first * 0.5f, 1e-4f);
}

// A screen opened in the scene's first frame jumps while its panel still grows from nothing: the view
// cannot be placed yet, and must not fall back to the first page once it can.
TEST_F(ScrollSnapperTest, AJumpBeforeTheViewHasASizeHoldsItsPage) {
  engine::Node& viewport = view->GetNode();
  viewport.SetLocalScale(glm::vec3(0));
  snapper->OnEndDrag({});  // not gliding, as on a screen that was hidden until now
  snapper->SnapToIndex(2);
  Frame(3);
  EXPECT_EQ(snapper->GetScrollIndex(), 2);
  viewport.SetLocalScale(glm::vec3(1));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(snapper->GetScrollIndex(), 2);
  EXPECT_NEAR(Position(), 1.0f, 1e-4f);
}

TEST_F(ScrollSnapperTest, OnePageIsNoDivisionByZero) {
  snapper->SetNumberOfElements(1, 0);
  EXPECT_EQ(snapper->GetIncrement(), 0.0f);
  LeaveAt(0.6f);
  Frame(3);
  EXPECT_EQ(snapper->GetScrollIndex(), 0);
  EXPECT_TRUE(std::isfinite(Position()));
}

}  // namespace
}  // namespace game

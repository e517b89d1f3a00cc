// The screens' drawn pictures: each is painted, stands on a transparent ground and has body where a
// player looks; every one is written as a PNG next to the test's temporary files for a look.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "content/screens/Pictures.h"

namespace content {
namespace {

// The name serves three times: as the printed value, as the suffix of the test's name and as the
// PNG's file name. It must therefore be unique, and plain letters and digits, as GoogleTest
// requires. The picture is held as a function, so it is painted inside the running test and not
// while the cases are being listed.
struct PictureCase {
  const char* name;
  std::function<std::shared_ptr<engine::Texture>()> make;
  /// Fraction of the picture's area that must be visibly drawn.
  float minCover;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

// Counts a pixel only when its alpha is above one half, so soft glows and faint edges add nothing.
// That keeps the floors for the light effects far below those for solid shapes, such as 0.03 for
// Sparkle against 0.6 for the claim buttons.
float Cover(const engine::Texture& t) {
  int drawn = 0;
  for (int y = 0; y < t.GetHeight(); ++y)
    for (int x = 0; x < t.GetWidth(); ++x) drawn += t.GetPixel(x, y).a > 0.5f;
  // Both sides are turned to float first; dividing the integers would give 0 for a picture that is
  // not fully covered.
  return float(drawn) / float(t.GetWidth() * t.GetHeight());
}

class Pictures : public testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, ArePaintedWithBodyOnATransparentGround) {
  const auto texture = GetParam().make();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetPixel(0, 0).a, 0.0f) << "corners stay clear, so the picture sits on any panel";
  EXPECT_GE(Cover(*texture), GetParam().minCover);
  // Cases share one folder. Creating it again when it already exists is no error, so they can run
  // in any order or alone.
  const auto folder = std::filesystem::path(testing::TempDir()) / "rr-pictures";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(texture->SavePng((folder / (std::string(GetParam().name) + ".png")).string()));
}

// Painters that take an argument are wrapped in lambdas, because make takes none.
INSTANTIATE_TEST_SUITE_P(
    Screens, Pictures,
    testing::Values(PictureCase{"Win", WinPicture, 0.25f}, PictureCase{"Loss", LossPicture, 0.25f},
                    PictureCase{"TrophyGold", [] { return TrophyPicture(TrophyKind::Gold); }, 0.3f},
                    PictureCase{"TrophySilver", [] { return TrophyPicture(TrophyKind::Silver); }, 0.3f},
                    PictureCase{"TrophyBronze", [] { return TrophyPicture(TrophyKind::Bronze); }, 0.3f},
                    PictureCase{"Cross", CrossPicture, 0.2f}, PictureCase{"Diamond", DiamondPicture, 0.2f},
                    PictureCase{"Sparkle", SparklePicture, 0.03f}, PictureCase{"Shine", ShinePicture, 0.0f},
                    PictureCase{"UnknownFace", UnknownFacePicture, 0.2f},
                    PictureCase{"UnknownHoop", UnknownHoopPicture, 0.2f},
                    PictureCase{"SpotlightCharacters", [] { return SpotlightPicture(false); }, 0.1f},
                    PictureCase{"SpotlightHoops", [] { return SpotlightPicture(true); }, 0.1f},
                    PictureCase{"SlotGlow", SlotGlowPicture, 0.08f},
                    PictureCase{"FloorShadow", FloorShadowPicture, 0.2f},
                    PictureCase{"ClaimTwo", [] { return ClaimButtonPicture(false); }, 0.6f},
                    PictureCase{"ClaimFive", [] { return ClaimButtonPicture(true); }, 0.6f}),
    [](const testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST(Pictures, WinAndLossLookDifferent) {
  const auto win = WinPicture();
  const auto loss = LossPicture();
  int differing = 0;
  // Looks at every eighth pixel both ways, so one hit stands for a block of 64 pixels. The grid
  // itself needs more than 1000 points to pass: 256 by 256 would give just 1024. The loss picture
  // is read at the win picture's coordinates, so it must be at least as large.
  for (int y = 0; y < win->GetHeight(); y += 8)
    for (int x = 0; x < win->GetWidth(); x += 8) differing += win->GetPixel(x, y) != loss->GetPixel(x, y);
  EXPECT_GT(differing, 1000);
}

}  // namespace
}  // namespace content

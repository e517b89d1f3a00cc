// The real main scene in an offscreen window resized as a match begins looks as a start at the new
// size does: the same camera, box and dressing, the picture at the new size, and the same top of the
// view (no band of bare background above the truss). Both pictures are saved for a look.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "app/MatchDriver.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "tests/support/HeadlessGame.h"

namespace game {
namespace {

using testing::HeadlessGame;
using testing::HeadlessGameOptions;

std::string SizeName(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// What a look at the arena shows.
struct Look {
  glm::vec3 camera{0};
  glm::vec3 bounds{0};
  float board = 0;
  float plate = 0;
  int width = 0;
  int height = 0;
  /// Mean colour of the top twentieth of the picture.
  glm::vec3 top{0};
};

Look TakeLook(HeadlessGame& game, const std::string& shot) {
  EXPECT_TRUE(game.render->SaveScreenshot(shot));
  const engine::test::Pixels frame = game.render->Read();
  Look look;
  engine::Scene& scene = game.GetScene();
  look.camera = engine::Camera::Main()->GetNode().GetPosition();
  look.bounds = scene.Find("Bounds")->GetLocalScale();
  look.board = scene.Find("LeftBoardGroup")->GetLocalPosition().x;
  look.plate = scene.Find("PlayerScore")->GetLocalPosition().x;
  look.width = frame.width;
  look.height = frame.height;
  int count = 0;
  for (int y = frame.height - frame.height / 20; y < frame.height; y += 2)
    for (int x = 0; x < frame.width; x += 4, ++count) look.top += glm::vec3(frame.At(x, y));
  look.top /= float(count);
  return look;
}

// A match begins as the play button begins it; the characters slide in.
void BeginAMatch(HeadlessGame& game) {
  rr::MatchDriver::StartMatch();
  game.RunSeconds(0.5);
}

struct Resize {
  int fromWidth;
  int fromHeight;
  int toWidth;
  int toHeight;
};

class ArenaRefitScreenshot : public ::testing::TestWithParam<Resize> {};

TEST_P(ArenaRefitScreenshot, AResizedWindowShowsWhatAStartAtItsSizeShows) {
  const Resize r = GetParam();
  const std::string to = SizeName(r.toWidth, r.toHeight);
  Look resized;
  {
    HeadlessGame game({.seed = 5, .width = r.fromWidth, .height = r.fromHeight, .window = true});
    ASSERT_TRUE(game.render->IsReady()) << game.render->GetError();
    BeginAMatch(game);
    game.render->GetWindow().SetSize(r.toWidth, r.toHeight);
    game.RunFrames(2);
    resized = TakeLook(game, "refit_" + SizeName(r.fromWidth, r.fromHeight) + "_to_" + to);
  }
  Look started;
  {
    HeadlessGame game({.seed = 5, .width = r.toWidth, .height = r.toHeight, .window = true});
    BeginAMatch(game);
    game.RunFrames(2);
    started = TakeLook(game, "refit_start_" + to);
  }
  EXPECT_EQ(resized.width, r.toWidth);
  EXPECT_EQ(resized.height, r.toHeight);
  EXPECT_LT(glm::distance(resized.camera, started.camera), 1e-4f);
  EXPECT_EQ(resized.bounds, started.bounds);
  EXPECT_FLOAT_EQ(resized.board, started.board);
  EXPECT_FLOAT_EQ(resized.plate, started.plate);
  EXPECT_LT(glm::distance(resized.top, started.top), 0.06f)
      << "top of the view " << resized.top.r << "," << resized.top.g << "," << resized.top.b << " against "
      << started.top.r << "," << started.top.g << "," << started.top.b;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArenaRefitScreenshot,
                         ::testing::Values(Resize{540, 960, 400, 880}, Resize{540, 960, 720, 1008},
                                           Resize{720, 1008, 1080, 1920}),
                         [](const auto& info) {
                           const Resize& r = info.param;
                           return SizeName(r.fromWidth, r.fromHeight) + "_to_" +
                                  SizeName(r.toWidth, r.toHeight);
                         });

}  // namespace
}  // namespace game

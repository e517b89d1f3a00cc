// The leader's flame and the praise word.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "ArenaFxWorld.h"
#include "content/effects/EffectTextures.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "game/match/Encourage.h"
#include "game/match/Lit.h"

namespace arenafx {
namespace {

float PixelDifference(const engine::Texture& a, const engine::Texture& b) {
  float sum = 0;
  const auto& pa = a.GetPixels();
  const auto& pb = b.GetPixels();
  for (size_t i = 0; i < pa.size(); ++i) sum += std::abs(float(pa[i]) - float(pb[i]));
  return sum / float(pa.size());
}

TEST(FlameFrames, EightDistinctPicturesThatLoopWithoutASeam) {
  const auto frames = content::FlameFrames(8);
  ASSERT_EQ(frames.size(), 8u);
  float neighbours = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    // A flame, not a blank: a fair part of the picture is opaque, and its hot core is near white.
    int opaque = 0, hot = 0;
    for (int y = 0; y < frames[i]->GetHeight(); ++y)
      for (int x = 0; x < frames[i]->GetWidth(); ++x) {
        const glm::vec4 p = frames[i]->GetPixel(x, y);
        // Both counts need high alpha, and strong blue picks out the near-white core, since orange
        // and red have little of it.
        opaque += p.a > 0.9f;
        hot += p.a > 0.9f && p.b > 0.7f;
      }
    const int area = frames[i]->GetWidth() * frames[i]->GetHeight();
    EXPECT_GT(opaque, area / 6) << i;
    EXPECT_GT(hot, area / 100) << i;
    // Eight pictures have seven neighbouring pairs; the pair from last to first is kept out of the
    // sum and judged separately below.
    if (i + 1 < frames.size()) {
      const float d = PixelDifference(*frames[i], *frames[i + 1]);
      EXPECT_GT(d, 0.5f) << i;
      neighbours += d;
    }
  }
  neighbours /= 7;
  // The jump at the loop may be at most half as large again as an average step: if neighbours
  // differ by 4 on average, last to first must stay below 6.
  EXPECT_LT(PixelDifference(*frames.back(), *frames.front()), 1.5f * neighbours);
}

// Members are initialised in the order they are declared, so the world must come first: the others
// are all taken from it or created in its scene.
struct FlameRig {
  ArenaFxWorld world;
  game::Lit* lit = world.life.playerLit;
  engine::Node* head = world.engine.GetScene().CreateNode("Head");
  engine::Node* neck = world.engine.GetScene().CreateNode("HeadTop", head);
  FlameRig() { lit->GetNode().SetActive(true); }
};

TEST(Flame, StandsOffTheHeadAlongItsDirectionAndTurnsWithIt) {
  FlameRig rig;
  rig.world.Run(1);
  // No head yet: out of sight.
  EXPECT_GT(rig.lit->GetNode().GetLocalPosition().x, 1000);
  rig.head->SetPosition({1, 3, 0});
  rig.neck->SetLocalPosition({0.3f, 0, 0});
  rig.lit->SetMyHead(rig.head);
  rig.world.Run(1);
  const engine::Node& flame = rig.lit->GetNode();
  // The head is at (1, 3, 0) and its HeadTop child 0.3 along +x, so the direction is +x. The flame
  // stands 0.8 from the head that way: 1 + 0.8 = 1.8.
  EXPECT_LT(glm::distance(flame.GetLocalPosition(), glm::vec3(1.8f, 3, 0)), 1e-4f);
  // The flame's up points along the head's direction (+x): a quarter turn clockwise.
  EXPECT_LT(glm::distance(flame.GetLocalRotation() * glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)), 1e-4f);
  // The flame must outlive its head: once the head is destroyed it goes back out of sight instead
  // of following a dead node.
  rig.world.engine.GetScene().Destroy(rig.head);
  rig.world.Run(2);
  EXPECT_GT(rig.lit->GetNode().GetLocalPosition().x, 1000);
}

TEST(Flame, LoopsItsEightPicturesEveryFourSeconds) {
  FlameRig rig;
  rig.lit->SetMyHead(rig.head);
  ASSERT_EQ(rig.lit->frames.size(), 8u);
  // Two pictures a second over eight pictures makes the four-second loop that the frame counts
  // below depend on.
  ASSERT_FLOAT_EQ(rig.lit->animSpeed, 2);
  // Yields -1 when the material shows none of the frames, which then fails the order check as a
  // run of its own.
  const auto indexShown = [&] {
    for (size_t i = 0; i < rig.lit->frames.size(); ++i)
      if (rig.lit->myMat->mainTexture == rig.lit->frames[i]) return int(i);
    return -1;
  };
  std::vector<int> shown;
  // At 60 frames a second this is 8 seconds, two full rounds, hence the 16 runs required below.
  for (int f = 0; f < 480; ++f) {
    rig.world.Run(1);
    // The counter has to wrap before it reaches 8, or its whole part would index past the last
    // picture.
    ASSERT_LT(rig.lit->currentFrame, 8.0f);
    ASSERT_GE(rig.lit->currentFrame, 0.0f);
    shown.push_back(indexShown());
  }
  // Each picture for about half a second (30 frames) in turn, round and round: 0..7 every 4 s.
  std::vector<std::pair<int, int>> runs;  // picture, frames shown
  for (int index : shown) {
    if (runs.empty() || runs.back().first != index)
      runs.push_back({index, 1});
    else
      ++runs.back().second;
  }
  ASSERT_GE(runs.size(), 16u);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].first, int(i % 8)) << i;
    // The first and last runs can be cut short by where the recording begins and ends, so only the
    // inner ones are measured, with a frame's slack for rounding.
    if (i > 0 && i + 1 < runs.size()) {
      EXPECT_NEAR(runs[i].second, 30, 1) << i;
    }
  }
}

TEST(PraiseWord, RisesFadesInHoldsFadesOutInAboutFourSecondsAndNeverDoubles) {
  ArenaFxWorld world;
  game::Encourage* encourage = world.life.encourage;
  ASSERT_EQ(world.canvasNode->Find("GameplayHUD/Encourage"), &encourage->GetNode());
  engine::TextMesh& text = *encourage->word;
  EXPECT_EQ(encourage->status, game::Encourage::STATUS_IDLE);
  EXPECT_EQ(text.color.a, 0);

  encourage->ShowWord();
  const std::string word = text.text;
  EXPECT_NE(std::find(encourage->words.begin(), encourage->words.end(), word), encourage->words.end());
  world.RunSeconds(1);
  EXPECT_EQ(encourage->status, game::Encourage::STATUS_RISING);
  EXPECT_GT(text.color.a, 0.95f);
  EXPECT_NEAR(encourage->GetNode().GetLocalPosition().y, 4.5f, 0.1f);
  // A second point meanwhile: the same word goes on, not a new one from the bottom.
  encourage->ShowWord();
  EXPECT_EQ(text.text, word);
  // The height would give away a restart even if the same word were picked again, because a new
  // showing begins at 1.5.
  EXPECT_NEAR(encourage->GetNode().GetLocalPosition().y, 4.5f, 0.1f);
  // This is 2.1 seconds after the start; the next checks fall at 3.6 seconds, when the word is
  // nearly invisible, and at 4.2, when it must be idle.
  world.RunSeconds(1.1);
  EXPECT_EQ(encourage->status, game::Encourage::STATUS_FADING);
  world.RunSeconds(1.5);
  EXPECT_LT(text.color.a, 0.05f);
  world.RunSeconds(0.6);
  EXPECT_EQ(encourage->status, game::Encourage::STATUS_IDLE);
  EXPECT_EQ(text.color.a, 0);
  // Idle again: the next point shows a word from the start point.
  encourage->ShowWord();
  EXPECT_EQ(encourage->status, game::Encourage::STATUS_RISING);
  EXPECT_NEAR(encourage->GetNode().GetLocalPosition().y, 1.5f, 1e-4f);
}

TEST(PraiseWord, GameplayInitPutsAShowingWordAway) {
  ArenaFxWorld world;
  game::Encourage* encourage = world.life.encourage;
  encourage->ShowWord();
  world.RunSeconds(0.5);
  world.match->Init();
  EXPECT_EQ(encourage->status, game::Encourage::STATUS_IDLE);
  EXPECT_EQ(encourage->word->color.a, 0);
  // Hiding the word is not enough: its node must also be back at the start point, although half a
  // second of rising has moved it.
  EXPECT_LT(glm::distance(encourage->GetNode().GetLocalPosition(), glm::vec3(0, 1.5f, -8)), 1e-5f);
}

}  // namespace
}  // namespace arenafx

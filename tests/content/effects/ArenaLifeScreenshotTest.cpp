// Offscreen renders of the arena's life in a real match scene: a diamond, the leader's flame, the
// scoring confetti, the winning shower and the net pushed by a character. Each picture is saved for a
// look by eye and checked where it matters: the effect's colours are on screen where it stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ArenaFxWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/match/ArenaCamera.h"
#include "game/match/Encourage.h"
#include "game/match/VisualHoopController.h"

namespace arenafx {
namespace {

// The arena-life match with the catalog's skins and hoop, rendered in an offscreen window.
class OffscreenMatch : public ArenaFxWorld {
 public:
  OffscreenMatch() : ArenaFxWorld({.seed = 5, .window = true, .catalog = true}) {}

  /// Until the match controller wires them itself: the flames follow the heads, the net the skins.
  void FollowTheCharacters() {
    life.playerLit->SetMyHead(match->GetMainPlayer()->GetHeadJoint());
    life.aiLit->SetMyHead(match->GetAIPlayer()->GetHeadJoint());
    arena.visualGroup->GetComponent<game::VisualHoopController>()->SetClothColliders(
        match->GetSpawnedHoop(), match->GetMainPlayer()->GetPlayerSkinTransform(),
        match->GetAIPlayer()->GetPlayerSkinTransform());
  }
  /// Saves the frame and returns the mean colour of a small patch at a world point, so a single
  /// highlight does not decide.
  glm::vec3 Shot(const std::string& name, const glm::vec3& world) {
    EXPECT_TRUE(render->SaveScreenshot("arenafx_" + name));
    frame = render->Read();
    return glm::vec3(frame.MeanAround(engine::Camera::Main()->WorldToScreenPoint(world), 4));
  }
  /// A close look at a point with the camera moved in for one frame, then back to its framing.
  void CloseUp(const std::string& name, const glm::vec3& at) {
    engine::Node& camera = engine::Camera::Main()->GetNode();
    auto* framing = camera.GetComponent<game::ArenaCamera>();
    framing->SetEnabled(false);
    const glm::vec3 home = camera.GetPosition();
    camera.SetPosition(at + glm::vec3(0, 0, -4.5f));
    Run(1);
    Shot("closeup_" + name, at);
    camera.SetPosition(home);
    framing->SetEnabled(true);
  }
  /// Pixels of strong, distinct hues (confetti) in the last shot.
  int SaturatedPixels() const {
    return frame.CountSampled({3, 3}, [](const glm::vec4& c) {
      return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.6f;
    });
  }

  engine::test::Pixels frame;
};

TEST(ArenaLifeScreenshot, DiamondFlameConfettiShowerAndNet) {
  OffscreenMatch m;
  ASSERT_TRUE(m.render->IsReady()) << m.render->GetError();
  m.StartPlay();
  ASSERT_TRUE(m.match->GetGameplayStarted());
  m.FollowTheCharacters();

  // The gem: brilliant cyan where it stands.
  m.RunSeconds(5.1);
  engine::Node* group = m.engine.GetScene().Find("DiamondGroup");
  ASSERT_EQ(group->GetChildCount(), 1u);
  engine::Node* diamond = group->GetChild(0);
  diamond->SetPosition({-1.2f, 5.5f, 0});
  m.RunSeconds(1.2);
  const glm::vec3 gem = m.Shot("diamond", diamond->GetPosition());
  EXPECT_GT(gem.b, 0.6f);
  m.CloseUp("gem", diamond->GetPosition());

  // The leader's flame over the human's head after a point; and the confetti blast at the hoop.
  m.match->Scored(true);
  m.RunSeconds(0.35);
  const glm::vec3 blast = m.Shot("confetti", m.arena.hoopGroup->GetPosition() + glm::vec3(0, 2, 0));
  EXPECT_GT(m.SaturatedPixels(), 400) << blast.r;
  m.RunSeconds(2.5);
  const glm::vec3 flameAt = m.life.playerLit->GetNode().GetPosition() + glm::vec3(0, 0.45f, 0);
  const glm::vec3 flame = m.Shot("flame", flameAt);
  EXPECT_GT(flame.r, 0.8f);
  EXPECT_GT(flame.r, flame.b + 0.3f);
  m.CloseUp("flame", flameAt);

  // The praise word risen over the court.
  m.life.encourage->ShowWord();
  m.RunSeconds(1.2);
  const glm::vec3 word = m.Shot("word", m.life.encourage->word->GetNode().GetPosition());
  EXPECT_GT(word.r + word.g + word.b, 1.2f);

  // The net pushed down by the AI's character standing in it.
  engine::Node& ai = m.match->GetAIPlayer()->GetNode();
  ai.SetPosition({0.25f, content::HOOP_HEIGHT - 2.6f, 0});
  m.RunSeconds(1.0);
  m.Shot("net", m.arena.hoopGroup->GetPosition());

  // The win: cannons and a curtain of confetti over the whole view.
  m.match->Scored(true);
  m.match->Scored(true);
  ASSERT_TRUE(m.match->GetGameFinished());
  m.RunSeconds(1.6);
  m.Shot("shower", {0, 6, 0});
  EXPECT_GT(m.SaturatedPixels(), 1500);
}

}  // namespace
}  // namespace arenafx

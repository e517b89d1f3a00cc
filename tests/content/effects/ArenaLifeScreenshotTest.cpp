// Offscreen renders of the arena's life in a real match scene: a diamond, the leader's flame, the
// scoring confetti, the winning shower and the net pushed by a character. Each picture is written to
// /tmp and checked where it matters: the effect's colours are on screen where it stands.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "content/effects/MatchEffects.h"
#include "content/models/Characters.h"
#include "content/models/Hoops.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"
#include "engine/storage/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "game/match/ArenaCamera.h"
#include "game/match/DiamondSpawner.h"
#include "game/match/Encourage.h"
#include "game/match/GameplayManager.h"
#include "game/match/Lit.h"
#include "game/match/Player.h"
#include "game/match/VisualHoopController.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"

namespace arenafx {
namespace {

class OffscreenMatch {
 public:
  OffscreenMatch(int w, int h) {
    engine::WindowSettings settings;
    settings.width = w;
    settings.height = h;
    settings.vsync = false;
    window = engine::Window::Create(settings, error);
    if (!window) return;
    engine.SetHeadless(false);
    engine.SetService<engine::KeyValueStore>(&store);
    engine.AddSystem(&physics);
    engine.SetService(&physics);
    renderer = std::make_unique<engine::Renderer>(*window, engine);
    engine::Scene& scene = engine.GetScene();
    scene.Build([&] {
      engine::Node* managers = scene.CreateNode("Managers");
      managers->AddComponent<game::GameTuningValues>();
      managers->AddComponent<game::GameStateManager>();
      auto* data = managers->AddComponent<game::GameData>();
      engine::Node* templates = managers->CreateChild("Templates");
      auto characters = content::BuildCharacterTemplates(scene, *templates);
      data->charactersCommon.assign(characters.begin(), characters.begin() + 6);
      data->charactersRare.assign(characters.begin() + 6, characters.begin() + 12);
      data->charactersLegendary.assign(characters.begin() + 12, characters.end());
      auto hoops = content::BuildHoopTemplates(scene, *templates);
      data->hoopsCommon.assign(hoops.begin(), hoops.begin() + 6);
      data->hoopsRare.assign(hoops.begin() + 6, hoops.begin() + 10);
      data->hoopsLegendary.assign(hoops.begin() + 10, hoops.end());
      arena = content::BuildArena(scene);
      match = scene.CreateNode("GameplayManager")->AddComponent<game::GameplayManager>();
      match->hoopGroup = arena.hoopGroup;
      for (const char* name : {"Player", "AI"}) {
        engine::Node* node = scene.CreateNode(name);
        const bool human = std::string(name) == "Player";
        node->SetPosition((human ? arena.playerStandPoint : arena.aiStandPoint)->GetPosition());
        node->AddComponent<game::Player>()->characterType =
            human ? game::CharacterType::Player : game::CharacterType::AI;
      }
      scene.CreateNode("DiamondGroup");
      engine::Node* canvas = scene.CreateNode("Canvas");
      canvas->AddComponent<engine::Canvas>();
      // The bare match screen node the praise word hangs on.
      engine::Node* hud = scene.CreateNode("GameplayHUD", canvas);
      life = content::AddArenaLife(scene, arena, *managers, *canvas, *hud);
      match->playerLit = &life.playerLit->GetNode();
      match->aiLit = &life.aiLit->GetNode();
    });
    Run(1);
  }
  ~OffscreenMatch() {
    engine.GetScene().Clear();
    engine.RemoveSystem(&physics);
    engine.SetService<engine::PhysicsWorld>(nullptr);
    engine.SetService<engine::KeyValueStore>(nullptr);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      window->PumpEvents(engine);
      engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    }
  }
  void RunSeconds(double s) { Run(int(s * 60 + 0.5)); }
  void StartPlay() {
    match->StartGameplay();
    for (int i = 0; i < 600 && !match->GetGameplayStarted(); ++i) Run(1);
    // Until the match controller wires them itself: the flames follow the heads, the net the skins.
    life.playerLit->SetMyHead(match->GetMainPlayer()->GetHeadJoint());
    life.aiLit->SetMyHead(match->GetAIPlayer()->GetHeadJoint());
    arena.visualGroup->GetComponent<game::VisualHoopController>()->SetClothColliders(
        match->GetSpawnedHoop(), match->GetMainPlayer()->GetPlayerSkinTransform(),
        match->GetAIPlayer()->GetPlayerSkinTransform());
  }
  /// Saves the frame and returns the colour at a world point.
  glm::vec3 Shot(const std::string& name, const glm::vec3& world) {
    EXPECT_TRUE(renderer->SaveScreenshot("/tmp/rr_arenafx_" + name + ".png"));
    int w = 0, h = 0;
    pixels = renderer->ReadPixels(w, h);
    width = w;
    height = h;
    // The mean of a small patch, so a single highlight does not decide.
    const glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
    glm::vec3 sum(0);
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) sum += At(int(s.x) + dx, int(s.y) + dy);
    return sum / 81.0f;
  }
  glm::vec3 At(int x, int yFromBottom) const {
    x = std::clamp(x, 0, width - 1);
    const int y = std::clamp(height - 1 - yFromBottom, 0, height - 1);
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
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
  /// Pixels of strong, distinct hues (confetti) in the frame.
  int SaturatedPixels() const {
    int n = 0;
    for (int y = 0; y < height; y += 3)
      for (int x = 0; x < width; x += 3) {
        const glm::vec3 c = At(x, y);
        n += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.6f;
      }
    return n;
  }

  engine::Engine engine{5};
  engine::MemoryStore store;
  engine::PhysicsWorld physics;
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::Renderer> renderer;
  std::string error;
  content::ArenaNodes arena;
  content::ArenaLife life;
  game::GameplayManager* match = nullptr;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

TEST(ArenaLifeScreenshot, DiamondFlameConfettiShowerAndNet) {
  OffscreenMatch m(540, 960);
  ASSERT_TRUE(m.window) << m.error;
  m.StartPlay();
  ASSERT_TRUE(m.match->GetGameplayStarted());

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

#pragma once
// A match for the arena-life tests, headless or in an offscreen window: physics, an in-memory store
// with the tuning values and the player state (so the round number is real), the match controller,
// the arena, two characters at their stand points (without skins unless the catalog is there), a
// canvas, and everything AddArenaLife adds. The tests drive the controller's own events and state.

#include <gtest/gtest.h>

#include <string>

#include "content/effects/MatchEffects.h"
#include "content/models/Arena.h"
#include "content/models/Characters.h"
#include "content/models/Hoops.h"
#include "engine/ui/Canvas.h"
#include "game/match/DiamondSpawner.h"
#include "game/match/FXManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/Lit.h"
#include "game/match/Player.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "tests/support/TestEngine.h"

namespace arenafx {

struct WorldOptions {
  uint32_t seed = 11;
  int width = 540;
  int height = 960;
  /// Renders every frame in an offscreen window.
  bool window = false;
  /// The characters and hoops in a catalog, so the match wears real skins and hangs a real hoop.
  bool catalog = false;
};

class ArenaFxWorld : public engine::test::TestEngine {
 public:
  static constexpr float FRAME = engine::Engine::HEADLESS_FRAME_TIME;

  explicit ArenaFxWorld(const WorldOptions& options = {}) : TestEngine(Setup(options)) {
    if (render && !render->IsReady()) return;
    engine::Scene& scene = engine.GetScene();
    scene.Build([&] {
      engine::Node* managers = scene.CreateNode("Managers");
      managers->AddComponent<game::GameTuningValues>();
      managers->AddComponent<game::GameStateManager>();
      if (options.catalog) AddCatalog(*managers);
      arena = content::BuildArena(scene);
      engine::Node* controller = scene.CreateNode("GameplayManager");
      match = controller->AddComponent<game::GameplayManager>();
      match->hoopGroup = arena.hoopGroup;
      AddCharacter("Player", game::CharacterType::Player, *arena.playerStandPoint);
      AddCharacter("AI", game::CharacterType::AI, *arena.aiStandPoint);
      scene.CreateNode("DiamondGroup");
      canvasNode = scene.CreateNode("Canvas");
      canvas = canvasNode->AddComponent<engine::Canvas>();
      // The bare match screen node the praise word hangs on.
      engine::Node* hud = scene.CreateNode("GameplayHUD", canvasNode);
      life = content::AddArenaLife(scene, arena, *managers, *canvasNode, *hud);
      match->playerLit = &life.playerLit->GetNode();
      match->aiLit = &life.aiLit->GetNode();
    });
    Run(1);
  }

  void Run(int frames) { RunFrames(frames); }

  /// Starts a match and runs until play begins, after the slide-in and the countdown.
  void StartPlay() {
    match->StartGameplay();
    ASSERT_TRUE(RunUntil([&] { return match->GetGameplayStarted(); }, 10));
  }

  /// Plays the tournament on to `round` (1..3) and resets the arena for it.
  void GoToRound(int round) {
    game::GameStateManager* state = game::GameStateManager::instance;
    game::Tournament tournament = state->GetCurrentTournament();
    for (int r = 1; r < round; ++r) {
      tournament.GameStarted();
      tournament.CurrentGameFinished(r % 2 == 1);
    }
    state->SetCurrentTournament(tournament);
    match->Init();
    Run(1);
    ASSERT_EQ(match->GetRoundNumber(), round);
  }

  size_t Count(const char* groupName) const {
    engine::Node* group = const_cast<engine::Engine&>(engine).GetScene().Find(groupName);
    if (!group) return 0;
    size_t live = 0;
    for (size_t i = 0; i < group->GetChildCount(); ++i) live += !group->GetChild(i)->IsDestroyPending();
    return live;
  }
  size_t DiamondCount() const { return Count("DiamondGroup"); }
  size_t EffectCount() const { return Count("ParticlesGroup"); }
  engine::Node* FirstDiamond() {
    engine::Node* group = engine.GetScene().Find("DiamondGroup");
    for (size_t i = 0; group && i < group->GetChildCount(); ++i) {
      if (!group->GetChild(i)->IsDestroyPending()) return group->GetChild(i);
    }
    return nullptr;
  }

  content::ArenaNodes arena;
  content::ArenaLife life;
  game::GameplayManager* match = nullptr;
  engine::Node* canvasNode = nullptr;
  engine::Canvas* canvas = nullptr;

 private:
  static engine::test::TestEngineOptions Setup(const WorldOptions& options) {
    engine::test::TestEngineOptions setup;
    setup.Seed(options.seed).Screen(options.width, options.height, 160).WithStore().WithPhysics();
    if (options.window) setup.WithWindow();
    return setup;
  }
  void AddCatalog(engine::Node& managers) {
    auto* data = managers.AddComponent<game::GameData>();
    engine::Node* templates = managers.CreateChild("Templates");
    auto characters = content::BuildCharacterTemplates(engine.GetScene(), *templates);
    data->charactersCommon.assign(characters.begin(), characters.begin() + 6);
    data->charactersRare.assign(characters.begin() + 6, characters.begin() + 12);
    data->charactersLegendary.assign(characters.begin() + 12, characters.end());
    auto hoops = content::BuildHoopTemplates(engine.GetScene(), *templates);
    data->hoopsCommon.assign(hoops.begin(), hoops.begin() + 6);
    data->hoopsRare.assign(hoops.begin() + 6, hoops.begin() + 10);
    data->hoopsLegendary.assign(hoops.begin() + 10, hoops.end());
  }
  void AddCharacter(const char* name, game::CharacterType type, const engine::Node& standPoint) {
    engine::Node* node = engine.GetScene().CreateNode(name);
    node->SetPosition(standPoint.GetPosition());
    node->AddComponent<game::Player>()->characterType = type;
  }
};

}  // namespace arenafx

#pragma once
// A headless match for the arena-life tests: physics, an in-memory store with the tuning values and
// the player state (so the round number is real), the match controller, the arena, two characters
// without skins at their stand points, a canvas, and everything AddArenaLife adds. The tests drive the
// controller's own events and state.

#include <gtest/gtest.h>

#include <string>

#include "content/effects/MatchEffects.h"
#include "content/models/Arena.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "game/match/DiamondSpawner.h"
#include "game/match/FXManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/Lit.h"
#include "game/match/Player.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"

namespace arenafx {

struct WorldOptions {
  uint32_t seed = 11;
  int width = 540;
  int height = 960;
};

class ArenaFxWorld {
 public:
  static constexpr float FRAME = engine::Engine::HEADLESS_FRAME_TIME;

  explicit ArenaFxWorld(const WorldOptions& options = {}) : engine(options.seed) {
    engine.SetService<engine::KeyValueStore>(&store);
    engine.AddSystem(&physics);
    engine.SetService(&physics);
    engine.GetScreen().Set(options.width, options.height, 160);
    engine::Scene& scene = engine.GetScene();
    scene.Build([&] {
      engine::Node* managers = scene.CreateNode("Managers");
      managers->AddComponent<game::GameTuningValues>();
      managers->AddComponent<game::GameStateManager>();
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
  ~ArenaFxWorld() {
    engine.GetScene().Clear();
    engine.RemoveSystem(&physics);
    engine.SetService<engine::PhysicsWorld>(nullptr);
    engine.SetService<engine::KeyValueStore>(nullptr);
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(FRAME);
  }
  void RunSeconds(double seconds) { Run(int(seconds / FRAME + 0.5)); }

  /// Starts a match and runs until play begins, after the slide-in and the countdown.
  void StartPlay() {
    match->StartGameplay();
    for (int i = 0; i < 600 && !match->GetGameplayStarted(); ++i) Run(1);
    ASSERT_TRUE(match->GetGameplayStarted());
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

  engine::Engine engine;
  engine::MemoryStore store;
  engine::PhysicsWorld physics;
  content::ArenaNodes arena;
  content::ArenaLife life;
  game::GameplayManager* match = nullptr;
  engine::Node* canvasNode = nullptr;
  engine::Canvas* canvas = nullptr;

 private:
  void AddCharacter(const char* name, game::CharacterType type, const engine::Node& standPoint) {
    engine::Node* node = engine.GetScene().CreateNode(name);
    node->SetPosition(standPoint.GetPosition());
    node->AddComponent<game::Player>()->characterType = type;
  }
};

}  // namespace arenafx

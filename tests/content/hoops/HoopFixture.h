#pragma once
// A headless match for the hoop tests: the test engine with physics, the arena with its hoop group,
// a real hoop model in "VisualGroup" and the match controller, which the tests bring into the
// running state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/models/Arena.h"
#include "content/models/Hoops.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/match/GameplayManager.h"
#include "game/match/HoopController.h"
#include "game/match/Player.h"
#include "tests/support/TestEngine.h"

namespace hooptest {

class HoopWorld : public engine::test::TestEngine {
 public:
  explicit HoopWorld(int hoopIndex = 0) : TestEngine(engine::test::TestEngineOptions().WithPhysics()) {
    engine::Scene& scene = engine.GetScene();
    scene.Build([&] {
      engine::Node* managers = scene.CreateNode("Managers");
      match = managers->AddComponent<game::GameplayManager>();
      nodes = content::BuildArena(scene);
      match->hoopGroup = nodes.hoopGroup;
      engine::Node* catalog = scene.CreateNode("Catalog");
      templates = content::BuildHoopTemplates(scene, *catalog);
    });
    Step();
    // The controller slid the hoop group off-screen at start; put it where it plays and give it a model.
    nodes.hoopGroup->SetPosition({0, content::HOOP_HEIGHT, 0});
    model = scene.Instantiate(*templates[size_t(hoopIndex)], nodes.visualGroup);
    model->SetActive(true);
    hoop = nodes.hoopGroup->GetComponent<game::HoopController>();
  }
  void Step(int frames = 1) { RunFrames(frames); }
  /// Starts a match and waits out the countdown, with the hoop kept at its place in play.
  void StartMatch() {
    match->StartGameplay();
    ASSERT_TRUE(RunUntil([&] { return match->GetGameplayStarted(); }, 10));
    nodes.hoopGroup->SetPosition({0, content::HOOP_HEIGHT, 0});
  }
  /// A ball on the characters' layer under a root that carries a Player ("Player" or "AI"), or none.
  engine::Node* Ball(const char* character, glm::vec3 position, float radius, bool kinematic, int layer = 8,
                     bool withPlayer = true) {
    engine::Node* root = engine.GetScene().CreateNode(character);
    if (withPlayer) {
      root->AddComponent<game::Player>()->characterType =
          std::string(character) == "AI" ? game::CharacterType::AI : game::CharacterType::Player;
    }
    engine::Node* ball = engine.GetScene().CreateNode("Ball", root);
    ball->SetLayer(layer);
    ball->SetPosition(position);
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetMass(0.4f);
    body->SetKinematic(kinematic);
    ball->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return ball;
  }

  content::ArenaNodes nodes;
  std::vector<engine::Node*> templates;
  engine::Node* model = nullptr;
  game::GameplayManager* match = nullptr;
  game::HoopController* hoop = nullptr;
};

}  // namespace hooptest

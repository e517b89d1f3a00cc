#pragma once
// A headless match for the hoop tests: the test engine with physics, the arena with its hoop group,
// a real hoop model in "VisualGroup" and the match controller, which the tests bring into the
// running state; on request the character catalog, to drop real ragdolls through the ring.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "content/models/Arena.h"
#include "content/models/Characters.h"
#include "content/models/Hoops.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/match/GameplayManager.h"
#include "game/match/HoopController.h"
#include "game/match/Player.h"
#include "game/progression/GameData.h"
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
  /// The sixteen character models as the catalog; every character made afterwards wears the first.
  void AddCatalog() {
    engine::Scene& scene = engine.GetScene();
    engine::Node* catalog = scene.CreateNode("Catalog");
    const std::vector<engine::Node*> models = content::BuildCharacterTemplates(scene, *catalog);
    auto* data = catalog->AddComponent<game::GameData>();
    data->charactersCommon.assign(models.begin(), models.begin() + 6);
    data->charactersRare.assign(models.begin() + 6, models.begin() + 12);
    data->charactersLegendary.assign(models.begin() + 12, models.end());
    Step();
  }
  /// The human's character, standing and still, turned by `tiltDegrees` about the camera's axis so that
  /// the point `pivotHeight` above its feet is at `pivot`; then its ragdoll goes limp, at rest.
  game::Player* LimpCharacter(glm::vec3 pivot, float tiltDegrees, float pivotHeight) {
    engine::Node* node = engine.GetScene().CreateNode("Player");
    const glm::quat tilt = glm::angleAxis(glm::radians(tiltDegrees), glm::vec3(0, 0, 1));
    node->SetPosition(pivot - tilt * glm::vec3(0, pivotHeight, 0));
    node->SetRotation(tilt);
    auto* player = node->AddComponent<game::Player>();
    Step(3);
    // A jump of no force: the first one switches the ragdoll on.
    player->ApplyForce(true, 0, 0);
    return player;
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

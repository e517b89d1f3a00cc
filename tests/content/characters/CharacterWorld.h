#pragma once
// A headless arena for the characters: the test engine with physics, a floor at y = 0, the 16 templates in a
// catalog, and helpers to place fighters and read their skeletons.

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "content/models/Characters.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/Player.h"
#include "game/progression/GameData.h"
#include "tests/support/TestEngine.h"

namespace game::test {

class CharacterWorld : public engine::test::TestEngine {
 public:
  static constexpr float FRAME = engine::Engine::HEADLESS_FRAME_TIME;

  explicit CharacterWorld(uint32_t seed = 7)
      : TestEngine(engine::test::TestEngineOptions().Seed(seed).WithPhysics()) {
    engine::Scene& scene = engine.GetScene();
    engine::Node* floor = scene.CreateNode("Floor");
    floor->SetLocalPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 20});
    catalog = scene.CreateNode("Catalog");
    templates = content::BuildCharacterTemplates(scene, *catalog);
    data = catalog->AddComponent<GameData>();
    data->charactersCommon.assign(templates.begin(), templates.begin() + 6);
    data->charactersRare.assign(templates.begin() + 6, templates.begin() + 12);
    data->charactersLegendary.assign(templates.begin() + 12, templates.end());
  }
  /// A "Bounds" box like the arena's, with the given local scale.
  void AddBounds(const glm::vec3& scale) {
    engine::Node* b = engine.GetScene().CreateNode("Bounds");
    b->SetLocalScale(scale);
  }
  /// A fighter on its own node, started. Without a match controller it wears character 0 unless
  /// the catalog's first common slot is pointed at another template.
  Player* AddPlayer(const std::string& name, const glm::vec3& position, int skin = 0) {
    data->charactersCommon[0] = templates[size_t(skin)];
    engine::Node* n = engine.GetScene().CreateNode(name);
    n->SetLocalPosition(position);
    Player* p = n->AddComponent<Player>();
    p->characterType = name == "AI" ? CharacterType::AI : CharacterType::Player;
    Run(1);
    return p;
  }
  void Run(int frames, float frameTime = FRAME) {
    for (int i = 0; i < frames; ++i) engine.Frame(frameTime);
  }

  static std::vector<engine::Rigidbody*> Bodies(const Player& p) {
    return p.GetFbxRoot()->GetComponentsInChildren<engine::Rigidbody>();
  }
  /// How far the skeleton has stretched: the largest distance between a bone's origin and where its
  /// parent bone holds it (the bone's offset in the template). Joints that hold keep this small.
  static float LargestJointGap(const Player& p, const engine::Node& model) {
    float gap = 0;
    const engine::Node* skin = p.GetPlayerSkinTransform();
    for (auto* j : p.GetFbxRoot()->GetComponentsInChildren<engine::Joint>()) {
      std::string path = j->GetNode().GetName();
      for (const engine::Node* n = j->GetNode().GetParent(); n != skin; n = n->GetParent())
        path = n->GetName() + "/" + path;
      const glm::vec3 rest = model.Find(path)->GetLocalPosition();
      const glm::vec3 held = j->GetNode().GetParent()->TransformPoint(rest);
      gap = std::max(gap, glm::length(j->GetNode().GetPosition() - held));
    }
    return gap;
  }

  engine::Node* catalog = nullptr;
  std::vector<engine::Node*> templates;
  GameData* data = nullptr;
};

}  // namespace game::test

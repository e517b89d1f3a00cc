#include "content/models/Diamond.h"

#include <memory>

#include "content/effects/EffectTextures.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/Diamond.h"

namespace content {

namespace {

// The whole diamond at full size; the grow-in starts from nothing and settles here.
constexpr float ROOT_SCALE = 0.85f;
// Generous, so a character brushing past takes it: the gem itself is about 0.8 wide.
constexpr float TRIGGER_RADIUS = 0.6f;

std::shared_ptr<engine::Material> GemMaterial() {
  // An icy cyan that glows a little from inside, with hard, bright facet highlights and a blue rim.
  auto m = std::make_shared<engine::Material>(glm::vec4(0.18f, 0.72f, 1.0f, 1), engine::MaterialMode::Lit);
  m->name = "DiamondGem";
  m->emission = {0.04f, 0.26f, 0.5f};
  m->specular = 0.9f;
  m->shininess = 90;
  m->rim = 0.9f;
  return m;
}

void AddShine(engine::Scene& scene, engine::Node& root, const char* name,
              std::shared_ptr<engine::Texture> texture, const glm::vec4& colour, float size) {
  engine::Node* shine = scene.CreateNode(name, &root);
  // Just behind the gem, so the glow haloes it rather than washing over its facets.
  shine->SetLocalPosition({0, 0, 0.3f});
  auto* sprite = shine->AddComponent<engine::SpriteRenderer>();
  auto material = std::make_shared<engine::Material>(colour, engine::MaterialMode::Additive);
  material->mainTexture = std::move(texture);
  sprite->SetSharedMaterial(material);
  sprite->size = {size, size};
}

}  // namespace

engine::Node* BuildDiamondTemplate(engine::Scene& scene, engine::Node& parent) {
  engine::Node* root = scene.CreateNode("Diamond", &parent);
  root->SetLocalScale({ROOT_SCALE, ROOT_SCALE, ROOT_SCALE});

  engine::Node* collector = scene.CreateNode("Collector", root);
  auto* trigger = collector->AddComponent<engine::SphereCollider>();
  trigger->SetRadius(TRIGGER_RADIUS);
  trigger->SetTrigger(true);
  collector->AddComponent<game::Diamond>();

  engine::Node* gem = scene.CreateNode("diamond", root);
  // Tipped toward the camera so the table's facets catch the light as it spins.
  gem->SetLocalEulerAngles({-18, 0, 0});
  gem->AddComponent<engine::MeshRenderer>(engine::Mesh::Gem(0.45f, 0.8f, 10), GemMaterial());

  AddShine(scene, *root, "Shine1", RayGlowTexture(8), {0.35f, 0.8f, 1.0f, 1}, 2.0f);
  AddShine(scene, *root, "Shine2", RayGlowTexture(6), {0.7f, 0.92f, 1.0f, 0.85f}, 1.6f);

  root->SetActive(false);
  return root;
}

}  // namespace content

/*
 * Copies inactive template nodes into two parent groups when the match calls for an effect. Score,
 * win and reset signals from GameplayManager arrive over the connections made in Start; diamond
 * pickups and the removal of score blasts are direct calls. Spawn makes each copy and its caller
 * places it. No list of live effects is kept: the groups' children are that record, and clearing
 * walks them.
 */
#include "game/match/FXManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/ui/Canvas.h"
#include "game/ExecutionOrder.h"
#include "game/match/GameplayManager.h"

namespace game {

FXManager* FXManager::instance = nullptr;

namespace {

// Relies on Destroy leaving the child list unchanged during the loop; if it shrank at once, every
// second child would be skipped.
void DestroyChildren(engine::Node* group) {
  if (!group) return;
  auto& scene = engine::Engine::Get().GetScene();
  for (size_t i = 0; i < group->GetChildCount(); ++i) scene.Destroy(group->GetChild(i));
}

}  // namespace

int FXManager::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

void FXManager::Awake() { instance = this; }

void FXManager::Start() {
  GameplayManager* match = GameplayManager::instance;
  if (!match) return;
  scoreConnection = match->ScoreAdded().Connect([this](bool isPlayer) { ScoreAdded(isPlayer); });
  wonConnection = match->PlayerWon().Connect([this] { PlayerWon(); });
  initConnection = match->GameplayInit().Connect([this](int value) { Init(value); });
}

void FXManager::OnDestroy() {
  // A newer instance may have taken the pointer already; it must not be cleared then.
  if (instance == this) instance = nullptr;
}

void FXManager::RemapReferences(engine::ReferenceMap& map) {
  map(particlesGroup);
  map(confettiBlast);
  map(confettiShower);
  map(diamondCollected);
  map(uiParticlesGroup);
  map(uiDiamondCollected);
}

// Returns null when the template or the parent is unset, so callers check before placing the copy.
engine::Node* FXManager::Spawn(const engine::Ref<engine::Node>& original, engine::Node* parent) {
  if (!original || !parent) return nullptr;
  engine::Node* copy = engine::Engine::Get().GetScene().Instantiate(*original, parent);
  copy->SetActive(true);
  return copy;
}

void FXManager::ScoreAdded(bool isPlayer) {
  if (!isPlayer) return;
  const engine::Node* hoop = engine::Engine::Get().GetScene().Find("HoopGroup");
  if (!hoop) return;
  // The hoop's world position serves as a local one because the group stands at the world origin;
  // moving the group would shift the blast.
  if (engine::Node* blast = Spawn(confettiBlast, particlesGroup.Get()))
    blast->SetLocalPosition(hoop->GetPosition());
}

void FXManager::PlayerWon() { Spawn(confettiShower, particlesGroup.Get()); }

void FXManager::DiamondCollected(const glm::vec3& diamondPosition) {
  if (engine::Node* sparkle = Spawn(diamondCollected, particlesGroup.Get()))
    sparkle->SetPosition(diamondPosition);
}

void FXManager::DiamondCollectedAt(const engine::Node& uiElement) {
  engine::Node* layer = uiParticlesGroup.Get();
  const engine::Canvas* canvas = layer ? layer->GetComponentInParent<engine::Canvas>() : nullptr;
  if (!canvas) return;
  // Last among the canvas's children, so the sparkle draws over whichever screen is open.
  if (layer->GetParent()) layer->SetSiblingIndex(int(layer->GetParent()->GetChildCount()) - 1);
  // The element and the layer may have different local spaces, so the position goes through screen
  // pixels.
  const glm::vec2 pixel = canvas->ElementToScreenPoint(uiElement);
  if (engine::Node* sparkle = Spawn(uiDiamondCollected, layer)) {
    const glm::vec2 local = canvas->ScreenToElementPoint(*layer, pixel);
    sparkle->SetLocalPosition({local.x, local.y, 0});
  }
}

void FXManager::RemoveScoreBlasts() {
  engine::Node* group = particlesGroup.Get();
  const engine::Node* blast = confettiBlast.Get();
  if (!group || !blast) return;
  auto& scene = engine::Engine::Get().GetScene();
  // Copies keep their template's name.
  for (size_t i = 0; i < group->GetChildCount(); ++i) {
    // Matching by name spares showers and sparkles, provided their templates are named differently
    // from the blast's.
    if (group->GetChild(i)->GetName() == blast->GetName()) scene.Destroy(group->GetChild(i));
  }
}

void FXManager::Init(int) {
  DestroyChildren(particlesGroup.Get());
  DestroyChildren(uiParticlesGroup.Get());
}

}  // namespace game

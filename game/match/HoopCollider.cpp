/*
 * Turns one zone's trigger events into calls on the parent's HoopController, adding the zone's
 * number and whose character it was. The three callbacks share Forward, which silently drops an
 * event that fails one of its checks.
 */
#include "game/match/HoopCollider.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/match/HoopController.h"
#include "game/match/Player.h"

namespace game {

namespace {

const engine::Node& RootOf(const engine::Node& node) {
  const engine::Node* n = &node;
  while (n->GetParent()) n = n->GetParent();
  return *n;
}

}  // namespace

void HoopCollider::OnTriggerEnter(engine::Collider& other) { Forward(other, Report::Enter); }
void HoopCollider::OnTriggerStay(engine::Collider& other) { Forward(other, Report::Stay); }
void HoopCollider::OnTriggerExit(engine::Collider& other) { Forward(other, Report::Exit); }

// Each matching collider of a ragdoll reports separately, so the controller must bear repeats:
// entering zone 2 again in state 2 leaves it at 2.
void HoopCollider::Forward(engine::Collider& other, Report report) {
  const engine::Node& node = other.GetNode();
  if (node.GetLayer() != CHARACTER_LAYER) return;
  // Only characters carry layer-8 colliders; their Player sits on the root of the ragdoll's tree.
  const Player* character = RootOf(node).GetComponent<Player>();
  if (!character) return;
  // A type other than Player counts as the AI's character and moves aiCurrentIndex.
  const bool isPlayer = character->GetCharacterType() == CharacterType::Player;
  engine::Node* parent = GetNode().GetParent();
  HoopController* hoop = parent ? parent->GetComponent<HoopController>() : nullptr;
  if (!hoop) return;
  switch (report) {
    case Report::Enter: hoop->OnCharacterEntered(myIndex, isPlayer); break;
    case Report::Stay: hoop->OnCharacterStay(myIndex, isPlayer); break;
    case Report::Exit: hoop->OnCharacterExit(myIndex, isPlayer); break;
  }
}

}  // namespace game

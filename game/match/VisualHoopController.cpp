/*
 * Collects the capsules of both skins into one list for the net's cloth, then starts a timed
 * coroutine that switches the tethers off.
 */
#include "game/match/VisualHoopController.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"

namespace game {

void VisualHoopController::SetClothColliders(engine::Node* hoop, engine::Node* playerSkin,
                                             engine::Node* aiSkin) {
  engine::Node* net = hoop ? hoop->Find("Visual/Net") : nullptr;
  engine::Cloth* cloth = net ? net->GetComponent<engine::Cloth>() : nullptr;
  // Leaving here also leaves a release that is still waiting on an earlier net to run its course.
  if (!cloth) return;
  std::vector<engine::CapsuleCollider*> capsules;
  for (engine::Node* skin : {playerSkin, aiSkin}) {
    if (!skin) continue;
    for (engine::CapsuleCollider* capsule : skin->GetComponentsInChildren<engine::CapsuleCollider>(true))
      capsules.push_back(capsule);
  }
  cloth->SetCapsuleColliders(std::move(capsules));
  // The tethers hold the new net in shape while it settles; a second call restarts the wait.
  StopCoroutine("ReleaseTethers");
  StartCoroutine("ReleaseTethers", ReleaseTethers(cloth));
}

engine::Coroutine VisualHoopController::ReleaseTethers(engine::Ref<engine::Cloth> cloth) {
  co_await engine::WaitForSeconds{TETHER_RELEASE_DELAY};
  // The net may be destroyed during the wait, so the reference is resolved only now.
  if (engine::Cloth* c = cloth.Get()) c->SetTethersEnabled(false);
}

}  // namespace game

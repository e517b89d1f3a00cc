/*
 * Lets the first services object claim the static instance and removes later copies. This works
 * only because its execution order puts it ahead of the services, so a copy is switched off before
 * they wake.
 */
#include "game/boot/MultiObjectChecker.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/ExecutionOrder.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/CloudServicesManager.h"
#include "game/services/LocalPushNotifications.h"
#include "game/services/SocialManager.h"

namespace game {

MultiObjectChecker* MultiObjectChecker::instance = nullptr;

namespace {

// Covers several components of the same type on the node, and does nothing when there are none.
template <typename T>
void DisableAll(engine::Node& node) {
  for (T* c : node.GetComponents<T>()) c->SetEnabled(false);
}

}  // namespace

int MultiObjectChecker::ExecutionOrder() const { return ExecutionOrders::SERVICES_GUARD; }

void MultiObjectChecker::Awake() {
  if (!instance) {
    instance = this;
    GetNode().SetPersistent(true);
    return;
  }
  engine::Node& node = GetNode();
  DisableAll<AdsManager>(node);
  DisableAll<AnalyticsManager>(node);
  DisableAll<AttributionManager>(node);
  DisableAll<CloudServicesManager>(node);
  DisableAll<LocalPushNotifications>(node);
  DisableAll<SocialManager>(node);
  // Destroying marks every component of the copy at once, so none of them wakes afterwards.
  node.GetScene().Destroy(&node);
}

void MultiObjectChecker::OnDestroy() {
  // A removed copy also gets here, and must leave the first checker's pointer alone.
  if (instance == this) instance = nullptr;
}

}  // namespace game

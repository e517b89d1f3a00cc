#include "game/services/AttributionManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/AttributionService.h"

namespace game {

// Credentials come from the build configuration, never from the source, and are never logged.
const char* const AttributionManager::DEV_KEY = RR_ATTRIBUTION_DEV_KEY;
const char* const AttributionManager::PACKAGE_ID = RR_PACKAGE_ID;

void AttributionManager::Start() {
  auto* service = engine::Engine::Get().GetService<engine::AttributionService>();
  if (!service) return;
  service->SetDevKey(DEV_KEY);
  service->SetAppId(PACKAGE_ID);
  // The service calls back into the object that carries this component.
  service->Init(DEV_KEY, GetNode().GetName());
  service->ReportLaunch();
}

}  // namespace game

/*
 * Shows and hides one panel, and does nothing to it while the reference is unset. Rate now, later
 * and never all end in Close; only later sets the attempt counter back to zero.
 */
#include "game/services/RatingUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/device/Device.h"

namespace game {

const char* const RatingUI::RATING_URL = RR_RATING_URL;

void RatingUI::SetPanel(engine::Node* node) { panel.Set(node); }

void RatingUI::RemapReferences(engine::ReferenceMap& map) { map(panel); }

void RatingUI::OpenRatingPrompt() {
  if (engine::Node* p = panel.Get()) p->SetActive(true);
}

void RatingUI::OnClickRateNow() {
  // Without a device service no page opens, but the panel still closes.
  if (auto* device = engine::Engine::Get().GetService<engine::Device>()) device->OpenUrl(RATING_URL);
  Close();
}

void RatingUI::OnClickRateLater() {
  playerAttempts = 0;
  Close();
}

void RatingUI::Close() {
  if (engine::Node* p = panel.Get()) p->SetActive(false);
}

}  // namespace game

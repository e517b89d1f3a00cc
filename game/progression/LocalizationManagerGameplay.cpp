#include "game/progression/LocalizationManagerGameplay.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/ui/Text.h"
#include "game/progression/Localization.h"

namespace game {

namespace {

constexpr const char* LABEL_PATH = "HUD/CopChaseStarted";
constexpr const char* LABEL_KEY = "HUD_EvadeCopsText";

}  // namespace

void LocalizationManagerGameplay::Start() {
  // Once per process: a scene reload keeps the table.
  if (!Localization::GetInitCalled()) Localization::Init();
  if (!enableLocalization) return;
  engine::Node* label = canvas ? canvas->Find(LABEL_PATH) : nullptr;
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  if (!text) {
    engine::Log::Warn("LocalizationManagerGameplay: no label {} under the canvas", LABEL_PATH);
    return;
  }
  text->text = Localization::GetText(LABEL_KEY);
}

void LocalizationManagerGameplay::RemapReferences(engine::ReferenceMap& map) { map(canvas); }

}  // namespace game

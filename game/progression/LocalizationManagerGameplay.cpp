#include "game/progression/LocalizationManagerGameplay.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/render/TextMesh.h"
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
  // A screen label, or a 3D label of the match screen in the arena view.
  auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
  auto* text3d = label ? label->GetComponent<engine::TextMesh>() : nullptr;
  if (!text && !text3d) {
    engine::Log::Warn("LocalizationManagerGameplay: no label {} under the canvas", LABEL_PATH);
    return;
  }
  if (text) text->text = Localization::GetText(LABEL_KEY);
  if (text3d) text3d->text = Localization::GetText(LABEL_KEY);
}

void LocalizationManagerGameplay::RemapReferences(engine::ReferenceMap& map) { map(canvas); }

}  // namespace game

/*
 * Copies another label's text, wrap width and opacity to the TextMesh on its own node in
 * LateUpdate.
 */
#include "game/menus/LabelShadow.h"

#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/render/TextMesh.h"
#include "game/ExecutionOrder.h"

namespace game {

int LabelShadow::ExecutionOrder() const { return ExecutionOrders::VIEW_ANCHORS; }

void LabelShadow::LateUpdate() {
  auto* own = GetNode().GetComponent<engine::TextMesh>();
  if (!own || !source) return;
  own->text = source->text;
  own->maxWidth = source->maxWidth;
  // Only the alpha follows the source: 0.75 with a source at 0.5 gives 0.375.
  own->color = {color.r, color.g, color.b, color.a * source->color.a};
}

void LabelShadow::RemapReferences(engine::ReferenceMap& map) { map(source); }

}  // namespace game

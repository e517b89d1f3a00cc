#pragma once
// The arena diamond's template: a scaled root with the pick-up trigger (the `Diamond` component), the
// spinning cyan gem "diamond" and the two pulsing glows "Shine1" and "Shine2".

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace content {

/// Builds the template under `parent`, inactive; copies are switched on where they spawn.
engine::Node* BuildDiamondTemplate(engine::Scene& scene, engine::Node& parent);

}  // namespace content

#pragma once
// Loads the string table when the gameplay scene starts and puts the HUD's localized label in place
// (a screen label or a 3D label).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
}

namespace game {

class LocalizationManagerGameplay : public engine::ComponentT<LocalizationManagerGameplay> {
 public:
  /// The root under which the label "HUD/CopChaseStarted" is looked up.
  engine::Ref<engine::Node> canvas;
  /// Off: the table is still loaded, but no label is changed.
  bool enableLocalization = true;

  void Start() override;
  void RemapReferences(engine::ReferenceMap& map) override;
};

}  // namespace game

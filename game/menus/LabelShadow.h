#pragma once
// A dark twin of a 3D label, a little behind and below it, so the label reads over the bright court:
// it shows the label's text and fades with it.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TextMesh;
}

namespace game {

class LabelShadow : public engine::ComponentT<LabelShadow> {
 public:
  /// The label followed; the shadow's own TextMesh is on this node.
  engine::Ref<engine::TextMesh> source;
  /// The shadow's colour at the label's full opacity.
  glm::vec4 color{0.03f, 0.04f, 0.1f, 0.75f};

  /// After the labels' own updates.
  int ExecutionOrder() const override;
  void LateUpdate() override;
  void RemapReferences(engine::ReferenceMap& map) override;
};

}  // namespace game

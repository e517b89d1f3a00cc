#pragma once
// Fits the arena's dressing to the screen's shape when the main scene starts, and again whenever the
// window changes shape: on wide screens the flags widen and the score plates move apart, on tall ones
// the plates move toward the middle; the side boards shift with them. Every node it moves must sit at
// its parent's origin in the scene.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
}

namespace game {

class SetEnvironment : public engine::ComponentT<SetEnvironment> {
 public:
  engine::Ref<engine::Node> flags;
  engine::Ref<engine::Node> leftBoardGroup;
  engine::Ref<engine::Node> rightBoardGroup;
  /// The human's score plate (left) and the AI's (right).
  engine::Ref<engine::Node> playerScoreTransform;
  engine::Ref<engine::Node> aiScoreTransform;

  int ExecutionOrder() const override;
  /// Lays out for the match controller's aspect ratio, and again at each refit of the arena.
  void Start() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  /// Places the nodes for a screen of `aspectRatio` (height ÷ width).
  void Layout(float aspectRatio);

 private:
  // The flags' own scale, for every shape but the wide one.
  glm::vec3 flagsScale{1, 1, 1};
  bool flagsScaleRecorded = false;
  engine::ScopedConnection fitConnection;
};

}  // namespace game

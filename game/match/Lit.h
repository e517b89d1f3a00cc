#pragma once
// The flip-book flame over the head of the leading character. Follows the head joint it was given,
// set off from it along the head's own direction and turned with it; out of sight without a head.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class Node;
class Texture;
}  // namespace engine

namespace game {

class Lit : public engine::ComponentT<Lit> {
 public:
  /// The head joint followed and its first child, which gives the head's direction.
  engine::Ref<engine::Node> myHead;
  engine::Ref<engine::Node> myHeadChild;
  /// The flame's pictures (at least one).
  std::vector<std::shared_ptr<engine::Texture>> frames;
  /// World units from the head joint to the flame.
  float offsetFromHead = 0.8f;
  /// Pictures per second.
  float animSpeed = 2;
  /// Position in the flip-book, 0 up to the number of pictures.
  float currentFrame = 0;
  /// The flame's own material, from the renderer on this node.
  engine::Material* myMat = nullptr;

  /// Takes the renderer's material as its own.
  void Awake() override;
  /// Follows the head and turns the flip-book.
  void Update() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  /// Follows `inputHead` (a head joint) from now on; its first child gives the direction.
  void SetMyHead(engine::Node* inputHead);
};

}  // namespace game

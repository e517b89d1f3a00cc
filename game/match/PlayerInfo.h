#pragma once
// The per-skin data on every character model template: display name, picture and the bones the
// character needs to know.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture.h"

namespace game {

class PlayerInfo : public engine::ComponentT<PlayerInfo> {
 public:
  /// The character's display name.
  std::string name;
  /// The character's picture: a render texture its icon stage draws into (blank when headless).
  std::shared_ptr<engine::Texture> icon;
  /// The root bone of the ragdoll skeleton.
  engine::Ref<engine::Node> fbxRoot;
  /// Takes left jumps; the bone kept inside the arena bounds.
  engine::Ref<engine::Rigidbody> leftForceRigidbody;
  /// Takes right jumps; its node is the character's head joint.
  engine::Ref<engine::Rigidbody> rightForceRigidbody;

  void RemapReferences(engine::ReferenceMap& map) override;
};

}  // namespace game

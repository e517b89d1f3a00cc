#pragma once
// The per-hoop data on every hoop model template: display name and picture.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace game {

class HoopInfo : public engine::ComponentT<HoopInfo> {
 public:
  /// The hoop's display name.
  std::string name;
  /// The hoop's picture: a render texture its icon stage draws into (blank when headless).
  std::shared_ptr<engine::Texture> icon;
};

}  // namespace game

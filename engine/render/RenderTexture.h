#pragma once
// A texture a camera draws into (character icons). It can be a material's main texture like any other.
// Headless, nothing draws into it and it stays blank.

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  /// A transparent target of that size in pixels.
  RenderTexture(int width, int height) : Texture(width, height) {}
  /// Always: its pixels are drawn by a camera.
  bool IsRenderTarget() const override { return true; }
};

}  // namespace engine

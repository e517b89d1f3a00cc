#pragma once
// A texture a camera draws into (character icons). It can be a material's main texture like any other.
// Its picture lives on the GPU only: read on the CPU it is blank, and those blank pixels are made only
// if someone reads them, so a target costs no CPU memory. Headless, nothing draws into it.

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  /// A transparent target of that size in pixels.
  RenderTexture(int width, int height) : Texture(width, height, Painter{}) {}
  /// Always: its pixels are drawn by a camera.
  bool IsRenderTarget() const override { return true; }
};

}  // namespace engine

#pragma once
// Draws the particles of a ParticleSystem on its node as quads of the user interface, so an effect
// started at a screen element shows over the panels. The system's positions and sizes are interface
// units around the element's pivot; the system itself is kept switched off so the arena's renderer
// never draws it, and this component advances it each frame.

#include "engine/ui/Graphic.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class UiParticles : public engine::ComponentT<UiParticles, engine::Graphic> {
 public:
  UiParticles() { raycastTarget = false; }

  /// Takes the system over from the arena's renderer.
  void Awake() override;
  /// Advances the system by the frame time (its stop action still applies).
  void Update() override;
  void Populate(engine::UiDrawList& list, const engine::UiElement& element,
                engine::Canvas& canvas) const override;

 private:
  engine::ParticleSystem* GetSystem() const;
};

}  // namespace game

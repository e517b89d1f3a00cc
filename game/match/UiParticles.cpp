/*
 * Takes the node's particle system out of its own running in Awake, steps it by hand in Update and
 * turns each of its particles into one quad in Populate. The system is looked up anew on every
 * call, so a node without one draws nothing.
 */
#include "game/match/UiParticles.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiElement.h"

namespace game {

engine::ParticleSystem* UiParticles::GetSystem() const { return GetComponent<engine::ParticleSystem>(); }

void UiParticles::Awake() {
  if (engine::ParticleSystem* system = GetSystem()) {
    system->SetEnabled(false);
    if (system->playOnAwake && !system->IsPlaying()) system->Play();
  }
}

void UiParticles::Update() {
  if (engine::ParticleSystem* system = GetSystem())
    system->Simulate(engine::Engine::Get().GetTime().GetDeltaTime());
}

void UiParticles::Populate(engine::UiDrawList& list, const engine::UiElement& element,
                           engine::Canvas&) const {
  const engine::ParticleSystem* system = GetSystem();
  if (!system) return;
  // The sign is dropped so that a mirrored element still gets quads of positive size: size 10 at
  // scale -2 gives a half of 10.
  const float unit = std::abs(element.scale.x);
  for (const engine::Particle& p : system->GetParticles()) {
    const glm::vec2 centre = element.ToScreen({p.position.x, p.position.y});
    const float half = system->GetSize(p) * unit * 0.5f;
    engine::UiQuad quad;
    quad.rect = {centre - glm::vec2(half), centre + glm::vec2(half)};
    quad.colorTop = quad.colorBottom = system->GetColor(p) * color * element.tint;
    quad.texture = system->texture;
    quad.clip = element.clip;
    list.Add(std::move(quad));
  }
}

}  // namespace game

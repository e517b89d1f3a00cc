/*
 * Applies a component's on/off switch and ties its sequences to it: flag changes go to the scene,
 * and sequence calls go to the engine's scheduler with this component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // The flag is set first, so IsActiveAndEnabled already uses the new value during this call.
  if (node) node->GetScene().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled && node && node->IsActiveInHierarchy() && !destroyPending;
}

CoroutineHandle Component::StartCoroutine(std::string name, Coroutine co) {
  // Like a hidden object, an inactive one cannot start a sequence.
  if (!node || !node->IsActiveInHierarchy() || destroyPending) return {};
  return Engine::Get().GetCoroutines().Start(this, std::move(name), std::move(co));
}

void Component::StopCoroutine(const std::string& name) { Engine::Get().GetCoroutines().Stop(this, name); }

void Component::StopAllCoroutines() { Engine::Get().GetCoroutines().StopAll(this); }

}  // namespace engine

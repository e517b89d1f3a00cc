/*
 * Turns a selected button into one click sound: Start looks up the event system and Update polls
 * its selection each frame.
 */
#include "game/menus/ButtonEventDetector.h"

#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/AudioManager.h"

namespace game {

void ButtonEventDetector::Start() { myEventSystem.Set(GetNode().GetComponent<engine::EventSystem>()); }

void ButtonEventDetector::Update() {
  engine::EventSystem* events = myEventSystem.Get();
  engine::Node* selected = events ? events->GetSelected() : nullptr;
  if (!selected || !selected->GetComponent<engine::Button>()) return;
  if (AudioManager::instance) AudioManager::instance->PlaySoundEffect("ButtonClick");
  // Cleared even without an audio manager, so an old press does not sound once one exists.
  events->SetSelected(nullptr);
}

void ButtonEventDetector::RemapReferences(engine::ReferenceMap& map) { map(myEventSystem); }

}  // namespace game

/*
 * Queues injected events and turns them into one frame's state, which the getters read. The Inject
 * calls only append to a queue; nothing shows until BeginFrame empties the per-frame lists,
 * replays pending in order and moves deferred up for the frame after. Held keys and the pointer's
 * held state and position carry over between frames.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

bool Input::GetKeyDown(Key key) const {
  return std::any_of(downThisFrame.begin(), downThisFrame.end(),
                     [key](const KeyPress& down) { return down.key == key; });
}

bool Input::GetKeyDown(Key key, int source) const {
  return std::find(downThisFrame.begin(), downThisFrame.end(), KeyPress{key, source}) != downThisFrame.end();
}

bool Input::GetKey(Key key) const {
  return std::any_of(held.begin(), held.end(), [key](const KeyPress& down) { return down.key == key; });
}

bool Input::IsHeld(const KeyPress& key) const {
  return std::find(held.begin(), held.end(), key) != held.end();
}

void Input::InjectKeyDown(Key key, int source) { pending.push_back({Kind::KeyDown, {key, source}, {}}); }
void Input::InjectKeyUp(Key key, int source) { pending.push_back({Kind::KeyUp, {key, source}, {}}); }
void Input::InjectPointerDown(glm::vec2 pixel) {
  pending.push_back({Kind::PointerDown, {Key::Unknown, KEYBOARD}, pixel});
}
void Input::InjectPointerMove(glm::vec2 pixel) {
  pending.push_back({Kind::PointerMove, {Key::Unknown, KEYBOARD}, pixel});
}
void Input::InjectPointerUp(glm::vec2 pixel) {
  pending.push_back({Kind::PointerUp, {Key::Unknown, KEYBOARD}, pixel});
}

void Input::InjectTap(glm::vec2 pixel) {
  InjectPointerDown(pixel);
  // The release belongs to the next frame, so a button sees press then release like a real tap.
  deferred.push_back({Kind::PointerUp, {Key::Unknown, KEYBOARD}, pixel});
}

void Input::InjectKeyPress(Key key, int source) {
  InjectKeyDown(key, source);
  deferred.push_back({Kind::KeyUp, {key, source}, {}});
}

void Input::InjectText(std::string_view text) { pendingText += text; }

void Input::BeginFrame() {
  downThisFrame.clear();
  pressesThisFrame.clear();
  typedThisFrame.clear();
  // Swapping with the just-cleared string hands over the text and leaves pendingText empty for the
  // next frame.
  typedThisFrame.swap(pendingText);
  pointerDownThisFrame = false;
  pointerUpThisFrame = false;
  for (const Pending& p : pending) {
    switch (p.kind) {
      case Kind::KeyDown:
        // Each source holds its own keys: two controllers may press the same button at once.
        if (!IsHeld(p.key)) {
          // A repeated KeyDown from a source still holding the key is dropped, so auto-repeat
          // gives one press.
          downThisFrame.push_back(p.key);
          held.push_back(p.key);
        }
        break;
      // A down and up in one batch still leaves the press in downThisFrame, though the key is no
      // longer held.
      case Kind::KeyUp: std::erase(held, p.key); break;
      case Kind::PointerDown:
        pointerDownThisFrame = true;
        pointerHeld = true;
        pointerPosition = p.pixel;
        pressesThisFrame.push_back(p.pixel);
        break;
      case Kind::PointerMove: pointerPosition = p.pixel; break;
      case Kind::PointerUp:
        pointerUpThisFrame = true;
        pointerHeld = false;
        pointerPosition = p.pixel;
        break;
    }
  }
  // Deferred releases become the first events of the next batch, ahead of whatever is injected
  // later. The swap leaves the events just replayed in deferred, so without the clear they would
  // run again.
  pending.swap(deferred);
  deferred.clear();
}

}  // namespace engine

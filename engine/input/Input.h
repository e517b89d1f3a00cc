#pragma once
// Keys, pointer and touch for the frame. The platform (or a test, or a bot) injects events between
// frames; they become "this frame's" events when the next frame begins.

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Key { Unknown, A, D, Left, Right, Escape, Space, Return, Backspace, F11 };

class Input {
 public:
  /// The source of keys typed on the keyboard. A game controller's buttons come from its slot: 0 for
  /// the first one attached, 1 for the second; an unplugged controller's slot goes to the next one.
  static constexpr int KEYBOARD = -1;

  /// A key and where it was pressed.
  struct KeyPress {
    Key key;
    int source;
    bool operator==(const KeyPress&) const = default;
  };

  /// True if the key went down during this frame, on the keyboard or any controller.
  bool GetKeyDown(Key key) const;
  /// True if the key went down during this frame on that source only.
  bool GetKeyDown(Key key, int source) const;
  /// True while the key is held on any source.
  bool GetKey(Key key) const;
  /// Every key that went down this frame with its source, in the order they came.
  const std::vector<KeyPress>& GetKeyPresses() const { return downThisFrame; }
  /// True if the primary pointer (left mouse button or a touch) went down this frame.
  bool GetPointerDown() const { return pointerDownThisFrame; }
  /// Every press of the mouse or of a finger that went down this frame, in the order they came, in
  /// pixels from the bottom-left: two players tapping in one frame give two.
  const std::vector<glm::vec2>& GetPointerPresses() const { return pressesThisFrame; }
  bool GetPointerUp() const { return pointerUpThisFrame; }
  bool GetPointerHeld() const { return pointerHeld; }
  /// Pointer position in pixels, origin at the bottom-left corner, y up (the platform converts).
  glm::vec2 GetPointerPosition() const { return pointerPosition; }
  /// Text typed (or pasted) during this frame, UTF-8 as the platform sent it; it may hold invalid bytes.
  const std::string& GetTypedText() const { return typedThisFrame; }

  // Injection: called by the platform layer, tests and bots between frames.
  void InjectKeyDown(Key key, int source = KEYBOARD);
  void InjectKeyUp(Key key, int source = KEYBOARD);
  void InjectPointerDown(glm::vec2 pixel);
  void InjectPointerMove(glm::vec2 pixel);
  void InjectPointerUp(glm::vec2 pixel);
  /// A press and release at the same spot, the press seen this frame and the release the next.
  void InjectTap(glm::vec2 pixel);
  /// A key pressed this frame and released the next.
  void InjectKeyPress(Key key, int source = KEYBOARD);
  /// Typed text, seen by the next frame after what was injected before it.
  void InjectText(std::string_view text);

  /// Moves the injected events into this frame's state. The engine calls it once per frame.
  void BeginFrame();

 private:
  enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp };
  struct Pending {
    Kind kind;
    KeyPress key;
    glm::vec2 pixel;
  };
  bool IsHeld(const KeyPress& key) const;

  std::vector<Pending> pending;
  std::vector<Pending> deferred;
  std::vector<KeyPress> downThisFrame;
  std::vector<KeyPress> held;
  std::vector<glm::vec2> pressesThisFrame;
  std::string pendingText;
  std::string typedThisFrame;
  bool pointerDownThisFrame = false;
  bool pointerUpThisFrame = false;
  bool pointerHeld = false;
  glm::vec2 pointerPosition{0, 0};
};

}  // namespace engine

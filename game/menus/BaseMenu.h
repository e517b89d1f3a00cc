#pragma once
// The base of every screen and popup: shown or hidden by the menu stack, slides and grows its elements
// in when shown, and answers the back key.

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/menus/MenuType.h"

namespace engine {
class Node;
}

namespace game {

class MenuController;

class BaseMenu : public engine::Component {
 public:
  /// Interface units: how far out an element starts its slide, and how far the notch moves elements.
  static constexpr float SLIDE_DISTANCE = 500.0f;
  static constexpr float NOTCH_SHIFT = -25.0f;
  /// Frame time after which the entry animation stops waiting for the splash overlay.
  static constexpr float SPLASH_WAIT_LIMIT = 2.0f;

  // Scene values.
  MenuType type = MenuType::MainMenuScreen;
  bool isPopup = false;
  /// Elements that slide in from further out, and elements that grow from nothing.
  std::vector<engine::Node*> animatedElements;
  std::vector<engine::Node*> animatedScaledElements;
  /// Elements moved down on notched screens.
  std::vector<engine::Node*> elementsAffectedByNotch;

  MenuType Type() const { return type; }
  bool IsPopup() const { return isPopup; }

  /// Finds the menu stack, records every element's place as laid out and arms the entry animation.
  virtual void Init();
  /// Calls HandleBackButton when the back key went down this frame, unless the screen was shown in this
  /// very frame (by that same key press, on another screen).
  virtual void MyUpdate();
  /// Hides the screen.
  virtual void Disable();
  /// Shows the screen and starts its entry animation, at whose end the stack hears that the screen has
  /// settled; the base ignores `arguments`.
  virtual void Enable(const std::string& arguments);
  /// Refreshes shown values; nothing in the base.
  virtual void UpdateValues() {}
  /// The back key's action; nothing in the base.
  virtual void HandleBackButton() {}

  /// Moves the notch list down on notched screens; screens call it before the base Init.
  void AdjustElementsAffectedByNotch();
  /// The per-frame handler of a shown screen: MyUpdate. Screens that test the back key themselves
  /// override it.
  void Update() override;

  int GetNumAnimatedElements() const { return numAnimatedElements; }
  int GetNumAnimatedScaledElements() const { return numAnimatedScaledElements; }
  const std::vector<glm::vec3>& GetAnimatedElementsStartingPosition() const {
    return animatedElementsStartingPosition;
  }
  const std::vector<glm::vec3>& GetAnimatedElementsFinalPosition() const {
    return animatedElementsFinalPosition;
  }
  const std::vector<glm::vec3>& GetAnimatedScaledElementsFinalScale() const {
    return animatedScaledElementsFinalScale;
  }

 protected:
  /// Tells the stack again that the screen has settled, with the buttons it shows now: for buttons
  /// that appear after the entry animation (an offer, a continue). Before the screen has settled its
  /// own report will list them.
  void ReportButtonsChanged();

  MenuController* menuController = nullptr;

 private:
  engine::Coroutine AnimateElements();
  void PlaceElements(float eased);

  std::vector<glm::vec3> animatedElementsStartingPosition;
  std::vector<glm::vec3> animatedElementsFinalPosition;
  int numAnimatedElements = 0;
  std::vector<glm::vec3> animatedScaledElementsStartingScale;
  std::vector<glm::vec3> animatedScaledElementsFinalScale;
  int numAnimatedScaledElements = 0;
  bool settled = false;
  long long enabledFrame = -1;
};

}  // namespace game

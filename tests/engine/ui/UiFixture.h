#pragma once
// The test engine with a screen of a chosen size, a "Canvas" and an event system, and helpers to
// place elements in interface units and to press at them.

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "tests/support/TestEngine.h"

namespace uitest {

class UiFixture : public ::testing::Test {
 protected:
  explicit UiFixture(int width = 540, int height = 960)
      : world(engine::test::TestEngineOptions().Screen(width, height)) {
    canvasNode = world.GetScene().CreateNode("Canvas");
    canvas = canvasNode->AddComponent<engine::Canvas>();
    events = world.GetScene().CreateNode("EventSystem")->AddComponent<engine::EventSystem>();
  }

  /// A box of `size` units pinned at `anchor` of its parent, its pivot `offset` units from it.
  engine::Node* Box(const std::string& name, engine::Node* parent, glm::vec2 size, glm::vec2 offset = {0, 0},
                    glm::vec2 anchor = {0.5f, 0.5f}) {
    engine::Node* n = world.GetScene().CreateNode(name, parent ? parent : canvasNode);
    auto* rect = n->AddComponent<engine::UiRect>();
    rect->SetAnchoredBox(anchor, size);
    n->SetLocalPosition({offset.x, offset.y, 0});
    return n;
  }

  /// The screen pixel of a point in canvas units (origin at the centre).
  glm::vec2 Px(glm::vec2 units) const { return canvas->CanvasToScreenPoint(units); }

  void Frame(int count = 1) { world.RunFrames(count); }
  /// A press this frame and a release the next, at canvas units.
  void Tap(glm::vec2 units) {
    world.GetInput().InjectTap(Px(units));
    Frame(2);
  }
  void Press(glm::vec2 units) {
    world.GetInput().InjectPointerDown(Px(units));
    Frame();
  }
  void MoveTo(glm::vec2 units) {
    world.GetInput().InjectPointerMove(Px(units));
    Frame();
  }
  void Release(glm::vec2 units) {
    world.GetInput().InjectPointerUp(Px(units));
    Frame();
  }

  engine::test::TestEngine world;
  engine::Node* canvasNode = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::EventSystem* events = nullptr;
};

}  // namespace uitest

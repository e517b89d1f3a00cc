/*
 * Sends injected presses through the event system and checks which node receives them, with a list
 * of clicked names as the record. Each button's callback appends its own name, so a test can tell
 * both whether a click happened and which button won. Pointer positions are canvas units with the
 * origin at the centre, and the fixture's helpers turn them into pixels and run the frames that
 * deliver them. Two tests also read the draw list and the computed element, which ties what takes
 * a press to what is drawn.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Button;
using engine::Image;
using engine::Node;

class EventRoutingTest : public uitest::UiFixture {
 protected:
  // A null parent puts the button directly under the canvas. Siblings made later lie on top of
  // earlier ones, so the order of calls decides which button a press meets first.
  Button* MakeButton(const std::string& name, Node* parent, glm::vec2 size, glm::vec2 offset) {
    Node* n = Box(name, parent, size, offset);
    n->AddComponent<Image>();
    auto* b = n->AddComponent<Button>();
    // The name is captured by copy because the parameter is a reference that may be gone by the
    // time a tap runs the callback.
    b->onClick = [this, name] { clicks.push_back(name); };
    return b;
  }
  std::vector<std::string> clicks;
};

TEST_F(EventRoutingTest, TopmostElementWinsAndSkipsHiddenOrDisabledOnes) {
  // Three overlapping buttons: "back" drawn first, "front" last.
  Button* back = MakeButton("back", nullptr, {200, 100}, {0, 0});
  Button* middle = MakeButton("middle", nullptr, {200, 100}, {0, 0});
  Button* front = MakeButton("front", nullptr, {200, 100}, {0, 0});
  (void)back;

  struct Case {
    const char* name;
    bool frontActive;
    bool frontInteractable;
    bool middleInteractable;
    const char* expected;
  };
  // "back" stays active and interactable throughout, so the last row has something to fall through
  // to.
  const Case cases[] = {
      {"front on top", true, true, true, "front"},
      {"front hidden", false, true, true, "middle"},
      {"front disabled", true, false, true, "middle"},
      {"front and middle disabled", true, false, false, "back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three flags are written for each row, so none inherits state: the front button hidden in
    // the second row must be back for the third.
    front->GetNode().SetActive(c.frontActive);
    front->interactable = c.frontInteractable;
    middle->interactable = c.middleInteractable;
    clicks.clear();
    Tap({10, 10});
    // Exactly one click also proves that the covered buttons got none, and the assert guards the
    // index below.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], c.expected);
    ASSERT_NE(events->GetSelected(), nullptr);
    // Selection must follow the same choice as the click, passing over a hidden or disabled
    // button.
    EXPECT_EQ(events->GetSelected()->GetName(), c.expected);
  }
}

TEST_F(EventRoutingTest, PressesOutsideOrReleasedOutsideDoNotClick) {
  // Centred at y -100 and 50 high, the button covers y -125 to -75 and x -50 to 50.
  Button* button = MakeButton("ok", nullptr, {100, 50}, {0, -100});

  Tap({0, 0});  // above the button
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(events->GetSelected(), nullptr);

  Press({0, -100});
  // Pressed state and selection are set by the press itself, before it is known whether a click
  // will follow.
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(events->GetSelected(), &button->GetNode());
  Release({0, 100});  // slid off before letting go
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(button->IsPressed());

  Press({45, -100});  // near the right edge, released still inside
  // The pointer travels 90 units across the button and still clicks, since x -45 and y -90 lie
  // inside it.
  Release({-45, -90});
  EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
}

TEST_F(EventRoutingTest, PanelShieldsButtonsBehindItButNotAClippedOne) {
  MakeButton("menu", nullptr, {300, 100}, {0, 0});
  // The popup has an image but no button. Made after the menu and larger than it, it covers the
  // menu completely.
  Node* popup = Box("popup", nullptr, {300, 300});
  popup->AddComponent<Image>();
  Tap({0, 0});
  EXPECT_TRUE(clicks.empty()) << "the popup's panel must take the press";

  // A button inside a masked viewport is only hit where the viewport shows it.
  popup->SetActive(false);
  Node* view = Box("view", nullptr, {100, 100}, {0, 200});
  view->AddComponent<engine::RectMask>();
  // The viewport covers x -50 to 50 and the button x 30 to 130, so only 30 to 50 can be hit: x 110
  // misses and x 40 clicks.
  MakeButton("clipped", view, {100, 100}, {80, 0});  // half outside the viewport
  Tap({110, 200});                                   // on the button, outside the viewport
  EXPECT_TRUE(clicks.empty());
  Tap({40, 200});
  EXPECT_EQ(clicks, std::vector<std::string>{"clipped"});
}

TEST_F(EventRoutingTest, WhatCannotShowIsNotDrawnYetAClearShieldStillTakesTaps) {
  MakeButton("menu", nullptr, {300, 100}, {0, 0});
  Node* shield = Box("shield", nullptr, {300, 300});
  shield->AddComponent<Image>()->color = {0, 0, 0, 0};
  Node* view = Box("view", nullptr, {100, 100}, {0, 200});
  view->AddComponent<engine::RectMask>();
  // This box covers x 100 to 200, wholly past the viewport's edge at 50, while the next one starts
  // at 30 and still overlaps it.
  Box("outOfSight", view, {100, 100}, {150, 0})->AddComponent<Image>();
  Box("halfInSight", view, {100, 100}, {80, 0})->AddComponent<Image>()->color = {1, 0, 0, 1};
  Frame();
  int quads = 0;
  for (const auto& command : canvas->GetDrawList().GetCommands()) {
    // The draw list holds several kinds of command, and get_if gives null for those that are not
    // quads.
    const auto* quad = std::get_if<engine::UiQuad>(&command);
    if (!quad) continue;
    ++quads;
    EXPECT_GT(quad->colorTop.a, 0) << "a clear quad is drawn";
  }
  // The menu's button and the half in sight; the clear shield and the page out of sight draw nothing.
  EXPECT_EQ(quads, 2);
  Tap({0, 0});
  EXPECT_TRUE(clicks.empty()) << "the clear shield takes the press";
}

TEST_F(EventRoutingTest, PressedButtonShrinksAndDarkens) {
  Button* button = MakeButton("b", nullptr, {100, 100}, {0, 0});
  // The press is left unreleased so that the element is computed while the button is held.
  Press({0, 0});
  std::optional<engine::UiElement> e = canvas->ComputeElement(button->GetNode());
  ASSERT_TRUE(e);
  EXPECT_LT(e->screenRect.GetWidth(), 100 * canvas->GetScaleFactor());
  EXPECT_LT(e->tint.r, 1.0f);
  Release({0, 0});
  // The element is a value computed at the time of the call, so it must be computed again to see
  // the released size.
  e = canvas->ComputeElement(button->GetNode());
  ASSERT_TRUE(e);
  EXPECT_FLOAT_EQ(e->screenRect.GetWidth(), 100 * canvas->GetScaleFactor());
}

}  // namespace

// The program's notices: one line over everything, for a few seconds of real time, taking no taps.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Notice.h"
#include "engine/ui/Text.h"

namespace {

TEST(Notice, ShowsItsTextOverEveryCanvasForItsSecondsThenHides) {
  engine::Engine engine;
  engine.GetScreen().Set(540, 960, 0);
  engine::Notice* notice = engine::Notice::Create();
  const engine::Node& node = notice->GetNode();
  EXPECT_TRUE(node.IsPersistent());
  // A positive order places the notice above canvases that keep order 0.
  EXPECT_GT(node.GetComponent<engine::Canvas>()->sortingOrder, 0);
  EXPECT_FALSE(notice->IsShowing());

  notice->seconds = 2;
  notice->Show("Progress is not being saved");
  EXPECT_TRUE(notice->IsShowing());
  // The panel pointer is kept for the whole test, so the second Show must reuse this same node.
  const engine::Node* panel = node.Find("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsActiveSelf());
  EXPECT_EQ(panel->Find("Text")->GetComponent<engine::Text>()->text, "Progress is not being saved");
  EXPECT_FALSE(panel->Find("Text")->GetComponent<engine::Text>()->raycastTarget);

  int frames = 0;
  // Counts frames until the notice expires. The cap ends the loop if it never does, and the time
  // check below then fails.
  while (notice->IsShowing() && frames < 10000) {
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    ++frames;
  }
  // This extra frame, left out of the count, lets the panel be switched off before it is checked.
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_NEAR(frames * engine::Engine::HEADLESS_FRAME_TIME, 2.0, 0.05);
  EXPECT_FALSE(panel->IsActiveSelf());

  // An expired notice must be able to show again with new text.
  notice->Show("Progress is saved again");
  EXPECT_TRUE(panel->IsActiveSelf());
  EXPECT_EQ(notice->GetText(), "Progress is saved again");
}

}  // namespace

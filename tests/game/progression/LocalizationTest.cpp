/*
 * Tests the string table from parsing to the labels it fills. Most tests write a small table, load
 * it, then look keys up directly or let the gameplay manager and the panel functions copy texts
 * into a node tree. Lookups are static calls that take no engine, so a test that depends on the
 * table's contents loads it first. Double hashes become line breaks, bracketed names are filled
 * from arguments, and a key without a text gives an empty string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "game/progression/Localization.h"
#include "game/progression/LocalizationManagerGameplay.h"
#include "tests/game/progression/ProgressionWorld.h"

namespace game::testing {
namespace {

// Every key the game's code asks the table for.
const std::vector<std::string> CODE_KEYS{"HUD_EvadeCopsText",
                                         "ShopMystery_MysteryBoxRareText",
                                         "ShopMystery_MysteryBoxEpicText",
                                         "ShopMystery_MysteryBoxCommonText",
                                         "Tutorial_Garagepop_continue",
                                         "Pelcora_Caption",
                                         "Pelcora_Text1",
                                         "Pelcora_Text2",
                                         "Pelcora_Text3",
                                         "Pelcora_Text4",
                                         "Pelcora_Text5",
                                         "Pelcora_Continue",
                                         "Pelcora_Yes",
                                         "Pelcora_No"};

class LocalizationTest : public ::testing::Test {
 protected:
  // Loads `table` as the string table of this test.
  void LoadTable(const std::string& table) {
    resources.Write("CSVs/AllStrings-EN.csv", table);
    engine.GetResources().AddRoot(resources.root);
    // The file has to be written and its root added before this call, which reads the table anew
    // each time.
    Localization::Init();
  }
  // Destroyed after the engine, which has this folder as a root once a test has loaded a table.
  TempResources resources;
  engine::Engine engine;
};

TEST_F(LocalizationTest, ByteOrderMarkOfTheTableDoesNotBlankItsFirstKey) {
  // Split after the mark because the F of "First" is a hex digit and would be read as part of
  // \xBF. If the mark stayed in the key, looking up "First" would find nothing.
  LoadTable(
      "\xEF\xBB\xBF"
      "First,One\nSecond,Two\n");
  EXPECT_EQ(Localization::GetText("First"), "One");
  EXPECT_EQ(Localization::GetText("Second"), "Two");
}

TEST_F(LocalizationTest, TextsComeWithLineBreaksAndMissingKeysAreEmpty) {
  LoadTable(
      "Break,Line one##Line two\n"
      "Twice,a##b##c\n"
      "Quoted,\"Hello, \"\"you\"\"\"\n"
      "NoText\n"
      ",orphan\n"
      "\n");
  EXPECT_TRUE(Localization::GetInitCalled());
  EXPECT_EQ(Localization::GetText("Break"), "Line one\nLine two");
  EXPECT_EQ(Localization::GetText("Twice"), "a\nb\nc");
  EXPECT_EQ(Localization::GetText("Quoted"), "Hello, \"you\"");
  // A row with a single cell looks the same to the caller as a key that is absent.
  EXPECT_EQ(Localization::GetText("NoText"), "");
  EXPECT_EQ(Localization::GetText("orphan"), "");
  EXPECT_EQ(Localization::GetText("Missing"), "");
  // The row ",orphan" must not make its text reachable under the empty key.
  EXPECT_EQ(Localization::GetText(""), "");
  EXPECT_EQ(Localization::GetText("Missing", {"X"}), "");
}

TEST_F(LocalizationTest, PlaceholdersAreFilledInOrderOfFirstAppearance) {
  LoadTable(
      "Beats,[a] beats [b]\n"
      "Same,[a] and [a]\n"
      "Lines,[who]##scored [n]\n"
      "Plain,No placeholders\n"
      "Short,[a] vs [b]\n");
  // Names in brackets only mark places: [who] takes the first argument and [n] the second,
  // whatever they are called.
  struct Case {
    const char* key;
    std::vector<std::string> arguments;
    const char* expected;
  };
  const std::vector<Case> cases{
      {"Beats", {"X", "Y"}, "X beats Y"},
      // Every occurrence takes the first argument; the second goes unused.
      {"Same", {"X", "Y"}, "X and X"},
      {"Lines", {"Ana", "3"}, "Ana\nscored 3"},
      {"Plain", {"X"}, "No placeholders"},
      // Too few arguments: the rest stay as they are rather than reading past
      // the array.
      {"Short", {"X"}, "X vs [b]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Localization::GetText(c.key, c.arguments), c.expected) << c.key;
}

TEST_F(LocalizationTest, InitReplacesTheWholeTable) {
  LoadTable("Old,old\n");
  // This overwrites the same file before loading again; merging the two tables would leave "Old"
  // findable.
  LoadTable("New,new\n");
  EXPECT_EQ(Localization::GetText("Old"), "");
  EXPECT_EQ(Localization::GetText("New"), "new");
}

TEST_F(LocalizationTest, RemoveBetweenDropsEveryShortestRunWithinALine) {
  struct Case {
    std::string s;
    char begin, end;
    std::string expected;
  };
  // The delimiters go with the run. "a(b)c(d)e" gives "ace", whereas one run from the first "(" to
  // the last ")" would leave "ae".
  const std::vector<Case> cases{
      {"a(b)c(d)e", '(', ')', "ace"},
      {"[x]y[z]", '[', ']', "y"},
      {"keep (open\nclose) this", '(', ')', "keep (open\nclose) this"},
      {"no runs", '(', ')', "no runs"},
      // Letters are taken literally too: "d" is not a digit class.
      {"1d2e3", 'd', 'e', "13"},
  };
  for (const auto& c : cases) EXPECT_EQ(Localization::RemoveBetween(c.s, c.begin, c.end), c.expected) << c.s;
}

TEST_F(LocalizationTest, TheShippedTableHasATextForEveryKeyTheCodeUses) {
  // Without a test folder as root, this loads the shipped table. A key that is absent and one with
  // a blank text both fail below.
  Localization::Init();
  for (const auto& key : CODE_KEYS) EXPECT_FALSE(Localization::GetText(key).empty()) << key;
}

TEST_F(LocalizationTest, TheGameplayManagerFillsTheHudLabel) {
  LoadTable("HUD_EvadeCopsText,Jump##now\n");
  auto& scene = engine.GetScene();
  engine::Node* canvas = scene.CreateNode("Canvas");
  auto* label = canvas->CreateChild("HUD")->CreateChild("CopChaseStarted")->AddComponent<engine::Text>();
  auto* manager = scene.CreateNode("Localization")->AddComponent<LocalizationManagerGameplay>();
  // Set before the frame, because the label is filled while the frame runs.
  manager->canvas = canvas;
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_EQ(label->text, "Jump\nnow");
}

TEST_F(LocalizationTest, TheGameplayManagerLeavesTheLabelAloneWhenLocalizationIsOff) {
  auto& scene = engine.GetScene();
  engine::Node* canvas = scene.CreateNode("Canvas");
  auto* label = canvas->CreateChild("HUD")->CreateChild("CopChaseStarted")->AddComponent<engine::Text>();
  // This marker text reveals any write to the label, even one of an empty string.
  label->text = "as designed";
  auto* manager = scene.CreateNode("Localization")->AddComponent<LocalizationManagerGameplay>();
  manager->canvas = canvas;
  manager->enableLocalization = false;
  engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
  EXPECT_EQ(label->text, "as designed");
}

TEST_F(LocalizationTest, PanelLabelsAreFilledAndMissingOnesSkipped) {
  LoadTable(
      "ShopMystery_MysteryBoxRareText,Rare\n"
      "Tutorial_Garagepop_continue,Go\n"
      "Pelcora_Caption,Privacy\n"
      "Pelcora_Text4,Fine##then\n");
  // Only part of the tree and of the table exists: the epic and common boxes, for instance, have
  // neither a node nor a key. Both calls below have to get past such gaps and still fill the
  // labels that are there.
  engine::Node* canvas = engine.GetScene().CreateNode("Canvas");
  auto* rare = canvas->CreateChild("Bg")->CreateChild("BackGround")->CreateChild("MysteryBoxContainer");
  auto* rareLabel = rare->CreateChild("Rare")->CreateChild("text")->AddComponent<engine::Text>();
  // "The text label of a button" sits below it.
  auto* continueLabel =
      canvas->Find("Bg")->CreateChild("Continue")->CreateChild("Label")->AddComponent<engine::Text>();
  auto* popup = canvas->CreateChild("PelcoraPopup");
  auto* heading = popup->CreateChild("Heading")->AddComponent<engine::Text>();
  auto* notAgreed =
      popup->CreateChild("DealDetails")->CreateChild("NotAgreedText")->AddComponent<engine::Text>();

  // Has to exist before the calls below to catch what they log.
  engine::LogCapture log;
  Localization::SetMysteryBoxLocalizationValues(*canvas);
  Localization::SetPelcoraLocalizationValues(*canvas);

  EXPECT_EQ(rareLabel->text, "Rare");
  EXPECT_EQ(continueLabel->text, "Go");
  EXPECT_EQ(heading->text, "Privacy");
  EXPECT_EQ(notAgreed->text, "Fine\nthen");
  // The logged text is the localized one, with ## already turned into a line break, followed by a
  // row of dashes.
  EXPECT_TRUE(log.Contains("Fine\nthen---------------------------------"));
}

}  // namespace
}  // namespace game::testing

// The customization screen on the real main scene, played by taps: the random unlock spends exactly
// once and unlocks exactly one locked item, the rewarded video's limit and cooldown on the wall clock
// (also with the clock set back), the tutorial, the pages and panels, and that what is chosen is what
// the next match plays with.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/device/LocalDateTime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/match/GameplayManager.h"
#include "game/match/HoopInfo.h"
#include "game/match/Player.h"
#include "game/match/PlayerInfo.h"
#include "game/menus/CustomizationScreen.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "tests/game/menus/MenuGame.h"

namespace game::testing {
namespace {

using enum MenuType;
using Seed = std::function<void(engine::MemoryStore&)>;

// Seconds a switched-off video button has to wait. The tests keep their own number, so a change in
// the screen's waiting time makes the cooldown cases fail.
constexpr int COOLDOWN = 1800;

// Builds on the returning player's store. The extra seed runs last, so it can overwrite what the
// first two steps wrote, and it is tested first because calling an empty std::function throws.
// Both arguments are captured by value, since the seed is used after this function has returned.
Seed Diamonds(int diamonds, Seed more = {}) {
  return [diamonds, more](engine::MemoryStore& s) {
    MenuGame::Returning(s);
    s.SetInt("currentDiamonds", diamonds);
    if (more) more(s);
  };
}

// Adds unlocks to the store without clearing others. Character 0 is owned from the start, so
// Characters({1, 2, 3, 4}) leaves five commons unlocked and one locked.
Seed Characters(std::vector<int> unlocked) {
  return [unlocked](engine::MemoryStore& s) {
    for (int i : unlocked) s.SetInt("characterUnlockedStatuses_" + std::to_string(i), 1);
  };
}

// The main menu's way in, then the screen as a player sees it.
class Customization {
 public:
  // The checks here are EXPECT because a fatal gtest assertion cannot be used in a constructor.
  // When the screen fails to open, the test body therefore still runs.
  explicit Customization(const Seed& seed) : g(seed) {
    EXPECT_TRUE(g.Tap(MainMenuScreen, "Customization"));
    EXPECT_TRUE(g.WaitReady(CustomizationScreen));
  }

  game::CustomizationScreen& Screen() { return *g.ScreenAs<game::CustomizationScreen>(CustomizationScreen); }
  GameStateManager& State() { return *GameStateManager::instance; }
  // The result of Find is dereferenced unchecked, so the path has to exist below the screen's
  // node. A renamed node crashes the test instead of failing an expectation.
  engine::Node& Node(const std::string& path) { return *Screen().GetNode().Find(path); }
  std::string Text(const std::string& path) { return Node(path).GetComponent<engine::Text>()->text; }
  // Looks at the parents as well, so an active node under a hidden group or page counts as not
  // shown. SlotShows below asks only for the child's own flag and can be used for a slot on any
  // page.
  bool Shown(const std::string& path) { return Node(path).IsActiveInHierarchy(); }
  bool SlotShows(int slot, const char* child) { return Screen().GetItem(slot)->Find(child)->IsActiveSelf(); }
  bool Tap(const std::string& button) { return g.Tap(CustomizationScreen, button); }
  /// Taps the button of a grid slot (0-17) where it is on screen; false when it cannot be tapped.
  bool TapSlot(int slot) {
    const auto spot = MenuController::GetButtonSpot(*Screen().GetItem(slot)->Find("Button"));
    if (!spot) return false;
    const float height = static_cast<float>(g.game.GetEngine().GetScreen().GetHeight());
    // The spot's y counts from the opposite edge to the one InjectTap uses, so it is turned over:
    // on a screen 1000 pixels high, 200 becomes 800.
    g.game.GetEngine().GetInput().InjectTap({spot->pixel.x, height - spot->pixel.y});
    g.game.RunFrames(2);
    return true;
  }
  // Counts the range from `from` up to but not including `to`. The ranges used by the tests follow
  // the rarity groups: characters are 0-5 common, 6-11 rare and 12-15 legendary, hoops are 0-5,
  // 6-9 and 10-11.
  int CountUnlocked(bool hoops, int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i)
      n += hoops ? State().GetHoopUnlockedStatus(i) : State().GetCharacterUnlockedStatus(i);
    return n;
  }
  /// Right after the tap that started a random unlock: runs until it has ended (5 s at most), noting
  /// which slots started a pulse and when.
  std::vector<std::pair<int, double>> WatchPulses() {
    std::vector<std::pair<int, double>> pulses;
    // At rest before the tap; a pulse is a jump up, and it has begun to settle when a frame ends. The
    // pop of the new item's slot once the unlock is done is not one of them.
    std::map<int, float> last;
    // The condition does the sampling itself: each time it is asked, it scans the slots before it
    // tells whether the unlock has ended.
    g.game.RunUntil(
        [&] {
          for (int slot = 0; slot < game::CustomizationScreen::NUM_SLOTS; ++slot) {
            const float scale = Screen().GetItem(slot)->GetLocalScale().x;
            // A slot not seen before is compared with the resting scale 1. The margin of 0.05
            // keeps small changes from counting, and a shrinking slot never passes the test.
            if (scale > (last.contains(slot) ? last[slot] : 1.0f) + 0.05f && Screen().IsUnlockRandomStarted())
              pulses.emplace_back(slot, g.game.GetEngine().GetTime().GetTime());
            // Stored on the way down too, so a slot that has settled can be recognised when it
            // jumps again.
            last[slot] = scale;
          }
          return !Screen().IsUnlockRandomStarted();
        },
        5);
    return pulses;
  }
  // Shifts the wall clock and runs no frames. The tests follow it with Reopen, because the video
  // button is judged against the clock when the screen opens.
  void MoveClock(std::chrono::seconds by) { g.game.now += by; }
  // Goes through the main menu so that the screen really closes and opens again. The menus are
  // switched directly, without taps, so this also works when a button would not answer.
  void Reopen() {
    g.Menus().ShowMenu(MainMenuScreen, "");
    g.game.RunFrames(1);
    g.Menus().ShowMenu(CustomizationScreen, "");
    EXPECT_TRUE(g.WaitReady(CustomizationScreen));
  }
  /// Plays one video to its end: asked for by a tap, then reported closed (rewarded or not).
  void WatchVideo(bool rewarded) {
    // A fatal failure here ends this helper, not the test that called it.
    ASSERT_TRUE(Tap("BG"));
    // The reward is reported before the close. The time run afterwards lets the screen finish with
    // this video before the next one is asked for.
    if (rewarded) g.game.ads.ReportRewarded("CustomizationScreenRewardedAd");
    g.game.ads.ReportClosed();
    g.game.RunSeconds(1.1);
  }

  MenuGame g;
};

// One purchase attempt on the common characters page, with the state expected after it.
struct UnlockCase {
  const char* name;
  Seed seed;
  const char* price;  // the price the page shows
  bool popup;         // too few diamonds: the popup opens instead
  // One pulse for each locked item that is not the chosen one: five locked commons give four
  // pulses, a single one gives none.
  int pulses;
  int balanceAfter;
  // Counted over characters 0-5, including character 0, which is owned from the start.
  int commonsUnlockedAfter;
  bool buttonAfter;  // the unlock button still shows on the page
};

// gtest finds this by argument-dependent lookup and prints the case's name in failures instead of
// its raw bytes.
void PrintTo(const UnlockCase& c, std::ostream* out) { *out << c.name; }

class RandomUnlock : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(RandomUnlock, SpendsThePriceOnceForOneLockedItemAfterThePulsesOfTheOthers) {
  const UnlockCase& c = GetParam();
  Customization s(c.seed);
  // Taken before the tap, because the unlocked item is random and can only be found afterwards by
  // comparing with this copy.
  const std::vector<bool> before = s.State().GetCharacterUnlockedStatuses();
  EXPECT_EQ(s.Text("UnlockRandomButton/Value"), c.price);
  ASSERT_TRUE(s.Tap("UnlockRandomButton"));
  const auto pulses = s.WatchPulses();
  EXPECT_EQ(s.State().GetCurrentDiamonds(), c.balanceAfter);
  // Shows that the new balance was written to the store and not just held in memory. The fallback
  // of -1 cannot be confused with a real balance of 0.
  EXPECT_EQ(s.g.game.store.GetInt("currentDiamonds", -1), c.balanceAfter);
  EXPECT_EQ(s.CountUnlocked(false, 0, 6), c.commonsUnlockedAfter);
  EXPECT_EQ(s.Shown("UnlockRandomButton"), c.buttonAfter);
  EXPECT_EQ(s.g.Menus().IsOnTop(NotEnoughDiamondsPopup), c.popup);
  EXPECT_EQ(s.State().GetCurrentPlayerSkin(), 0) << "a fresh unlock is not chosen";
  ASSERT_EQ(static_cast<int>(pulses.size()), c.pulses);
  // Pulse times are read at the end of a frame, so the gaps may be slightly off the constant. With
  // fewer than two pulses the loop has nothing to compare.
  for (size_t i = 1; i < pulses.size(); ++i)
    EXPECT_NEAR(pulses[i].second - pulses[i - 1].second, game::CustomizationScreen::PULSE_GAP, 0.02);
  // Nothing was unlocked in this case, so the search for the new item below would fail.
  if (c.popup) {
    EXPECT_EQ(s.g.game.CountAnalyticsEvent("CharacterUnlocked"), 0);
    return;
  }
  // The one item unlocked: never pulsed, shown as owned but not as chosen, reported to analytics.
  int unlocked = -1;
  // Keeps the last index that changed. That there is just one follows from the count of commons
  // above and the single analytics event below.
  for (int i = 0; i < 16; ++i) {
    if (s.State().GetCharacterUnlockedStatus(i) != before[i]) unlocked = i;
  }
  ASSERT_GE(unlocked, 0);
  for (const auto& [slot, at] : pulses) EXPECT_NE(slot, unlocked) << "the chosen item never pulses";
  EXPECT_TRUE(s.SlotShows(unlocked, "BGUnlocked"));
  EXPECT_FALSE(s.SlotShows(unlocked, "BGSelected"));
  EXPECT_EQ(s.g.game.store.GetInt("characterUnlockedStatuses_" + std::to_string(unlocked), -1), 1);
  EXPECT_EQ(s.g.game.CountAnalyticsEvent("CharacterUnlocked"), 1);
  const auto& calls = s.g.game.measurements.calls;
  const auto event = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
    return call.operation == "analytics.LogEvent" && call.name == "CharacterUnlocked";
  });
  ASSERT_NE(event, calls.end());
  // The total already includes the new item, so the event must be sent after the status has
  // changed. The parameters are compared in this order, as 64-bit integers.
  const std::vector<engine::AnalyticsParameter> expected = {
      {"TotalUnlockedCharacters", int64_t{s.CountUnlocked(false, 0, 16)}},
      {"CharUnlockedID", int64_t{unlocked}}};
  EXPECT_EQ(event->parameters, expected);
}

// The price depends on how many are already unlocked. With character 0 alone it is 75, so 75
// diamonds leave 0 and 74 are one short. With five unlocked it is 275, so 300 leave 25, and the
// completed group of six has nothing more to sell.
INSTANTIATE_TEST_SUITE_P(Money, RandomUnlock,
                         ::testing::Values(UnlockCase{"SeventyFiveBuysOneOfTheFiveLockedCommons",
                                                      Diamonds(75), "75", false, 4, 0, 2, true},
                                           UnlockCase{"SeventyFourOpensThePopupAndSpendsNothing",
                                                      Diamonds(74), "75", true, 0, 74, 1, true},
                                           UnlockCase{"TheLastLockedCommonHidesTheButton",
                                                      Diamonds(300, Characters({1, 2, 3, 4})), "275", false,
                                                      0, 25, 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RandomUnlockInput, ADoubleTapTheBackKeyAndTheTabsDuringThePulsesChangeNothing) {
  Customization s(Diamonds(5000));
  ASSERT_TRUE(s.Tap("UnlockRandomButton"));
  // Without this check the test could pass for the wrong reason, with the taps and the key
  // arriving when no unlock is running.
  ASSERT_TRUE(s.Screen().IsUnlockRandomStarted());
  // True means the tap reached the button, not that it had an effect. The balance and the counts
  // below show that it had none.
  EXPECT_TRUE(s.Tap("UnlockRandomButton")) << "a second tap lands during the pulses";
  s.g.PressKey(engine::Key::Escape);
  ASSERT_TRUE(s.Tap("HoopsButton"));
  EXPECT_TRUE(s.g.Menus().IsOnTop(CustomizationScreen));
  EXPECT_EQ(s.Screen().GetScreenInFront(), game::CustomizationScreen::CHARACTERS_PANEL);
  s.WatchPulses();
  EXPECT_EQ(s.State().GetCurrentDiamonds(), 5000 - 75) << "paid once";
  // Two are character 0 and the new one. Counting all 16 would also reveal a second unlock on
  // another page.
  EXPECT_EQ(s.CountUnlocked(false, 0, 16), 2) << "unlocked once";
  EXPECT_EQ(s.g.game.CountAnalyticsEvent("CharacterUnlocked"), 1);
  EXPECT_EQ(s.g.game.CountAnalyticsEvent("DiamondsChanged"), 1);
}

TEST(RandomUnlockInput, APageSwipedToDuringThePulsesKeepsTheRarityAndPriceItStartedWith) {
  Customization s(Diamonds(5000));
  ASSERT_TRUE(s.Tap("UnlockRandomButton"));
  ASSERT_TRUE(s.Tap("RightArrow")) << "the arrows still move";
  EXPECT_EQ(s.Text("Panel/PanelObjectsGroup/Rarity"), "RARE");
  s.WatchPulses();
  // The purchase belongs to the common page it was started from. If the rarity were read again at
  // the end, an item from 6-11 would be unlocked for 300 instead of one from 0-5 for 75.
  EXPECT_EQ(s.CountUnlocked(false, 0, 6), 2);
  EXPECT_EQ(s.CountUnlocked(false, 6, 16), 0);
  EXPECT_EQ(s.State().GetCurrentDiamonds(), 5000 - 75);
  EXPECT_EQ(s.Text("UnlockRandomButton/Value"), "300") << "the page in front is still the rare one";
}

TEST(RandomUnlockInput, AHoopUnlockIsReportedWithTheHoopsTotals) {
  Customization s(Diamonds(75));
  ASSERT_TRUE(s.Tap("HoopsButton"));
  const std::vector<bool> before = s.State().GetHoopUnlockedStatuses();
  ASSERT_TRUE(s.Tap("UnlockRandomButton"));
  s.WatchPulses();
  int unlocked = -1;
  for (int i = 0; i < 12; ++i) {
    if (s.State().GetHoopUnlockedStatus(i) != before[i]) unlocked = i;
  }
  // Hoop 0 is owned from the start and cannot be the new one. Together with the next line this
  // places the result among the locked commons, 1-5.
  ASSERT_GE(unlocked, 1);
  EXPECT_LT(unlocked, 6);
  EXPECT_EQ(s.State().GetCurrentDiamonds(), 0);
  EXPECT_EQ(s.g.game.CountAnalyticsEvent("CharacterUnlocked"), 0);
  const auto& calls = s.g.game.measurements.calls;
  const auto event = std::find_if(calls.begin(), calls.end(), [](const auto& call) {
    return call.operation == "analytics.LogEvent" && call.name == "HoopUnlocked";
  });
  ASSERT_NE(event, calls.end());
  // The total of 2 is hoop 0 plus the new hoop. Characters are not part of it, although character
  // 0 is unlocked as well.
  const std::vector<engine::AnalyticsParameter> expected = {{"TotalUnlockedHoops", int64_t{2}},
                                                            {"HoopUnlockedID", int64_t{unlocked}}};
  EXPECT_EQ(event->parameters, expected);
  EXPECT_EQ(s.State().GetCurrentHoop(), 0) << "not chosen";
}

TEST(RandomUnlockInput, ALockedSlotCannotBeChosen) {
  Customization s(Diamonds(0));
  EXPECT_FALSE(s.TapSlot(3)) << "a locked slot has no button";
  // Calls the handler directly, past the missing button, so the refusal has to come from the
  // screen itself.
  s.Screen().ItemButtonCallback(4);
  EXPECT_EQ(s.State().GetCurrentPlayerSkin(), 0);
  // The key must be absent altogether: a refused choice may not even write the default skin.
  EXPECT_FALSE(s.g.game.store.GetInt("currentPlayerSkin").has_value());
}

TEST(Choosing, TheLegendaryHoopsPageHoldsHoopsTenAndElevenAndTheFirstBecomesCurrent) {
  Customization s(Diamonds(0, [](engine::MemoryStore& st) { st.SetInt("hoopUnlockedStatuses_10", 1); }));
  ASSERT_TRUE(s.Tap("HoopsButton"));
  ASSERT_TRUE(s.Tap("RightArrow"));
  EXPECT_EQ(s.Text("Panel/PanelObjectsGroup/Rarity"), "RARE");
  // The group names count from 1 while slots count from 0, so ItemGroup10 is slot 9 with hoop 9,
  // the last of the four rare hoops.
  EXPECT_EQ(s.Shown("Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group2/ItemGroup10"), true);
  EXPECT_EQ(s.Shown("Panel/PanelObjectsGroup/Scroll View/Viewport/Content/Group2/ItemGroup11"), false)
      << "four rare hoops";
  ASSERT_TRUE(s.Tap("RightArrow"));
  EXPECT_EQ(s.Text("Panel/PanelObjectsGroup/Rarity"), "LEGENDARY");
  EXPECT_FALSE(s.Shown("Panel/PanelObjectsGroup/RightArrow"));
  for (int slot = 12; slot < 18; ++slot)
    EXPECT_EQ(s.Screen().GetItem(slot)->IsActiveSelf(), slot < 14) << "slot " << slot;
  // Slots and hoops part ways here. Each page has six slots but the rare page fills just four, so
  // the legendary page starts at slot 12 with hoop 10.
  ASSERT_TRUE(s.TapSlot(12));
  EXPECT_EQ(s.State().GetCurrentHoop(), 10);
  EXPECT_EQ(s.g.game.store.GetInt("currentHoop", -1), 10);
  EXPECT_TRUE(s.SlotShows(12, "BGSelected"));
  EXPECT_FALSE(s.SlotShows(13, "Button")) << "hoop 11 is still locked";
  const auto* info = s.Screen().GetCurrentSpawned()->GetComponent<HoopInfo>();
  // Fatal, because the next lines read through the pointer.
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(s.Text("PreviewArea/Preview/Name"), info->name);
  EXPECT_EQ(info->name, GameData::instance->GetHoop(10)->GetComponent<HoopInfo>()->name);
}

TEST(Choosing, TheChosenCharacterAndHoopAreWhatTheNextMatchPlaysWith) {
  // Neither item is the default 0, so a match that ignored the choice would be noticed.
  Customization s(Diamonds(0, [](engine::MemoryStore& st) {
    st.SetInt("characterUnlockedStatuses_8", 1);
    st.SetInt("hoopUnlockedStatuses_2", 1);
  }));
  // Character 8 is in the rare group, so its slot can be tapped only after turning the page. Hoop
  // 2 below is on the hoops panel's first page.
  ASSERT_TRUE(s.Tap("RightArrow"));
  ASSERT_TRUE(s.TapSlot(8));
  EXPECT_EQ(s.State().GetCurrentPlayerSkin(), 8);
  ASSERT_TRUE(s.Tap("HoopsButton"));
  ASSERT_TRUE(s.TapSlot(2));
  EXPECT_EQ(s.State().GetCurrentHoop(), 2);
  ASSERT_TRUE(s.Tap("BackButton"));
  ASSERT_TRUE(s.g.Tap(MainMenuScreen, "TapToPlay"));
  // The match is inspected only once it has started, with ten seconds as the limit, since the skin
  // and the hoop are read from the running match.
  ASSERT_TRUE(s.g.game.RunUntil([] { return GameplayManager::instance->GetGameplayStarted(); }, 10));

  const GameplayManager& match = *GameplayManager::instance;
  const engine::Node* skin = match.GetMainPlayer()->GetPlayerSkinTransform();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->GetComponent<PlayerInfo>()->name,
            GameData::instance->GetCharacter(8)->GetComponent<PlayerInfo>()->name);
  const engine::Node* hoop = match.GetSpawnedHoop();
  ASSERT_NE(hoop, nullptr);
  EXPECT_EQ(hoop->GetComponent<HoopInfo>()->name,
            GameData::instance->GetHoop(2)->GetComponent<HoopInfo>()->name);
  // The hoop's own net, simulated and pushed by the chosen character's capsules.
  const engine::Node* net = hoop->Find("Visual/Net");
  ASSERT_NE(net, nullptr);
  const auto* cloth = net->GetComponent<engine::Cloth>();
  ASSERT_NE(cloth, nullptr);
  EXPECT_TRUE(cloth->IsActiveAndEnabled());
  // The cloth may hold capsules from elsewhere too, so those below the chosen skin are counted and
  // one is enough.
  int fromSkin = 0;
  for (const engine::CapsuleCollider* capsule : cloth->GetCapsuleColliders())
    fromSkin += capsule->GetNode().IsChildOf(*skin);
  EXPECT_GT(fromSkin, 0);
}

TEST(Choosing, ThePreviewIsALookOnlyCopyOfTheCurrentItemAndGoesWithTheScreen) {
  Customization s(Diamonds(0));
  engine::Node* copy = s.Screen().GetCurrentSpawned();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<PlayerInfo>()->name,
            GameData::instance->GetCharacter(0)->GetComponent<PlayerInfo>()->name);
  EXPECT_TRUE(copy->IsActiveInHierarchy());
  EXPECT_FALSE(copy->Find("Group/Main")->IsActiveSelf()) << "no rarity ring under the preview";
  EXPECT_TRUE(s.Screen().charGroup->Find("Shadow")->IsActiveSelf());
  // A body left enabled could let physics move the preview, which is there only to be looked at.
  for (const auto* body : copy->GetComponentsInChildren<engine::Rigidbody>(true))
    EXPECT_FALSE(body->IsEnabled());
  EXPECT_TRUE(s.Screen().previewCamera->IsEnabled());
  ASSERT_TRUE(s.Tap("HoopsButton"));
  EXPECT_FALSE(s.Screen().charGroup->Find("Shadow")->IsActiveSelf());
  // Read before time passes, so that a still hoop gives the same value again and fails the check.
  const float turned = s.Screen().hoopGroup->GetRotation().y;
  s.g.game.RunSeconds(1);
  EXPECT_NE(s.Screen().hoopGroup->GetRotation().y, turned) << "the hoop turns";
  ASSERT_TRUE(s.Tap("BackButton"));
  EXPECT_FALSE(s.Screen().previewCamera->IsEnabled());
  // The camera goes off with the tap, but the preview is checked for removal after one more frame.
  s.g.game.RunFrames(1);
  EXPECT_EQ(s.Screen().GetCurrentSpawned(), nullptr);
}

TEST(Pages, ASwipeChangesLabelDotsArrowsAndPriceAndEachPanelKeepsItsLastPage) {
  Customization s(Diamonds(0));
  auto& engine = s.g.game.GetEngine();
  // A slow drag of two thirds of a page to the left, held still before the finger lifts.
  const engine::Node& view = s.Node("Panel/PanelObjectsGroup/Scroll View");
  const auto* canvas = engine::Canvas::FindFor(view);
  const glm::vec2 centre = canvas->GetElementScreenRect(view).GetCenter();
  engine.GetInput().InjectPointerDown(centre);
  s.g.game.RunFrames(1);
  // 210 canvas units are two thirds of a page about 315 wide. The scale factor turns them into
  // pixels, so the drag covers the same part of a page at any resolution: with a factor of 2 it is
  // 420 pixels.
  const glm::vec2 end = centre - glm::vec2(canvas->GetScaleFactor() * 210, 0);
  for (int step = 1; step <= 10; ++step) {
    engine.GetInput().InjectPointerMove(centre + (end - centre) * (static_cast<float>(step) / 10));
    s.g.game.RunFrames(1);
  }
  // Repeating the same position for 30 frames takes the speed out of the drag, so its length and
  // not a flick turns the page.
  for (int still = 0; still < 30; ++still) {
    engine.GetInput().InjectPointerMove(end);
    s.g.game.RunFrames(1);
  }
  engine.GetInput().InjectPointerUp(end);
  // The rarity can change while the page is still moving, so another second is run before the
  // labels and arrows are read.
  ASSERT_TRUE(s.g.game.RunUntil([&] { return s.Screen().GetRarityInFront() == 2; }, 3));
  s.g.game.RunSeconds(1);
  EXPECT_EQ(s.Text("Panel/PanelObjectsGroup/Rarity"), "RARE");
  EXPECT_EQ(s.Text("UnlockRandomButton/Value"), "300");
  EXPECT_TRUE(s.Shown("Panel/PanelObjectsGroup/DotsGroup/FilledDot2"));
  EXPECT_FALSE(s.Shown("Panel/PanelObjectsGroup/DotsGroup/FilledDot1"));
  EXPECT_TRUE(s.Shown("Panel/PanelObjectsGroup/LeftArrow"));
  EXPECT_TRUE(s.Shown("Panel/PanelObjectsGroup/RightArrow"));

  ASSERT_TRUE(s.Tap("HoopsButton"));
  EXPECT_EQ(s.Text("Panel/PanelObjectsGroup/Rarity"), "COMMON") << "the hoops panel's own page";
  ASSERT_TRUE(s.Tap("RightArrow"));
  ASSERT_TRUE(s.Tap("RightArrow"));
  // No legendary hoop is unlocked here, so this is the first price of that group.
  EXPECT_EQ(s.Text("UnlockRandomButton/Value"), "1000");
  // The characters panel was left on its second page and the hoops panel on its third. Going back
  // and forth shows that neither overwrites the other's page.
  ASSERT_TRUE(s.Tap("CharactersButton"));
  EXPECT_EQ(s.Text("Panel/PanelObjectsGroup/Rarity"), "RARE");
  ASSERT_TRUE(s.Tap("HoopsButton"));
  EXPECT_EQ(s.Text("Panel/PanelObjectsGroup/Rarity"), "LEGENDARY");
}

struct VideoCase {
  const char* name;
  std::vector<bool> rewarded;  // the videos watched to their end, rewarded or skipped
  // Thirty diamonds for each rewarded video. A skipped one adds nothing but still uses up one of
  // the three, so false, true, false credits 30 and switches the button off.
  int credited;
  bool enabledAfter;
};

void PrintTo(const VideoCase& c, std::ostream* out) { *out << c.name; }

class VideoButton : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoButton, CreditsEachRewardAndSwitchesOffAfterThreeEndedVideos) {
  const VideoCase& c = GetParam();
  Customization s(Diamonds(10));
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(s.g.game.store.GetInt("AdButtonLastDisabledTime", -1), 0) << "the first check stores 0";
  for (bool rewarded : c.rewarded) s.WatchVideo(rewarded);
  EXPECT_EQ(s.State().GetCurrentDiamonds(), 10 + c.credited);
  EXPECT_EQ(s.Screen().IsAdButtonEnabled(), c.enabledAfter);
  EXPECT_EQ(s.Shown("PreviewArea/Preview/PlayAdGroup/DisabledIcon"), !c.enabledAfter);
  EXPECT_EQ(s.g.game.ads.Count("ShowRewardedVideo CustomizationScreenRewardedAd"),
            static_cast<int>(c.rewarded.size()));
  // The icon alone would not prove that the button is off, so the spot for a tap has to be gone as
  // well.
  EXPECT_EQ(MenuController::GetButtonSpot(s.Node("PreviewArea/Preview/PlayAdGroup/BG")).has_value(),
            c.enabledAfter)
      << "a switched-off button cannot be tapped";
}

INSTANTIATE_TEST_SUITE_P(Rewards, VideoButton,
                         ::testing::Values(VideoCase{"OneWatched", {true}, 30, true},
                                           VideoCase{"TwoWatched", {true, true}, 60, true},
                                           VideoCase{"ThreeWatched", {true, true, true}, 90, false},
                                           VideoCase{"SkippedOnesCountToo", {false, true, false}, 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One stored switch-off time and one wait. The screen opens twice in each case: once before the
// clock moves and once after.
struct CooldownCase {
  const char* name;
  int storedFromNow;  // seconds the stored switch-off time lies after now (negative: before)
  int waited;         // seconds until the screen opens again
  bool enabled;
};

void PrintTo(const CooldownCase& c, std::ostream* out) { *out << c.name; }

class VideoCooldown : public ::testing::TestWithParam<CooldownCase> {};

TEST_P(VideoCooldown, TheButtonComesBackOnlyOnAnOpeningMoreThanACooldownLater) {
  const CooldownCase& c = GetParam();
  // Converts the test engine's start time to local time through a device of its own, because the
  // seed needs the number before the game exists.
  const auto local =
      engine::Device(engine::DeviceDef{"true", [] { return engine::test::TestEngine::START_TIME; }});
  const int now = static_cast<int>(game::CustomizationScreen::SecondsSinceReferenceDay(local.LocalTime()));
  // Capturing by reference is enough, since the seed is used while the screen is being set up and
  // both variables outlive that.
  Customization s(Diamonds(
      0, [&](engine::MemoryStore& st) { st.SetInt("AdButtonLastDisabledTime", now + c.storedFromNow); }));
  s.MoveClock(std::chrono::seconds(c.waited));
  s.Reopen();
  EXPECT_EQ(s.Screen().IsAdButtonEnabled(), c.enabled);
  if (c.storedFromNow > 0) {
    // The expected value is `now` without the wait. The first opening, before the clock moved,
    // already replaced the future time, and the second must not restart the cooldown.
    EXPECT_EQ(s.g.game.store.GetInt("AdButtonLastDisabledTime", -1), now)
        << "a time in the future is counted from the first opening that sees it";
  }
}

// The limit itself still counts as waiting: 1800 seconds leave the button off and 1801 switch it
// on. With a stored time one day ahead, the wait is 1801 seconds from the first opening and not a
// day more.
INSTANTIATE_TEST_SUITE_P(
    WallClock, VideoCooldown,
    ::testing::Values(CooldownCase{"JustSwitchedOff", 0, 0, false},
                      CooldownCase{"ExactlyACooldownLater", 0, COOLDOWN, false},
                      CooldownCase{"ASecondMore", 0, COOLDOWN + 1, true},
                      CooldownCase{"LongAgo", -COOLDOWN * 10, 0, true},
                      CooldownCase{"ClockSetBackADay", 86400, 0, false},
                      CooldownCase{"ClockSetBackADayThenACooldown", 86400, COOLDOWN + 1, true},
                      CooldownCase{"ClockSetBackYears", 400 * 86400, COOLDOWN + 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VideoButtonFaults, ThreeVideosThenTheCooldownRunsFromTheLastOnTheWallClock) {
  Customization s(Diamonds(0));
  for (int i = 0; i < 3; ++i) s.WatchVideo(true);
  const auto stored = s.g.game.store.GetInt("AdButtonLastDisabledTime");
  ASSERT_TRUE(stored.has_value());
  EXPECT_GT(*stored, 0);
  // Opening at exactly the cooldown must neither enable the button nor start the wait again, so
  // one more second is enough for the next opening.
  s.MoveClock(std::chrono::seconds(COOLDOWN));
  s.Reopen();
  EXPECT_FALSE(s.Screen().IsAdButtonEnabled());
  s.MoveClock(std::chrono::seconds(1));
  s.Reopen();
  EXPECT_TRUE(s.Screen().IsAdButtonEnabled());
  // The count starts over when the button comes back, otherwise it would still stand at the limit
  // of three.
  EXPECT_EQ(s.Screen().GetAdsShownCount(), 0);
}

TEST(VideoButtonFaults, NoVideoOrAFailedOneCreditsNothingAndLeavesTheScreenFree) {
  Customization s(Diamonds(5));
  s.g.game.ads.available = false;
  ASSERT_TRUE(s.Tap("BG"));
  EXPECT_TRUE(s.g.Menus().IsOnTop(NoAdsAvailablePopup));
  ASSERT_TRUE(s.g.Tap(NoAdsAvailablePopup, "OKButton"));
  // A request that found no video must not use up one of the three.
  EXPECT_EQ(s.Screen().GetAdsShownCount(), 0) << "nothing was shown";
  EXPECT_FALSE(s.Screen().IsWaitingForAd());

  s.g.game.ads.available = true;
  ASSERT_TRUE(s.Tap("BG"));
  // Neither a reward nor a close is reported after the failure, so the failure alone has to end
  // the wait.
  s.g.game.ads.ReportShowFailed("no fill");
  s.g.game.RunFrames(2);
  EXPECT_EQ(s.State().GetCurrentDiamonds(), 5);
  EXPECT_FALSE(s.Screen().IsWaitingForAd());
  ASSERT_TRUE(s.Tap("BG")) << "the button answers again";
  // Closing without a reward must also free the screen, which the back button then shows by
  // leaving.
  s.g.game.ads.ReportClosed();
  s.g.game.RunSeconds(1.1);
  ASSERT_TRUE(s.Tap("BackButton"));
  EXPECT_TRUE(s.g.Menus().IsOnTop(MainMenuScreen));
}

TEST(VideoButtonFaults, ATapWhileAVideoIsAwaitedAsksForNoSecond) {
  Customization s(Diamonds(0));
  ASSERT_TRUE(s.Tap("BG"));
  // The button still takes the tap while the video is awaited. What must not happen is a second
  // request, which the count below shows.
  EXPECT_TRUE(s.Tap("BG"));
  EXPECT_EQ(s.g.game.ads.Count("ShowRewardedVideo"), 1);
  s.g.game.ads.ReportRewarded("CustomizationScreenRewardedAd");
  s.g.game.ads.ReportClosed();
  s.g.game.RunSeconds(1.1);
  EXPECT_EQ(s.State().GetCurrentDiamonds(), 30);
  EXPECT_EQ(s.Text("TopBar/Diamonds/Value"), "30");
}

// In the store, 1 stands for a pending tutorial and 100 for a finished one.
TEST(Tutorial, WhilePendingItShowsAndHoldsTheBackKeyAndItsOkEndsItForGood) {
  Customization s(Diamonds(0, [](engine::MemoryStore& st) { st.SetInt("CustomizationTutorialStatus", 1); }));
  EXPECT_TRUE(s.Shown("TutorialGroup"));
  EXPECT_FALSE(s.Screen().charGroup->Find("Shadow")->IsActiveSelf());
  s.g.PressKey(engine::Key::Escape);
  EXPECT_TRUE(s.g.Menus().IsOnTop(CustomizationScreen));
  ASSERT_TRUE(s.Tap("OKButton"));
  EXPECT_FALSE(s.Shown("TutorialGroup"));
  EXPECT_TRUE(s.Screen().charGroup->Find("Shadow")->IsActiveSelf());
  EXPECT_EQ(s.g.game.store.GetInt("CustomizationTutorialStatus", -1), 100);
  // A new opening shows that the tutorial stays finished, and the second press of the back key
  // shows that the screen no longer holds it.
  s.Reopen();
  EXPECT_FALSE(s.Shown("TutorialGroup"));
  s.g.PressKey(engine::Key::Escape);
  EXPECT_TRUE(s.g.Menus().IsOnTop(MainMenuScreen));
}

TEST(BackKey, APopupOverTheScreenKeepsItsBackKeyFromLeaving) {
  Customization s(Diamonds(0));
  // With no diamonds the tap opens the popup instead of starting an unlock, so no running unlock
  // can be what blocks the back key.
  ASSERT_TRUE(s.Tap("UnlockRandomButton"));
  ASSERT_TRUE(s.g.Menus().IsOnTop(NotEnoughDiamondsPopup));
  s.g.PressKey(engine::Key::Escape);
  // The whole stack is compared, so a key press that closed the popup and also left the screen
  // would be noticed.
  EXPECT_EQ(s.g.Stack(), (std::vector<MenuType>{CustomizationScreen})) << "only the popup closed";
}

// Every count of unlocks in every rarity group: the page shows the price table's next price, the
// button hides when the group is complete, and the main menu's dot lights exactly when it is affordable.
struct GroupCase {
  const char* name;
  bool hoops;
  // Counts from 1, as the pages do; the test turns the page rarity - 1 times to get there.
  int rarity;
  // Index of the group's first item, used both for the unlock flags and as the offset into the
  // price table.
  int start;
  int size;
  bool dotted;  // the main menu's dot looks at this group
};

void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.name; }

class PriceTables : public ::testing::TestWithParam<GroupCase> {};

TEST_P(PriceTables, PageAndRedDotAgreeWithTheTableAtEveryCountOfUnlocks) {
  const GroupCase& c = GetParam();
  // Indexed by the group's start plus the number unlocked in it: rare hoops start at 6, so with
  // two unlocked the next costs table[8] = 700. Entry 0 is never read, as the first item is owned
  // from the start.
  const std::vector<int> table =
      c.hoops ? std::vector<int>{0, 75, 125, 175, 225, 275, 300, 500, 700, 900, 1000, 1675}
              : std::vector<int>{0,   75,  125,  175,  225,  275,  300,  500,
                                 700, 900, 1100, 1300, 1500, 2500, 3500, 4500};
  MenuGame g(MenuGame::Returning);
  GameStateManager& state = *GameStateManager::instance;
  auto& screen = *g.ScreenAs<game::CustomizationScreen>(CustomizationScreen);
  const auto* dot = g.Screen(MainMenuScreen)->GetNode().Find("Customization/RedDot");
  // The first common item is owned from the start, so that group begins at one. The other groups
  // can be empty. The last round is the completed group.
  for (int unlocked = c.start == 0 ? 1 : 0; unlocked <= c.size; ++unlocked) {
    SCOPED_TRACE("unlocked " + std::to_string(unlocked));
    // Nothing cheaper elsewhere: every other group is complete.
    std::vector<bool> flags(c.hoops ? 12 : 16, true);
    // Locks the rest of the group from the back: for rare hoops with two unlocked, 8 and 9 are
    // locked.
    for (int i = c.start + unlocked; i < c.start + c.size; ++i) flags[i] = false;
    if (c.hoops) {
      state.SetHoopUnlockedStatuses(flags);
      state.SetCharacterUnlockedStatuses(std::vector<bool>(16, true));
    } else {
      state.SetCharacterUnlockedStatuses(flags);
      state.SetHoopUnlockedStatuses(std::vector<bool>(12, true));
    }
    const bool complete = unlocked == c.size;
    const int price = complete ? -1 : table[c.start + unlocked];
    for (int offset : {-1, 0}) {
      // Tries one diamond too few and then the exact price. A complete group gets far more than
      // any price, so a dark dot cannot be put down to the balance.
      state.SetCurrentDiamonds(complete ? 100000 : price + offset);
      g.Menus().ShowMenu(CustomizationScreen, "");
      g.game.RunFrames(1);
      if (c.hoops) screen.HoopsButtonCallback();
      // The steps are counted from page 1, so this relies on each opening starting there and not
      // on the page left in the previous round.
      for (int r = 1; r < c.rarity; ++r) screen.LeftRightArrowButtonCallback(1);
      // With the group complete there is no next item, and the price is -1.
      EXPECT_EQ(screen.GetNextUnlockItemPrice(), price);
      const engine::Node* button = screen.GetNode().Find("UnlockRandomButton");
      EXPECT_EQ(button->IsActiveSelf(), !complete);
      if (!complete) {
        EXPECT_EQ(button->Find("Value")->GetComponent<engine::Text>()->text, std::to_string(price));
      }
      g.Menus().ShowMenu(MainMenuScreen, "");
      g.game.RunFrames(1);
      // The dot is read after a return to the main menu with the new balance. It must be lit at
      // the exact price and dark one diamond below.
      EXPECT_EQ(dot->IsActiveSelf(), c.dotted && !complete && offset == 0)
          << "balance " << state.GetCurrentDiamonds();
    }
  }
}

// The starts and sizes cover the 16 characters and 12 hoops without gaps or overlaps. The
// legendary hoops are expected to leave the dot dark even when one is affordable.
INSTANTIATE_TEST_SUITE_P(Groups, PriceTables,
                         ::testing::Values(GroupCase{"CommonCharacters", false, 1, 0, 6, true},
                                           GroupCase{"RareCharacters", false, 2, 6, 6, true},
                                           GroupCase{"LegendaryCharacters", false, 3, 12, 4, true},
                                           GroupCase{"CommonHoops", true, 1, 0, 6, true},
                                           GroupCase{"RareHoops", true, 2, 6, 4, true},
                                           GroupCase{"LegendaryHoopsOutOfTheDot", true, 3, 10, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClockCase {
  const char* name;
  engine::LocalDateTime time;
  int64_t seconds;
};

void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class ReferenceDay : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ReferenceDay, CountsWholeSecondsOfTheLocalWallClock) {
  EXPECT_EQ(game::CustomizationScreen::SecondsSinceReferenceDay(GetParam().time), GetParam().seconds);
}

// Fields are set by name, so the order of the members does not matter, and those not set here keep
// their defaults.
engine::LocalDateTime At(int year, int month, int day, int hour, int minute, int second) {
  engine::LocalDateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

// The count starts at 0 on 30 November 2019 and is negative before it. Noon and 30 seconds is 12 *
// 3600 + 30 = 43230. Up to 1 March 2020 there are 1 + 31 + 31 + 29 = 92 days, and ten years hold
// 3650 days plus the leap days of 2020, 2024 and 2028.
INSTANTIATE_TEST_SUITE_P(
    Days, ReferenceDay,
    ::testing::Values(ClockCase{"TheDayItself", At(2019, 11, 30, 0, 0, 0), 0},
                      ClockCase{"ASecondBefore", At(2019, 11, 29, 23, 59, 59), -1},
                      ClockCase{"NextDayAtNoon", At(2019, 12, 1, 12, 0, 30), 86400 + 43230},
                      ClockCase{"OverTheLeapDay", At(2020, 3, 1, 0, 0, 0), 92LL * 86400},
                      ClockCase{"TenYearsOn", At(2029, 11, 30, 0, 0, 0), 3653LL * 86400}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing

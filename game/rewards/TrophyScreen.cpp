/*
 * Runs the end of a tournament from the trophy's entry to the next menu. Enable updates the
 * counters, picks the images for numWins and starts the trophy's coroutine. With at least one win,
 * LookInsideCallback asks AdsManager for a video, and the answer returns through the event joined
 * in Init. waitingForAdToFinish ties the two together: while it is set, the back button is ignored
 * and a result is accepted. Both ways out call EndTournament before they open the next menu.
 */
#include "game/rewards/TrophyScreen.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/platform/AdMediationService.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/match/GameplayManager.h"
#include "game/mathutil/MyMath.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

namespace {

// Progress per second: the entry runs from 0 to 1 in half a second.
constexpr float ENTRY_SPEED = 2.0f;
constexpr float ENTRY_DELAY = 0.15f;
constexpr float REST_SECONDS = 1.0f;
// Radians per second, so one full swing takes 2π / 25, about a quarter of a second.
constexpr float WOBBLE_SPEED = 25.0f;
constexpr float WOBBLE_DAMPING = 1.5f;
// Four swings, about a second.
constexpr float WOBBLE_END = 8 * glm::pi<float>();

void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

void ShowChild(const engine::Ref<engine::Node>& parent, const char* name, bool shown) {
  if (engine::Node* child = parent ? parent->Find(name) : nullptr) child->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& label, int value) {
  if (label) label->text = std::to_string(value);
}

void PlaySound(const char* name) {
  if (AudioManager::instance) AudioManager::instance->PlaySoundEffect(name);
}

}  // namespace

void TrophyScreen::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
  if (AdsManager::instance)
    adConnection = AdsManager::instance->TrophyScreenAdFinished().Connect(
        [this](bool watched) { TrophyScreenAdFinished(watched); });
  // The resting place is read once, here, because AnimateTrophy moves this same node; read later,
  // it could be a place in mid-animation.
  if (trophyGroup) trophyFinalPosition = trophyGroup->GetLocalPosition();
  trophyStartPosition = trophyFinalPosition + glm::vec3(0, TROPHY_DROP, 0);
  trophyFinalScale = glm::vec3(1);
  trophyStartScale = glm::vec3(TROPHY_START_SCALE);
}

void TrophyScreen::Enable(const std::string& arguments) {
  BaseMenu::Enable(arguments);
  waitingForAdToFinish = false;
  GameStateManager* state = GameStateManager::instance;
  // Kept in a member because the diamonds are worked out from it later, when the video has been
  // watched.
  numWins = state ? state->GetCurrentTournament().GetNumberOfWins() : 0;
  if (state) {
    state->SetNumTournamentsPlayed(state->GetNumTournamentsPlayed() + 1);
    if (numWins == 3) {
      state->SetTrophiesWonGold(state->GetTrophiesWonGold() + 1);
      if (AnalyticsManager::instance)
        AnalyticsManager::instance->LogCustomEvent(
            "GoldTrophyWon", {{"CurrentTotalGoldTrophies", state->GetTrophiesWonGold()}});
    }
    // Written after the award above, so a gold trophy just won is already in the number shown.
    SetText(diamondValue, state->GetCurrentDiamonds());
    SetText(trophiesValue, state->GetTrophiesWonGold());
  }
  const bool won = numWins > 0;
  Show(titleText, won);
  Show(lookInside, won);
  // Hidden at first even after a win; ShowNoThanksAfterSomeTime brings it up. A lost tournament
  // gets the continue button at once.
  Show(noThanks, false);
  Show(continueButton, !won);
  if (engine::Node* lost = GetNode().Find("YouLost")) lost->SetActive(!won);
  if (won) {
    StartCoroutine("ShowNoThanksAfterSomeTime", ShowNoThanksAfterSomeTime());
  } else {
    // The images keep their state between visits, so a loss must hide whatever an earlier trophy
    // left showing.
    for (const char* image : {"TrophyGold", "TrophySilver", "TrophyBronze"})
      ShowChild(trophyGroup, image, false);
  }
  for (const char* sparkle : {"Sparkle1", "Sparkle2", "Sparkle3"}) ShowChild(trophyGroup, sparkle, false);
  ShowChild(trophyGroup, "ShineLine", won);
  // One image matches the wins, and there are as many sparkles as wins: 2 wins show silver with
  // Sparkle1 and Sparkle2.
  if (won) {
    ShowChild(trophyGroup, "TrophyGold", numWins == 3);
    ShowChild(trophyGroup, "TrophySilver", numWins == 2);
    ShowChild(trophyGroup, "TrophyBronze", numWins == 1);
    ShowChild(trophyGroup, "Sparkle1", true);
    ShowChild(trophyGroup, "Sparkle2", numWins >= 2);
    ShowChild(trophyGroup, "Sparkle3", numWins == 3);
  }
  StartCoroutine("AnimateTrophy", AnimateTrophy());
}

void TrophyScreen::RemapReferences(engine::ReferenceMap& map) {
  map(diamondValue);
  map(trophiesValue);
  map(trophyGroup);
  map(titleText);
  map(lookInside);
  map(noThanks);
  map(continueButton);
}

// Drops the trophy in, then wobbles it for as long as the screen is up. Without a trophy group it
// ends at once, sounds included.
engine::Coroutine TrophyScreen::AnimateTrophy() {
  auto& time = engine::Engine::Get().GetTime();
  engine::Node* trophy = trophyGroup.Get();
  if (!trophy) co_return;
  trophy->SetLocalPosition(trophyStartPosition);
  trophy->SetLocalScale(trophyStartScale);
  trophy->SetLocalEulerAngles({0, 0, 0});
  PlaySound("TrophyTrumpet");
  co_await engine::WaitForSeconds{ENTRY_DELAY};
  float t = 0;
  while (t < 1) {
    // Unclamped: the trophy overshoots its place and size and settles.
    const float e = MyMath::EaseOutElastic(t);
    // With e at 1.1, for example, the trophy is 7 units past its place (70 - 77) and its scale is
    // 0.38 + 0.62 * 1.1, about 1.06.
    trophy->SetLocalPosition(trophyStartPosition + (trophyFinalPosition - trophyStartPosition) * e);
    trophy->SetLocalScale(trophyStartScale + (trophyFinalScale - trophyStartScale) * e);
    t += ENTRY_SPEED * time.GetDeltaTime();
    co_await engine::EndOfFrame{};
  }
  PlaySound("TrophyCheer");
  // The last frame of the loop was drawn with t below 1, so the exact place and size are set here.
  trophy->SetLocalPosition(trophyFinalPosition);
  trophy->SetLocalScale(trophyFinalScale);
  // Has no end of its own: both ways out stop it by name. Each pass waits at least one frame, so
  // it cannot hold up the game.
  while (true) {
    for (float rest = 0; rest <= REST_SECONDS; rest += time.GetDeltaTime()) co_await engine::EndOfFrame{};
    float amplitude = WOBBLE_DEGREES;
    for (float phase = 0; phase <= WOBBLE_END; phase += WOBBLE_SPEED * time.GetDeltaTime()) {
      trophy->SetLocalEulerAngles({0, 0, std::sin(phase) * amplitude});
      // The cap matters for a frame longer than two thirds of a second, where the loss would
      // exceed the amplitude and turn its sign.
      amplitude -= amplitude * std::min(1.0f, WOBBLE_DAMPING * time.GetDeltaTime());
      co_await engine::EndOfFrame{};
    }
    trophy->SetLocalEulerAngles({0, 0, 0});
  }
}

// The flag must be up before ShowAd, since a development run delivers the result inside that call
// and TrophyScreenAdFinished drops results nobody waits for.
void TrophyScreen::LookInsideCallback() {
  AdsManager* ads = AdsManager::instance;
  const std::string unit = engine::AdMediationService::REWARDED_VIDEO_UNIT;
  // With no video to show nothing would ever answer, and waiting would lock every way out.
  if (ads && ads->IsAdLoaded(unit)) waitingForAdToFinish = true;
  // Called even when no video is loaded, because ShowAd is what opens the popup that tells the
  // player.
  if (ads) ads->ShowAd(unit, AdPlacement::OpenTrophyRewardedAd);
}

void TrophyScreen::TrophyScreenAdFinished(bool watched) {
  if (!waitingForAdToFinish) return;
  if (!watched) {
    // Cleared first, as BackButtonCallback returns without doing anything while it is set.
    waitingForAdToFinish = false;
    BackButtonCallback();
    return;
  }
  if (GameStateManager::instance) SetText(trophiesValue, GameStateManager::instance->GetTrophiesWonGold());
  // A video finished within the first 2 seconds would otherwise let the no-thanks button appear
  // during the delay before the next screen. The waiting flag stays up, so back is still ignored.
  StopCoroutine("ShowNoThanksAfterSomeTime");
  StartCoroutine("NextScreenAfterSometime", NextScreenAfterSometime());
}

engine::Coroutine TrophyScreen::NextScreenAfterSometime() {
  co_await engine::WaitForSeconds{NEXT_SCREEN_DELAY};
  StopCoroutine("AnimateTrophy");
  // Without tuning values the trophy opens for 0 diamonds.
  const int diamonds =
      GameTuningValues::instance ? GameTuningValues::instance->GetTrophyDiamonds(numWins) : 0;
  EndTournament();
  MenuController* menus = menuController ? menuController : MenuController::instance;
  if (menus) menus->ShowMenu(MenuType::DiamondScreen, "1," + std::to_string(diamonds));
  // Lowered only after the next menu is asked for, so no back press can end the tournament a
  // second time on the way.
  waitingForAdToFinish = false;
}

engine::Coroutine TrophyScreen::ShowNoThanksAfterSomeTime() {
  co_await engine::WaitForSeconds{NO_THANKS_DELAY};
  Show(noThanks, true);
  ReportButtonsChanged();
}

void TrophyScreen::BackButtonCallback() {
  if (waitingForAdToFinish) return;
  // The coroutines are stopped before leaving; the trophy's would otherwise go on wobbling.
  StopCoroutine("NextScreenAfterSometime");
  StopCoroutine("ShowNoThanksAfterSomeTime");
  StopCoroutine("AnimateTrophy");
  EndTournament();
  MenuController* menus = menuController ? menuController : MenuController::instance;
  if (menus) menus->ShowMenu(MenuType::MainMenuScreen, "");
}

// Clears the menu list as its last step, so callers must show the next menu after this call, not
// before.
void TrophyScreen::EndTournament() {
  if (GameStateManager::instance) GameStateManager::instance->ResetTournament();
  if (GameplayManager::instance) GameplayManager::instance->Init();
  MenuController* menus = menuController ? menuController : MenuController::instance;
  if (menus) menus->ClearMenusList();
}

}  // namespace game

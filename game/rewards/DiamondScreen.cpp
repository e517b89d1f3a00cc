/*
 * Runs the reward show as a chain of coroutines that hand over to each other through flags. Enable
 * starts the pop-up and, beside it, the wait that ends in the offer. A button, the back key or the
 * video's result then starts one crediting coroutine, which flies the label to the balance and
 * ends in Credit, where the diamonds are added and the screen is left. IsBusy joins four of the
 * flags, and the tap handlers check it before they start anything, which keeps the amount from
 * being credited twice. Each flag therefore has to be set before the coroutine that clears it is
 * started.
 */
#include "game/rewards/DiamondScreen.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/platform/AdMediationService.h"
#include "engine/platform/LogSafe.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/match/FXManager.h"
#include "game/mathutil/MyMath.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/services/AdsManager.h"

namespace game {

namespace {

// Per second: the pop-up, the shrink before a multiplied pop-up, and the flight to the balance.
constexpr float POP_SPEED = 1.5f;
constexpr float SHRINK_SPEED = 2.0f;
constexpr float FLY_SPEED = 1.7f;
constexpr float FIRST_POP_DELAY = 1.0f;
constexpr float OFFER_DELAY = 0.3f;
constexpr float REWARD_SOUND_DELAY = 0.5f;
constexpr float LEAVE_DELAY = 1.0f;
constexpr float DIM_OPACITY = 0.5f;

// An easing value above 1 is cut to 1, so the label never grows beyond its starting scale.
float Clamp01(float f) { return std::clamp(f, 0.0f, 1.0f); }

template <typename T>
T Toward(const T& a, const T& b, float f) {
  return a + (b - a) * Clamp01(f);
}

void Show(const engine::Ref<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// Digits only, at least one, without a sign or spaces.
bool ParseDigits(std::string_view text, int& value) {
  // Nine digits reach at most 999,999,999, which fits a 32-bit int, so the conversion below cannot
  // overflow.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    // from_chars alone would take a leading minus and would stop quietly at the first other
    // character, reading "12x" as 12.
    if (c < '0' || c > '9') return false;
  }
  return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

}  // namespace

// "0,25" gives previous 0 and diamonds 25. "0,25,3" fails, because everything after the first
// comma must be digits. Both numbers are parsed into locals first, so a failure in the second part
// cannot leave the first output changed.
bool DiamondScreen::ParseArguments(const std::string& arguments, int& previous, int& diamonds) {
  const size_t comma = arguments.find(',');
  if (comma == std::string::npos) return false;
  const std::string_view all(arguments);
  int p = 0;
  int n = 0;
  if (!ParseDigits(all.substr(0, comma), p) || !ParseDigits(all.substr(comma + 1), n)) return false;
  if ((p != AFTER_MATCH && p != AFTER_TROPHY) || n > MAX_DIAMONDS) return false;
  previous = p;
  diamonds = n;
  return true;
}

std::string DiamondScreen::ClaimText(int multiplier) {
  return "CLAIM " + std::to_string(multiplier) + "X\nREWARDS";
}

// The label's place is read after the notch adjustment, so a shift made there becomes part of the
// position that the animations start from.
void DiamondScreen::Init() {
  AdjustElementsAffectedByNotch();
  if (diamondCollected) {
    const engine::Node& label = diamondCollected->GetNode();
    diamondsCollectedStartingLocalPosition = label.GetLocalPosition();
    diamondsCollectedStartingScale = label.GetLocalScale();
    diamondsCollectedFinalScale = diamondsCollectedStartingScale * 0.5f;
  }
  BaseMenu::Init();
  // AdsManager must exist by the time Init runs, or no video result reaches this screen. The
  // connection is kept in a member because its callback captures this.
  if (AdsManager::instance)
    adConnection = AdsManager::instance->DiamondsScreenAdFinished().Connect(
        [this](bool watched) { DiamondsScreenAdFinished(watched); });
}

// Clears all the flags first, since a showing that was cut short may have left some set and the
// screen would then count as busy for good.
void DiamondScreen::Enable(const std::string& arguments) {
  BaseMenu::Enable(arguments);
  diamondsCollectedFXPlaying = false;
  diamondScalingUp = false;
  diamondScalingDown = false;
  someEffectPlaying = false;
  waitingForVideo = false;
  // Bad arguments do not stop the show: it runs with "+0" and leaves the way it does after a
  // match.
  if (!ParseArguments(arguments, previousScreen, diamondsCollectedThisTime)) {
    engine::Log::Error(
        "DiamondScreen: arguments '{}' are not \"P,N\" (P 0 or 1, N 0 to {}); nothing to credit",
        engine::LogSafe(arguments), MAX_DIAMONDS);
    previousScreen = AFTER_MATCH;
    diamondsCollectedThisTime = 0;
  }
  if (diamondValue && GameStateManager::instance)
    diamondValue->text = std::to_string(GameStateManager::instance->GetCurrentDiamonds());
  if (diamondCollected) diamondCollected->text = "+" + std::to_string(diamondsCollectedThisTime);
  HideButtons();
  // Set here and not inside the coroutine, so that EnableButtons finds it set when it starts, and
  // the back key is refused during the one-second delay too.
  diamondScalingUp = true;
  if (diamondCollected) diamondCollected->GetNode().SetLocalScale(glm::vec3(0));
  StartCoroutine("ScaleDiamondUp", ScaleDiamondUp(true));
  StartCoroutine("EnableButtons", EnableButtons());
}

void DiamondScreen::RemapReferences(engine::ReferenceMap& map) {
  map(diamondValue);
  map(diamondCollected);
  map(claimButton);
  map(noThanksButton);
  map(continueButton);
}

void DiamondScreen::HideButtons() {
  Show(claimButton, false);
  Show(noThanksButton, false);
  Show(continueButton, false);
}

void DiamondScreen::ShowOffer() {
  Show(claimButton, true);
  Show(noThanksButton, true);
  ReportButtonsChanged();
}

// Does nothing without a label, so the coroutines that call it still run their full time and clear
// their flags.
void DiamondScreen::SetLabel(const glm::vec3& position, const glm::vec3& scale, float opacity) {
  if (!diamondCollected) return;
  engine::Node& label = diamondCollected->GetNode();
  label.SetLocalPosition(position);
  label.SetLocalScale(scale);
  diamondCollected->color.a = opacity;
}

// Gives the balance's place in the coordinates of the label's parent. If the label, balance,
// canvas or parent is missing, it gives the label's own starting place, and the label then shrinks
// where it is.
glm::vec3 DiamondScreen::FlyTarget() const {
  // Found when the flight starts: the balance may have slid or moved for the notch since start-up.
  if (!diamondCollected || !diamondValue) return diamondsCollectedStartingLocalPosition;
  const engine::Node& label = diamondCollected->GetNode();
  const engine::Canvas* canvas = engine::Canvas::FindFor(label);
  const engine::Node* parent = label.GetParent();
  if (!canvas || !parent) return diamondsCollectedStartingLocalPosition;
  // Goes through screen pixels because the two elements may hang under different parents, whose
  // local coordinates cannot be compared.
  const glm::vec2 pixel = canvas->ElementToScreenPoint(diamondValue->GetNode());
  const glm::vec2 local = canvas->ScreenToElementPoint(*parent, pixel);
  return {local.x, local.y, diamondsCollectedStartingLocalPosition.z};
}

// Only the first pop-up waits; the one after a watched video follows the shrink at once. The
// growth itself takes about 0.67 seconds.
engine::Coroutine DiamondScreen::ScaleDiamondUp(bool firstTime) {
  auto& time = engine::Engine::Get().GetTime();
  SetLabel(diamondsCollectedStartingLocalPosition, glm::vec3(0), DIM_OPACITY);
  if (firstTime) co_await engine::WaitForSeconds{FIRST_POP_DELAY};
  float t = 0;
  while (t < 1) {
    const float e = MyMath::EaseOutElastic(t);
    SetLabel(diamondsCollectedStartingLocalPosition, Toward(glm::vec3(0), diamondsCollectedStartingScale, e),
             Toward(DIM_OPACITY, 1.0f, e));
    t += time.GetDeltaTime() * POP_SPEED;
    co_await engine::EndOfFrame{};
  }
  // The loop ends without drawing a frame at t = 1, so the exact end state is set here.
  SetLabel(diamondsCollectedStartingLocalPosition, diamondsCollectedStartingScale, 1);
  // Cleared last, because EnableButtons and DiamondsScreenAdFinishedEffect wait for this flag
  // before they go on.
  diamondScalingUp = false;
}

// Shrinks the label to nothing after a watched video, so that the caller can change its text while
// it cannot be seen.
engine::Coroutine DiamondScreen::ScaleDiamondDown() {
  auto& time = engine::Engine::Get().GetTime();
  SetLabel(diamondsCollectedStartingLocalPosition, diamondsCollectedStartingScale, 1);
  float t = 0;
  while (t < 1) {
    const float a = MyMath::EaseInQuad(t);
    SetLabel(diamondsCollectedStartingLocalPosition, Toward(diamondsCollectedStartingScale, glm::vec3(0), a),
             Toward(1.0f, DIM_OPACITY, a));
    t += time.GetDeltaTime() * SHRINK_SPEED;
    co_await engine::EndOfFrame{};
  }
  SetLabel(diamondsCollectedStartingLocalPosition, glm::vec3(0), DIM_OPACITY);
  diamondScalingDown = false;
}

engine::Coroutine DiamondScreen::EnableButtons() {
  while (diamondScalingUp) co_await engine::EndOfFrame{};
  co_await engine::WaitForSeconds{OFFER_DELAY};
  // The back key may have taken the plain amount meanwhile: an offer now could credit twice.
  if (IsBusy()) co_return;
  // After a trophy neither the multiplier nor the offer counter is touched.
  if (previousScreen == AFTER_TROPHY) {
    Show(continueButton, true);
    ReportButtonsChanged();
    co_return;
  }
  GameStateManager* state = GameStateManager::instance;
  const int rate = GameTuningValues::instance ? GameTuningValues::instance->GetDiamond5xRate() : 0;
  // Compared before the counter is advanced further down, so this offer goes by the value the
  // previous one left. Without a player state the offer is x2.
  const bool five = state && state->GetDiamond5xRateCurrentValue() == rate;
  // The same value is used for the picture, the label and later the payment, so what is shown and
  // what is credited agree.
  multiplierValue = five ? 5 : 2;
  if (claimButton) {
    if (auto* image = claimButton->GetComponent<engine::Image>())
      image->texture = five ? x5Texture : x2Texture;
    // Both labels are switched each time, since an earlier offer may have left the other one
    // visible.
    engine::Node* fiveText = claimButton->Find("5xText");
    engine::Node* twoText = claimButton->Find("2xText");
    if (fiveText) fiveText->SetActive(five);
    if (twoText) twoText->SetActive(!five);
    if (engine::Node* shown = five ? fiveText : twoText) {
      if (auto* label = shown->GetComponent<engine::Text>()) label->text = ClaimText(multiplierValue);
    }
  }
  // Advanced at the offer, whatever the player then chooses.
  if (state) state->IncrementDiamond5xRateCurrentValue();
  ShowOffer();
}

// The buttons are hidden before the busy check, so a second tap finds nothing to press even when
// this call goes no further.
void DiamondScreen::ClaimButtonCallback() {
  HideButtons();
  if (IsBusy()) return;
  AdsManager* ads = AdsManager::instance;
  const std::string unit = engine::AdMediationService::REWARDED_VIDEO_UNIT;
  if (!ads || !ads->IsAdLoaded(unit)) {
    // The manager opens the no-video popup; the offer stays for when it is closed.
    if (ads) ads->ShowAd(unit, AdPlacement::DiamondScreenRewardedAd);
    ShowOffer();
    return;
  }
  // Both flags are set before the video is asked for: a result that comes during the call is then
  // accepted, and the back key cannot take the plain amount while the video runs.
  diamondsCollectedFXPlaying = true;
  waitingForVideo = true;
  ads->ShowAd(unit, AdPlacement::DiamondScreenRewardedAd);
}

// Also serves the back key through HandleBackButton, so it can be called while no button is
// visible. During the pop-up the busy check turns it away.
void DiamondScreen::NoThanksButtonCallback() {
  HideButtons();
  if (IsBusy()) return;
  diamondsCollectedFXPlaying = true;
  StartCoroutine("AddDiamondsAfterSomeTime", AddDiamondsAfterSomeTime());
}

void DiamondScreen::ContinueButtonCallback() {
  // Busy too: with the back key already crediting, continue must not credit a second time.
  NoThanksButtonCallback();
}

// A result nobody waits for is dropped, and clearing the flag drops a repeated one as well. The
// screen stays busy in between, because the claim left diamondsCollectedFXPlaying set.
void DiamondScreen::DiamondsScreenAdFinished(bool watched) {
  if (!waitingForVideo) return;
  waitingForVideo = false;
  StartCoroutine("DiamondsScreenAdFinishedEffect", DiamondsScreenAdFinishedEffect(watched));
}

engine::Coroutine DiamondScreen::PlayDiamondsCollectionFX() {
  auto& time = engine::Engine::Get().GetTime();
  // Worked out once, so the label flies in a straight line even if the balance moves meanwhile.
  const glm::vec3 target = FlyTarget();
  float t = 0;
  while (t < 1) {
    const float a = MyMath::EaseInQuad(t);
    SetLabel(Toward(diamondsCollectedStartingLocalPosition, target, a),
             Toward(diamondsCollectedStartingScale, diamondsCollectedFinalScale, a),
             Toward(1.0f, DIM_OPACITY, a));
    t += time.GetDeltaTime() * FLY_SPEED;
    co_await engine::EndOfFrame{};
  }
  // Scale 0 hides the label before the burst is played at the balance.
  if (diamondCollected) diamondCollected->GetNode().SetLocalScale(glm::vec3(0));
  if (FXManager::instance && diamondValue) FXManager::instance->DiamondCollectedAt(diamondValue->GetNode());
  // Lets Credit go on. The screen stays busy through someEffectPlaying, which the callers set
  // before starting the flight.
  diamondsCollectedFXPlaying = false;
}

engine::Coroutine DiamondScreen::AddDiamondsAfterSomeTime() {
  diamondsCollectedFXPlaying = true;
  someEffectPlaying = true;
  StartCoroutine("PlayDiamondsCollectionFX", PlayDiamondsCollectionFX());
  co_await Credit(diamondsCollectedThisTime);
}

// With N = 20 and x5, a watched video shrinks "+20", pops up "+100" and credits 100. An unwatched
// one flies "+20" straight away and credits 20.
engine::Coroutine DiamondScreen::DiamondsScreenAdFinishedEffect(bool watched) {
  someEffectPlaying = true;
  if (watched) {
    diamondScalingDown = true;
    StartCoroutine("ScaleDiamondDown", ScaleDiamondDown());
    while (diamondScalingDown) co_await engine::EndOfFrame{};
    if (diamondCollected)
      diamondCollected->text = "+" + std::to_string(diamondsCollectedThisTime * multiplierValue);
    diamondScalingUp = true;
    StartCoroutine("ScaleDiamondUp", ScaleDiamondUp(false));
    while (diamondScalingUp) co_await engine::EndOfFrame{};
  } else {
    // Makes the shared product below come out as the plain amount; the next offer sets the
    // multiplier anew.
    multiplierValue = 1;
  }
  diamondsCollectedFXPlaying = true;
  StartCoroutine("PlayDiamondsCollectionFX", PlayDiamondsCollectionFX());
  // The largest product is 1,000,000 × 5 = 5,000,000, well within an int.
  co_await Credit(diamondsCollectedThisTime * multiplierValue);
}

// Both ways of taking the reward end here. It waits for the flight, plays the sound, adds the
// diamonds half a second later and leaves after one more second, which gives the 0.6-second
// count-up time to finish.
engine::Coroutine DiamondScreen::Credit(int amount) {
  while (diamondsCollectedFXPlaying) co_await engine::EndOfFrame{};
  if (AudioManager::instance) AudioManager::instance->PlaySoundEffect("DiamondScreenReward");
  co_await engine::WaitForSeconds{REWARD_SOUND_DELAY};
  if (GameStateManager* state = GameStateManager::instance) {
    // Read before the diamonds are added, as the starting number for the count-up. The end number
    // is read back from the state and not calculated.
    const int before = state->GetCurrentDiamonds();
    state->AddDiamonds(amount);
    StartCoroutine("CountUpBalance", CountUpBalance(before, state->GetCurrentDiamonds()));
  }
  co_await engine::WaitForSeconds{LEAVE_DELAY};
  // Has to be cleared before the next call, which returns without leaving while the screen is
  // busy.
  someEffectPlaying = false;
  BackButtonCallback();
}

engine::Coroutine DiamondScreen::CountUpBalance(int from, int to) {
  auto& time = engine::Engine::Get().GetTime();
  float t = 0;
  while (t < 1 && diamondValue) {
    // Widened to 64 bits so that the difference cannot overflow. From 100 to 120 at t = 0.5 it
    // shows 110; fractions are cut off, so the exact end value is written after the loop.
    diamondValue->text = std::to_string(from + static_cast<int>((static_cast<int64_t>(to) - from) * t));
    t += time.GetDeltaTime() / COUNT_UP_SECONDS;
    co_await engine::EndOfFrame{};
  }
  if (diamondValue) diamondValue->text = std::to_string(to);
}

// The last step of Credit. The back key does not come here but to NoThanksButtonCallback.
void DiamondScreen::BackButtonCallback() {
  if (IsBusy()) return;
  MenuController* menus = menuController ? menuController : MenuController::instance;
  if (!menus) return;
  menus->ClearMenusList();
  menus->ShowMenu(previousScreen == AFTER_TROPHY ? MenuType::MainMenuScreen : MenuType::TournamentScreen, "");
}

}  // namespace game

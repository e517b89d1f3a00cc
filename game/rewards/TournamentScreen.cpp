/*
 * Shows the three rounds as they stood before the latest match and then animates them to the
 * present state. Enable fills the holders from the stored tournament, works out the trophy before
 * and after the latest round and picks the cross that is to land. AnimateWinLoss then lands that
 * cross, changes the trophy, reveals the next opponent and only at its end shows continue, while
 * AnimateExtraElements slides the panel in beside it. Init must have run before, because it
 * records where the slide starts and ends. ShowNextMenu leads to the trophy screen after the final
 * and to the next match otherwise.
 */
#include "game/rewards/TournamentScreen.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/audio/AudioManager.h"
#include "game/boot/GameController.h"
#include "game/match/GameplayManager.h"
#include "game/match/PlayerInfo.h"
#include "game/mathutil/MyMath.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"

namespace game {

namespace {

// Notched screens: the panel sits a little higher and continue a little lower.
constexpr glm::vec3 NOTCH_PANEL_POSITION{0, 30, 0};
constexpr glm::vec3 NOTCH_CONTINUE_POSITION{0, -250, 0};
constexpr float CROSS_SPEED = 3.0f;
// Progress per second: each loop timed with it lasts about 0.67 seconds.
constexpr float TROPHY_STEP_SPEED = 1.5f;
// Unlike the speeds above, the two rates are the share of the remaining distance covered per
// second. In a frame of 0.02 seconds, 6.0 covers 12 percent of what is left.
constexpr float SHRINK_RATE = 6.0f;
constexpr float GROW_RATE = 8.0f;
constexpr float FIRST_WAIT = 1.0f;
constexpr float STEP_WAIT = 0.5f;
// Ordered by trophy number less one, which ShowTrophy relies on: bronze is 1, silver 2 and gold 3.
constexpr std::array<const char*, 3> TROPHY_IMAGES = {"TrophyBronze", "TrophySilver", "TrophyGold"};

// A missing holder, child or Text component is passed over, so a scene may leave out parts.
void SetLabel(engine::Node* holder, const char* path, const std::string& text) {
  engine::Node* node = holder ? holder->Find(path) : nullptr;
  if (auto* label = node ? node->GetComponent<engine::Text>() : nullptr) label->text = text;
}

void SetIcon(engine::Node* node, const std::shared_ptr<engine::Texture>& icon) {
  if (auto* image = node ? node->GetComponent<engine::Image>() : nullptr) image->texture = icon;
}

// Gives null when the game data, the character or its PlayerInfo is missing; SetIcon then puts
// that null on the image.
std::shared_ptr<engine::Texture> CharacterIcon(int index) {
  const engine::Node* model = GameData::instance ? GameData::instance->GetCharacter(index) : nullptr;
  const PlayerInfo* info = model ? model->GetComponent<PlayerInfo>() : nullptr;
  return info ? info->icon : nullptr;
}

// a + (b − a) × f, the factor limited to 0..1.
glm::vec3 Toward(const glm::vec3& a, const glm::vec3& b, float f) {
  // The limit matters on a slow frame: 0.2 seconds at a rate of 6 gives 1.2, which would carry a
  // shrinking scale past 0 into negative values.
  return a + (b - a) * std::clamp(f, 0.0f, 1.0f);
}

}  // namespace

const char* TournamentScreen::TrophyName(int trophy) {
  switch (trophy) {
    case 3: return "GOLD";
    case 2: return "SILVER";
    case 1: return "BRONZE";
    default: return "";
  }
}

// The order counts: the notch places are set before the panel's position is read as the end of the
// slide, and only then is the panel moved aside to the left.
void TournamentScreen::Init() {
  if (GameplayManager::GetNotch()) {
    if (panel) panel->SetLocalPosition(NOTCH_PANEL_POSITION);
    if (continueButton) continueButton->SetLocalPosition(NOTCH_CONTINUE_POSITION);
  }
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
  if (panel) {
    panelFinalPosition = panel->GetLocalPosition();
    panelStartingPosition = panelFinalPosition + glm::vec3(-PANEL_SLIDE, 0, 0);
    panel->SetLocalPosition(panelStartingPosition);
  }
}

// Rounds count from 0 here, while the holders are numbered from 1. Null for a round outside 0-2 or
// a holder that is not set.
engine::Node* TournamentScreen::Holder(int round) const {
  const engine::Ref<engine::Node>* holders[] = {&holder1, &holder2, &holder3};
  return round >= 0 && round < 3 ? holders[round]->Get() : nullptr;
}

// Shows the one picture that matches. Trophy 0 hides all three and leaves the name text as it was.
void TournamentScreen::ShowTrophy(int trophy) {
  engine::Node* group = holder3 ? holder3->Find("TrophyGroup") : nullptr;
  if (!group) return;
  for (size_t i = 0; i < TROPHY_IMAGES.size(); ++i) {
    if (engine::Node* image = group->Find(TROPHY_IMAGES[i]))
      image->SetActive(static_cast<int>(i) + 1 == trophy);
  }
  if (trophy > 0) SetLabel(group, "TrophyName", TrophyName(trophy));
}

void TournamentScreen::Enable(const std::string& arguments) {
  BaseMenu::Enable(arguments);
  const GameStateManager* state = GameStateManager::instance;
  if (!state) return;
  const Tournament& tournament = state->GetCurrentTournament();
  if (diamondValue) diamondValue->text = std::to_string(state->GetCurrentDiamonds());
  if (trophiesValue) trophiesValue->text = std::to_string(state->GetTrophiesWonGold());
  if (title) title->text = tournament.GetName();

  const auto playerIcon = CharacterIcon(state->GetCurrentPlayerSkin());
  // Opponents start with the empty icon. The rounds already played get their real one below, and
  // the next opponent is revealed by AnimateWinLoss.
  const auto emptyIcon = GameData::instance ? GameData::instance->GetEmptyCharacterIcon() : nullptr;
  for (int round = 0; round < 3; ++round) {
    engine::Node* holder = Holder(round);
    if (!holder) continue;
    SetLabel(holder, "PlayerIconGroup/Name", state->GetPlayerName());
    SetLabel(holder, "AIIconGroup/Name", tournament.GetAINameByIndex(round));
    SetIcon(holder->Find("PlayerIconGroup/Icon"), playerIcon);
    SetIcon(holder->Find("AIIconGroup/Icon"), emptyIcon);
    // Hidden each time, because an earlier showing may have left crosses visible.
    for (const char* cross : {"PlayerIconGroup/X", "AIIconGroup/X"}) {
      if (engine::Node* x = holder->Find(cross)) x->SetActive(false);
    }
  }

  // Both start at gold and each lost round takes one step off. With the statuses 1, -1, 0 the
  // first round changes nothing, and the second leaves previousTrophy at gold and nextTrophy at
  // silver, with the player's cross in the second holder as the one to land.
  previousTrophy = nextTrophy = GOLD;
  animatedX = nullptr;
  for (int round = 0; round < 3; ++round) {
    const int status = tournament.GetWinStatusByIndex(round);
    engine::Node* holder = Holder(round);
    if (status == 0 || !holder) continue;
    SetIcon(holder->Find("AIIconGroup/Icon"), CharacterIcon(tournament.GetAISkinIndex(round)));
    // Taken before this round's loss is counted, so after the loop it lags behind nextTrophy by
    // the latest round alone.
    previousTrophy = nextTrophy;
    // The cross marks the loser: the opponent after a win, the player after a loss.
    engine::Node* cross = holder->Find(status == Tournament::WON ? "AIIconGroup/X" : "PlayerIconGroup/X");
    if (status != Tournament::WON) --nextTrophy;
    if (cross) cross->SetActive(true);
    // The cross of the latest round is the one that lands.
    if (round == 2 || tournament.GetWinStatusByIndex(round + 1) == 0) animatedX.Set(cross);
  }
  // Hidden again, because an enlarged copy lands in its place first.
  if (animatedX) animatedX->SetActive(false);
  ShowTrophy(previousTrophy);

  if (continueButton) continueButton->SetActive(false);
  StartCoroutine("AnimateExtraElements", AnimateExtraElements());
  StartCoroutine("AnimateWinLoss", AnimateWinLoss());
}

void TournamentScreen::RemapReferences(engine::ReferenceMap& map) {
  map(diamondValue);
  map(trophiesValue);
  map(title);
  map(holder1);
  map(holder2);
  map(holder3);
  map(panel);
  map(continueButton);
}

// The factor is not limited here, so an easing value above 1 carries the panel past its place
// before it settles. At the fallback speed of 0.75 the slide takes about 1.33 seconds.
engine::Coroutine TournamentScreen::AnimateExtraElements() {
  auto& time = engine::Engine::Get().GetTime();
  if (!panel) co_return;
  panel->SetLocalPosition(panelStartingPosition);
  float t = 0;
  while (t < 1) {
    panel->SetLocalPosition(panelStartingPosition +
                            (panelFinalPosition - panelStartingPosition) * MyMath::EaseOutElastic(t));
    const float speed = menuController ? menuController->GetMenuAnimationSpeed() : 0.75f;
    t += time.GetDeltaTime() * speed;
    co_await engine::EndOfFrame{};
  }
  panel->SetLocalPosition(panelFinalPosition);
}

// Runs the steps strictly one after another. A step with nothing to show is skipped, but the
// pauses between the steps remain.
engine::Coroutine TournamentScreen::AnimateWinLoss() {
  auto& time = engine::Engine::Get().GetTime();
  auto& scene = engine::Engine::Get().GetScene();
  co_await engine::WaitForSeconds{FIRST_WAIT};

  // Removes a copy that is still there if an earlier run was stopped before it reached its own
  // clean-up.
  if (spawnedX) scene.Destroy(spawnedX.Get());
  spawnedX = nullptr;
  if (engine::Node* cross = animatedX.Get(); cross && cross->GetParent()) {
    // The copy lands from in front of the whole screen onto the cross's place.
    const engine::Canvas* canvas = engine::Canvas::FindFor(GetNode());
    // The box is measured on the original, because the copy is moved under the screen's own node
    // and no longer hangs in the holder's layout.
    const auto element = canvas ? canvas->ComputeElement(*cross) : std::nullopt;
    engine::Node* copy = scene.Instantiate(*cross, cross->GetParent());
    copy->SetParent(&GetNode(), false);
    if (canvas && element) {
      auto* rect = copy->GetComponent<engine::UiRect>();
      if (!rect) rect = copy->AddComponent<engine::UiRect>();
      // A box of the same size with its pivot in the middle makes the copy shrink around the
      // cross's centre and not towards a corner.
      rect->SetAnchoredBox({0.5f, 0.5f}, element->rect.GetSize());
      rect->pivot = {0.5f, 0.5f};
      const glm::vec2 centre = element->ToScreen((element->rect.min + element->rect.max) * 0.5f);
      // The centre is carried over through screen pixels into this node's coordinates, since the
      // copy now has a different parent.
      const glm::vec2 local = canvas->ScreenToElementPoint(GetNode(), centre);
      copy->SetLocalPosition({local.x, local.y, 0});
    }
    // The original was hidden in Enable, so the copy has to be switched on itself.
    copy->SetActive(true);
    spawnedX.Set(copy);
    const glm::vec3 big(CROSS_START_SCALE);
    float t = 0;
    while (t < 1) {
      // Shrinks evenly from CROSS_START_SCALE to 1 in a third of a second.
      copy->SetLocalScale(big + (glm::vec3(1) - big) * t);
      t += CROSS_SPEED * time.GetDeltaTime();
      co_await engine::EndOfFrame{};
    }
    if (AudioManager::instance) AudioManager::instance->PlaySoundEffect("HitX");
    scene.Destroy(copy);
    spawnedX = nullptr;
    cross->SetActive(true);
  }
  co_await engine::WaitForSeconds{STEP_WAIT};

  engine::Node* trophyGroup = holder3 ? holder3->Find("TrophyGroup") : nullptr;
  // The trophies differ only if the latest round was lost; after a win this step is skipped.
  if (previousTrophy != nextTrophy && trophyGroup) {
    for (float t = 0; t < 1; t += TROPHY_STEP_SPEED * time.GetDeltaTime()) {
      trophyGroup->SetLocalScale(
          Toward(trophyGroup->GetLocalScale(), glm::vec3(0), SHRINK_RATE * time.GetDeltaTime()));
      co_await engine::EndOfFrame{};
    }
    // Covering a share of the remaining distance comes close to 0 without reliably reaching it, so
    // the exact value is set here. The picture is then changed while the group cannot be seen.
    trophyGroup->SetLocalScale(glm::vec3(0));
    ShowTrophy(nextTrophy);
    // With no trophy left the group stays at scale 0, which also hides the name that ShowTrophy
    // does not clear.
    if (nextTrophy > 0) {
      for (float t = 0; t < 1; t += TROPHY_STEP_SPEED * time.GetDeltaTime()) {
        trophyGroup->SetLocalScale(
            Toward(trophyGroup->GetLocalScale(), glm::vec3(1), GROW_RATE * time.GetDeltaTime()));
        co_await engine::EndOfFrame{};
      }
      trophyGroup->SetLocalScale(glm::vec3(1));
    }
  }
  co_await engine::WaitForSeconds{STEP_WAIT};

  const GameStateManager* state = GameStateManager::instance;
  int played = 0;
  for (int round = 0; state && round < 3; ++round)
    played += state->GetCurrentTournament().GetWinStatusByIndex(round) != 0;
  // After one played round next is 2, so the second holder shows the opponent at index 1. After
  // all three it is 4, and nothing is revealed.
  const int next = played + 1;
  engine::Node* holder = next == 3 ? holder3.Get() : holder2.Get();
  engine::Node* icon = holder ? holder->Find("AIIconGroup/Icon") : nullptr;
  if (next <= 3 && icon && state) {
    for (float t = 0; t < 1; t += TROPHY_STEP_SPEED * time.GetDeltaTime()) {
      icon->SetLocalScale(Toward(icon->GetLocalScale(), glm::vec3(0), SHRINK_RATE * time.GetDeltaTime()));
      co_await engine::EndOfFrame{};
    }
    // Changed at the smallest point of the shrink, so the swap from the empty icon is hardly seen.
    SetIcon(icon, CharacterIcon(state->GetCurrentTournament().GetAISkinIndex(next - 1)));
    float t = 0;
    while (t < 1) {
      icon->SetLocalScale(glm::vec3(MyMath::EaseOutElastic(t)));
      t += TROPHY_STEP_SPEED * time.GetDeltaTime();
      co_await engine::EndOfFrame{};
    }
    icon->SetLocalScale(glm::vec3(1));
  }
  // Shown only now, so the button cannot be used to leave before the result has been played out.
  if (continueButton) continueButton->SetActive(true);
  ReportButtonsChanged();
}

void TournamentScreen::ShowNextMenu() {
  MenuController* menus = menuController ? menuController : MenuController::instance;
  if (!menus) return;
  menus->ClearMenusList();
  const GameStateManager* state = GameStateManager::instance;
  // FinalFinished says only that the final was played, so a lost final leads to the trophy screen
  // as well.
  if (state && state->GetCurrentTournament().GetStatus() == TournamentStatus::FinalFinished) {
    menus->ShowMenu(MenuType::TrophyScreen, "");
    return;
  }
  GameplayManager* match = GameplayManager::instance;
  if (match) {
    // The match is set up before it is started, either through GameController when it was started
    // from the initial scene state or directly. The HUD opens last.
    match->Init();
    if (match->GetStartedFromInitial() && GameController::instance)
      GameController::instance->StartGameplay();
    else
      match->StartGameplay();
  }
  menus->ShowMenu(MenuType::GameplayHUD, "");
}

}  // namespace game

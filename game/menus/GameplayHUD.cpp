/*
 * Shows a running match on labels in the arena. Init subscribes to the match's events, Enable
 * fills in names, icons and scores at each opening, and Update reads the match clock every frame.
 * A start event launches the countdown coroutine, which drives the start label and the name tags
 * together and brings the tap hints back at its end. The match, game state and audio are reached
 * through instance pointers that may be null, so each use tests them and leaves the labels as they
 * were or falls back.
 */
#include "game/menus/GameplayHUD.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/TextMesh.h"
#include "game/audio/AudioManager.h"
#include "game/match/Encourage.h"
#include "game/match/GameplayManager.h"
#include "game/match/PlayerInfo.h"
#include "game/match/Tutorial.h"
#include "game/mathutil/MyMath.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"

namespace game {

namespace {

constexpr glm::vec4 WHITE{1, 1, 1, 1};
constexpr glm::vec4 RED{1, 0, 0, 1};

void SetText(const engine::Ref<engine::TextMesh>& label, const std::string& text) {
  if (label) label->text = text;
}

// A null tag, a missing child or a child without a TextMesh leaves the scene untouched, so a tag
// may lack either label.
void SetChildText(const engine::Ref<engine::Node>& tag, const char* child, const std::string& text) {
  engine::Node* node = tag ? tag->Find(child) : nullptr;
  if (auto* label = node ? node->GetComponent<engine::TextMesh>() : nullptr) label->text = text;
}

// Null when there is no game data, no model at this index or no PlayerInfo on the model; callers
// must test the result.
const PlayerInfo* CharacterInfo(int index) {
  const engine::Node* model = GameData::instance ? GameData::instance->GetCharacter(index) : nullptr;
  return model ? model->GetComponent<PlayerInfo>() : nullptr;
}

// With null info the quad keeps the texture it had before.
void SetIcon(const engine::Ref<engine::RenderComponent>& renderer, const PlayerInfo* info) {
  if (renderer && info) renderer->GetMaterial().mainTexture = info->icon;
}

// The tap hints: the first player's, and the second player's of a friendly match.
void ShowTutorials(const engine::Node& hud, bool value) {
  for (const char* path : {"Tutorial", "SecondPlayerTutorial"}) {
    engine::Node* node = hud.Find(path);
    if (auto* tutorial = node ? node->GetComponent<Tutorial>() : nullptr) tutorial->ShowTutorial(value);
  }
}

}  // namespace

// Rounding up keeps 1 on show until the time is really out: 0.2 gives 1, 59.1 gives 60, and 0 or
// less gives 0.
int GameplayHUD::TimerSeconds(float timeLeft) {
  return timeLeft <= 0 ? 0 : static_cast<int>(std::ceil(timeLeft));
}

void GameplayHUD::Init() {
  AdjustElementsAffectedByNotch();
  BaseMenu::Init();
  if (GameplayManager* match = GameplayManager::instance) {
    // The callbacks capture this HUD, so their connections are kept in its own members and must
    // not outlive it.
    scoreConnection = match->ScoreAdded().Connect([this](bool isPlayer) { ScoreAdded(isPlayer); });
    timerConnection = match->ShowStartTimer().Connect([this](int seconds) { ShowStartTimer(seconds); });
    // The score labels stand on the floor plates, in view between matches too: a reset zeroes them.
    initConnection = match->GameplayInit().Connect([this](int) {
      SetPlayerScore();
      SetAIScore();
    });
  }
  // The shift is added to the current position, so it must run once only; a second Init would
  // lower the timer by another half unit.
  if (GameplayManager::GetNotch() && timer) {
    engine::Node& node = timer->GetNode();
    node.SetLocalPosition(node.GetLocalPosition() + glm::vec3(0, TIMER_NOTCH_SHIFT, 0));
  }
  ScaleTags(TAG_HIDDEN_SCALE);
}

void GameplayHUD::Enable(const std::string& arguments) {
  BaseMenu::Enable(arguments);
  const GameStateManager* state = GameStateManager::instance;
  const GameplayManager* match = GameplayManager::instance;
  // This choice decides where both names come from, so the match must already be set up as
  // friendly or not when the screen opens.
  const bool friendly = match && match->GetFriendlyMatch();
  const std::string player = friendly ? GameplayManager::GetFirstPlayerName()
                             : state  ? state->GetPlayerName()
                                      : "";
  const std::string opponent = friendly ? GameplayManager::GetSecondPlayerName()
                               : state  ? state->GetCurrentTournament().GetCurrentAIName()
                                        : "";
  SetText(playerName, player);
  SetText(aiName, opponent);
  // Index 0 stands in when the state or the match is absent, so the icons and character names
  // still have a model to ask for.
  const PlayerInfo* playerInfo = CharacterInfo(state ? state->GetCurrentPlayerSkin() : 0);
  const PlayerInfo* aiInfo = CharacterInfo(match ? match->GetCurrentAISkinIndex() : 0);
  SetIcon(playerIconRenderer, playerInfo);
  SetIcon(aiIconRenderer, aiInfo);
  SetChildText(nameTagPlayer, "Name", player);
  SetChildText(nameTagAI, "Name", opponent);
  SetChildText(nameTagPlayer, "CharName", playerInfo ? playerInfo->name : "");
  SetChildText(nameTagAI, "CharName", aiInfo ? aiInfo->name : "");
  SetPlayerScore();
  SetAIScore();
  // The hints stay hidden until StartCountDown has finished and shows them again.
  ShowTutorials(GetNode(), false);
}

void GameplayHUD::Update() {
  // Runs ahead of the early return, so it is not skipped when there is no match or no timer label.
  MyUpdate();
  const GameplayManager* match = GameplayManager::instance;
  if (!match || !timer) return;
  const int seconds = TimerSeconds(match->GetTimer());
  timer->text = std::to_string(seconds);
  // The test uses the rounded number, so colour and text change together: 9.2 seconds left shows a
  // white 10, 9.0 a red 9. Setting white again each frame clears the red for the next match.
  timer->color = seconds > TIMER_RED_SECONDS ? WHITE : RED;
}

void GameplayHUD::RemapReferences(engine::ReferenceMap& map) {
  map(playerName);
  map(aiName);
  map(playerScore);
  map(aiScore);
  map(startTimer);
  map(timer);
  map(playerIconRenderer);
  map(aiIconRenderer);
  map(nameTagPlayer);
  map(nameTagAI);
}

void GameplayHUD::ScoreAdded(bool isPlayer) {
  const GameplayManager* match = GameplayManager::instance;
  // The praise is for a person's point: the human's, or either player's of a friendly match.
  if (!isPlayer) {
    SetAIScore();
    // In a match against the computer the opponent's point ends here, with its score updated but
    // no praise.
    if (!match || !match->GetFriendlyMatch()) return;
  } else {
    SetPlayerScore();
  }
  engine::Node* node = GetNode().Find("Encourage");
  if (auto* encourage = node ? node->GetComponent<Encourage>() : nullptr) encourage->ShowWord();
}

void GameplayHUD::SetPlayerScore() {
  if (GameplayManager::instance)
    SetText(playerScore, std::to_string(GameplayManager::instance->GetPlayerScore()));
}

void GameplayHUD::SetAIScore() {
  if (GameplayManager::instance) SetText(aiScore, std::to_string(GameplayManager::instance->GetAIScore()));
}

void GameplayHUD::ShowStartTimer(int value) { StartCoroutine("StartCountDown", StartCountDown(value)); }

void GameplayHUD::ScaleTags(float scale) {
  for (const engine::Ref<engine::Node>* tag : {&nameTagPlayer, &nameTagAI}) {
    if (*tag) (*tag)->SetLocalScale(glm::vec3(scale));
  }
}

// Runs for the countdown, the shrinking of the tags and the hold: from 3 that is 3 + 0.33 + 0.66,
// about 4 seconds before the hints appear. A value of 0 or less skips straight to "GO !!!".
engine::Coroutine GameplayHUD::StartCountDown(int value) {
  auto& time = engine::Engine::Get().GetTime();
  counterStartValue = value;
  SetText(startTimer, std::to_string(value));
  counterStartValueFloat = static_cast<float>(value);
  scaleValueT = 0;
  while (counterStartValueFloat > 0) {
    // Rounding up gives each number about a second: from 3.0 down to just above 2.0 the label
    // reads 3, and at 2.0 it turns to 2.
    SetText(startTimer, std::to_string(static_cast<int>(std::ceil(counterStartValueFloat))));
    counterStartValueFloat -= time.GetDeltaTime();
    // Unclamped: the tags overshoot and settle while "3", "2", "1" show.
    if (scaleValueT < 1) ScaleTags(MyMath::EaseOutElastic(scaleValueT));
    // Once this passes 1 the tags keep the last scale they were given while the numbers go on.
    scaleValueT += time.GetDeltaTime() * TAG_GROW_SPEED;
    co_await engine::EndOfFrame{};
  }
  SetText(startTimer, "GO !!!");
  if (AudioManager::instance) AudioManager::instance->PlaySoundEffect("Go");
  scaleValueT = 0;
  while (scaleValueT < 1) {
    // Blends from full size to the hidden scale: an eased value of 0.5 gives 1 - 0.99 × 0.5 =
    // 0.505.
    ScaleTags(1 + (TAG_HIDDEN_SCALE - 1) * MyMath::EaseInQuad(scaleValueT));
    scaleValueT += time.GetDeltaTime() * TAG_SHRINK_SPEED;
    co_await engine::EndOfFrame{};
  }
  // The loop ends before it draws a value of 1, so the exact hidden scale is set here.
  ScaleTags(TAG_HIDDEN_SCALE);
  co_await engine::WaitForSeconds{GO_HOLD_SECONDS};
  SetText(startTimer, "");
  ShowTutorials(GetNode(), true);
}

void GameplayHUD::BackButtonCallback() {
  GameplayManager* match = GameplayManager::instance;
  // Back does nothing before play has started or once the match is finished, so neither the
  // countdown nor the result can be interrupted by a pause.
  if (!match || !match->GetGameplayStarted() || match->GetGameFinished()) return;
  // The popup answers the same key itself; with it over the HUD this press is the popup's.
  MenuController* menus = menuController ? menuController : MenuController::instance;
  if (!menus || !menus->IsOnTop(MenuType::GameplayHUD)) return;
  // Pausing comes first, so the match is already paused when the popup's Enable runs inside
  // ShowMenu.
  match->PauseGame(true);
  menus->ShowMenu(MenuType::QuitTournamentScreen, "");
}

}  // namespace game

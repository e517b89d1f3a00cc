#include "game/match/GameplayManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/device/Device.h"
#include "game/ExecutionOrder.h"
#include "game/audio/AudioManager.h"
#include "game/match/Lit.h"
#include "game/match/Player.h"
#include "game/match/VisualHoopController.h"
#include "game/mathutil/MyMath.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/StoreKeys.h"
#include "game/services/AnalyticsManager.h"

namespace game {

GameplayManager* GameplayManager::instance = nullptr;
float GameplayManager::aspectRatio = 1.778f;
bool GameplayManager::notch = false;

namespace {

// Aspect ratios (height ÷ width) beyond which the arena's bounds box is resized.
constexpr float TALL_ASPECT = 2.0f;
constexpr float WIDE_ASPECT = 1.6f;
constexpr glm::vec3 TALL_BOUNDS_SCALE{6.5f, 24, 0.65f};
constexpr glm::vec3 WIDE_BOUNDS_SCALE{9.8f, 24, 0.65f};
constexpr float NOTCH_TOP_SHIFT = -0.1f;
constexpr int START_TIMER_SECONDS = 3;
constexpr float APP_LAUNCH_DELAY = 2.0f;
constexpr float ROUND_END_SOUND_DELAY = 0.5f;
constexpr float MENU_MUSIC_DELAY = 1.0f;
// The second player's character in a friendly match, told apart from the first's at a glance: the
// blue one, or the red one when the first player wears blue.
constexpr int SECOND_PLAYER_SKIN = 1;
constexpr int SECOND_PLAYER_SKIN_IF_TAKEN = 0;
constexpr const char* FIRST_PLAYER_NAME = "Player 1";
constexpr const char* SECOND_PLAYER_NAME = "Player 2";

void PlaySound(const char* name) {
  if (AudioManager::instance) AudioManager::instance->PlaySoundEffect(name);
}

void LogEvent(const std::string& name) {
  if (AnalyticsManager::instance) AnalyticsManager::instance->LogCustomEvent(name, {});
}

Player* FindPlayer(const char* name) {
  engine::Node* node = engine::Engine::Get().GetScene().Find(name);
  return node ? node->GetComponent<Player>() : nullptr;
}

}  // namespace

int GameplayManager::ExecutionOrder() const { return ExecutionOrders::MATCH_CONTROLLER; }

void GameplayManager::Awake() { instance = this; }

void GameplayManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameplayManager::Start() {
  auto& engine = engine::Engine::Get();
  auto& scene = engine.GetScene();
  const auto& screen = engine.GetScreen();
  aspectRatio = static_cast<float>(screen.GetHeight()) / static_cast<float>(screen.GetWidth());
  notch = aspectRatio > TALL_ASPECT;
  if (notch && envTopGroup)
    envTopGroup->SetLocalPosition(envTopGroup->GetLocalPosition() + glm::vec3(0, NOTCH_TOP_SHIFT, 0));
  startedFromInitial = scene.Find("GameController") != nullptr;

  // The characters read this box in their own start-up, which comes after this one.
  bounds.Set(scene.Find("Bounds"));
  if (bounds) sceneBoundsScale = bounds->GetLocalScale();
  FitArena();

  mainPlayer.Set(FindPlayer("Player"));
  aiPlayer.Set(FindPlayer("AI"));
  if (mainPlayer) playerFinalPosition = mainPlayer->GetNode().GetPosition();
  if (aiPlayer) aiFinalPosition = aiPlayer->GetNode().GetPosition();
  if (hoopGroup) hoopFinalPosition = hoopGroup->GetPosition();
  // The human waits off the left edge, the opponent off the right, the hoop above the top.
  playerStartPosition = playerFinalPosition - glm::vec3(charHoopOffsetFromScreen, 0, 0);
  aiStartPosition = aiFinalPosition + glm::vec3(charHoopOffsetFromScreen, 0, 0);
  hoopStartPosition = hoopFinalPosition + glm::vec3(0, charHoopOffsetFromScreen, 0);
  MoveToStartPositions();

  if (GameStateManager* state = GameStateManager::instance) {
    if (state->GetCurrentTournament().GetStatus() == TournamentStatus::FinalFinished)
      state->ResetTournament();
  }
  Init();
  StartCoroutine("AppLaunch", LogAppLaunch());
}

void GameplayManager::FitArena() {
  const auto& screen = engine::Engine::Get().GetScreen();
  fittedWidth = screen.GetWidth();
  fittedHeight = screen.GetHeight();
  arenaAspectRatio = static_cast<float>(fittedHeight) / static_cast<float>(fittedWidth);
  if (engine::Node* box = bounds.Get()) {
    if (arenaAspectRatio > TALL_ASPECT)
      box->SetLocalScale(TALL_BOUNDS_SCALE);
    else if (arenaAspectRatio < WIDE_ASPECT)
      box->SetLocalScale(WIDE_BOUNDS_SCALE);
    else
      box->SetLocalScale(sceneBoundsScale);
  }
  arenaFitted.Invoke(arenaAspectRatio);
}

void GameplayManager::MoveToStartPositions() { PlaceAll(0); }

void GameplayManager::AttachFlame(engine::Node* flame, const Player* player) {
  if (!flame || !player) return;
  if (auto* lit = flame->GetComponent<Lit>()) lit->SetMyHead(player->GetHeadJoint());
}

void GameplayManager::PlaceAll(float t) {
  if (mainPlayer)
    mainPlayer->GetNode().SetPosition(playerStartPosition + (playerFinalPosition - playerStartPosition) * t);
  if (aiPlayer) aiPlayer->GetNode().SetPosition(aiStartPosition + (aiFinalPosition - aiStartPosition) * t);
  if (hoopGroup && !hoopInPlace)
    hoopGroup->SetPosition(hoopStartPosition + (hoopFinalPosition - hoopStartPosition) * t);
}

void GameplayManager::ShowHoopInPlace() {
  hoopInPlace = true;
  if (hoopGroup) hoopGroup->SetPosition(hoopFinalPosition);
}

void GameplayManager::Init() {
  // A reset in the middle of an intro must not let the old countdown start the new match.
  StopCoroutine("SlideIn");
  StopCoroutine("StartDelay");
  hoopInPlace = false;
  MoveToStartPositions();
  gameplayStarted = false;
  gameFinished = false;
  gamePaused = false;
  playerScore = 0;
  aiScore = 0;
  diamondsCollected = 0;
  timeLeft = totalPlayingTime;
  gameFinishedStatus = GameFinishedStatus::InProgress;

  GameStateManager* state = GameStateManager::instance;
  // Counts the matches of this tournament already played, won or lost.
  roundNumber = 1;
  if (friendlyMatch) {
    // No round of the tournament: round 1's plain hoop, the second player's character.
    const int firstSkin = state ? state->GetCurrentPlayerSkin() : 0;
    currentAISkinIndex = firstSkin == SECOND_PLAYER_SKIN ? SECOND_PLAYER_SKIN_IF_TAKEN : SECOND_PLAYER_SKIN;
  } else if (state) {
    const Tournament& tournament = state->GetCurrentTournament();
    if (tournament.GetWinStatusByIndex(0) != 0) ++roundNumber;
    if (tournament.GetWinStatusByIndex(1) != 0) ++roundNumber;
    currentAISkinIndex = tournament.GetAISkinIndex(roundNumber - 1);
  }
  // The characters build their skins from the opponent index set just above.
  gameplayInit.Invoke(0);

  auto& scene = engine::Engine::Get().GetScene();
  if (spawnedHoop) scene.Destroy(spawnedHoop.Get());
  spawnedHoop = nullptr;
  engine::Node* visualGroup = hoopGroup ? hoopGroup->Find("VisualGroup") : nullptr;
  const engine::Node* hoopTemplate =
      GameData::instance && state ? GameData::instance->GetHoop(state->GetCurrentHoop()) : nullptr;
  if (visualGroup && hoopTemplate) {
    engine::Node* hoop = scene.Instantiate(*hoopTemplate, visualGroup);
    // Templates are kept inactive; the copy is the live model.
    hoop->SetActive(true);
    spawnedHoop.Set(hoop);
  }
  engine::Log::Info("roundNumber : {}", roundNumber);

  if (hoopGroup) {
    if (engine::Node* gloves = hoopGroup->Find("GloveGroup")) gloves->SetActive(roundNumber == 3);
  }
  if (playerLit) playerLit->SetActive(false);
  if (aiLit) aiLit->SetActive(false);
}

void GameplayManager::StartGameplay() {
  if (AudioManager::instance) AudioManager::instance->PlayMusic(Track::Gameplay, false);
  // A tournament's match is never a friendly one, however the screens led here.
  if (friendlyMatch) LeaveFriendlyMatch();
  if (GameStateManager* state = GameStateManager::instance) {
    if (state->GetCurrentTournament().GetStatus() == TournamentStatus::FinalFinished) {
      state->ResetTournament();
      Init();
    }
    Tournament tournament = state->GetCurrentTournament();
    tournament.GameStarted();
    state->SetCurrentTournament(tournament);
  }
  BeginIntro();
}

void GameplayManager::StartFriendlyMatch() {
  // A rematch may come before the last match's sounds have played out; its music must stay on.
  StopCoroutine("RoundEndSounds");
  friendlyMatch = true;
  Init();
  if (AudioManager::instance) AudioManager::instance->PlayMusic(Track::Gameplay, false);
  BeginIntro();
}

void GameplayManager::LeaveFriendlyMatch() {
  StopCoroutine("RoundEndSounds");
  friendlyMatch = false;
  Init();
}

std::string GameplayManager::GetFirstPlayerName() {
  const GameStateManager* state = GameStateManager::instance;
  const std::string name = state ? state->GetPlayerName() : "";
  // Two on one device: the default name would leave both wondering who "Me" is.
  return name.empty() || name == StoreKeys::PLAYER_NAME.defaultValue ? FIRST_PLAYER_NAME : name;
}

std::string GameplayManager::GetSecondPlayerName() { return SECOND_PLAYER_NAME; }

void GameplayManager::BeginIntro() {
  AttachFlame(playerLit.Get(), mainPlayer.Get());
  AttachFlame(aiLit.Get(), aiPlayer.Get());
  StartCoroutine("SlideIn", SlideIn());
  StartCoroutine("StartDelay", StartDelay());
}

engine::Coroutine GameplayManager::SlideIn() {
  auto& time = engine::Engine::Get().GetTime();
  MoveToStartPositions();
  float t = 0;
  while (t < 1) {
    // Unclamped: the overshoot carries all three briefly past their places.
    PlaceAll(MyMath::EaseOutElastic(t));
    t += time.GetDeltaTime() * startingAnimationSpeed;
    co_await engine::EndOfFrame{};
  }
  if (mainPlayer) mainPlayer->GetNode().SetPosition(playerFinalPosition);
  if (aiPlayer) aiPlayer->GetNode().SetPosition(aiFinalPosition);
  if (hoopGroup) hoopGroup->SetPosition(hoopFinalPosition);
}

engine::Coroutine GameplayManager::StartDelay() {
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  showStartTimer.Invoke(START_TIMER_SECONDS);
  // The net must know this match's skins; they were made at the reset before the match.
  engine::Node* visualGroup = hoopGroup ? hoopGroup->Find("VisualGroup") : nullptr;
  if (auto* net = visualGroup ? visualGroup->GetComponent<VisualHoopController>() : nullptr) {
    net->SetClothColliders(spawnedHoop.Get(), mainPlayer ? mainPlayer->GetPlayerSkinTransform() : nullptr,
                           aiPlayer ? aiPlayer->GetPlayerSkinTransform() : nullptr);
  }
  co_await engine::WaitForSeconds{static_cast<double>(START_TIMER_SECONDS)};
  gameplayStarted = true;
}

void GameplayManager::Update() {
  // A resized or fullscreened window: first in the frame's Update, so every match part that reads the
  // frame this frame reads the new one.
  const auto& screen = engine::Engine::Get().GetScreen();
  if (screen.GetWidth() != fittedWidth || screen.GetHeight() != fittedHeight) FitArena();
  if (!gameplayStarted || gameFinished) return;
  // The pause flag does not stop the clock.
  timeLeft -= engine::Engine::Get().GetTime().GetDeltaTime();
  if (timeLeft <= 0) FinishGame();
  timeLeft = std::clamp(timeLeft, 0.0f, 10000.0f);
}

void GameplayManager::PauseGame(bool shouldPause) { gamePaused = shouldPause; }

void GameplayManager::ApplyForce(bool isRight) {
  jumpRequested.Invoke(true, isRight);
  if (mainPlayer) mainPlayer->ApplyForce(isRight, upwardForce, sidewardForce);
  PlaySound("Jump");
}

void GameplayManager::ApplyForceOnAI(bool isRight) {
  jumpRequested.Invoke(false, isRight);
  if (aiPlayer) aiPlayer->ApplyForce(isRight, upwardForce, sidewardForce);
}

void GameplayManager::ApplyForceOnSecondPlayer(bool isRight) {
  ApplyForceOnAI(isRight);
  // A person's jump is heard, whichever side it is on.
  PlaySound("Jump");
}

void GameplayManager::Scored(bool isPlayer) {
  // A point after the end would record the match a second time.
  if (gameFinished) return;
  if (isPlayer)
    ++playerScore;
  else
    ++aiScore;
  // The device buzzes for a person's point; with two on it, for both.
  GameStateManager* state = GameStateManager::instance;
  if ((isPlayer || friendlyMatch) && state && state->GetVibrationsEnabled()) {
    if (auto* device = engine::Engine::Get().GetService<engine::Device>()) device->Vibrate();
  }
  PlaySound("GoalScored");
  if (playerLit) playerLit->SetActive(playerScore > aiScore);
  if (aiLit) aiLit->SetActive(aiScore > playerScore);
  scoreAdded.Invoke(isPlayer);
  if (aiScore >= maxScore || playerScore >= maxScore) FinishGame();
}

void GameplayManager::DiamondCollected() {
  ++diamondsCollected;
  engine::Log::Info("Diamond Collected");
}

void GameplayManager::FinishGame() {
  if (gameFinished) return;
  gameFinished = true;
  if (playerScore > aiScore)
    gameFinishedStatus = GameFinishedStatus::Won;
  else if (playerScore < aiScore)
    gameFinishedStatus = GameFinishedStatus::Lost;
  else
    gameFinishedStatus = GameFinishedStatus::Draw;
  // A draw counts as a win everywhere but in the status itself.
  const bool won = gameFinishedStatus != GameFinishedStatus::Lost;
  GameStateManager* state = GameStateManager::instance;
  if (state && !friendlyMatch) {
    Tournament tournament = state->GetCurrentTournament();
    tournament.CurrentGameFinished(won);
    state->SetCurrentTournament(tournament);
  }
  gamePaused = false;
  MenuController* menus = menuController ? menuController.Get() : MenuController::instance;
  if (menus) {
    menus->ClearMenusList();
    menus->ShowMenu(MenuType::EndScreen, "");
  }
  if (friendlyMatch) {
    // No round of the tournament was played; whoever won, a person on this device cheers.
    playerWon.Invoke();
    StartCoroutine("RoundEndSounds", RoundEndSounds(true));
    return;
  }
  const std::string round = "Round" + std::to_string(roundNumber);
  if (won) {
    playerWon.Invoke();
    LogEvent(round + "_Won");
  } else {
    LogEvent(round + "_Lost");
  }
  StartCoroutine("RoundEndSounds", RoundEndSounds(won));
}

engine::Coroutine GameplayManager::RoundEndSounds(bool won) {
  co_await engine::WaitForSeconds{ROUND_END_SOUND_DELAY};
  PlaySound(won ? "RoundWon" : "RoundLost");
  co_await engine::WaitForSeconds{MENU_MUSIC_DELAY};
  if (AudioManager::instance) AudioManager::instance->PlayMusic(Track::MainMenu, false);
}

engine::Coroutine GameplayManager::LogAppLaunch() {
  co_await engine::WaitForSeconds{APP_LAUNCH_DELAY};
  LogEvent("AppLaunch");
}

glm::vec3 GameplayManager::GetPlayerPosition() const {
  return mainPlayer ? mainPlayer->GetNode().GetPosition() : glm::vec3(0);
}

glm::vec3 GameplayManager::GetAIPosition() const {
  return aiPlayer ? aiPlayer->GetNode().GetPosition() : glm::vec3(0);
}

glm::vec3 GameplayManager::GetPlayerFbxRootPosition() const {
  engine::Node* root = mainPlayer ? mainPlayer->GetFbxRoot() : nullptr;
  return root ? root->GetPosition() : GetPlayerPosition();
}

glm::vec3 GameplayManager::GetAIFbxRootPosition() const {
  engine::Node* root = aiPlayer ? aiPlayer->GetFbxRoot() : nullptr;
  return root ? root->GetPosition() : GetAIPosition();
}

}  // namespace game

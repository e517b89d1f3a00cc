#pragma once
// The match controller: places the two characters and the hoop, slides them in, runs the countdown,
// the timer and the scores, turns jump requests into forces, ends the match and reports it to the
// tournament record and the screen stack. A friendly match for two is the same match with a person
// on the opponent's side that leaves the tournament and every stored value alone.

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/match/GameFinishedStatus.h"

namespace engine {
class Node;
}

namespace game {

class MenuController;
class Player;

class GameplayManager : public engine::ComponentT<GameplayManager> {
 public:
  /// The single controller; set when it is created, cleared when it is destroyed.
  static GameplayManager* instance;
  /// Screen height ÷ width; 1.778 until a controller starts.
  static float aspectRatio;
  /// True on tall screens (aspect ratio above 2); false until a controller starts.
  static bool notch;

  // Scene values.
  engine::Ref<MenuController> menuController;
  /// Jump strengths handed to the character.
  float upwardForce = 10;
  float sidewardForce = 5;
  /// Root of the hoop with the children "VisualGroup" and "GloveGroup".
  engine::Ref<engine::Node> hoopGroup;
  /// Seconds per match, and the score that ends it.
  float totalPlayingTime = 60;
  int maxScore = 3;
  /// Per second: 0.5 makes the slide-in last 2 s.
  float startingAnimationSpeed = 0.5f;
  /// The flames (nodes with a Lit) over the leading character's head; shown and hidden by the scores.
  engine::Ref<engine::Node> playerLit;
  engine::Ref<engine::Node> aiLit;
  /// Arena decorations at the top of the screen; moved down on notched screens.
  engine::Ref<engine::Node> envTopGroup;
  /// World units between the off-screen start points and the places in play.
  float charHoopOffsetFromScreen = 8;

  /// After each point: true when the human's character scored.
  engine::Sink<bool> ScoreAdded() { return scoreAdded; }
  /// Two frames after a match starts, with the countdown's start value (3).
  engine::Sink<int> ShowStartTimer() { return showStartTimer; }
  /// At every reset before a match, with 0.
  engine::Sink<int> GameplayInit() { return gameplayInit; }
  /// When a match ends won or drawn.
  engine::Sink<> PlayerWon() { return playerWon; }
  /// Before each jump: (true for the human's character, false for the opponent's, also when a second
  /// player plays it; true for a jump to the right). For tools that watch a match; the rules do not
  /// use it.
  engine::Sink<bool, bool> JumpRequested() { return jumpRequested; }
  /// After the screen changed shape and the bounds box was sized for it, with the new height ÷ width:
  /// the arena's layout components (the characters' bounds, the boards, the diamonds' area, the HUD
  /// in the arena view) fit themselves to it here. Raised at the start of a frame's Update, so a
  /// match goes on in the new frame from then on. The static flags keep the shape of the start.
  engine::Sink<float> ArenaFitted() { return arenaFitted; }

  int ExecutionOrder() const override;
  void Awake() override;
  /// Screen flags, bounds, stand points, the stored tournament, the first reset, the launch event.
  void Start() override;
  /// Refits the arena when the screen changed shape; runs the match timer.
  void Update() override;
  void OnDestroy() override;

  /// Resets the arena, scores and timer for the next match of the tournament (or of the friendly
  /// match, while one is set up).
  void Init();
  /// Begins a match: advances the tournament, slides everything in and starts the countdown.
  void StartGameplay();
  /// Begins a friendly match for two on this device, again after one: the arena reset for it (the
  /// second player's character, no gloves), the slide-in and the countdown. The tournament, the
  /// diamonds and every other stored value stay as they are, now and when it ends.
  void StartFriendlyMatch();
  /// Back from a friendly match to the tournament: the arena is reset for its next match.
  void LeaveFriendlyMatch();
  /// True from StartFriendlyMatch until LeaveFriendlyMatch: the opponent's character is a second
  /// person's, the computer does not play it.
  bool GetFriendlyMatch() const { return friendlyMatch; }
  /// The names the screens show for the two players of a friendly match: the stored name (or
  /// "Player 1" while it is still the default one) and "Player 2".
  static std::string GetFirstPlayerName();
  static std::string GetSecondPlayerName();
  /// Stands the hoop in its place for the screens before a match, so the arena behind the main menu
  /// looks finished; the next slide-in leaves it there and only the characters come in. The next reset
  /// sends it above the screen again.
  void ShowHoopInPlace();
  void PauseGame(bool shouldPause);
  /// The human's jump, with its sound.
  void ApplyForce(bool isRight);
  /// The opponent's jump, silent.
  void ApplyForceOnAI(bool isRight);
  /// The second player's jump in a friendly match: the opponent's character, with the jump's sound.
  void ApplyForceOnSecondPlayer(bool isRight);
  /// One point; ends the match at the score limit.
  void Scored(bool isPlayer);
  void DiamondCollected();
  /// Records the result, opens the end screen and plays the round-end sounds.
  void FinishGame();

  static bool GetNotch() { return notch; }
  int GetRoundNumber() const { return roundNumber; }
  int GetCurrentAISkinIndex() const { return currentAISkinIndex; }
  bool GetGameFinished() const { return gameFinished; }
  bool GetGameplayStarted() const { return gameplayStarted; }
  bool GetGamePaused() const { return gamePaused; }
  bool GetStartedFromInitial() const { return startedFromInitial; }
  int GetPlayerScore() const { return playerScore; }
  int GetAIScore() const { return aiScore; }
  GameFinishedStatus GetGameFinishedStatus() const { return gameFinishedStatus; }
  int GetDiamondsCollected() const { return diamondsCollected; }
  /// Seconds left in the match, never below 0.
  float GetTimer() const { return timeLeft; }
  float GetFinalHoopPositionY() const { return hoopFinalPosition.y; }
  glm::vec3 GetHoopFinalPosition() const { return hoopFinalPosition; }
  /// Height ÷ width of the screen the arena is fitted to now (`aspectRatio` is the start's).
  float GetArenaAspectRatio() const { return arenaAspectRatio; }
  /// World positions of the characters' own objects (their stand points).
  glm::vec3 GetPlayerPosition() const;
  glm::vec3 GetAIPosition() const;
  /// World positions of the ragdolls' root bones, which follow the bodies.
  glm::vec3 GetPlayerFbxRootPosition() const;
  glm::vec3 GetAIFbxRootPosition() const;
  Player* GetMainPlayer() const { return mainPlayer.Get(); }
  Player* GetAIPlayer() const { return aiPlayer.Get(); }
  engine::Node* GetSpawnedHoop() const { return spawnedHoop.Get(); }

 private:
  /// Sizes the bounds box for the screen as it is now, then tells the layout components.
  void FitArena();
  void MoveToStartPositions();
  void PlaceAll(float t);
  static void AttachFlame(engine::Node* flame, const Player* player);
  /// The music, the flames, the slide-in and the countdown of every match.
  void BeginIntro();
  engine::Coroutine SlideIn();
  engine::Coroutine StartDelay();
  engine::Coroutine RoundEndSounds(bool won);
  engine::Coroutine LogAppLaunch();

  engine::Event<bool> scoreAdded;
  engine::Event<int> showStartTimer;
  engine::Event<int> gameplayInit;
  engine::Event<> playerWon;
  engine::Event<bool, bool> jumpRequested;
  engine::Event<float> arenaFitted;
  engine::Ref<engine::Node> bounds;
  // The box's size in the scene, kept for the screen shapes that do not resize it.
  glm::vec3 sceneBoundsScale{1, 1, 1};
  int fittedWidth = 0;
  int fittedHeight = 0;
  float arenaAspectRatio = 1.778f;
  engine::Ref<Player> mainPlayer;
  engine::Ref<Player> aiPlayer;
  bool startedFromInitial = false;
  bool gameplayStarted = false;
  bool gameFinished = false;
  bool gamePaused = false;
  int playerScore = 0;
  int aiScore = 0;
  float timeLeft = 60;
  GameFinishedStatus gameFinishedStatus = GameFinishedStatus::InProgress;
  int diamondsCollected = 0;
  int currentAISkinIndex = 0;
  glm::vec3 playerFinalPosition{0, 0, 0};
  glm::vec3 aiFinalPosition{0, 0, 0};
  glm::vec3 playerStartPosition{0, 0, 0};
  glm::vec3 aiStartPosition{0, 0, 0};
  glm::vec3 hoopFinalPosition{0, 0, 0};
  glm::vec3 hoopStartPosition{0, 0, 0};
  engine::Ref<engine::Node> spawnedHoop;
  int roundNumber = 1;
  bool hoopInPlace = false;
  bool friendlyMatch = false;
};

}  // namespace game

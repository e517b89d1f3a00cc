#pragma once
// The instant replay of a match's deciding point.
//
// While a match is played it keeps what the arena is given frame by frame (each frame's time and fixed
// steps, the jumps as they were pushed, the bounds' corrections of a bone, the diamonds' spawns) and,
// twice a second, a snapshot of the arena (the physics, the hoop's pass states and wobble, the
// characters' ragdoll switches and standing animation, the diamonds, the scores). When the match ends
// it rewinds the arena to the snapshot before the last point and repeats the match from there, frame by
// frame, by the same deterministic simulation: a moment after the point has landed live, the last
// moments before it behind the end screen, slowing to half speed, the camera eased in on the hoop. Its
// pushes and spawns are the recorded ones, so it draws no random numbers of the match's own (only its
// confetti and sounds do, as any effect does), and it never touches the flow: the end screen moves on
// by its own clock, and the replay is over before it does.
//
// Snapshots rebuild the physics world (see PhysicsWorld::Capture), so a match kept for its replay
// steps on a little differently from one that is not; each is the same for the same seed and inputs.
//
// The repeated frames run whole inside this component's update, however many or few fit one frame on
// the screen; the ragdolls are shown in between two steps, so the slow motion stays smooth.

#include <cstdint>
#include <deque>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsSnapshot.h"
#include "game/match/Player.h"

namespace engine {
class Node;
class PhysicsWorld;
}  // namespace engine

namespace game {

class ArenaCamera;

class MatchReplay : public engine::ComponentT<MatchReplay> {
 public:
  /// Set when created, cleared when destroyed.
  static MatchReplay* instance;
  /// True while a replay repeats the match: the arena's parts that move by frame time stand still and
  /// the replay advances them frame by frame, the hoop reports its passes here, pick-ups are not counted.
  static bool IsDriving();
  /// The arena's frame time: the repeated frame's while the replay repeats one, the engine's otherwise.
  static float FrameTime();

  // Scene values.
  engine::Ref<ArenaCamera> arenaCamera;
  /// Seconds of the match before the point that the replay shows: eased into slow motion, and at
  /// normal speed when motion is reduced.
  float slowSeconds = 1.35f;
  float normalSeconds = 2.0f;
  /// The slow motion's speed, and the seconds of screen time it eases down to it over.
  float slowSpeed = 0.5f;
  float easeSeconds = 0.6f;
  /// Seconds the deciding point plays on live before the arena rewinds to the replay's start.
  float liveSeconds = 0.25f;
  /// Seconds of screen time from the deciding point after which the replay is over whatever it
  /// shows: inside the end screen's 3 s.
  float maxSeconds = 2.8f;
  /// Seconds of play between snapshots.
  float snapshotSeconds = 0.5f;
  /// Seconds the camera takes to ease in on the hoop, and back out when the replay is over.
  float cameraEaseSeconds = 0.5f;

  /// A point the replay repeated: who scored, the scores after it, the timer, the fixed step it came in,
  /// the match's frame it repeats, and where both characters' root bones were.
  struct Point {
    bool isPlayer = false;
    int playerScore = 0;
    int aiScore = 0;
    float timeLeft = 0;
    uint64_t step = 0;
    long long matchFrame = 0;
    glm::vec3 playerRoot{0, 0, 0};
    glm::vec3 aiRoot{0, 0, 0};
  };

  /// A replay begins: the first and the last of the match's frames it repeats.
  engine::Sink<long long, long long> ReplayStarted() { return replayStarted; }
  /// A jump it repeated: (the human's, to the right, the match's frame).
  engine::Sink<bool, bool, long long> ReplayJump() { return replayJump; }
  engine::Sink<const Point&> ReplayPoint() { return replayPoint; }
  /// The replay is over; the arena plays on live from the point.
  engine::Sink<> ReplayEnded() { return replayEnded; }

  /// After the match controller (whose timer it reads) and before the match's parts, whose inputs it
  /// keeps and repeats in the order they came.
  int ExecutionOrder() const override;
  void Awake() override;
  /// Joins the match controller's resets and points and the characters' jumps and corrections.
  void Start() override;
  /// Records the frame of play, or repeats the frames of the match the screen's time has reached.
  void Update() override;
  /// Shows the ragdolls between the two steps around the replay's moment; eases the camera.
  void LateUpdate() override;
  void OnDestroy() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  /// The hoop's report of a completed pass while the replay repeats the match.
  void PassCompleted(bool isPlayer);

  bool IsRecording() const { return recording; }
  bool IsPlaying() const { return playing; }
  /// The match's frame being repeated now, or -1.
  long long GetMatchFrame() const;
  /// Bytes the snapshots kept now hold, for measuring.
  size_t GetSnapshotBytes() const;
  /// Seconds of screen time the replay has run.
  float GetPlayedSeconds() const { return displayTime; }

 private:
  struct Op {
    enum class Kind : uint8_t { Jump, Clamp, Diamond };
    Kind kind = Kind::Jump;
    bool isPlayer = false;
    bool isRight = false;
    bool pushed = false;
    glm::vec3 vector{0, 0, 0};    // a jump's push offset, a diamond's or a corrected bone's position
    glm::vec3 velocity{0, 0, 0};  // a corrected bone's velocity
  };
  // One frame of play: its time, the fixed steps before its update, the timer during those steps, and
  // its inputs in the order they came.
  struct Tick {
    long long frame = 0;
    float dt = 0;
    double time = 0;  // seconds of play when its steps ran
    int steps = 0;
    // A snapshot was taken after its steps: the world was rebuilt there, and the replay rebuilds it too.
    bool rebuilt = false;
    float timeLeft = 0;
    uint32_t firstOp = 0;
    uint32_t opCount = 0;
  };
  struct LocalPose {
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1, 1, 1};
  };
  struct DiamondState {
    std::vector<LocalPose> tree;  // the root, then its children in order
    float currentScale = 0;
    float growTime = 0;
    bool growing = true;
  };
  struct Snapshot {
    size_t tick = 0;  // taken after this tick's steps, before its inputs
    engine::PhysicsSnapshot physics;
    int hoopPlayer = 0;
    int hoopAI = 0;
    float shakeAmplitude = 0;
    float shakeFrequency = 0;
    float shakePhase = 0;
    Player::ReplayState players[2];
    std::vector<DiamondState> diamonds;
    int playerScore = 0;
    int aiScore = 0;
  };
  // The ragdolls' bones after one repeated step, in world space, for showing the in-between.
  struct StepPoses {
    uint64_t step = 0;
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
  };

  void Record();
  void BeginRecording();
  void TakeSnapshot();
  void KeepOp(const Op& op);
  void MarkPoint();
  void Clear();

  void StartReplay();
  void Rewind(const Snapshot& snapshot);
  void Play(float dt);
  void ExecuteTick(size_t index, bool withSteps);
  void ApplyOp(const Op& op, long long frame);
  void AdvanceParts(float dt, const std::vector<engine::Node*>& diamonds);
  void KeepStepPoses();
  void KeepExactPoses();
  void PutBackExactPoses();
  void ShowBetweenSteps();
  void Finish();
  void Stop();
  void EaseCamera(float dt);

  Player* PlayerOf(bool isPlayer) const;
  engine::PhysicsWorld* Physics() const;
  float ReplaySeconds() const;
  float Speed() const;

  engine::Event<long long, long long> replayStarted;
  engine::Event<bool, bool, long long> replayJump;
  engine::Event<const Point&> replayPoint;
  engine::Event<> replayEnded;
  std::vector<engine::ScopedConnection> connections;

  // Recording.
  bool recording = false;
  std::vector<Tick> ticks;
  std::vector<Op> ops;
  std::deque<Snapshot> snapshots;
  uint64_t lastStepCount = 0;
  double playTime = 0;
  double lastSnapshotTime = 0;
  float lastTimeLeft = 0;
  bool pickedUpThisFrame = false;
  bool pointPending = false;
  // The match is over and its deciding point plays on live for liveSeconds before the replay.
  bool startPending = false;
  float waitedSeconds = 0;
  // The last point: the snapshot the replay starts from and the tick the point came in.
  bool hasPoint = false;
  Snapshot pointStart;
  size_t pointTick = 0;

  // Playing.
  bool playing = false;
  bool executing = false;
  float frameTime = 0;
  size_t nextTick = 0;
  size_t currentTick = 0;
  double cursor = 0;  // seconds of physics time shown
  float displayTime = 0;
  bool reducedMotion = false;
  bool pointReached = false;   // the replay's last step has run
  bool pointReplayed = false;  // and the deciding point came in it, as in the match
  bool decidingIsPlayer = false;
  double stopTime = 0;
  int replayPlayerScore = 0;
  int replayAIScore = 0;
  std::vector<engine::Ref<engine::Node>> bones;
  std::vector<LocalPose> exactPoses;
  std::deque<StepPoses> stepPoses;
  std::vector<std::pair<engine::Ref<engine::Animator>, float>> heldAnimators;
  float cameraWeight = 0;
};

}  // namespace game

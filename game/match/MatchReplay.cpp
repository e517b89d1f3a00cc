#include "game/match/MatchReplay.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/ExecutionOrder.h"
#include "game/audio/AudioManager.h"
#include "game/match/ArenaCamera.h"
#include "game/match/Diamond.h"
#include "game/match/DiamondSpawner.h"
#include "game/match/FXManager.h"
#include "game/match/FeltImpact.h"
#include "game/match/GameplayManager.h"
#include "game/match/Glove.h"
#include "game/match/HoopController.h"
#include "game/progression/GameStateManager.h"

namespace game {

MatchReplay* MatchReplay::instance = nullptr;

namespace {

constexpr double STEP = engine::Time::FIXED_DELTA_TIME;
// Poses of repeated steps kept for showing the moment between two of them; a frame may run two steps.
constexpr size_t KEPT_STEP_POSES = 3;

DiamondSpawner* Spawner() {
  const engine::Node* managers = engine::Engine::Get().GetScene().Find("Managers");
  return managers ? managers->GetComponent<DiamondSpawner>() : nullptr;
}

HoopController* Hoop() {
  const GameplayManager* match = GameplayManager::instance;
  engine::Node* group = match ? match->hoopGroup.Get() : nullptr;
  return group ? group->GetComponent<HoopController>() : nullptr;
}

bool ReplaysOn() {
  const GameStateManager* state = GameStateManager::instance;
  return !state || state->GetReplaysEnabled();
}

bool MotionReduced() {
  const GameStateManager* state = GameStateManager::instance;
  return state && state->GetReduceMotion();
}

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The diamond's root and its direct children, which the grow-in scales and the idle animation spins.
std::vector<engine::Node*> DiamondTree(engine::Node& root) {
  std::vector<engine::Node*> nodes{&root};
  for (size_t i = 0; i < root.GetChildCount(); ++i) nodes.push_back(root.GetChild(i));
  return nodes;
}

}  // namespace

bool MatchReplay::IsDriving() { return instance && instance->playing; }

float MatchReplay::FrameTime() {
  if (instance && instance->executing) return instance->frameTime;
  return engine::Engine::Get().GetTime().GetDeltaTime();
}

int MatchReplay::ExecutionOrder() const { return ExecutionOrders::MATCH_REPLAY; }

void MatchReplay::Awake() { instance = this; }

void MatchReplay::OnDestroy() {
  Stop();
  if (instance == this) instance = nullptr;
}

void MatchReplay::RemapReferences(engine::ReferenceMap& map) { map(arenaCamera); }

void MatchReplay::Start() {
  GameplayManager* match = GameplayManager::instance;
  if (!match) return;
  connections.push_back(match->GameplayInit().Connect([this](int) {
    // A rematch or the way to the menu may come while the replay plays: it ends where it is.
    const bool cut = playing;
    Stop();
    Clear();
    if (cut) replayEnded.Invoke();
  }));
  connections.push_back(match->ScoreAdded().Connect([this](bool) {
    if (recording) pointPending = true;
  }));
  for (const bool isPlayer : {true, false}) {
    Player* player = PlayerOf(isPlayer);
    if (!player) continue;
    connections.push_back(
        player->Jumped().Connect([this, isPlayer](bool isRight, bool pushed, glm::vec3 offset) {
          KeepOp({Op::Kind::Jump, isPlayer, isRight, pushed, offset});
        }));
    connections.push_back(player->KeptInBounds().Connect([this, isPlayer](glm::vec3 at, glm::vec3 velocity) {
      KeepOp({Op::Kind::Clamp, isPlayer, false, false, at, velocity});
    }));
  }
  if (DiamondSpawner* spawner = Spawner()) {
    connections.push_back(spawner->DiamondSpawned().Connect([this](glm::vec3 at) {
      KeepOp({Op::Kind::Diamond, false, false, false, at});
    }));
    connections.push_back(spawner->DiamondPickedUp().Connect([this](bool) { pickedUpThisFrame = true; }));
  }
}

Player* MatchReplay::PlayerOf(bool isPlayer) const {
  const GameplayManager* match = GameplayManager::instance;
  if (!match) return nullptr;
  return isPlayer ? match->GetMainPlayer() : match->GetAIPlayer();
}

engine::PhysicsWorld* MatchReplay::Physics() const {
  return engine::Engine::Get().GetService<engine::PhysicsWorld>();
}

float MatchReplay::ReplaySeconds() const { return reducedMotion ? normalSeconds : slowSeconds; }

float MatchReplay::Speed() const {
  if (reducedMotion) return 1;
  const float eased = easeSeconds > 0 ? Smooth(displayTime / easeSeconds) : 1.0f;
  return 1 - (1 - slowSpeed) * eased;
}

long long MatchReplay::GetMatchFrame() const { return playing ? ticks[currentTick].frame : -1; }

size_t MatchReplay::GetSnapshotBytes() const {
  size_t bytes = 0;
  for (const Snapshot& s : snapshots) bytes += sizeof(s) + s.physics.GetByteSize();
  return bytes;
}

void MatchReplay::Update() {
  const float dt = engine::Engine::Get().GetTime().GetDeltaTime();
  if (playing) {
    Play(dt);
  } else if (startPending) {
    // The deciding point lands live first: its hit-stop, shake and confetti, then the rewind.
    waitedSeconds += dt;
    if (waitedSeconds >= liveSeconds) {
      startPending = false;
      if (ReplaysOn()) StartReplay();
    }
  } else {
    Record();
  }
  pickedUpThisFrame = false;
}

// ---- Recording ---------------------------------------------------------------------------------------

void MatchReplay::Clear() {
  recording = false;
  ticks.clear();
  ops.clear();
  snapshots.clear();
  hasPoint = false;
  pointPending = false;
  startPending = false;
  pointStart = Snapshot{};
}

void MatchReplay::Record() {
  GameplayManager* match = GameplayManager::instance;
  engine::PhysicsWorld* physics = Physics();
  if (!match || !physics) return;
  if (!recording) {
    if (match->GetGameplayStarted() && !match->GetGameFinished() && ReplaysOn()) BeginRecording();
    return;
  }
  auto& time = engine::Engine::Get().GetTime();
  Tick tick;
  tick.frame = time.GetFrameCount();
  tick.dt = time.GetDeltaTime();
  playTime += tick.dt;
  tick.time = playTime;
  tick.steps = static_cast<int>(physics->GetStepCount() - lastStepCount);
  lastStepCount = physics->GetStepCount();
  // The timer this frame's steps ran under: the controller has counted this frame down already.
  tick.timeLeft = lastTimeLeft;
  lastTimeLeft = match->GetTimer();
  tick.firstOp = static_cast<uint32_t>(ops.size());
  ticks.push_back(tick);
  if (pointPending) MarkPoint();
  if (match->GetGameFinished()) {
    recording = false;
    startPending = hasPoint && ReplaysOn();
    waitedSeconds = 0;
    return;
  }
  // A diamond picked up in this frame's steps leaves the world only at the frame's end.
  if (playTime - lastSnapshotTime >= snapshotSeconds && !pickedUpThisFrame) TakeSnapshot();
}

void MatchReplay::BeginRecording() {
  Clear();
  recording = true;
  auto& time = engine::Engine::Get().GetTime();
  lastStepCount = Physics()->GetStepCount();
  playTime = 0;
  lastTimeLeft = GameplayManager::instance->GetTimer();
  Tick first;
  first.frame = time.GetFrameCount();
  first.dt = time.GetDeltaTime();
  first.timeLeft = lastTimeLeft;
  ticks.push_back(first);
  TakeSnapshot();
}

void MatchReplay::KeepOp(const Op& op) {
  if (!recording || ticks.empty()) return;
  ops.push_back(op);
  ++ticks.back().opCount;
}

void MatchReplay::MarkPoint() {
  pointPending = false;
  if (snapshots.empty()) return;
  pointTick = ticks.size() - 1;
  // The window's length follows the setting as it is now, not as the last replay found it.
  reducedMotion = MotionReduced();
  // The latest snapshot far enough before the point for the whole window; the first one for a point
  // that came sooner.
  const double windowStart = ticks[pointTick].time - ReplaySeconds();
  const Snapshot* start = &snapshots.front();
  for (const Snapshot& s : snapshots) {
    if (ticks[s.tick].time <= windowStart) start = &s;
  }
  pointStart = *start;
  hasPoint = true;
}

void MatchReplay::TakeSnapshot() {
  Snapshot s;
  s.tick = ticks.size() - 1;
  s.physics = Physics()->Capture();
  ticks.back().rebuilt = true;
  if (const HoopController* hoop = Hoop()) {
    s.hoopPlayer = hoop->playerCurrentIndex;
    s.hoopAI = hoop->aiCurrentIndex;
    s.shakeAmplitude = hoop->currentShakeAmplitude;
    s.shakeFrequency = hoop->currentShakeFrequency;
    s.shakePhase = hoop->shakeSinValue;
  }
  for (int i = 0; i < 2; ++i) {
    if (const Player* player = PlayerOf(i == 0)) s.players[i] = player->GetReplayState();
  }
  if (const DiamondSpawner* spawner = Spawner()) {
    for (engine::Node* root : spawner->GetDiamonds()) {
      const Diamond* diamond = root->GetComponentInChildren<Diamond>();
      if (!diamond) continue;
      DiamondState& d = s.diamonds.emplace_back();
      for (const engine::Node* n : DiamondTree(*root))
        d.tree.push_back({n->GetLocalPosition(), n->GetLocalRotation(), n->GetLocalScale()});
      d.currentScale = diamond->currentScale;
      d.growTime = diamond->growTime;
      d.growing = diamond->growing;
    }
  }
  if (const GameplayManager* match = GameplayManager::instance) {
    s.playerScore = match->GetPlayerScore();
    s.aiScore = match->GetAIScore();
  }
  snapshots.push_back(std::move(s));
  lastSnapshotTime = playTime;
  // Older snapshots than the one a window that starts now would need are of no more use.
  const double oldest = playTime - std::max(slowSeconds, normalSeconds) - snapshotSeconds;
  while (snapshots.size() > 1 && ticks[snapshots[1].tick].time <= oldest) snapshots.pop_front();
}

// ---- Playing -----------------------------------------------------------------------------------------

void MatchReplay::StartReplay() {
  engine::PhysicsWorld* physics = Physics();
  reducedMotion = MotionReduced();
  bones.clear();
  for (const bool isPlayer : {true, false}) {
    const Player* player = PlayerOf(isPlayer);
    engine::Node* root = player ? player->GetFbxRoot() : nullptr;
    if (!root) continue;
    // Depth first: every bone comes after the bones it hangs from.
    for (engine::Rigidbody* body : root->GetComponentsInChildren<engine::Rigidbody>())
      bones.emplace_back(&body->GetNode());
  }
  playing = true;
  physics->SetPaused(true);
  // The point's confetti comes again when the replay reaches it.
  if (FXManager::instance) FXManager::instance->RemoveScoreBlasts();
  Rewind(pointStart);
  heldAnimators.clear();
  for (const bool isPlayer : {true, false}) {
    const Player* player = PlayerOf(isPlayer);
    if (engine::Animator* animator = player ? player->GetAnimator() : nullptr) {
      // Held by its own update; the replay moves it by the repeated frames' times.
      heldAnimators.emplace_back(animator, animator->speed);
      animator->speed = 0;
    }
  }
  replayPlayerScore = pointStart.playerScore;
  replayAIScore = pointStart.aiScore;
  pointReached = false;
  pointReplayed = false;
  stopTime = 0;
  displayTime = 0;
  stepPoses.clear();
  // The start's own frame ran its steps before the snapshot; the frames up to the window's start run
  // at once, within this frame, and the window's first frame is the first one shown.
  const double windowStart = ticks[pointTick].time - ReplaySeconds();
  size_t shown = pointStart.tick + 1;
  while (shown < pointTick && ticks[shown].time < windowStart) ++shown;
  replayStarted.Invoke(ticks[shown - 1].frame, ticks[pointTick].frame);
  ExecuteTick(pointStart.tick, false);
  for (nextTick = pointStart.tick + 1; nextTick < shown;) ExecuteTick(nextTick++, true);
  KeepStepPoses();
  cursor = static_cast<double>(physics->GetStepCount()) * STEP;
}

void MatchReplay::Rewind(const Snapshot& snapshot) {
  if (DiamondSpawner* spawner = Spawner()) {
    // Out of the world at once, not at the frame's end: the rebuild below must not meet them.
    for (engine::Node* root : spawner->GetDiamonds()) {
      root->SetActive(false);
      engine::Engine::Get().GetScene().Destroy(root);
    }
    for (const DiamondState& d : snapshot.diamonds) {
      engine::Node* root = spawner->PlaceDiamond(glm::vec3(0), false);
      if (!root) continue;
      const std::vector<engine::Node*> tree = DiamondTree(*root);
      for (size_t i = 0; i < tree.size() && i < d.tree.size(); ++i) {
        tree[i]->SetLocalPosition(d.tree[i].position);
        tree[i]->SetLocalRotation(d.tree[i].rotation);
        tree[i]->SetLocalScale(d.tree[i].scale);
      }
      if (Diamond* diamond = root->GetComponentInChildren<Diamond>()) {
        diamond->currentScale = d.currentScale;
        diamond->growTime = d.growTime;
        diamond->growing = d.growing;
      }
    }
  }
  if (HoopController* hoop = Hoop()) {
    hoop->playerCurrentIndex = snapshot.hoopPlayer;
    hoop->aiCurrentIndex = snapshot.hoopAI;
    hoop->currentShakeAmplitude = snapshot.shakeAmplitude;
    hoop->currentShakeFrequency = snapshot.shakeFrequency;
    hoop->shakeSinValue = snapshot.shakePhase;
  }
  for (int i = 0; i < 2; ++i) {
    if (Player* player = PlayerOf(i == 0)) player->SetReplayState(snapshot.players[i]);
  }
  Physics()->Restore(snapshot.physics);
}

void MatchReplay::Play(float dt) {
  engine::PhysicsWorld* physics = Physics();
  PutBackExactPoses();
  displayTime += dt;
  cursor += static_cast<double>(dt) * Speed();
  // Frames run while the latest repeated step is not ahead of the moment shown.
  while (!pointReached && nextTick <= pointTick &&
         static_cast<double>(physics->GetStepCount()) * STEP <= cursor)
    ExecuteTick(nextTick++, true);
  if (!pointReached && nextTick > pointTick) {
    // The frames ran out without the point: the replay ends where the match's frames do.
    pointReached = true;
    stopTime = static_cast<double>(physics->GetStepCount()) * STEP;
  }
  // However the lengths are set, the arena is live again before the end screen moves on.
  if ((pointReached && cursor >= stopTime) || liveSeconds + displayTime >= maxSeconds) Finish();
}

void MatchReplay::ExecuteTick(size_t index, bool withSteps) {
  engine::PhysicsWorld* physics = Physics();
  const Tick& tick = ticks[index];
  currentTick = index;
  executing = true;
  frameTime = tick.dt;
  if (withSteps) {
    for (int i = 0; i < tick.steps; ++i) {
      physics->StepNow();
      KeepStepPoses();
      if (pointReached) {
        // The point's step ends the replay: what the match did after it in this frame stays undone.
        stopTime = static_cast<double>(physics->GetStepCount()) * STEP;
        executing = false;
        KeepExactPoses();
        return;
      }
    }
    // Where the match took a snapshot its world was rebuilt, dropping Bullet's caches: so is this one.
    if (tick.rebuilt) physics->Capture();
  }
  DiamondSpawner* spawner = Spawner();
  // The diamonds that stand before this frame's inputs: one spawned by them waits for the next frame.
  const std::vector<engine::Node*> diamonds = spawner ? spawner->GetDiamonds() : std::vector<engine::Node*>{};
  for (uint32_t i = 0; i < tick.opCount; ++i) ApplyOp(ops[tick.firstOp + i], tick.frame);
  AdvanceParts(tick.dt, diamonds);
  // The match showed its frame after the bounds had put a bone back: so does the replay.
  if (withSteps && tick.steps > 0 && !stepPoses.empty()) {
    stepPoses.pop_back();
    KeepStepPoses();
  }
  // The frame's end: a diamond picked up in it leaves the world.
  if (spawner && spawner->parentTransform) {
    engine::Node* group = spawner->parentTransform.Get();
    for (size_t i = 0; i < group->GetChildCount(); ++i) {
      engine::Node* child = group->GetChild(i);
      if (child->IsDestroyPending() && child->IsActiveSelf()) child->SetActive(false);
    }
  }
  executing = false;
  KeepExactPoses();
}

void MatchReplay::ApplyOp(const Op& op, long long frame) {
  switch (op.kind) {
    case Op::Kind::Jump:
      if (Player* player = PlayerOf(op.isPlayer)) {
        const GameplayManager* match = GameplayManager::instance;
        player->RepeatJump(op.isRight, match->upwardForce, match->sidewardForce, op.pushed, op.vector);
        replayJump.Invoke(op.isPlayer, op.isRight, frame);
      }
      break;
    case Op::Kind::Clamp:
      if (Player* player = PlayerOf(op.isPlayer)) player->PutBoneBack(op.vector, op.velocity);
      break;
    case Op::Kind::Diamond:
      if (DiamondSpawner* spawner = Spawner()) spawner->PlaceDiamond(op.vector, true);
      break;
  }
}

void MatchReplay::AdvanceParts(float dt, const std::vector<engine::Node*>& diamonds) {
  if (HoopController* hoop = Hoop()) hoop->Shake(dt);
  const GameplayManager* match = GameplayManager::instance;
  if (engine::Node* group = match && match->hoopGroup ? match->hoopGroup->Find("GloveGroup") : nullptr) {
    for (Glove* glove : group->GetComponentsInChildren<Glove>()) {
      if (glove->IsEnabled()) glove->Turn(dt);
    }
  }
  for (engine::Node* root : diamonds) {
    Diamond* diamond = root->GetComponentInChildren<Diamond>();
    if (diamond && diamond->IsEnabled()) diamond->Advance(dt);
  }
  for (const auto& [animator, speed] : heldAnimators) {
    // A standing skin's animation, as its own update would have moved it.
    if (animator && animator->IsEnabled() && animator->GetNode().IsActiveInHierarchy())
      animator->SetTime(animator->GetTime() + dt * speed);
  }
}

void MatchReplay::PassCompleted(bool isPlayer) {
  // After the deciding point the match was over: a pass in the same step counted for nothing.
  if (!playing || pointReached) return;
  if (isPlayer)
    ++replayPlayerScore;
  else
    ++replayAIScore;
  const GameplayManager* match = GameplayManager::instance;
  Point point;
  point.isPlayer = isPlayer;
  point.playerScore = replayPlayerScore;
  point.aiScore = replayAIScore;
  point.timeLeft = ticks[currentTick].timeLeft;
  point.step = Physics()->GetStepCount();
  point.matchFrame = ticks[currentTick].frame;
  if (match) {
    point.playerRoot = match->GetPlayerFbxRootPosition();
    point.aiRoot = match->GetAIFbxRootPosition();
  }
  replayPoint.Invoke(point);
  if (FXManager::instance) FXManager::instance->ScoreAdded(isPlayer);
  if (AudioManager::instance) AudioManager::instance->PlaySoundEffect("GoalScored");
  if (currentTick == pointTick) {
    pointReached = true;
    pointReplayed = true;
    decidingIsPlayer = isPlayer;
  } else if (!reducedMotion && arenaCamera) {
    arenaCamera->Shake(FeltImpact::instance ? FeltImpact::instance->shakeStrength : 0);
  }
}

void MatchReplay::KeepStepPoses() {
  StepPoses poses;
  poses.step = Physics()->GetStepCount();
  for (const auto& bone : bones) {
    const engine::Node* n = bone.Get();
    poses.positions.push_back(n ? n->GetPosition() : glm::vec3(0));
    poses.rotations.push_back(n ? n->GetRotation() : glm::quat(1, 0, 0, 0));
  }
  stepPoses.push_back(std::move(poses));
  while (stepPoses.size() > KEPT_STEP_POSES) stepPoses.pop_front();
}

void MatchReplay::KeepExactPoses() {
  exactPoses.clear();
  for (const auto& bone : bones) {
    const engine::Node* n = bone.Get();
    exactPoses.push_back(n ? LocalPose{n->GetLocalPosition(), n->GetLocalRotation(), n->GetLocalScale()}
                           : LocalPose{});
  }
}

void MatchReplay::PutBackExactPoses() {
  for (size_t i = 0; i < bones.size() && i < exactPoses.size(); ++i) {
    if (engine::Node* n = bones[i].Get()) {
      n->SetLocalPosition(exactPoses[i].position);
      n->SetLocalRotation(exactPoses[i].rotation);
    }
  }
}

void MatchReplay::ShowBetweenSteps() {
  if (stepPoses.size() < 2) return;
  // The two kept steps around the moment shown; before the first of them, the first.
  size_t later = 1;
  while (later + 1 < stepPoses.size() && static_cast<double>(stepPoses[later].step) * STEP < cursor) ++later;
  const StepPoses& a = stepPoses[later - 1];
  const StepPoses& b = stepPoses[later];
  const double span = static_cast<double>(b.step - a.step) * STEP;
  if (span <= 0) return;
  const float t =
      static_cast<float>(std::clamp((cursor - static_cast<double>(a.step) * STEP) / span, 0.0, 1.0));
  for (size_t i = 0; i < bones.size() && i < a.positions.size() && i < b.positions.size(); ++i) {
    engine::Node* n = bones[i].Get();
    if (!n) continue;
    n->SetPosition(a.positions[i] + (b.positions[i] - a.positions[i]) * t);
    n->SetRotation(glm::slerp(a.rotations[i], b.rotations[i], t));
  }
}

void MatchReplay::LateUpdate() {
  if (playing) ShowBetweenSteps();
  EaseCamera(engine::Engine::Get().GetTime().GetDeltaTime());
}

void MatchReplay::EaseCamera(float dt) {
  ArenaCamera* camera = arenaCamera.Get();
  if (!camera) return;
  const float target = playing && !reducedMotion ? 1.0f : 0.0f;
  if (cameraWeight == target && camera->GetFocusWeight() == Smooth(target)) return;
  const float step = cameraEaseSeconds > 0 ? dt / cameraEaseSeconds : 1.0f;
  cameraWeight =
      target > cameraWeight ? std::min(target, cameraWeight + step) : std::max(target, cameraWeight - step);
  const GameplayManager* match = GameplayManager::instance;
  const engine::Node* hoop = match ? match->GetSpawnedHoop() : nullptr;
  const glm::vec3 ring = hoop ? hoop->GetPosition() : (match ? match->GetHoopFinalPosition() : glm::vec3(0));
  camera->SetFocus(ring, Smooth(cameraWeight));
}

void MatchReplay::Finish() {
  PutBackExactPoses();
  Stop();
  // The point lands again, now live: the world stands still a moment and the camera jolts.
  if (pointReplayed && FeltImpact::instance) FeltImpact::instance->Land(decidingIsPlayer, false);
  replayEnded.Invoke();
}

void MatchReplay::Stop() {
  if (!playing) return;
  for (const auto& [animator, speed] : heldAnimators) {
    if (animator) animator->speed = speed;
  }
  heldAnimators.clear();
  playing = false;
  executing = false;
  if (engine::Engine::Exists()) {
    if (engine::PhysicsWorld* physics = Physics()) physics->SetPaused(false);
  }
}

}  // namespace game

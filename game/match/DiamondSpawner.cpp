/*
 * Keeps at most one timed diamond in play by means of a single countdown. When it runs out, Update
 * spawns a diamond and parks the timer far beyond the match; the pick-up then sets it to the
 * normal delay, so the next spawn depends on the last diamond being taken. Spawn heights are drawn
 * from bands away from both characters, and a match reset empties the group and restores the first
 * delay.
 */
#include "game/match/DiamondSpawner.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "game/ExecutionOrder.h"
#include "game/audio/AudioManager.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchReplay.h"

namespace game {

namespace {

// Screen shapes (height ÷ width) that widen or narrow the spawn area.
constexpr float WIDE_ASPECT = 1.5f;
constexpr float TALL_ASPECT = 1.9f;
constexpr float WIDE_MAX_X = 4.3f;
constexpr float TALL_MAX_X = 2.6f;
// A band must be this tall to hold a diamond clear of a character; it loses a unit at each end.
constexpr float MIN_BAND_HEIGHT = 3;
constexpr float BAND_MARGIN = 1;
constexpr int LAST_DIAMOND_ROUND = 2;

}  // namespace

int DiamondSpawner::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

void DiamondSpawner::Start() {
  FitSpawnWidth(GameplayManager::aspectRatio);
  // Needed before Init, which clears the diamonds through this reference.
  parentTransform.Set(engine::Engine::Get().GetScene().Find("DiamondGroup"));
  Init(0);
  if (GameplayManager* match = GameplayManager::instance) {
    initConnection = match->GameplayInit().Connect([this](int value) { Init(value); });
    fitConnection = match->ArenaFitted().Connect([this](float aspect) { FitSpawnWidth(aspect); });
  }
}

void DiamondSpawner::FitSpawnWidth(float aspect) {
  // The scene's width is saved once, before the first overwrite; otherwise a refit from a wide
  // screen back to a middle shape would keep 4.3. With height ÷ width, 1.33 gives 4.3, 1.78 the
  // scene's value and 2.1 gives 2.6; exactly 1.5 or 1.9 also keeps the scene's value.
  if (!sceneMaxXRecorded) {
    sceneMaxX = maxX;
    sceneMaxXRecorded = true;
  }
  if (aspect < WIDE_ASPECT)
    maxX = WIDE_MAX_X;
  else if (aspect > TALL_ASPECT)
    maxX = TALL_MAX_X;
  else
    maxX = sceneMaxX;
}

void DiamondSpawner::RemapReferences(engine::ReferenceMap& map) {
  map(diamondTemplate);
  map(parentTransform);
}

void DiamondSpawner::Init(int) {
  currentTime = diamondSpawnTimeFirst;
  engine::Node* group = parentTransform.Get();
  if (!group) return;
  auto& scene = engine::Engine::Get().GetScene();
  // Counting upward relies on destroyed children staying in the group as pending for now; if they
  // left at once, the loop would skip every second one.
  for (size_t i = 0; i < group->GetChildCount(); ++i) scene.Destroy(group->GetChild(i));
}

void DiamondSpawner::Update() {
  const GameplayManager* match = GameplayManager::instance;
  if (!match || !match->GetGameplayStarted() || match->GetGameFinished()) return;
  // Diamonds are a tournament's reward; a friendly match earns none.
  if (match->GetRoundNumber() > LAST_DIAMOND_ROUND || match->GetFriendlyMatch()) return;
  currentTime -= engine::Engine::Get().GetTime().GetDeltaTime();
  if (currentTime < 0) {
    SpawnDiamond();
    currentTime = NO_SPAWN_TIME;
  }
}

std::vector<SpawnBand> DiamondSpawner::SpawnBands(float standY1, float standY2, float minY, float maxY) {
  const float a = std::max(standY1, standY2);
  const float b = std::min(standY1, standY2);
  // With stands at 2 and 6 and limits 1 to 10, the gap above gives 7..9 and the gap between 3..5,
  // while the one below is just 1 tall and is dropped. A gap over 3 still leaves more than 1 after
  // trimming, so min stays below max.
  std::vector<SpawnBand> bands;
  if (maxY - a > MIN_BAND_HEIGHT) bands.push_back({a + BAND_MARGIN, maxY - BAND_MARGIN});
  if (a - b > MIN_BAND_HEIGHT) bands.push_back({b + BAND_MARGIN, a - BAND_MARGIN});
  if (b - minY > MIN_BAND_HEIGHT) bands.push_back({minY + BAND_MARGIN, b - BAND_MARGIN});
  return bands;
}

void DiamondSpawner::SpawnDiamond() {
  const GameplayManager* match = GameplayManager::instance;
  const float playerY = match ? match->GetPlayerPosition().y : 0.0f;
  const float aiY = match ? match->GetAIPosition().y : 0.0f;
  engine::Random& random = engine::Engine::Get().GetRandom();
  const std::vector<SpawnBand> bands = SpawnBands(playerY, aiY, spawnMinY, spawnMaxY);
  float y;
  if (bands.empty()) {
    // Stands at 4 and 7 split 1..10 into three gaps of exactly 3, none tall enough, so the height
    // comes from the full range and may be close to a character.
    y = random.Range(spawnMinY, spawnMaxY);
  } else {
    const SpawnBand& band = bands[size_t(random.Range(0, int(bands.size())))];
    y = random.Range(band.min, band.max);
  }
  const float x = random.Range(-maxX, maxX);
  PlaceDiamond({x, y, 0}, true);
}

engine::Node* DiamondSpawner::PlaceDiamond(const glm::vec3& position, bool report) {
  const engine::Node* original = diamondTemplate.Get();
  if (!original) return nullptr;
  auto& scene = engine::Engine::Get().GetScene();
  engine::Node* diamond = scene.Instantiate(*original, parentTransform.Get());
  diamond->SetPosition(position);
  // The template is kept inactive; the copy is the live diamond.
  diamond->SetActive(true);
  if (report) diamondSpawned.Invoke(diamond->GetPosition());
  return diamond;
}

std::vector<engine::Node*> DiamondSpawner::GetDiamonds() const {
  std::vector<engine::Node*> diamonds;
  if (engine::Node* group = parentTransform.Get()) {
    for (size_t i = 0; i < group->GetChildCount(); ++i) {
      engine::Node* child = group->GetChild(i);
      if (child->IsActiveSelf() && !child->IsDestroyPending()) diamonds.push_back(child);
    }
  }
  return diamonds;
}

void DiamondSpawner::DiamondCollected(bool playerCollected) {
  // Returns before the timer is touched, so a replayed pick-up cannot bring the next real spawn
  // forward or delay it.
  if (MatchReplay::IsDriving()) {
    diamondPickedUp.Invoke(playerCollected);
    return;
  }
  // Restarted whoever took the diamond; the count and the sound are for the human alone.
  currentTime = diamondSpawnTime;
  if (playerCollected) {
    if (GameplayManager* match = GameplayManager::instance) match->DiamondCollected();
    if (AudioManager::instance) AudioManager::instance->PlaySoundEffect("DiamondCollected");
  }
  diamondPickedUp.Invoke(playerCollected);
}

}  // namespace game

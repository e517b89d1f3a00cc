#pragma once
// Arena diamonds of the quarter-final and the semi-final: one at a time at a random place, the first a
// few seconds into play and the next some seconds after each pick-up. Only the human's pick-ups count.
//
// Lives on "Managers"; the diamonds are copies of `diamondTemplate` under "DiamondGroup".

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

/// A range of spawn heights, world units.
struct SpawnBand {
  float min = 0;
  float max = 0;
  bool operator==(const SpawnBand&) const = default;
};

class DiamondSpawner : public engine::ComponentT<DiamondSpawner> {
 public:
  /// Time left before the next spawn while a diamond is out: far beyond any match.
  static constexpr float NO_SPAWN_TIME = 100000;

  engine::Ref<engine::Node> diamondTemplate;
  /// Heights diamonds appear between, world units.
  float spawnMinY = 1;
  float spawnMaxY = 10;
  /// Seconds until the next spawn.
  float currentTime = 0;
  /// Spawn x lies in -maxX..maxX; the screen's shape changes it at start and at each refit.
  float maxX = 3.2f;
  /// "DiamondGroup".
  engine::Ref<engine::Node> parentTransform;
  /// Seconds into play of the first diamond, and after a pick-up of the next.
  float diamondSpawnTimeFirst = 5;
  float diamondSpawnTime = 10;

  /// A diamond appeared at this world position (for tools that watch a match; the rules ignore it).
  engine::Sink<glm::vec3> DiamondSpawned() { return diamondSpawned; }
  /// A diamond was picked up: true by the human's character.
  engine::Sink<bool> DiamondPickedUp() { return diamondPickedUp; }

  int ExecutionOrder() const override;
  /// Fits the spawn width to the screen, finds "DiamondGroup", resets and subscribes to GameplayInit
  /// and to the arena's refits.
  void Start() override;
  /// Counts down while the match runs in rounds 1 and 2 and spawns when the time is up.
  void Update() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  /// The reset for a match: the first delay, and no diamond left in the arena. `value` is ignored.
  void Init(int value);
  /// A diamond was picked up; `playerCollected` true when by the human's character. While the instant
  /// replay repeats the match the pick-up is only reported: it was counted when it happened.
  void DiamondCollected(bool playerCollected);
  /// Makes one diamond now at a random place.
  void SpawnDiamond();
  /// Sets `maxX` for a screen of `aspectRatio` (height ÷ width); the scene's value between the shapes.
  void FitSpawnWidth(float aspectRatio);
  /// Makes one diamond now at a world position, reporting it as spawned when `report`; null without a
  /// template.
  engine::Node* PlaceDiamond(const glm::vec3& position, bool report);
  /// The live diamonds' roots, oldest first.
  std::vector<engine::Node*> GetDiamonds() const;

  /// The height bands clear of both characters' stand heights, in the order above, between, below;
  /// only bands taller than 3 units before trimming count.
  static std::vector<SpawnBand> SpawnBands(float standY1, float standY2, float minY, float maxY);

 private:
  engine::Event<glm::vec3> diamondSpawned;
  engine::Event<bool> diamondPickedUp;
  engine::ScopedConnection initConnection;
  engine::ScopedConnection fitConnection;
  // The scene's width, kept for the screen shapes that do not change it.
  float sceneMaxX = 0;
  bool sceneMaxXRecorded = false;
};

}  // namespace game

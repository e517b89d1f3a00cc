#pragma once
// The desktop's rewarded video: a full-screen film over the game that promotes one of the characters
// or hoops the player has not unlocked yet, with a countdown to the reward and a close button. It is
// the view the desktop ad service plays its videos on.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/RewardedVideoView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class RewardedVideoOverlay : public engine::ComponentT<RewardedVideoOverlay>,
                             public engine::RewardedVideoView {
 public:
  /// What a video shows: a catalog item's picture, name and rarity.
  struct Feature {
    std::string name;
    std::string rarity;
    bool isHoop = false;
    int index = 0;
  };

  // Scene values: the film's parts under this node.
  engine::Ref<engine::Image> hero;
  engine::Ref<engine::Node> rays;
  engine::Ref<engine::Text> heroName;
  engine::Ref<engine::Text> rarity;
  engine::Ref<engine::Text> headline;
  engine::Ref<engine::Text> caption;
  engine::Ref<engine::Text> countdown;
  /// Its width follows the film's progress.
  engine::Ref<engine::Node> progressFill;
  /// Shown once the reward is earned.
  engine::Ref<engine::Node> rewardBadge;

  /// The rarity of a catalog index: "COMMON", "RARE" or "LEGENDARY".
  static const char* CharacterRarity(int index);
  static const char* HoopRarity(int index);

  /// Registers as the engine's rewarded-video view; hidden until a video plays.
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  void Open(const std::string& placement, float durationSeconds,
            std::function<void()> closeRequested) override;
  void Progress(float elapsedSeconds) override;
  void Close() override;

  /// The close button: before the end the reward is forfeited.
  void CloseButtonCallback();
  bool IsShowing() const;
  /// The item of the video showing or last shown.
  const Feature& GetFeature() const { return feature; }
  /// The next item to promote: the player's locked characters and hoops in turn, then anything.
  Feature PickFeature();

 private:
  void Animate();

  Feature feature;
  std::function<void()> closeRequested;
  float duration = 1;
  float elapsed = 0;
  float clock = 0;
  int shown = 0;
};

}  // namespace game

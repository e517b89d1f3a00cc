#pragma once
// Credits diamonds with a little show: "+N" pops up, flies to the balance, bursts there, and the
// balance counts up. After a match (arguments "0,N") it first offers to multiply N through a rewarded
// video (x2, or x5 on every fourth offer) and leads to the tournament screen; after a trophy ("1,N")
// it has only continue and leads to the main menu. Whatever is tapped, and however fast, N is
// credited once.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/menus/BaseMenu.h"

namespace engine {
class Text;
class Texture;
}  // namespace engine

namespace game {

class DiamondScreen : public engine::ComponentT<DiamondScreen, BaseMenu> {
 public:
  /// P of the arguments: after a match, or after a trophy.
  static constexpr int AFTER_MATCH = 0;
  static constexpr int AFTER_TROPHY = 1;
  /// The largest N the arguments may carry.
  static constexpr int MAX_DIAMONDS = 1'000'000;
  /// Seconds the balance takes to count up to the new value.
  static constexpr float COUNT_UP_SECONDS = 0.6f;

  // Scene values.
  engine::Ref<engine::Text> diamondValue;
  engine::Ref<engine::Text> diamondCollected;
  /// Carries an Image and the two labels "2xText" and "5xText".
  engine::Ref<engine::Node> claimButton;
  engine::Ref<engine::Node> noThanksButton;
  engine::Ref<engine::Node> continueButton;
  std::shared_ptr<engine::Texture> x2Texture;
  std::shared_ptr<engine::Texture> x5Texture;

  /// "P,N": P 0 or 1, N a whole number from 0 to MAX_DIAMONDS, plain decimal digits. False for
  /// anything else, leaving the outputs untouched.
  static bool ParseArguments(const std::string& arguments, int& previous, int& diamonds);
  /// The claim label for a multiplier: "CLAIM 2X\nREWARDS".
  static std::string ClaimText(int multiplier);

  /// Notch adjustment, the label's starting place and scale, the base Init, the video result.
  void Init() override;
  /// Reads "P,N" and pops the amount up; the offer follows.
  void Enable(const std::string& arguments) override;
  void HandleBackButton() override { NoThanksButtonCallback(); }
  void RemapReferences(engine::ReferenceMap& map) override;

  /// Asks for the multiplying video; with none to show, the popup says so and the offer stays.
  void ClaimButtonCallback();
  /// Takes the plain amount.
  void NoThanksButtonCallback();
  /// Takes the trophy's amount.
  void ContinueButtonCallback();
  /// The rewarded video's result: multiplied when watched, plain otherwise.
  void DiamondsScreenAdFinished(bool watched);
  /// Leaves for the next screen once nothing runs.
  void BackButtonCallback();

  bool IsBusy() const {
    return diamondsCollectedFXPlaying || diamondScalingUp || diamondScalingDown || someEffectPlaying;
  }
  int GetMultiplierValue() const { return multiplierValue; }
  int GetDiamondsCollectedThisTime() const { return diamondsCollectedThisTime; }
  int GetPreviousScreen() const { return previousScreen; }

 private:
  void HideButtons();
  void ShowOffer();
  void SetLabel(const glm::vec3& position, const glm::vec3& scale, float opacity);
  glm::vec3 FlyTarget() const;
  engine::Coroutine ScaleDiamondUp(bool firstTime);
  engine::Coroutine ScaleDiamondDown();
  engine::Coroutine EnableButtons();
  engine::Coroutine PlayDiamondsCollectionFX();
  engine::Coroutine AddDiamondsAfterSomeTime();
  engine::Coroutine DiamondsScreenAdFinishedEffect(bool watched);
  engine::Coroutine Credit(int amount);
  engine::Coroutine CountUpBalance(int from, int to);

  int diamondsCollectedThisTime = 0;
  int multiplierValue = 2;
  int previousScreen = AFTER_MATCH;
  glm::vec3 diamondsCollectedStartingLocalPosition{0, 0, 0};
  glm::vec3 diamondsCollectedStartingScale{1, 1, 1};
  glm::vec3 diamondsCollectedFinalScale{0.5f, 0.5f, 0.5f};
  bool diamondsCollectedFXPlaying = false;
  bool diamondScalingUp = false;
  bool diamondScalingDown = false;
  bool someEffectPlaying = false;
  // A claim asked for a video whose result has not come: only that result credits.
  bool waitingForVideo = false;
  engine::ScopedConnection adConnection;
};

}  // namespace game

/*
 * Plays a timed film that runs on two clocks. Progress sets elapsed, which drives the countdown,
 * the bar and the reward badge; Update adds frame time to clock, which drives the movement and the
 * caption's fade. Open picks an item, resets both clocks and fills the widgets, Animate redraws
 * from the clocks, and Close hides the node. Each scene reference is tested before use, so a film
 * with parts left out still plays.
 */
#include "game/services/RewardedVideoOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/match/HoopInfo.h"
#include "game/match/PlayerInfo.h"
#include "game/mathutil/MyMath.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"

namespace game {

namespace {

constexpr float HERO_IN_SECONDS = 1.2f;
constexpr float CAPTION_AT = 2.0f;
constexpr float RAY_TURN_SPEED = 25.0f;

// Null when the catalog, the item's model or its info component is absent; Open then gives the
// hero image no texture.
std::shared_ptr<engine::Texture> IconOf(const RewardedVideoOverlay::Feature& f) {
  const GameData* data = GameData::instance;
  if (!data) return nullptr;
  const engine::Node* model = f.isHoop ? data->GetHoop(f.index) : data->GetCharacter(f.index);
  if (!model) return nullptr;
  if (f.isHoop) {
    const auto* info = model->GetComponent<HoopInfo>();
    return info ? info->icon : nullptr;
  }
  const auto* info = model->GetComponent<PlayerInfo>();
  return info ? info->icon : nullptr;
}

// Same lookup as IconOf, with an empty name in place of null.
std::string NameOf(const RewardedVideoOverlay::Feature& f) {
  const GameData* data = GameData::instance;
  const engine::Node* model = !data      ? nullptr
                              : f.isHoop ? data->GetHoop(f.index)
                                         : data->GetCharacter(f.index);
  if (!model) return "";
  if (f.isHoop) {
    const auto* info = model->GetComponent<HoopInfo>();
    return info ? info->name : "";
  }
  const auto* info = model->GetComponent<PlayerInfo>();
  return info ? info->name : "";
}

}  // namespace

const char* RewardedVideoOverlay::CharacterRarity(int index) {
  // Index 5 is common, 6 to 11 are rare, and 12 onwards are legendary.
  return index < 6 ? "COMMON" : index < 12 ? "RARE" : "LEGENDARY";
}

const char* RewardedVideoOverlay::HoopRarity(int index) {
  // The rare band is shorter than for characters: 6 to 9, with 10 onwards legendary.
  return index < 6 ? "COMMON" : index < 10 ? "RARE" : "LEGENDARY";
}

void RewardedVideoOverlay::Awake() {
  engine::Engine::Get().SetService<engine::RewardedVideoView>(this);
  GetNode().SetActive(false);
}

void RewardedVideoOverlay::OnDestroy() {
  auto& engine = engine::Engine::Get();
  // Unregisters only itself: if another view has been registered since, that one stays in place.
  if (engine.GetService<engine::RewardedVideoView>() == this)
    engine.SetService<engine::RewardedVideoView>(nullptr);
}

void RewardedVideoOverlay::RemapReferences(engine::ReferenceMap& map) {
  map(hero);
  map(rays);
  map(heroName);
  map(rarity);
  map(headline);
  map(caption);
  map(countdown);
  map(progressFill);
  map(rewardBadge);
}

void RewardedVideoOverlay::CloseButtonCallback() {
  // The ad service closes the film, which clears the callback: call a copy.
  if (auto close = closeRequested) close();
}

bool RewardedVideoOverlay::IsShowing() const { return GetNode().IsActiveSelf(); }

RewardedVideoOverlay::Feature RewardedVideoOverlay::PickFeature() {
  std::vector<Feature> locked;
  const GameStateManager* state = GameStateManager::instance;
  for (int i = 0; i < GameStateManager::NUM_CHARACTERS; ++i) {
    // Without a game state everything counts as locked. Names stay blank here and are looked up
    // only for the item that is picked.
    if (!state || !state->GetCharacterUnlockedStatus(i)) locked.push_back({"", CharacterRarity(i), false, i});
  }
  for (int i = 0; i < GameStateManager::NUM_HOOPS; ++i) {
    if (!state || !state->GetHoopUnlockedStatus(i)) locked.push_back({"", HoopRarity(i), true, i});
  }
  // Everything unlocked: the legendary showpieces still make a fine film.
  if (locked.empty()) locked = {{"", CharacterRarity(15), false, 15}, {"", HoopRarity(11), true, 11}};
  // Characters and hoops take turns, each video the next one along: no random draw, so the game's
  // own random numbers are untouched.
  Feature f = locked[static_cast<size_t>(shown * 7) % locked.size()];
  // The pick above moves seven places per video and wraps round: with ten locked items the
  // positions run 0, 7, 4, 1. With the two showpieces it alternates between them.
  ++shown;
  f.name = NameOf(f);
  return f;
}

void RewardedVideoOverlay::Open(const std::string&, float durationSeconds, std::function<void()> onClose) {
  feature = PickFeature();
  closeRequested = std::move(onClose);
  // The minimum keeps the division by duration in Animate away from zero, even for a film of zero
  // seconds.
  duration = std::max(durationSeconds, 0.1f);
  elapsed = 0;
  clock = 0;
  if (hero) hero->texture = IconOf(feature);
  if (heroName) heroName->text = feature.name;
  if (rarity) rarity->text = feature.rarity;
  if (headline) headline->text = feature.isHoop ? "NEW HOOP TO WIN!" : "NEW RIVAL TO PLAY!";
  if (caption) caption->text = "UNLOCK IT WITH DIAMONDS";
  if (rewardBadge) rewardBadge->SetActive(false);
  GetNode().SetActive(true);
  // Last under its canvas: the film covers every screen.
  if (engine::Node* parent = GetNode().GetParent())
    GetNode().SetSiblingIndex(static_cast<int>(parent->GetChildCount()) - 1);
  // Draws the first frame from the reset clocks, so nothing of the previous film's countdown or
  // bar is seen.
  Animate();
}

void RewardedVideoOverlay::Progress(float elapsedSeconds) {
  // Staying within 0 and duration keeps the bar's fraction between 0 and 1, even if the last step
  // overshoots the end.
  elapsed = std::clamp(elapsedSeconds, 0.0f, duration);
}

void RewardedVideoOverlay::Close() {
  // Releases whatever the callback captured. The feature is kept, so GetFeature still answers
  // after the film.
  closeRequested = nullptr;
  GetNode().SetActive(false);
}

void RewardedVideoOverlay::Update() {
  // Runs on frame time alone, so the picture keeps moving between calls to Progress.
  clock += engine::Engine::Get().GetTime().GetDeltaTime();
  Animate();
}

void RewardedVideoOverlay::Animate() {
  const float left = std::max(0.0f, duration - elapsed);
  // Rounding up keeps the countdown above zero until the end: at 12.4 of 30 seconds, 17.6 are left
  // and it reads 18. At 30 the text empties and the badge appears together.
  const bool done = left <= 0;
  if (countdown)
    countdown->text = done ? "" : "REWARD IN " + std::to_string(static_cast<int>(std::ceil(left)));
  if (rewardBadge) rewardBadge->SetActive(done);
  if (progressFill) {
    // The right anchor is the share played: 7.5 of 30 seconds gives 0.25.
    if (auto* rect = progressFill->GetComponent<engine::UiRect>()) rect->anchorMax.x = elapsed / duration;
  }
  if (hero) {
    // In with a bounce, then a slow sway and breath.
    const float in = MyMath::EaseOutElastic(std::min(clock / HERO_IN_SECONDS, 1.0f));
    // Swings the scale between 0.96 and 1.04; the sway below uses another rate, so the two drift
    // in and out of step.
    const float breath = 1 + 0.04f * std::sin(clock * 3.1f);
    engine::Node& node = hero->GetNode();
    node.SetLocalScale(glm::vec3(in * breath));
    node.SetLocalEulerAngles({0, 0, 6 * std::sin(clock * 1.7f)});
  }
  if (rays) rays->SetLocalEulerAngles({0, 0, -clock * RAY_TURN_SPEED});
  // Invisible until 2 seconds, half visible at 2.25 and fully visible from 2.5.
  if (caption) caption->color.a = std::clamp((clock - CAPTION_AT) * 2, 0.0f, 1.0f);
}

}  // namespace game

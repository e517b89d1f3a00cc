#include "content/scenes/MainScene.h"

#include <algorithm>
#include <vector>

#include "content/effects/MatchEffects.h"
#include "content/models/Arena.h"
#include "content/models/Characters.h"
#include "content/models/Gloves.h"
#include "content/models/Hoops.h"
#include "content/screens/GameplayHudScreen.h"
#include "content/screens/Pictures.h"
#include "content/screens/RatingPanel.h"
#include "content/screens/RewardedVideoScreen.h"
#include "content/screens/Screens.h"
#include "content/sounds/Sounds.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/boot/MultiObjectChecker.h"
#include "game/boot/SplashScreen.h"
#include "game/match/AIController.h"
#include "game/match/ArenaCamera.h"
#include "game/match/FeltImpact.h"
#include "game/match/GameplayManager.h"
#include "game/match/InputController.h"
#include "game/match/Lit.h"
#include "game/match/MatchReplay.h"
#include "game/match/Player.h"
#include "game/menus/GameplayHUD.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameData.h"
#include "game/progression/GameStateManager.h"
#include "game/progression/GameTuningValues.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/CloudServicesManager.h"
#include "game/services/LocalPushNotifications.h"
#include "game/services/SocialManager.h"

namespace content {

namespace {

// How far off-screen the characters and the hoop wait before they slide in (world units).
constexpr float HOOP_START_OFFSET = 12;
// The replay's close-up of the ring: the camera comes this much nearer and holds the ring this high
// up the screen, in the open floor under the end screen's picture, ribbon and line.
constexpr float REPLAY_CLOSE_UP = 0.42f;
constexpr float REPLAY_RING_HEIGHT = 0.17f;

// Catalog group sizes: common, rare, legendary.
constexpr int CHARACTER_GROUPS[] = {6, 6, 4};
constexpr int HOOP_GROUPS[] = {6, 4, 2};

// Splits templates in catalog order into the three rarity groups.
void SplitGroups(const std::vector<engine::Node*>& all, const int (&sizes)[3],
                 std::vector<engine::Node*>& common, std::vector<engine::Node*>& rare,
                 std::vector<engine::Node*>& legendary) {
  std::vector<engine::Node*>* groups[] = {&common, &rare, &legendary};
  size_t next = 0;
  for (int g = 0; g < 3; ++g) {
    const size_t end = std::min(all.size(), next + static_cast<size_t>(sizes[g]));
    groups[g]->assign(all.begin() + static_cast<std::ptrdiff_t>(next),
                      all.begin() + static_cast<std::ptrdiff_t>(end));
    next = end;
  }
}

// One object carries the service components for the whole run; a copy from a later load removes itself.
void BuildServices(engine::Scene& scene) {
  engine::Node* services = scene.CreateNode("Services");
  services->AddComponent<game::MultiObjectChecker>();
  services->AddComponent<game::AdsManager>();
  services->AddComponent<game::AnalyticsManager>();
  services->AddComponent<game::AttributionManager>();
  services->AddComponent<game::CloudServicesManager>();
  services->AddComponent<game::LocalPushNotifications>();
  services->AddComponent<game::SocialManager>();
}

engine::Node* BuildManagers(engine::Scene& scene) {
  engine::Node* managers = scene.CreateNode("Managers");
  managers->AddComponent<game::GameTuningValues>();
  managers->AddComponent<game::GameStateManager>();
  auto* data = managers->AddComponent<game::GameData>();
  // What is not revealed yet: an opponent not met on the bracket, a character or hoop still locked.
  data->emptyCharacterIcon = UnknownFacePicture();
  data->emptyHoopIcon = UnknownHoopPicture();
  engine::Node* templates = managers->CreateChild("Templates");
  SplitGroups(BuildCharacterTemplates(scene, *templates), CHARACTER_GROUPS, data->charactersCommon,
              data->charactersRare, data->charactersLegendary);
  SplitGroups(BuildHoopTemplates(scene, *templates), HOOP_GROUPS, data->hoopsCommon, data->hoopsRare,
              data->hoopsLegendary);
  AddAudioManager(*managers);
  return managers;
}

game::Player* BuildCharacter(engine::Scene& scene, const char* name, game::CharacterType type,
                             const engine::Node& standPoint) {
  engine::Node* node = scene.CreateNode(name);
  node->SetPosition(standPoint.GetPosition());
  auto* player = node->AddComponent<game::Player>();
  player->characterType = type;
  return player;
}

// The overlay that covers the arena for a moment after boot: the court's dark blue and the title.
void BuildSplash(engine::Node& canvas) {
  engine::Node* splash = canvas.CreateChild("SplashScreen");
  splash->AddComponent<engine::UiRect>()->SetStretch();
  auto* background = splash->AddComponent<engine::Image>();
  background->color = {0.06f, 0.09f, 0.22f, 1};
  background->gradient = true;
  background->gradientBottom = {0.02f, 0.03f, 0.09f, 1};
  engine::Node* title = splash->CreateChild("Title");
  title->AddComponent<engine::UiRect>()->SetAnchoredBox({0.5f, 0.55f}, {340, 120});
  auto* text = title->AddComponent<engine::Text>();
  text->text = "RIM RIVALS";
  text->fontSize = 52;
  text->color = {1.0f, 0.62f, 0.18f, 1};
  text->outlineWidth = 3;
  splash->AddComponent<game::SplashScreen>();
}

}  // namespace

void BuildMainScene(engine::Scene& scene) {
  BuildServices(scene);
  engine::Node* managers = BuildManagers(scene);

  const ArenaNodes arena = BuildArena(scene);
  BuildGloves(*arena.gloveGroup);

  engine::Node* controllerNode = scene.CreateNode("GameplayManager");
  auto* match = controllerNode->AddComponent<game::GameplayManager>();
  match->hoopGroup = arena.hoopGroup;
  match->envTopGroup = arena.envTopGroup;
  // The ring is low in the view: the hoop starts far enough up to be out of sight before it slides in.
  match->charHoopOffsetFromScreen = HOOP_START_OFFSET;
  controllerNode->AddComponent<game::InputController>();
  // A point's impact and the replay of the deciding point, beside the rules they follow.
  auto* arenaCamera = arena.camera->GetComponent<game::ArenaCamera>();
  arenaCamera->closeUp = REPLAY_CLOSE_UP;
  arenaCamera->focusHeight = REPLAY_RING_HEIGHT;
  controllerNode->AddComponent<game::FeltImpact>()->arenaCamera = arenaCamera;
  controllerNode->AddComponent<game::MatchReplay>()->arenaCamera = arenaCamera;

  BuildCharacter(scene, "Player", game::CharacterType::Player, *arena.playerStandPoint);
  game::Player* ai = BuildCharacter(scene, "AI", game::CharacterType::AI, *arena.aiStandPoint);
  ai->GetNode().AddComponent<game::AIController>();

  scene.CreateNode("DiamondGroup");

  engine::Node* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  match->menuController = canvas->AddComponent<game::MenuController>();

  game::GameplayHUD* hud = BuildGameplayHud(scene, *canvas, arena);
  match->menuController->menusList.push_back(hud);
  // Diamonds, effects, flames and the net's contact come after the nodes they hang on.
  const ArenaLife life = AddArenaLife(scene, arena, *managers, *canvas, hud->GetNode());
  if (life.playerLit) match->playerLit = &life.playerLit->GetNode();
  if (life.aiLit) match->aiLit = &life.aiLit->GetNode();
  BuildScreens(scene, *canvas, *match->menuController.Get());
  // Over every screen, under the splash: the rewarded video's film and the rating panel.
  BuildRewardedVideoOverlay(*canvas);
  BuildRatingPanel(*canvas);
  BuildSplash(*canvas);
}

}  // namespace content

// The customization screen: the counters and the way back along the top; the preview stage with the
// current item, its name and the video button; the two panel tabs; the panel of rarity pages in the
// snapping list with its label, arrows and dots; the unlock button with its price at the bottom; and
// the tutorial's overlay. The preview is a small stage far below the arena, drawn by its own camera
// into the picture the panel frames.

#include <memory>
#include <string>

#include "content/screens/Pictures.h"
#include "content/screens/ScreenBuilders.h"
#include "content/screens/ScreenKit.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/match/HoopRotater.h"
#include "game/menus/CustomizationScreen.h"
#include "game/menus/ItemButton.h"
#include "game/menus/ScrollSnapper.h"

namespace content::screens {

namespace {

using game::CustomizationScreen;

// The only layer the preview camera draws: nothing else in the scene stands on it.
constexpr int PREVIEW_LAYER = 30;
// Interface units of the preview's frame, and the pixels of the picture in it.
constexpr glm::vec2 PREVIEW_SIZE{300, 200};
constexpr int PREVIEW_PIXELS_WIDE = 600;
constexpr int PREVIEW_PIXELS_HIGH = 400;
// Bottom block, in units above the bottom edge: the unlock button, and over it the tabs and the panel,
// which move together (on notched displays they rise, clear of the bottom edge).
constexpr float UNLOCK_Y = 42;
constexpr float BLOCK_Y = 217;
constexpr glm::vec2 BLOCK_SIZE{344, 282};
constexpr float TABS_TOP = BLOCK_Y + BLOCK_SIZE.y * 0.5f;
// Within the block: the tabs along its top and the panel under them.
constexpr float TABS_Y = 121;
constexpr float PANEL_Y = -20;
constexpr glm::vec2 PANEL_SIZE{344, 240};
// Units under the top edge the top bar takes.
constexpr float TOP_BAR_BOTTOM = 76;
// The name's height in the preview's frame.
constexpr float NAME_Y = 78;
// A slot of the grid.
constexpr glm::vec2 SLOT_SIZE{86, 76};

engine::Image* Tint(engine::Node& node, glm::vec4 top, glm::vec4 bottom, float radius) {
  auto* image = node.AddComponent<engine::Image>();
  image->color = top;
  image->gradient = true;
  image->gradientBottom = bottom;
  image->cornerRadius = radius;
  image->raycastTarget = false;
  return image;
}

engine::Image* Picture(engine::Node& node, std::shared_ptr<engine::Texture> texture) {
  auto* image = node.AddComponent<engine::Image>();
  image->texture = std::move(texture);
  image->raycastTarget = false;
  return image;
}

// The far-away stage: the character's holder with its shadow, the hoop's on a slow turntable, and the
// camera that draws them (off until the screen shows).
void BuildPreviewStage(engine::Scene& scene, CustomizationScreen& screen,
                       const std::shared_ptr<engine::RenderTexture>& target) {
  engine::Node* stage = scene.CreateNode("CustomizationPreview");
  // Below the arena's floor: no blob shadow of the arena's reaches it, and the arena camera never sees it.
  stage->SetPosition({0, -3000, 0});

  // Turned a little to the side, so the character shows some depth.
  engine::Node* charGroup = scene.CreateNode("CharGroup", stage);
  charGroup->SetLocalEulerAngles({0, -16, 0});
  engine::Node* shadow = scene.CreateNode("Shadow", charGroup);
  shadow->SetLocalEulerAngles({90, 0, 0});
  shadow->SetLocalPosition({0, 0.01f, 0});
  auto shade = std::make_shared<engine::Material>(glm::vec4(1, 1, 1, 1), engine::MaterialMode::Transparent);
  shade->mainTexture = FloorShadowPicture();
  shadow->AddComponent<engine::MeshRenderer>(engine::Mesh::Quad({1.9f, 1.2f}), shade);
  shadow->SetLayer(PREVIEW_LAYER);
  screen.charGroup = charGroup;

  // The hoop turns about the middle of its ring and board, a little smaller than life to fit.
  engine::Node* turntable = scene.CreateNode("HoopTurntable", stage);
  turntable->SetLocalPosition({0, 1.05f, 0.4f});
  turntable->AddComponent<game::HoopRotater>()->rotationSpeed = 30;
  engine::Node* hoopGroup = scene.CreateNode("HoopGroup", turntable);
  hoopGroup->SetLocalPosition({0, -0.55f, -0.5f});
  hoopGroup->SetLocalScale(glm::vec3(0.66f));
  screen.hoopGroup = hoopGroup;

  engine::Node* eye = scene.CreateNode("PreviewCamera", stage);
  eye->SetLocalPosition({0, 2.3f, -8.4f});
  eye->SetLocalEulerAngles({5, 0, 0});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->fieldOfView = 28;
  camera->backgroundColor = {0, 0, 0, 0};
  camera->depth = -50;
  camera->targetTexture = target;
  camera->cullingMask = 1u << PREVIEW_LAYER;
  camera->SetEnabled(false);
  screen.previewCamera = camera;
  screen.previewLayer = PREVIEW_LAYER;
}

// A round raised button with an arrow; the right one is the left one turned about.
engine::Node* Arrow(engine::Node& parent, const char* name, int direction, CustomizationScreen& screen) {
  engine::Button* button =
      IconButton(parent, name, Icon::Back, Accent::Teal, 34, {direction * 161.0f, PANEL_Y - 6},
                 [&screen, direction] { screen.LeftRightArrowButtonCallback(direction); });
  if (direction > 0) {
    if (engine::Node* icon = button->GetNode().Find("Face/Icon")) icon->SetLocalEulerAngles({0, 0, 180});
  }
  return &button->GetNode();
}

// The template slot: its tile, the two unlocked looks, the item's picture, the veil and padlock of a
// locked item, and the press that chooses it.
engine::Node* BuildSlot(engine::Node& page, CustomizationScreen& screen) {
  engine::Node* slot = Box(page, "ItemGroup1", SLOT_SIZE);
  engine::Image* tile = Tint(*Fill(*slot, "Tile"), palette::WELL, palette::WELL, 14);
  tile->outlineWidth = 2;
  tile->outlineColor = {1, 1, 1, 0.12f};
  engine::Image* unlocked =
      Tint(*Fill(*slot, "BGUnlocked", 2), {0.3f, 0.42f, 0.74f, 1}, {0.16f, 0.24f, 0.5f, 1}, 12);
  unlocked->outlineWidth = 2;
  unlocked->outlineColor = palette::PANEL_EDGE;
  engine::Image* selected =
      Tint(*Fill(*slot, "BGSelected", 1), palette::ORANGE_LIGHT, palette::ORANGE_DARK, 13);
  selected->outlineWidth = 3.5f;
  selected->outlineColor = palette::GOLD;
  selected->shadowSize = 8;
  selected->shadowColor = {1.0f, 0.6f, 0.1f, 0.45f};
  selected->shadowOffset = {0, 0};
  Picture(*Box(*slot, "Icon", {64, 64}, {0, 2}), nullptr);
  engine::Node* lockedLook = Fill(*slot, "BGLocked");
  Tint(*lockedLook, {0.02f, 0.03f, 0.1f, 0.35f}, {0.02f, 0.03f, 0.1f, 0.55f}, 14);
  IconImage(*lockedLook, "Lock", Icon::Lock, 30, {28, -22});
  // Lit while the slot pulses in a random unlock.
  Picture(*Fill(*slot, "PulseGlow", -10), SlotGlowPicture())->color = {1, 1, 1, 0};
  engine::Node* press = Fill(*slot, "Button");
  press->AddComponent<engine::Button>();
  press->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
  press->AddComponent<game::ItemButton>()->customizationScreen = &screen;
  return slot;
}

// "Panel/PanelObjectsGroup" holds the tabs, the panel's face and everything on it.
engine::Node* BuildPanel(engine::Node& root, CustomizationScreen& screen) {
  engine::Node* block = Box(root, "Panel", BLOCK_SIZE, {0, BLOCK_Y}, BOTTOM);
  engine::Node* objects = Fill(*block, "PanelObjectsGroup");
  Panel(*objects, "Face", PANEL_SIZE, {0, PANEL_Y});
  screen.rarity = Heading(*objects, "Rarity", "COMMON", 24, {220, 30}, {0, PANEL_Y + 102});
  screen.rarityColors[0] = palette::SOFT_WHITE;
  screen.rarityColors[1] = palette::TEAL_LIGHT;
  screen.rarityColors[2] = palette::GOLD;

  engine::Node* view = Box(*objects, "Scroll View", {320, 186}, {0, PANEL_Y + 6});
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  // Drags start on the slots' buttons too: the whole view takes them.
  view->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
  engine::Node* viewport = Fill(*view, "Viewport");
  viewport->AddComponent<engine::RectMask>();
  engine::Node* content = Box(*viewport, "Content", {960, 186});
  scroll->content = content;
  scroll->viewport = viewport;
  auto* snapper = view->AddComponent<game::ScrollSnapper>();
  snapper->numElements = 3;
  snapper->myScrollRect = scroll;
  snapper->scrollviewContent = content;
  screen.scrollSnapper = snapper;
  engine::Node* page = Box(*content, "Group1", {320, 186});
  screen.firstItemGroup = page;
  screen.firstItem = BuildSlot(*page, screen);

  screen.leftArrow = Arrow(*objects, "LeftArrow", -1, screen);
  screen.rightArrow = Arrow(*objects, "RightArrow", 1, screen);

  engine::Node* dots = Box(*objects, "DotsGroup", {80, 14}, {0, PANEL_Y - 103});
  for (int k = 1; k <= 3; ++k) {
    const float x = static_cast<float>(k - 2) * 22;
    Tint(*Box(*dots, "EmptyDot" + std::to_string(k), {10, 10}, {x, 0}), {1, 1, 1, 0.3f}, {1, 1, 1, 0.3f}, 5);
    engine::Image* filled = Tint(*Box(*dots, "FilledDot" + std::to_string(k), {14, 14}, {x, 0}),
                                 palette::ORANGE_LIGHT, palette::ORANGE, 7);
    filled->outlineWidth = 1.5f;
    filled->outlineColor = palette::ORANGE_DARK;
  }
  GrowIn(screen, block);
  return objects;
}

// A tab: a grey raised button, and over it the panel's highlight shown while its panel is in front.
engine::Node* Tab(engine::Node& tabs, const char* name, const char* label, Icon icon, float x,
                  std::function<void()> onClick) {
  const glm::vec2 size{168, 38};
  const ButtonParts tab =
      BigButton(tabs, name, label, Accent::Grey, size, {x, 0}, std::move(onClick), CENTER, &icon);
  tab.label->fontSize = 17;
  engine::Node* highlight = Fill(*tab.face, "Highlight");
  engine::Image* face = Tint(*highlight, palette::ORANGE_LIGHT, palette::ORANGE, 14);
  face->outlineWidth = 2;
  face->outlineColor = {1, 0.9f, 0.6f, 0.9f};
  const float iconSize = (size.y - 7) * 0.78f;
  IconImage(*highlight, "Icon", icon, iconSize, {-size.x * 0.5f + iconSize * 0.5f + 10, 0});
  Label(*highlight, "Label", label, 17, {size.x - 16 - iconSize, size.y}, {iconSize * 0.5f, 0});
  return highlight;
}

void BuildTabs(engine::Node& objects, CustomizationScreen& screen) {
  engine::Node* tabs = Box(objects, "Tabs", {344, 38}, {0, TABS_Y});
  screen.panelChars = Tab(*tabs, "CharactersButton", "CHARACTERS", Icon::Jersey, -86,
                          [&screen] { screen.CharactersButtonCallback(); });
  screen.panelHoops =
      Tab(*tabs, "HoopsButton", "HOOPS", Icon::Ball, 86, [&screen] { screen.HoopsButtonCallback(); });
}

void BuildPreview(engine::Node& root, CustomizationScreen& screen,
                  const std::shared_ptr<engine::RenderTexture>& target) {
  // Between the top bar and the tabs, whatever the screen's height.
  engine::Node* area = root.CreateChild("PreviewArea");
  auto* rect = area->AddComponent<engine::UiRect>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, -(TABS_TOP + TOP_BAR_BOTTOM)};
  area->SetLocalPosition({0, (TABS_TOP - TOP_BAR_BOTTOM) * 0.5f, 0});

  engine::Node* frame = Box(*area, "Preview", PREVIEW_SIZE);
  engine::Image* well = Tint(*frame, {0.1f, 0.14f, 0.32f, 0.92f}, {0.03f, 0.05f, 0.14f, 0.92f}, 22);
  well->outlineWidth = 2.5f;
  well->outlineColor = palette::PANEL_EDGE;
  well->shadowSize = 14;
  well->shadowOffset = {0, -6};
  well->shadowColor = {0, 0, 0, 0.45f};
  screen.bgChars = Fill(*frame, "BgChars", 4);
  Picture(*screen.bgChars.Get(), SpotlightPicture(false));
  screen.bgHoops = Fill(*frame, "BgHoops", 4);
  Picture(*screen.bgHoops.Get(), SpotlightPicture(true));
  Picture(*Fill(*frame, "PreviewImage", 4), target);
  screen.name = Heading(*frame, "Name", "", 26, {220, 34}, {0, NAME_Y});

  // The video button in the stage's corner: a play mark and the reward under it.
  engine::Node* ad = Box(*frame, "PlayAdGroup", {72, 84}, {112, -52});
  engine::Button* play = IconButton(*ad, "BG", Icon::Video, Accent::Teal, 62, {0, 8},
                                    [&screen] { screen.PlayAdButtonCallback(); });
  engine::Node* reward = Box(play->GetNode(), "Reward", {74, 26}, {0, -38});
  engine::Image* pill = Tint(*reward, palette::WELL, palette::WELL, 13);
  pill->outlineWidth = 1.5f;
  pill->outlineColor = palette::TEAL_LIGHT;
  IconImage(*reward, "Icon", Icon::Diamond, 30, {-24, 1});
  Label(*reward, "Value", "+30", 17, {46, 24}, {10, 0});
  // Over the button while it is off: the video comes back later.
  IconImage(*ad, "DisabledIcon", Icon::Clock, 36, {24, 30})->GetNode().SetActive(false);
  screen.playAdGroup = ad;
  GrowIn(screen, frame);
}

void BuildUnlockButton(engine::Node& root, CustomizationScreen& screen) {
  const glm::vec2 size{262, 62};
  // Behind the button, and smaller than it at every step of their growth: it shows only when the
  // button hides because everything of the page's rarity is unlocked.
  engine::Text* complete =
      Heading(root, "AllUnlocked", "ALL UNLOCKED!", 24, {240, 40}, {0, UNLOCK_Y}, BOTTOM, palette::GOLD);
  GrowIn(screen, &complete->GetNode());
  const ButtonParts unlock = BigButton(
      root, "UnlockRandomButton", "UNLOCK", Accent::Orange, size, {0, UNLOCK_Y},
      [&screen] { screen.UnlockRandomCallback(); }, BOTTOM);
  unlock.label->GetNode().SetLocalPosition({-58, 0, 0});
  unlock.label->GetNode().GetComponent<engine::UiRect>()->sizeDelta = {124, 40};
  unlock.label->fontSize = 25;
  engine::Node& button = unlock.button->GetNode();
  // On the face's right, the price in a dark well: "Value" is the button's own child.
  const float faceY = 1.5f;
  engine::Image* well =
      Tint(*Box(button, "PriceWell", {112, 40}, {62, faceY}), palette::WELL, palette::WELL, 20);
  well->outlineWidth = 1.5f;
  well->outlineColor = {1, 1, 1, 0.25f};
  IconImage(button, "Gem", Icon::Diamond, 38, {22, faceY + 1});
  Label(button, "Value", "0", 24, {70, 34}, {80, faceY});
  AddShine(*unlock.face, {size.x - 4, size.y - 7});
  screen.unlockRandomGroup = &button;
  GrowIn(screen, &button);
}

void BuildTutorial(engine::Node& root, CustomizationScreen& screen) {
  engine::Node* tutorial = Fill(root, "TutorialGroup");
  engine::Node* panel = PopupPanel(*tutorial, "NEW LOOKS!", {316, 226}, {0, 40});
  Label(*panel, "Text",
        "Spend diamonds to unlock a random look of the rarity on the page. Tap a look you own to play "
        "with it!",
        17, {272, 100}, {0, 22}, CENTER, engine::TextAnchor::MiddleCenter, palette::SOFT_WHITE);
  BigButton(*panel, "OKButton", "OK", Accent::Orange, {150, 54}, {0, -70},
            [&screen] { screen.TutorialOkButton(); });
  // The hand points down at the unlock button.
  IconImage(*tutorial, "Hand", Icon::Hand, 66, {40, UNLOCK_Y + 56}, BOTTOM)
      ->GetNode()
      .SetLocalEulerAngles({0, 0, -90});
  tutorial->SetActive(false);
}

}  // namespace

game::BaseMenu* BuildCustomizationScreen(engine::Node& canvas) {
  auto* screen = AddScreen<CustomizationScreen>(canvas, "CustomizationScreen",
                                                game::MenuType::CustomizationScreen, false);
  engine::Node& root = screen->GetNode();
  Tint(*Fill(root, "Background"), {0.07f, 0.1f, 0.25f, 0.94f}, {0.02f, 0.03f, 0.1f, 0.97f}, 0)
      ->raycastTarget = true;

  engine::Node* topBar = Box(root, "TopBar", {340, 64}, {0, -40}, TOP);
  IconButton(*topBar, "BackButton", Icon::Back, Accent::Teal, 50, {-146, 0},
             [screen] { screen->BackButtonCallback(); });
  screen->diamondValue = Counter(*topBar, "Diamonds", Icon::Diamond, {-30, 0}, CENTER);
  screen->trophiesValue = Counter(*topBar, "Trophies", Icon::Trophy, {104, 0}, CENTER);
  SlideIn(*screen, topBar);
  ShiftForNotch(*screen, topBar);

  // Notched displays: the tabs and the panel rise clear of the bottom edge, the name comes a little
  // down from the frame's edge and the character stands a little smaller under it.
  screen->notchPanelObjectsPosition = {0, 30, 0};
  screen->notchNamePosition = {0, NAME_Y - 13, 0};
  screen->notchCharGroupScale = glm::vec3(0.92f);
  const auto target = std::make_shared<engine::RenderTexture>(PREVIEW_PIXELS_WIDE, PREVIEW_PIXELS_HIGH);
  BuildPreview(root, *screen, target);
  BuildTabs(*BuildPanel(root, *screen), *screen);
  BuildUnlockButton(root, *screen);
  BuildTutorial(root, *screen);
  BuildPreviewStage(canvas.GetScene(), *screen, target);
  return screen;
}

}  // namespace content::screens

#include "content/screens/GameplayHudScreen.h"

// Index: plate textures; small builders for sprites and labels; the top bar; the countdown; the name
// tags; the tap hint; BuildGameplayHud.

#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <string>

#include "content/screens/Painter.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/match/Tutorial.h"
#include "game/menus/GameplayHUD.h"
#include "game/menus/LabelShadow.h"
#include "game/menus/ViewAnchor.h"
#include "game/progression/LocalizationManagerGameplay.h"

namespace content {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr vec4 ORANGE{1.0f, 0.55f, 0.12f, 1};
constexpr vec4 TEAL{0.10f, 0.76f, 0.72f, 1};
constexpr vec4 NIGHT{0.06f, 0.08f, 0.18f, 0.85f};
constexpr vec4 RIM{1, 1, 1, 0.85f};
constexpr vec4 WHITE{1, 1, 1, 1};
constexpr vec4 GOLD{1.0f, 0.84f, 0.3f, 1};
// World units in front of the camera where the view-held parts float.
constexpr float HUD_DISTANCE = 6.0f;
// The screen shape the top bar is laid out for (width ÷ height).
constexpr float LAYOUT_ASPECT = 9.0f / 16.0f;
// Above a standing character's head.
constexpr float TAG_HEIGHT = 3.45f;
constexpr float TAG_FORWARD = -1.2f;
constexpr float TAG_INWARD = 0.35f;

// ---- Plate textures --------------------------------------------------------------------------------

// A rounded plate of `body` colour with a lighter top and a rim of `rim` colour.
std::shared_ptr<engine::Texture> PlateTexture(const vec4& body, const vec4& rim) {
  return Painter::Lazy(256, 128, [body, rim](Painter& p) {
    const vec4 top = glm::min(body * 1.35f, vec4(1));
    p.Draw(Painter::RoundRect({2, 2}, {254, 126}, 40),
           Painter::Vertical({top.r, top.g, top.b, body.a}, body, 0, 128));
    p.Draw(Painter::RoundRect({14, 8}, {242, 46}, 19), {1, 1, 1, 0.18f});
    p.Draw(Painter::Outline(Painter::RoundRect({4, 4}, {252, 124}, 38), 5), rim);
  });
}

// A round badge: a white disc inside a darker ring.
std::shared_ptr<engine::Texture> BadgeTexture() {
  return Painter::Lazy(256, 256, [](Painter& p) {
    p.Draw(Painter::Circle({128, 128}, 126), {0.55f, 0.55f, 0.6f, 1});
    p.Draw(Painter::Circle({128, 128}, 112),
           Painter::Vertical({1, 1, 1, 1}, {0.8f, 0.8f, 0.85f, 1}, 16, 240));
  });
}

// The tap hint's marker: a ring with an arrow pointing out to its side.
std::shared_ptr<engine::Texture> ArrowTexture(bool right) {
  return Painter::Lazy(128, 128, [right](Painter& p) {
    const float s = right ? 1.0f : -1.0f;
    p.Draw(Painter::Outline(Painter::Circle({64, 64}, 52), 10), {1, 1, 1, 1});
    p.Draw(Painter::Polygon({{64 + s * 30, 64}, {64 - s * 14, 36}, {64 - s * 14, 92}}), {1, 1, 1, 1});
  });
}

// ---- Small builders -------------------------------------------------------------------------------

engine::Node* Child(engine::Scene& scene, engine::Node* parent, const char* name,
                    const vec3& at = {0, 0, 0}) {
  engine::Node* node = scene.CreateNode(name, parent);
  node->SetLocalPosition(at);
  return node;
}

engine::SpriteRenderer* Sprite(engine::Node& node, std::shared_ptr<engine::Texture> texture, vec2 size,
                               const vec4& colour, int order) {
  auto* sprite = node.AddComponent<engine::SpriteRenderer>();
  auto material = std::make_shared<engine::Material>(colour, engine::MaterialMode::Transparent);
  material->mainTexture = std::move(texture);
  sprite->SetSharedMaterial(std::move(material));
  sprite->size = size;
  sprite->sortingOrder = order;
  return sprite;
}

engine::TextMesh* Label(engine::Node& node, const std::string& text, float size, const vec4& colour,
                        int order, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
  auto* label = node.AddComponent<engine::TextMesh>();
  label->text = text;
  label->characterSize = size;
  label->color = colour;
  label->sortingOrder = order;
  label->anchor = anchor;
  label->rasterPixels = 96;
  return label;
}

// A label with a dark twin a little behind and below it, so it reads over the bright court.
engine::TextMesh* ShadowedLabel(engine::Scene& scene, engine::Node& node, const std::string& text, float size,
                                const vec4& colour, int order) {
  engine::TextMesh* label = Label(node, text, size, colour, order);
  engine::Node* shadow = Child(scene, &node, "Shadow", {size * 0.05f, -size * 0.07f, 0.004f});
  Label(*shadow, text, size, {0, 0, 0, 0}, order - 1);
  shadow->AddComponent<game::LabelShadow>()->source = label;
  return label;
}

game::ViewAnchor* HoldInView(engine::Node& node, const ArenaNodes& arena, vec2 viewport) {
  auto* anchor = node.AddComponent<game::ViewAnchor>();
  anchor->camera = arena.camera;
  anchor->viewport = viewport;
  anchor->distance = HUD_DISTANCE;
  const auto* camera = arena.camera ? arena.camera->GetComponent<engine::Camera>() : nullptr;
  const float fov = glm::radians(camera ? camera->fieldOfView : 50.0f);
  anchor->referenceWidth = 2 * HUD_DISTANCE * std::tan(fov / 2) * LAYOUT_ASPECT;
  return anchor;
}

// ---- Top bar ---------------------------------------------------------------------------------------

struct Badge {
  engine::Node* root;
  engine::SpriteRenderer* icon;
  engine::TextMesh* name;
};

Badge BuildBadge(engine::Scene& scene, engine::Node& bar, const char* name, float x, const vec4& colour) {
  Badge badge;
  badge.root = Child(scene, &bar, name, {x, 0, 0});
  Sprite(*Child(scene, badge.root, "Ring", {0, 0, 0.02f}), BadgeTexture(), {0.7f, 0.7f}, colour, 10);
  engine::Node* icon = Child(scene, badge.root, "Icon", {0, 0.01f, 0.01f});
  badge.icon = Sprite(*icon, nullptr, {0.66f, 0.66f}, WHITE, 11);
  engine::Node* plate = Child(scene, badge.root, "NamePlate", {0, -0.47f, 0.01f});
  Sprite(*plate, PlateTexture(NIGHT, colour), {0.95f, 0.26f}, WHITE, 10);
  badge.name = Label(*Child(scene, plate, "Name", {0, 0, -0.01f}), "", 0.15f, WHITE, 12);
  badge.name->maxWidth = 0.84f;  // inside the plate's rounded ends
  return badge;
}

void BuildTopBar(engine::Scene& scene, engine::Node& hud, const ArenaNodes& arena,
                 game::GameplayHUD& screen) {
  engine::Node* bar = Child(scene, &hud, "TopBar");
  HoldInView(*bar, arena, {0.5f, 0.875f});
  const Badge player = BuildBadge(scene, *bar, "PlayerBadge", -1.02f, ORANGE);
  const Badge ai = BuildBadge(scene, *bar, "AIBadge", 1.02f, TEAL);
  screen.playerIconRenderer = player.icon;
  screen.aiIconRenderer = ai.icon;
  screen.playerName = player.name;
  screen.aiName = ai.name;

  engine::Node* timer = Child(scene, bar, "Timer", {0, 0.04f, 0});
  Sprite(*Child(scene, timer, "TimerPlate", {0, 0, 0.02f}), PlateTexture(NIGHT, RIM), {0.8f, 0.46f}, WHITE,
         10);
  screen.timer = ShadowedLabel(scene, *timer, "60", 0.3f, WHITE, 12);
  // Grown in with the screen, each about its own centre.
  screen.animatedScaledElements = {player.root, ai.root, timer};
}

// ---- Countdown and name tags -------------------------------------------------------------------------

void BuildCountdown(engine::Scene& scene, engine::Node& hud, const ArenaNodes& arena,
                    game::GameplayHUD& screen) {
  engine::Node* countdown = Child(scene, &hud, "Countdown");
  HoldInView(*countdown, arena, {0.5f, 0.6f});
  // Over the dark spotlights above the backboard, where gold reads best.
  screen.startTimer = ShadowedLabel(scene, *Child(scene, countdown, "StartTimer"), "", 0.85f, GOLD, 20);
}

engine::Node* BuildNameTag(engine::Scene& scene, engine::Node& hud, const char* name,
                           const engine::Node* stand, const vec4& colour) {
  const vec3 standAt = stand ? stand->GetPosition() : vec3(0);
  engine::Node* tag = Child(scene, &hud, name);
  // A little toward the middle, so the tag stays on the narrowest screens; its pointer stays over
  // the character.
  const float inward = standAt.x > 0 ? -TAG_INWARD : TAG_INWARD;
  tag->SetPosition(standAt + vec3(inward, TAG_HEIGHT, TAG_FORWARD));
  Sprite(*Child(scene, tag, "Plate", {0, 0, 0.02f}), PlateTexture(colour, RIM), {1.5f, 0.72f}, WHITE, 14);
  // Both lines stay inside the plate, however long the name.
  Label(*Child(scene, tag, "Name", {0, 0.12f, 0}), "", 0.24f, WHITE, 16)->maxWidth = 1.32f;
  Label(*Child(scene, tag, "CharName", {0, -0.17f, 0}), "", 0.15f, {1, 1, 1, 0.85f}, 16)->maxWidth = 1.32f;
  Sprite(*Child(scene, tag, "Pointer", {-inward, -0.4f, 0.02f}), nullptr, {0.18f, 0.18f}, colour, 14)
      ->GetNode()
      .SetLocalEulerAngles({0, 0, 45});
  return tag;
}

// ---- Tap hint ----------------------------------------------------------------------------------------

void BuildTutorial(engine::Scene& scene, engine::Node& hud, const ArenaNodes& arena) {
  engine::Node* tutorial = Child(scene, &hud, "Tutorial");
  HoldInView(*tutorial, arena, {0.5f, 0.32f});
  tutorial->AddComponent<game::Tutorial>();
  for (int side = 0; side < 2; ++side) {
    const bool right = side == 1;
    engine::Node* marker = Child(scene, tutorial, right ? "Right" : "Left", {right ? 0.95f : -0.95f, 0, 0});
    Sprite(*marker, ArrowTexture(right), {0.62f, 0.62f}, WHITE, 18);
    ShadowedLabel(scene, *Child(scene, marker, "Jump", {0, -0.46f, 0}), right ? "TAP RIGHT" : "TAP LEFT",
                  0.15f, WHITE, 18);
  }
  // The headline is filled from the string table when the scene starts.
  engine::Node* group = Child(scene, tutorial, "HUD", {0, 0.68f, 0});
  ShadowedLabel(scene, *Child(scene, group, "CopChaseStarted"), "", 0.17f, WHITE, 18);
  auto* localization = tutorial->AddComponent<game::LocalizationManagerGameplay>();
  localization->canvas = tutorial;
  tutorial->SetActive(false);
}

// The second player's hint in a friendly match, over the top half and turned to be read from the far
// side of the table: that player's left marker stands on the screen's right.
void BuildSecondPlayerTutorial(engine::Scene& scene, engine::Node& hud, const ArenaNodes& arena) {
  engine::Node* tutorial = Child(scene, &hud, "SecondPlayerTutorial");
  // Clear of the top bar above it and of the first player's headline below.
  HoldInView(*tutorial, arena, {0.5f, 0.64f});
  tutorial->AddComponent<game::Tutorial>()->secondPlayerHint = true;
  const vec3 turned{0, 0, 180};
  for (int side = 0; side < 2; ++side) {
    const bool right = side == 1;
    engine::Node* marker = Child(scene, tutorial, right ? "Right" : "Left", {right ? -0.95f : 0.95f, 0, 0});
    marker->SetLocalEulerAngles(turned);
    Sprite(*marker, ArrowTexture(right), {0.62f, 0.62f}, WHITE, 18);
    ShadowedLabel(scene, *Child(scene, marker, "Jump", {0, -0.46f, 0}), right ? "TAP RIGHT" : "TAP LEFT",
                  0.15f, WHITE, 18);
  }
  engine::Node* headline = Child(scene, tutorial, "Headline", {0, -0.5f, 0});
  headline->SetLocalEulerAngles(turned);
  ShadowedLabel(scene, *headline, "PLAYER 2: THIS HALF IS YOURS!", 0.17f, WHITE, 18);
  tutorial->SetActive(false);
}

}  // namespace

game::GameplayHUD* BuildGameplayHud(engine::Scene& scene, engine::Node& canvas, const ArenaNodes& arena) {
  engine::Node* hud = scene.CreateNode("GameplayHUD", &canvas);
  auto* screen = hud->AddComponent<game::GameplayHUD>();
  screen->type = game::MenuType::GameplayHUD;
  BuildTopBar(scene, *hud, arena, *screen);
  BuildCountdown(scene, *hud, arena, *screen);
  screen->nameTagPlayer = BuildNameTag(scene, *hud, "NameTagPlayer", arena.playerStandPoint, ORANGE);
  screen->nameTagAI = BuildNameTag(scene, *hud, "NameTagAI", arena.aiStandPoint, TEAL);
  // The scores are the floor plates' labels, so the plates always show the match's score.
  for (auto [plate, label] :
       {std::pair{arena.playerScore, &screen->playerScore}, {arena.aiScore, &screen->aiScore}}) {
    engine::Node* text = plate ? plate->Find("Plate/ScoreText") : nullptr;
    if (auto* mesh = text ? text->GetComponent<engine::TextMesh>() : nullptr) *label = mesh;
  }
  BuildTutorial(scene, *hud, arena);
  BuildSecondPlayerTutorial(scene, *hud, arena);
  return screen;
}

}  // namespace content

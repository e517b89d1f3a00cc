#include "content/effects/MatchEffects.h"

#include <memory>
#include <vector>

#include "content/effects/EffectTextures.h"
#include "content/models/Diamond.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UiRect.h"
#include "game/match/CameraFlashController.h"
#include "game/match/DiamondSpawner.h"
#include "game/match/Encourage.h"
#include "game/match/FXManager.h"
#include "game/match/Lit.h"
#include "game/match/SetEnvironment.h"
#include "game/match/UiParticles.h"
#include "game/match/VisualHoopController.h"

// Sections: confetti and sparkle templates; the flames; the praise word; AddArenaLife.

namespace content {

namespace {

using engine::ColorKey;
using engine::FloatKey;
using engine::ParticleSystem;
using glm::vec3;
using glm::vec4;

// The confetti palette in pairs: each system mixes between its two, so the pairs keep hues apart
// instead of blending them into mud.
struct ColourPair {
  vec4 a;
  vec4 b;
};
const ColourPair CONFETTI_COLOURS[] = {
    {{1.00f, 0.50f, 0.08f, 1}, {1.00f, 0.86f, 0.18f, 1}},  // orange, yellow
    {{0.08f, 0.80f, 0.74f, 1}, {0.22f, 0.46f, 1.00f, 1}},  // teal, blue
    {{0.96f, 0.24f, 0.56f, 1}, {0.90f, 0.14f, 0.18f, 1}},  // pink, red
    {{1.00f, 1.00f, 1.00f, 1}, {0.56f, 0.92f, 0.26f, 1}},  // white, lime
};
constexpr vec4 GOLD{1.0f, 0.86f, 0.42f, 1};
constexpr vec4 DIAMOND_CYAN{0.45f, 0.9f, 1.0f, 1};

// Full until near the end of life, then gone: confetti and sparks vanish rather than pop.
const std::vector<ColorKey> FADE_AT_END = {{0, {1, 1, 1, 1}}, {0.75f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
const std::vector<FloatKey> SHRINK = {{0, 1}, {1, 0}};

struct Textures {
  std::shared_ptr<engine::Texture> confetti = ConfettiTexture();
  std::shared_ptr<engine::Texture> sparkle = SparkleTexture();
};

engine::Node* EffectNode(engine::Scene& scene, engine::Node* parent, const char* name,
                         const vec3& position = {0, 0, 0}, const vec3& euler = {0, 0, 0}) {
  engine::Node* node = scene.CreateNode(name, parent);
  node->SetLocalPosition(position);
  node->SetLocalEulerAngles(euler);
  return node;
}

// A single burst that plays once when the effect is switched on.
ParticleSystem* OneShot(engine::Node& node, int count, float duration = 0.1f) {
  auto* ps = node.AddComponent<ParticleSystem>();
  ps->looping = false;
  ps->duration = duration;
  ps->rateOverTime = 0;
  if (count > 0) ps->bursts = {{0, count}};
  return ps;
}

void MakeConfetti(ParticleSystem& ps, const Textures& t, const ColourPair& colours) {
  ps.texture = t.confetti;
  ps.startColorA = colours.a;
  ps.startColorB = colours.b;
  ps.startSize = {0.16f, 0.27f};
  ps.startRotation = {0, 360};
  // Fast tumbling reads as paper fluttering.
  ps.angularVelocity = {-620, 620};
  ps.colorOverLifetime = FADE_AT_END;
  ps.simulationSpace = engine::SimulationSpace::World;
}

void MakeGlitter(ParticleSystem& ps, const Textures& t, const vec4& colour) {
  ps.texture = t.sparkle;
  ps.blendMode = engine::MaterialMode::Additive;
  ps.startColorA = colour;
  ps.startColorB = {1, 1, 1, 1};
  ps.startRotation = {0, 45};
  ps.sizeOverLifetime = {{0, 0.3f}, {0.15f, 1}, {1, 0}};
  ps.simulationSpace = engine::SimulationSpace::World;
}

// The human's point: a gold flash at the ring, then confetti and glitter bursting up and out of it
// and raining back down in front of the hoop. The root's glitter outlives the rest and removes it all.
engine::Node* BuildConfettiBlast(engine::Scene& scene, engine::Node& templates, const Textures& t) {
  engine::Node* root = EffectNode(scene, &templates, "ConfettiBlast");
  ParticleSystem* glitter = OneShot(*root, 28);
  MakeGlitter(*glitter, t, GOLD);
  glitter->coneAngle = 70;
  glitter->startSpeed = {3, 9};
  glitter->startLifetime = {1.4f, 2.7f};
  glitter->startSize = {0.3f, 0.55f};
  glitter->gravityModifier = 0.2f;
  glitter->drag = 2.2f;
  glitter->stopAction = engine::StopAction::Destroy;

  engine::Node* flash = EffectNode(scene, root, "Flash", {0, 0, -0.6f});
  ParticleSystem* burst = OneShot(*flash, 1);
  MakeGlitter(*burst, t, GOLD);
  burst->startSpeed = 0;
  burst->startSize = 3.2f;
  burst->startLifetime = 0.3f;
  burst->sizeOverLifetime = {{0, 0.5f}, {1, 1.3f}};
  burst->colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};

  int index = 0;
  for (const ColourPair& colours : CONFETTI_COLOURS) {
    engine::Node* node =
        EffectNode(scene, root, ("Confetti" + std::to_string(++index)).c_str(), {0, 0.2f, -0.6f});
    ParticleSystem* ps = OneShot(*node, 42);
    MakeConfetti(*ps, t, colours);
    ps->coneAngle = 55;
    ps->radius = 0.35f;
    ps->startSpeed = {7, 13};
    ps->startLifetime = {1.6f, 2.5f};
    ps->gravityModifier = 0.55f;
    ps->drag = 1.8f;
  }
  root->SetActive(false);
  return root;
}

// The win: confetti cannons fire from both bottom corners, then a curtain of confetti falls from
// above the screen for a few seconds, with gold glitter drifting through it. Placed in front of the
// court so it covers the view.
engine::Node* BuildConfettiShower(engine::Scene& scene, engine::Node& templates, const Textures& t) {
  engine::Node* root = EffectNode(scene, &templates, "ConfettiShower", {0, 0, -2});
  // The root's own glitter falls from the top for longest and removes the whole effect when done.
  engine::Node* glitterNode = root;
  glitterNode->SetLocalEulerAngles({0, 0, 180});
  glitterNode->SetLocalPosition({0, 13.5f, -2});
  ParticleSystem* glitter = OneShot(*glitterNode, 0, 3.0f);
  MakeGlitter(*glitter, t, GOLD);
  glitter->shape = engine::ParticleShape::Box;
  glitter->boxSize = {11, 0.5f, 3};
  glitter->rateOverTime = 22;
  glitter->startSpeed = {1.5f, 3};
  glitter->startLifetime = {5.5f, 7.0f};
  glitter->startSize = {0.2f, 0.4f};
  glitter->sizeOverLifetime = {{0, 1}, {0.5f, 0.6f}, {1, 0}};
  glitter->gravityModifier = 0.05f;
  glitter->drag = 0.4f;
  glitter->stopAction = engine::StopAction::Destroy;

  int index = 0;
  for (const ColourPair& colours : CONFETTI_COLOURS) {
    ++index;
    // Curtain: children of the turned root, so their "up" points down as well.
    engine::Node* rain = EffectNode(scene, root, ("Rain" + std::to_string(index)).c_str());
    ParticleSystem* ps = OneShot(*rain, 0, 3.0f);
    MakeConfetti(*ps, t, colours);
    ps->shape = engine::ParticleShape::Box;
    ps->boxSize = {11, 0.5f, 3};
    ps->rateOverTime = 34;
    ps->startSpeed = {1.5f, 3.5f};
    ps->startLifetime = {4.5f, 5.5f};
    ps->gravityModifier = 0.12f;
    ps->drag = 0.6f;
    ps->startSize = {0.2f, 0.32f};
  }
  // Cannons: in the root's turned frame the bottom corners lie at +y, left and right swapped.
  for (int side = 0; side < 2; ++side) {
    const float sign = side == 0 ? -1.0f : 1.0f;
    for (int c = 0; c < 2; ++c) {
      const std::string name = std::string(side == 0 ? "CannonLeft" : "CannonRight") + std::to_string(c + 1);
      // World position (sign × 4.6, 0.6, -2) pointing up and inwards; the root is upside down.
      engine::Node* cannon =
          EffectNode(scene, root, name.c_str(), {-sign * 4.6f, 12.9f, 0}, {0, 0, 180 + sign * 28});
      ParticleSystem* ps = OneShot(*cannon, 55);
      MakeConfetti(*ps, t, CONFETTI_COLOURS[(side * 2 + c) % 4]);
      ps->coneAngle = 14;
      ps->startSpeed = {13, 21};
      ps->startLifetime = {2.6f, 3.6f};
      ps->gravityModifier = 0.6f;
      ps->drag = 1.3f;
    }
  }
  root->SetActive(false);
  return root;
}

// A diamond picked up: a cyan flash, stars shooting out and small glints settling.
engine::Node* BuildDiamondSparkle(engine::Scene& scene, engine::Node& templates, const Textures& t) {
  engine::Node* root = EffectNode(scene, &templates, "DiamondSparkle");
  ParticleSystem* stars = OneShot(*root, 16);
  MakeGlitter(*stars, t, DIAMOND_CYAN);
  stars->shape = engine::ParticleShape::Sphere;
  stars->radius = 0.15f;
  stars->startSpeed = {2.5f, 6};
  stars->startLifetime = {0.5f, 0.95f};
  stars->startSize = {0.4f, 0.75f};
  stars->drag = 3.5f;
  stars->stopAction = engine::StopAction::Destroy;

  engine::Node* flash = EffectNode(scene, root, "Flash", {0, 0, -0.3f});
  ParticleSystem* burst = OneShot(*flash, 1);
  MakeGlitter(*burst, t, DIAMOND_CYAN);
  burst->startSpeed = 0;
  burst->startSize = 2.6f;
  burst->startLifetime = 0.3f;
  burst->sizeOverLifetime = {{0, 0.4f}, {1, 1.2f}};
  burst->colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};

  engine::Node* glintNode = EffectNode(scene, root, "Glints", {0, 0, -0.2f});
  ParticleSystem* glints = OneShot(*glintNode, 30);
  glints->blendMode = engine::MaterialMode::Additive;
  glints->shape = engine::ParticleShape::Sphere;
  glints->radius = 0.2f;
  glints->startSpeed = {1, 3.5f};
  glints->startLifetime = {0.55f, 0.9f};
  glints->startSize = {0.08f, 0.16f};
  glints->startColorA = DIAMOND_CYAN;
  glints->startColorB = {0.3f, 0.5f, 1.0f, 1};
  glints->gravityModifier = 0.3f;
  glints->drag = 2.5f;
  glints->colorOverLifetime = FADE_AT_END;
  glints->simulationSpace = engine::SimulationSpace::World;
  root->SetActive(false);
  return root;
}

// The same sparkle for a screen element, in interface units; drawn by the UI over the panels.
engine::Node* BuildUiDiamondSparkle(engine::Scene& scene, engine::Node& templates, const Textures& t) {
  auto uiSystem = [&](engine::Node& node) {
    node.AddComponent<engine::UiRect>()->SetAnchoredBox({0.5f, 0.5f}, {0, 0});
    return &node;
  };
  engine::Node* root = uiSystem(*EffectNode(scene, &templates, "UiDiamondSparkle"));
  ParticleSystem* stars = OneShot(*root, 16);
  stars->texture = t.sparkle;
  stars->shape = engine::ParticleShape::Sphere;
  stars->radius = 4;
  stars->startSpeed = {90, 240};
  stars->startLifetime = {0.5f, 0.95f};
  stars->startSize = {18, 36};
  stars->startColorA = DIAMOND_CYAN;
  stars->drag = 3.5f;
  stars->sizeOverLifetime = {{0, 0.3f}, {0.15f, 1}, {1, 0}};
  stars->stopAction = engine::StopAction::Destroy;
  root->AddComponent<game::UiParticles>();

  engine::Node* flash = uiSystem(*EffectNode(scene, root, "Flash"));
  ParticleSystem* burst = OneShot(*flash, 1);
  burst->texture = t.sparkle;
  burst->startSpeed = 0;
  burst->startSize = 110;
  burst->startLifetime = 0.3f;
  burst->startColorA = burst->startColorB = {0.8f, 0.97f, 1.0f, 1};
  burst->sizeOverLifetime = {{0, 0.4f}, {1, 1.2f}};
  burst->colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  flash->AddComponent<game::UiParticles>();
  root->SetActive(false);
  return root;
}

// The leader's flame: a flip-book sprite that stands on the point the flame follows.
game::Lit* BuildFlame(engine::Scene& scene, const char* name,
                      const std::vector<std::shared_ptr<engine::Texture>>& frames) {
  engine::Node* node = scene.CreateNode(name);
  auto* sprite = node->AddComponent<engine::SpriteRenderer>();
  auto material = std::make_shared<engine::Material>(vec4(1, 1, 1, 1), engine::MaterialMode::Transparent);
  material->mainTexture = frames.front();
  sprite->SetSharedMaterial(material);
  sprite->size = {1.2f, 1.7f};
  sprite->pivot = {0.5f, 0.12f};
  sprite->sortingOrder = 2;
  auto* lit = node->AddComponent<game::Lit>();
  lit->frames = frames;
  return lit;
}

constexpr int FLAME_FRAMES = 8;

}  // namespace

game::Encourage* BuildEncourage(engine::Scene& scene, engine::Node& hud) {
  engine::Node* node = scene.CreateNode("Encourage", &hud);
  // The word's own node sits above the path the component moves it along, so it rises through the
  // open middle of the view instead of over the characters' heads.
  engine::Node* wordNode = scene.CreateNode("Word", node);
  wordNode->SetLocalPosition({0, 2.5f, 0});
  auto* text = wordNode->AddComponent<engine::TextMesh>();
  // Readable across even the narrowest screen at this depth: "Incredible!" fits the width.
  text->characterSize = 0.5f;
  text->color = {1, 1, 1, 0};
  text->sortingOrder = 5;
  text->rasterPixels = 96;
  auto* encourage = node->AddComponent<game::Encourage>();
  encourage->word = text;
  return encourage;
}

ArenaLife AddArenaLife(engine::Scene& scene, const ArenaNodes& arena, engine::Node& managers,
                       engine::Node& canvas, engine::Node& hud) {
  ArenaLife life;
  const Textures textures;
  engine::Node* templates = scene.CreateNode("EffectTemplates", &managers);

  engine::Node* diamondGroup = scene.Find("DiamondGroup");
  if (!diamondGroup) diamondGroup = scene.CreateNode("DiamondGroup");
  auto* spawner = managers.AddComponent<game::DiamondSpawner>();
  spawner->diamondTemplate = BuildDiamondTemplate(scene, *templates);
  spawner->parentTransform = diamondGroup;
  life.diamondSpawner = spawner;

  engine::Node* effects = scene.CreateNode("Effects");
  auto* fx = effects->AddComponent<game::FXManager>();
  fx->particlesGroup = scene.CreateNode("ParticlesGroup", effects);
  fx->confettiBlast = BuildConfettiBlast(scene, *templates, textures);
  fx->confettiShower = BuildConfettiShower(scene, *templates, textures);
  fx->diamondCollected = BuildDiamondSparkle(scene, *templates, textures);
  engine::Node* overlay = scene.CreateNode("FXOverlay", &canvas);
  overlay->AddComponent<engine::UiRect>()->SetStretch();
  fx->uiParticlesGroup = overlay;
  fx->uiDiamondCollected = BuildUiDiamondSparkle(scene, *templates, textures);
  life.fxManager = fx;

  if (arena.cameraFlashes) arena.cameraFlashes->AddComponent<game::CameraFlashController>();

  const auto frames = FlameFrames(FLAME_FRAMES);
  life.playerLit = BuildFlame(scene, "PlayerLit", frames);
  life.aiLit = BuildFlame(scene, "AILit", frames);

  auto* layout = scene.CreateNode("ArenaLayout")->AddComponent<game::SetEnvironment>();
  layout->flags = arena.flags;
  layout->leftBoardGroup = arena.leftBoardGroup;
  layout->rightBoardGroup = arena.rightBoardGroup;
  layout->playerScoreTransform = arena.playerScore;
  layout->aiScoreTransform = arena.aiScore;

  if (arena.visualGroup) arena.visualGroup->AddComponent<game::VisualHoopController>();

  life.encourage = BuildEncourage(scene, hud);
  return life;
}

}  // namespace content

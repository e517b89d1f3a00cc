// Index: palette and looks - skeleton table - visual parts (body, head, hair, accessories) - idle
// clip - the builder and its icon stage.
#include "content/models/Characters.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "content/models/MeshKit.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "game/match/CharacterIconStage.h"
#include "game/match/PlayerInfo.h"

namespace content {

namespace {

using engine::Material;
using engine::MaterialMode;
using engine::Mesh;
using engine::Node;
using glm::vec3;
using glm::vec4;

// ---------------------------------------------------------------------------------------------------
// Palette and looks

enum class Rarity { Common, Rare, Legendary };
// Besides choosing a branch in BuildHair, Flame matters to MakeOutfit, which makes the hair glow
// when the finish is Glow as well.
enum class Hair { Bald, Buzz, Flat, Afro, Spiky, Bun, Mohawk, Curly, Flame };
// Handled in more than one place: BuildAccessory covers the head and back pieces, BuildLimbs adds
// the sweatbands, BuildFace leaves out the eyes under goggles, and BuildHair drops the flat top
// under a cap. A new value needs a check of all four.
enum class Accessory { None, Cap, CapBack, Headband, Goggles, Sweatbands, Crown, Cape, Halo };
// MakeOutfit swaps materials by this value, and BuildTorso reads it too, for the yoke, the
// number's colour and the star.
enum class Finish { Cloth, Gold, Chrome, Glow };

// LOOKS fills this struct by position. Seven of the colours in a row have the same type, so moving
// or inserting a field would still compile and quietly shift the colours of every character.
struct Look {
  const char* name;
  Rarity rarity;
  Hair hair;
  Accessory accessory;
  Finish finish;
  // Printed as it is, so 0 shows a "0" on the chest. A negative value leaves the number off, and
  // the Gold finish shows a star whatever is set here.
  int number;
  vec3 skin;
  // Also colours the eyebrows, so it matters for a bald character too.
  vec3 hairColor;
  vec3 jersey;
  /// Shoulders and sleeves of two-tone outfits (same as jersey for one colour).
  vec3 jersey2;
  vec3 shorts;
  vec3 trim;
  vec3 shoes;
  /// Accessory colour (cap, band, goggles, cape).
  vec3 extra;
  /// Torso width: stocky above 1, lean below.
  float bulk;
};

constexpr vec3 SKIN_A{1.00f, 0.80f, 0.64f};
constexpr vec3 SKIN_B{0.87f, 0.62f, 0.44f};
constexpr vec3 SKIN_C{0.62f, 0.41f, 0.27f};
constexpr vec3 SKIN_D{0.42f, 0.27f, 0.18f};
constexpr vec3 WHITE{0.96f, 0.96f, 0.96f};
constexpr vec3 BLACK{0.10f, 0.10f, 0.12f};
constexpr vec3 RED{0.90f, 0.16f, 0.16f};
constexpr vec3 BLUE{0.16f, 0.38f, 0.92f};
constexpr vec3 YELLOW{1.00f, 0.82f, 0.12f};
constexpr vec3 GREEN{0.14f, 0.70f, 0.30f};
constexpr vec3 ORANGE{1.00f, 0.52f, 0.10f};
constexpr vec3 PURPLE{0.55f, 0.26f, 0.86f};
constexpr vec3 TEAL{0.08f, 0.72f, 0.70f};
constexpr vec3 PINK{0.98f, 0.42f, 0.68f};
constexpr vec3 NAVY{0.10f, 0.14f, 0.36f};
constexpr vec3 LIME{0.62f, 0.90f, 0.18f};
constexpr vec3 GOLD{1.00f, 0.76f, 0.22f};
constexpr vec3 CHROME{0.80f, 0.84f, 0.90f};
constexpr vec3 BROWN{0.32f, 0.18f, 0.10f};
constexpr vec3 DARK_HAIR{0.12f, 0.09f, 0.07f};
constexpr vec3 BLOND{0.98f, 0.80f, 0.36f};
constexpr vec3 GINGER{0.86f, 0.38f, 0.12f};
constexpr vec3 CHARCOAL{0.16f, 0.16f, 0.20f};

// The index is the character's identity: BuildCharacterTemplates returns the templates in this
// order and places the icon spots by it. With fewer entries than CHARACTER_COUNT the rest would be
// filled with a null name; with more, the array does not compile.
const Look LOOKS[CHARACTER_COUNT] = {
    // Common: one clean colour and a number; told apart by hair and build.
    {"Dribbles", Rarity::Common, Hair::Buzz, Accessory::None, Finish::Cloth, 7, SKIN_B, DARK_HAIR, RED, RED,
     RED, WHITE, WHITE, WHITE, 1.0f},
    {"Hops", Rarity::Common, Hair::Afro, Accessory::None, Finish::Cloth, 23, SKIN_D, DARK_HAIR, BLUE, BLUE,
     BLUE, WHITE, BLACK, WHITE, 0.94f},
    {"Bucket", Rarity::Common, Hair::Flat, Accessory::None, Finish::Cloth, 11, SKIN_C, DARK_HAIR, YELLOW,
     YELLOW, YELLOW, BLUE, BLUE, WHITE, 1.12f},
    {"Noodle", Rarity::Common, Hair::Spiky, Accessory::None, Finish::Cloth, 5, SKIN_A, GINGER, GREEN, GREEN,
     GREEN, WHITE, WHITE, WHITE, 0.88f},
    {"Pip", Rarity::Common, Hair::Bun, Accessory::None, Finish::Cloth, 32, SKIN_A, BLOND, ORANGE, ORANGE,
     ORANGE, WHITE, WHITE, WHITE, 0.92f},
    {"Boomer", Rarity::Common, Hair::Bald, Accessory::None, Finish::Cloth, 0, SKIN_C, DARK_HAIR, PURPLE,
     PURPLE, PURPLE, YELLOW, BLACK, WHITE, 1.18f},
    // Rare: two tones and one accessory.
    {"Cap'n Swish", Rarity::Rare, Hair::Buzz, Accessory::CapBack, Finish::Cloth, 14, SKIN_B, DARK_HAIR, TEAL,
     WHITE, TEAL, WHITE, WHITE, RED, 1.0f},
    {"Headband Hank", Rarity::Rare, Hair::Curly, Accessory::Headband, Finish::Cloth, 33, SKIN_D, DARK_HAIR,
     PURPLE, GOLD, PURPLE, GOLD, WHITE, WHITE, 1.08f},
    {"Zoomer", Rarity::Rare, Hair::Mohawk, Accessory::Goggles, Finish::Cloth, 9, SKIN_A, LIME, BLACK, LIME,
     BLACK, LIME, LIME, ORANGE, 0.9f},
    {"Sweaty Betty", Rarity::Rare, Hair::Bun, Accessory::Sweatbands, Finish::Cloth, 21, SKIN_C, DARK_HAIR,
     PINK, NAVY, NAVY, WHITE, PINK, WHITE, 0.94f},
    {"Rook", Rarity::Rare, Hair::Flat, Accessory::Cap, Finish::Cloth, 1, SKIN_B, BROWN, NAVY, ORANGE, NAVY,
     ORANGE, ORANGE, ORANGE, 1.02f},
    {"Blitz", Rarity::Rare, Hair::Spiky, Accessory::Headband, Finish::Cloth, 44, SKIN_A, BLOND, RED, BLACK,
     BLACK, RED, RED, WHITE, 1.05f},
    // Legendary: a striking material and a signature piece.
    {"King Dunk", Rarity::Legendary, Hair::Buzz, Accessory::Crown, Finish::Gold, 1, SKIN_C, DARK_HAIR, GOLD,
     GOLD, GOLD, WHITE, GOLD, GOLD, 1.12f},
    {"Chromeo", Rarity::Legendary, Hair::Bald, Accessory::Cape, Finish::Chrome, 99, SKIN_B, DARK_HAIR, CHROME,
     CHROME, CHROME, RED, CHROME, RED, 1.0f},
    {"Saint Swish", Rarity::Legendary, Hair::Curly, Accessory::Halo, Finish::Glow, 77, SKIN_A, BLOND, WHITE,
     WHITE, WHITE, TEAL, WHITE, vec3{1.0f, 0.92f, 0.55f}, 0.96f},
    {"Blaze", Rarity::Legendary, Hair::Flame, Accessory::None, Finish::Glow, 0, SKIN_D, ORANGE, CHARCOAL,
     CHARCOAL, CHARCOAL, ORANGE, CHARCOAL, ORANGE, 1.06f},
};

vec4 Opaque(const vec3& c) { return {c, 1.0f}; }

// Each call returns a new material, so a caller may change its own copy, as the cape does with
// doubleSided, without touching the rest of the outfit.
std::shared_ptr<Material> Cloth(const vec3& c) {
  auto m = std::make_shared<Material>(Opaque(c));
  m->specular = 0.12f;
  m->shininess = 12;
  m->rim = 0.4f;
  return m;
}

std::shared_ptr<Material> Skin(const vec3& c) {
  auto m = std::make_shared<Material>(Opaque(c));
  m->specular = 0.25f;
  m->shininess = 20;
  m->rim = 0.35f;
  return m;
}

std::shared_ptr<Material> Shiny(const vec3& c) {
  auto m = std::make_shared<Material>(Opaque(c));
  m->specular = 0.9f;
  m->shininess = 60;
  m->rim = 0.5f;
  return m;
}

// Takes no colour from the look: the albedo is the GOLD constant, and the small warm emission
// keeps dark sides from going grey.
std::shared_ptr<Material> Gold() {
  auto m = std::make_shared<Material>(Opaque(GOLD));
  m->specular = 1.4f;
  m->shininess = 48;
  m->rim = 0.9f;
  m->emission = {0.12f, 0.07f, 0.0f};
  return m;
}

std::shared_ptr<Material> Chrome() {
  auto m = std::make_shared<Material>(Opaque(CHROME));
  m->specular = 1.8f;
  m->shininess = 110;
  m->rim = 1.2f;
  return m;
}

std::shared_ptr<Material> Glow(const vec3& c, float strength = 0.9f) {
  auto m = std::make_shared<Material>(Opaque(c));
  m->emission = c * strength;
  m->specular = 0.4f;
  m->rim = 0.8f;
  return m;
}

/// The outfit materials of one look, so every part of a finish shares them.
struct Outfit {
  std::shared_ptr<Material> skin, hair, jersey, jersey2, shorts, trim, shoes, sole, extra, eyeWhite, pupil,
      mouth, cheek, sock;
};

// Fills every slot with the plain version first, then lets the finish replace some of them, so a
// slot that a finish does not mention keeps the look's own colour. BuildModel calls this once per
// model, so a template and its icon copy do not share outfit materials.
Outfit MakeOutfit(const Look& look) {
  Outfit o;
  o.skin = Skin(look.skin);
  o.hair = Cloth(look.hairColor);
  o.jersey = Cloth(look.jersey);
  o.jersey2 = Cloth(look.jersey2);
  o.shorts = Cloth(look.shorts);
  o.trim = Cloth(look.trim);
  o.shoes = Shiny(look.shoes);
  o.sole = Cloth(WHITE);
  o.extra = Shiny(look.extra);
  o.sock = Cloth(WHITE);
  o.eyeWhite = Skin(WHITE);
  o.pupil = Shiny(BLACK);
  o.mouth = Cloth({0.45f, 0.10f, 0.12f});
  // 45% of the way from skin to PINK, so the blush follows the skin tone: SKIN_A (1.00, 0.80,
  // 0.64) gives about (0.99, 0.63, 0.66).
  o.cheek = Cloth(glm::mix(look.skin, PINK, 0.45f));
  switch (look.finish) {
    // The chained assignment puts one single material in all five slots. The accessory slot is
    // included, which is what makes the crown gold; the trim stays cloth.
    case Finish::Gold: o.jersey = o.jersey2 = o.shorts = o.shoes = o.extra = Gold(); break;
    case Finish::Chrome:
      // Trim is left out on purpose of contrast: on a chrome suit the collar, waistband and
      // stripes keep the look's trim colour.
      o.jersey = o.jersey2 = o.shorts = o.shoes = Chrome();
      o.sock = Chrome();
      break;
    case Finish::Glow:
      // Only the trim and the accessory light up; the jersey and shorts remain cloth, so the glow
      // reads as lines on a matte suit.
      o.trim = Glow(look.trim);
      o.extra = Glow(look.extra, 1.1f);
      if (look.hair == Hair::Flame) o.hair = Glow(look.hairColor, 1.2f);
      break;
    case Finish::Cloth: break;
  }
  return o;
}

// ---------------------------------------------------------------------------------------------------
// Skeleton: where each bone sits (standing, relative to its parent), its body and its capsule.

struct BoneDef {
  // Used as more than a label: the last segment becomes the node's name, the idle clip addresses
  // its tracks by the same path, and AddJoint and BuildLimbs choose their branch from the text.
  // Renaming a bone means changing all of these.
  const char* path;
  const char* parentPath;  // "" = the model's root
  vec3 position;
  // A positive roll swings a hanging limb towards +x, so the arm at x = 0.41 uses 12 and the one
  // at x = -0.41 uses -12. The idle clip repeats these angles.
  float rollDegrees;  // about z: arms hang slightly outwards
  float mass;
  float radius;
  float height;
  int direction;
  vec3 center;
  int layer;
};

// Masses add up to about 3.4: a tap every 0.4 s climbs slowly toward the ring, and the opponent's
// quicker beat, never letting go at the sides, is not enough to keep it pinned under the roof. The
// force bones are the heaviest, so a tap's kick stays in the body instead of stretching the neck or
// hips.
constexpr float PELVIS_MASS = 0.82f;
constexpr float CHEST_MASS = 0.68f;
constexpr float HEAD_MASS = 0.75f;
// The four limb masses count twice, once for each side: 2 × (0.12 + 0.10 + 0.21 + 0.16) = 1.18,
// which with 2.25 for pelvis, chest and head makes 3.43.
constexpr float UPPER_ARM_MASS = 0.12f;
constexpr float LOWER_ARM_MASS = 0.10f;
constexpr float UPPER_LEG_MASS = 0.21f;
constexpr float LOWER_LEG_MASS = 0.16f;

// The order is fixed in two ways. A parent must stand before its children, because BuildModel
// looks it up among the bones already made. Index 0 must be the pelvis, 1 the spine and 2 the
// head, with the limbs from 3 on, because the builders pick them by number.
const BoneDef BONES[] = {
    {"Root",
     "",
     {0, CHARACTER_PELVIS_HEIGHT, 0},
     0,
     PELVIS_MASS,
     0.18f,
     0.58f,
     0,
     {0, 0, 0},
     CHARACTER_BODY_LAYER},
    {"Root/Spine",
     "Root",
     {0, 0.20f, 0},
     0,
     CHEST_MASS,
     0.29f,
     0.80f,
     1,
     {0, 0.42f, 0},
     CHARACTER_LIMB_LAYER},
    {"Root/Spine/Head",
     "Root/Spine",
     {0, 0.92f, 0},
     0,
     HEAD_MASS,
     0.40f,
     0.86f,
     1,
     {0, 0.42f, 0},
     CHARACTER_LIMB_LAYER},
    {"Root/Spine/UpperArm.L",
     "Root/Spine",
     {0.41f, 0.66f, 0},
     12,
     UPPER_ARM_MASS,
     0.11f,
     0.52f,
     1,
     {0, -0.18f, 0},
     CHARACTER_LIMB_LAYER},
    {"Root/Spine/UpperArm.L/LowerArm.L",
     "Root/Spine/UpperArm.L",
     {0, -0.36f, 0},
     4,
     LOWER_ARM_MASS,
     0.10f,
     0.50f,
     1,
     {0, -0.20f, 0},
     CHARACTER_LIMB_LAYER},
    {"Root/Spine/UpperArm.R",
     "Root/Spine",
     {-0.41f, 0.66f, 0},
     -12,
     UPPER_ARM_MASS,
     0.11f,
     0.52f,
     1,
     {0, -0.18f, 0},
     CHARACTER_LIMB_LAYER},
    {"Root/Spine/UpperArm.R/LowerArm.R",
     "Root/Spine/UpperArm.R",
     {0, -0.36f, 0},
     -4,
     LOWER_ARM_MASS,
     0.10f,
     0.50f,
     1,
     {0, -0.20f, 0},
     CHARACTER_LIMB_LAYER},
    {"Root/UpperLeg.L",
     "Root",
     {0.18f, -0.03f, 0},
     0,
     UPPER_LEG_MASS,
     0.15f,
     0.50f,
     1,
     {0, -0.22f, 0},
     CHARACTER_LIMB_LAYER},
    {"Root/UpperLeg.L/LowerLeg.L",
     "Root/UpperLeg.L",
     {0, -0.44f, 0},
     0,
     LOWER_LEG_MASS,
     0.14f,
     0.46f,
     1,
     {0, -0.23f, 0},
     CHARACTER_LIMB_LAYER},
    {"Root/UpperLeg.R",
     "Root",
     {-0.18f, -0.03f, 0},
     0,
     UPPER_LEG_MASS,
     0.15f,
     0.50f,
     1,
     {0, -0.22f, 0},
     CHARACTER_LIMB_LAYER},
    {"Root/UpperLeg.R/LowerLeg.R",
     "Root/UpperLeg.R",
     {0, -0.44f, 0},
     0,
     LOWER_LEG_MASS,
     0.14f,
     0.46f,
     1,
     {0, -0.23f, 0},
     CHARACTER_LIMB_LAYER},
};

// Linear drag keeps flights readable and damps the sideways drift, so a character that stops tapping
// over the middle drops there instead of sailing on; angular drag calms the tumble.
constexpr float BONE_DRAG = 1.75f;
constexpr float BONE_ANGULAR_DRAG = 1.6f;
// A tap lands off the head's centre and would spin that light bone at up to 150 rad/s, faster than
// the joint limits can hold; two turns a second still reads as a tumble.
constexpr float BONE_MAX_SPIN = 12.0f;

// Chooses the joint from the bone's path. Lower limbs are tested first and leave early with a
// one-axis hinge; the rest get a joint with twist and swing. The last branch takes whatever is
// left, which in BONES means the two upper legs.
void AddJoint(Node& bone, engine::Rigidbody& parentBody, const std::string& path) {
  // A search anywhere in the path is enough here, since "Arm" appears only in the arm bones'
  // paths. "Spine" and "Head" are matched at the end instead, because the paths of the head and
  // arms also contain "Spine".
  const bool arm = path.find("Arm") != std::string::npos;
  const bool lower = path.find("Lower") != std::string::npos;
  if (lower) {
    // Knees fold backwards (foot towards +z), elbows forwards.
    auto* hinge = bone.AddComponent<engine::HingeJoint>();
    hinge->SetConnectedBody(&parentBody);
    // Flipping the axis lets elbows and knees share the same limits of -80 to 0 while bending in
    // opposite directions.
    hinge->SetAxis(arm ? vec3{-1, 0, 0} : vec3{1, 0, 0});
    hinge->SetLimits(-80, 0);
    return;
  }
  auto* joint = bone.AddComponent<engine::CharacterJoint>();
  joint->SetConnectedBody(&parentBody);
  if (path.ends_with("Head")) {
    // The twist axis runs along the bone: up for head and spine, down for the hanging arms and
    // legs below.
    joint->SetAxis({0, 1, 0});
    joint->SetSwingAxis({1, 0, 0});
    joint->SetTwistLimits(-35, 35);
    joint->SetSwingLimits(30, 25);
  } else if (path.ends_with("Spine")) {
    joint->SetAxis({0, 1, 0});
    joint->SetSwingAxis({1, 0, 0});
    joint->SetTwistLimits(-20, 20);
    joint->SetSwingLimits(25, 20);
  } else if (arm) {
    joint->SetAxis({0, -1, 0});
    joint->SetSwingAxis({1, 0, 0});
    joint->SetTwistLimits(-40, 40);
    joint->SetSwingLimits(70, 70);
  } else {
    joint->SetAxis({0, -1, 0});
    joint->SetSwingAxis({1, 0, 0});
    joint->SetTwistLimits(-20, 70);
    joint->SetSwingLimits(30, 30);
  }
}

// ---------------------------------------------------------------------------------------------------
// Visual parts

Node* Part(Node& parent, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
           vec3 position, vec3 euler = {0, 0, 0}, vec3 scale = {1, 1, 1}, bool shadow = false) {
  Node* n = parent.CreateChild(name);
  n->SetLocalPosition(position);
  n->SetLocalEulerAngles(euler);
  n->SetLocalScale(scale);
  auto* r = n->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  // Off unless asked for. The jersey, hands, shoes and skull pass true, so small parts such as
  // spikes or gems do not each add a shadow.
  r->castBlobShadow = shadow;
  return n;
}

/// Shared meshes: every character is made of the same few rounded shapes.
struct Shapes {
  // Radius 0.5 makes the shape one unit across, so the scale given to Part reads directly as the
  // size: a hand scaled to 0.27 is 0.27 wide. The cylinder, cone, ring and box below work the same
  // way.
  std::shared_ptr<Mesh> sphere = Mesh::Sphere(0.5f, 28, 18);
  std::shared_ptr<Mesh> smallSphere = Mesh::Sphere(0.5f, 14, 10);
  std::shared_ptr<Mesh> chest = Mesh::Capsule(0.31f, 0.88f, 24, 8);
  // A little wider than the chest (0.318 against 0.31) so that it covers the jersey. It doubles as
  // the sleeve: scaled by 0.48 its radius is about 0.153, which clears the upper arm's 0.115.
  std::shared_ptr<Mesh> yoke = Mesh::Capsule(0.318f, 0.46f, 24, 8);
  std::shared_ptr<Mesh> hips = Mesh::Capsule(0.235f, 0.64f, 20, 8);
  std::shared_ptr<Mesh> upperArm = Mesh::Capsule(0.115f, 0.46f, 16, 6);
  std::shared_ptr<Mesh> lowerArm = Mesh::Capsule(0.105f, 0.40f, 16, 6);
  std::shared_ptr<Mesh> shortsLeg = Mesh::Capsule(0.17f, 0.36f, 18, 6);
  std::shared_ptr<Mesh> thigh = Mesh::Capsule(0.14f, 0.42f, 16, 6);
  std::shared_ptr<Mesh> shin = Mesh::Capsule(0.13f, 0.44f, 16, 6);
  std::shared_ptr<Mesh> cylinder = Mesh::Cylinder(0.5f, 1.0f, 24);
  std::shared_ptr<Mesh> cone = Mesh::Cone(0.5f, 1.0f, 16);
  // Lies flat, as a waistband or a floor mark needs; a y scale above 1 makes the band thicker
  // without making it wider.
  std::shared_ptr<Mesh> ring = Mesh::Torus(0.5f, 0.06f, 32, 10);
  std::shared_ptr<Mesh> box = Mesh::Box({1, 1, 1});
};

void BuildTorso(Node& pelvis, Node& spine, const Look& look, const Outfit& o, const Shapes& s) {
  // Bulk changes only what is drawn. The shoulders stay at x = ±0.41 and the capsules keep their
  // size from BONES, so a stocky character plays exactly like a lean one.
  const float w = look.bulk;
  // The capsule is turned on its side, so its own y axis runs across the hips and the bulk has to
  // go into the y scale, not x.
  Part(pelvis, "Shorts", s.hips, o.shorts, {0, 0.01f, 0}, {0, 0, 90}, {1, w, 1});
  Part(pelvis, "Waistband", s.ring, o.trim, {0, 0.17f, 0}, {0, 0, 0}, {0.52f * w, 1.2f, 0.48f});

  Part(spine, "Jersey", s.chest, o.jersey, {0, 0.42f, 0}, {0, 0, 0}, {w, 1, 0.92f}, true);
  // Plain one-colour cloth skips the yoke. Comparing floats exactly works because both fields are
  // copied from the same palette constant. The yoke is a touch larger than the jersey so the two
  // surfaces do not flicker through each other.
  if (look.jersey2 != look.jersey || look.finish != Finish::Cloth)
    Part(spine, "Yoke", s.yoke, o.jersey2, {0, 0.62f, 0}, {0, 0, 0}, {w * 1.01f, 1, 0.93f});
  Part(spine, "Collar", s.ring, o.trim, {0, 0.84f, 0}, {0, 0, 0}, {0.36f, 1.4f, 0.34f});
  Part(spine, "Neck", s.cylinder, o.skin, {0, 0.86f, 0}, {0, 0, 0}, {0.22f, 0.16f, 0.22f});
  // Side stripes: glowing trim on the legendary glow suits, a plain piping on the rest.
  for (float side : {-1.0f, 1.0f}) {
    Part(spine, side < 0 ? "StripeR" : "StripeL", s.cylinder, o.trim, {side * 0.3f * w, 0.36f, 0}, {0, 0, 0},
         {0.05f, 0.5f, 0.05f});
  }
  if (look.number >= 0 && look.finish != Finish::Gold) {
    Node* n = spine.CreateChild("Number");
    // The jersey's front is at about z = -0.285 (0.31 × 0.92), so the digits float 0.015 in front
    // of it. A deeper chest would swallow them.
    n->SetLocalPosition({0, 0.43f, -0.3f});
    auto* text = n->AddComponent<engine::TextMesh>();
    text->text = std::to_string(look.number);
    text->characterSize = 0.034f;
    text->fontSize = 100;
    // Weighted brightness, with green counting most. RED comes to about 0.38 and gets white
    // digits; YELLOW comes to about 0.80 and gets the trim colour, blue on that jersey.
    const bool darkJersey = glm::dot(look.jersey, vec3{0.3f, 0.59f, 0.11f}) < 0.5f;
    // A glow suit uses its trim colour whatever the brightness, so the number matches the lit
    // stripes.
    text->color = Opaque(look.finish == Finish::Glow ? look.trim : (darkJersey ? WHITE : look.trim));
    text->rasterPixels = 96;
  } else if (look.finish == Finish::Gold) {
    // A star instead of a number: the king needs none.
    Part(spine, "Star", s.sphere, Glow(WHITE, 0.6f), {0, 0.45f, -0.27f}, {0, 0, 45}, {0.18f, 0.18f, 0.05f});
  }
}

// Picks the parts by the end of the path, because a lower bone's path also contains the name of
// the upper one. Anything unmatched is treated as a lower leg, so a new kind of bone in BONES
// would grow a shin and a shoe until it gets a branch here.
void BuildLimbs(Node& bone, const std::string& path, const Look& look, const Outfit& o, const Shapes& s) {
  if (path.ends_with("UpperArm.L") || path.ends_with("UpperArm.R")) {
    Part(bone, "Sleeve", s.yoke, o.jersey2, {0, -0.02f, 0}, {0, 0, 0}, {0.48f, 0.42f, 0.48f});
    Part(bone, "Arm", s.upperArm, o.skin, {0, -0.2f, 0});
  } else if (path.ends_with("LowerArm.L") || path.ends_with("LowerArm.R")) {
    Part(bone, "Forearm", s.lowerArm, o.skin, {0, -0.16f, 0});
    Part(bone, "Hand", s.sphere, o.skin, {0, -0.38f, 0}, {0, 0, 0}, {0.27f, 0.27f, 0.25f}, true);
    // Built here and not in BuildAccessory because the band has to hang on the forearm bone, and
    // that function receives only the head and the spine.
    if (look.accessory == Accessory::Sweatbands)
      Part(bone, "Sweatband", s.cylinder, o.extra, {0, -0.27f, 0}, {0, 0, 0}, {0.25f, 0.1f, 0.25f});
  } else if (path.ends_with("UpperLeg.L") || path.ends_with("UpperLeg.R")) {
    Part(bone, "ShortsLeg", s.shortsLeg, o.shorts, {0, -0.1f, 0}, {0, 0, 0}, {look.bulk, 1, 1});
    Part(bone, "Thigh", s.thigh, o.skin, {0, -0.27f, 0});
  } else {
    Part(bone, "Shin", s.shin, o.skin, {0, -0.2f, 0});
    Part(bone, "Sock", s.cylinder, o.sock, {0, -0.33f, 0}, {0, 0, 0}, {0.29f, 0.14f, 0.29f});
    Part(bone, "SockStripe", s.cylinder, o.trim, {0, -0.3f, 0}, {0, 0, 0}, {0.295f, 0.03f, 0.295f});
    // Shifted towards -z, the side the face is on, so the toes point the way the character looks.
    Part(bone, "Shoe", s.sphere, o.shoes, {0, -0.41f, -0.07f}, {0, 0, 0}, {0.32f, 0.19f, 0.46f}, true);
    // Its underside ends 0.96 below the pelvis: 0.03 to the hip, 0.44 to the knee, 0.455 to the
    // sole's centre and 0.035 for half its thickness. Changing the leg lengths therefore has to go
    // together with CHARACTER_PELVIS_HEIGHT, or the feet leave the floor.
    Part(bone, "Sole", s.sphere, o.sole, {0, -0.455f, -0.07f}, {0, 0, 0}, {0.33f, 0.07f, 0.47f});
  }
}

// Offsets are measured from the head's centre, 0.42 above the neck joint. The face is on -z, so a
// positive z moves hair towards the back.
void BuildHair(Node& head, const Look& look, const Outfit& o, const Shapes& s) {
  const vec3 c{0, 0.42f, 0};  // head centre
  switch (look.hair) {
    case Hair::Bald: break;
    case Hair::Buzz:
      // About as wide as the skull, but moved up and back and tilted, so it shows on top and
      // behind while the skull covers it at the face. Several other styles use the same shell as
      // their base.
      Part(head, "Hair", s.sphere, o.hair, c + vec3{0, 0.07f, 0.05f}, {-8, 0, 0}, {0.9f, 0.82f, 0.88f});
      break;
    case Hair::Flat:
      Part(head, "Hair", s.sphere, o.hair, c + vec3{0, 0.06f, 0.05f}, {-8, 0, 0}, {0.9f, 0.82f, 0.88f});
      // Under a cap the flat top would poke through the crown.
      if (look.accessory == Accessory::Cap) break;
      Part(head, "FlatTop", s.cylinder, o.hair, c + vec3{0, 0.38f, 0.03f}, {0, 0, 0}, {0.72f, 0.26f, 0.72f});
      break;
    case Hair::Afro:
      Part(head, "Afro", s.sphere, o.hair, c + vec3{0, 0.2f, 0.1f}, {0, 0, 0}, {1.16f, 1.0f, 1.08f});
      break;
    case Hair::Spiky:
      Part(head, "Hair", s.sphere, o.hair, c + vec3{0, 0.07f, 0.05f}, {-8, 0, 0}, {0.9f, 0.82f, 0.88f});
      for (int i = 0; i < 7; ++i) {
        // Seven spikes fan from -75 to 75 degrees in steps of 25, so the fourth stands upright.
        // Each leans outwards by 0.9 of its own angle.
        const float a = glm::radians(-75.0f + 25.0f * float(i));
        const vec3 p = c + vec3{0.3f * std::sin(a), 0.3f + 0.1f * std::cos(a), 0.06f};
        Part(head, "Spike", s.cone, o.hair, p, {0, 0, -glm::degrees(a) * 0.9f}, {0.2f, 0.34f, 0.2f});
      }
      break;
    case Hair::Bun:
      Part(head, "Hair", s.sphere, o.hair, c + vec3{0, 0.07f, 0.05f}, {-8, 0, 0}, {0.9f, 0.82f, 0.88f});
      Part(head, "Bun", s.sphere, o.hair, c + vec3{0, 0.46f, 0.1f}, {0, 0, 0}, {0.34f, 0.32f, 0.34f});
      break;
    case Hair::Mohawk:
      for (int i = 0; i < 5; ++i) {
        // The angle runs front to back here, from -40 at the forehead to 80 behind the crown, and
        // each cone is turned by the full angle so that it points straight out of the head.
        const float a = glm::radians(-40.0f + 30.0f * float(i));
        Part(head, "Mohawk", s.cone, o.hair, c + vec3{0, 0.36f * std::cos(a), 0.36f * std::sin(a)},
             {glm::degrees(a), 0, 0}, {0.14f, 0.42f, 0.3f});
      }
      break;
    case Hair::Curly:
      for (int i = 0; i < 11; ++i) {
        // Eleven curls from -100 to 100 degrees; going past 90 brings the outermost ones down
        // beside the ears instead of stopping at the top half.
        const float a = glm::radians(-100.0f + 20.0f * float(i));
        const vec3 p = c + vec3{0.4f * std::sin(a), 0.3f * std::cos(a) + 0.08f, 0.1f};
        Part(head, "Curl", s.smallSphere, o.hair, p, {0, 0, 0}, vec3{0.3f});
      }
      Part(head, "Hair", s.sphere, o.hair, c + vec3{0, 0.09f, 0.07f}, {-8, 0, 0}, {0.9f, 0.82f, 0.88f});
      break;
    case Hair::Flame:
      for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(-60.0f + 24.0f * float(i));
        // The two middle cones, at -12 and 12 degrees, are taller and give the flame its peak.
        const float tall = i == 2 || i == 3 ? 0.6f : 0.42f;
        Part(head, "Flame", s.cone, o.hair, c + vec3{0.32f * std::sin(a), 0.3f, 0.08f},
             {0, 0, -glm::degrees(a) * 0.6f}, {0.22f, tall, 0.22f});
      }
      Part(head, "FlameCore", s.sphere, o.hair, c + vec3{0, 0.14f, 0.06f}, {0, 0, 0}, {0.86f, 0.72f, 0.84f});
      break;
  }
}

// Most pieces hang on the head; the cape goes on the spine so that it follows the torso and not
// every nod.
void BuildAccessory(Node& head, Node& spine, const Look& look, const Outfit& o, const Shapes& s) {
  const vec3 c{0, 0.42f, 0};
  switch (look.accessory) {
    case Accessory::None:
    case Accessory::Sweatbands: break;
    case Accessory::Cap:
    case Accessory::CapBack: {
      // Puts the brim in front (-z) or behind. The tilt is multiplied by the same sign, so the
      // outer edge dips either way.
      const float dir = look.accessory == Accessory::Cap ? -1.0f : 1.0f;
      Part(head, "Cap", s.sphere, o.extra, c + vec3{0, 0.12f, 0}, {0, 0, 0}, {0.93f, 0.75f, 0.93f});
      Part(head, "Brim", s.cylinder, o.extra, c + vec3{0, 0.2f, dir * 0.42f}, {dir * 8.0f, 0, 0},
           {0.5f, 0.035f, 0.42f});
      Part(head, "Button", s.smallSphere, o.trim, c + vec3{0, 0.5f, 0}, {0, 0, 0}, vec3{0.08f});
      break;
    }
    case Accessory::Headband:
      Part(head, "Headband", s.cylinder, o.extra, c + vec3{0, 0.17f, 0}, {-6, 0, 0}, {0.9f, 0.1f, 0.9f});
      Part(head, "Knot", s.smallSphere, o.extra, c + vec3{0.12f, 0.15f, 0.44f}, {0, 0, 0},
           {0.12f, 0.1f, 0.1f});
      break;
    case Accessory::Goggles:
      Part(head, "Strap", s.cylinder, Cloth(BLACK), c + vec3{0, 0.1f, 0}, {0, 0, 0}, {0.9f, 0.07f, 0.9f});
      for (float side : {-1.0f, 1.0f}) {
        Part(head, "GoggleRim", s.cylinder, o.extra, c + vec3{side * 0.16f, 0.1f, -0.4f}, {90, 0, 0},
             {0.24f, 0.08f, 0.24f});
        Part(head, "Lens", s.cylinder, Glow({0.4f, 0.9f, 1.0f}, 0.5f), c + vec3{side * 0.16f, 0.1f, -0.44f},
             {90, 0, 0}, {0.18f, 0.02f, 0.18f});
      }
      break;
    case Accessory::Crown: {
      Part(head, "CrownBand", s.cylinder, o.extra, c + vec3{0, 0.38f, 0}, {0, 0, 0}, {0.62f, 0.14f, 0.62f});
      for (int i = 0; i < 6; ++i) {
        // One point every 60 degrees around the band, with teal gems on the even points and red on
        // the odd ones.
        const float a = glm::radians(60.0f * float(i));
        const vec3 p = c + vec3{0.28f * std::sin(a), 0.52f, 0.28f * std::cos(a)};
        Part(head, "CrownPoint", s.cone, o.extra, p, {0, 0, 0}, {0.14f, 0.2f, 0.14f});
        Part(head, "CrownGem", s.smallSphere, Glow(i % 2 ? RED : TEAL, 0.5f), p + vec3{0, 0.22f, 0},
             {0, 0, 0}, vec3{0.07f});
      }
      break;
    }
    case Accessory::Cape: {
      auto cape = Cloth(look.extra);
      // The cape is seen from the front, past the body, as well as from behind.
      cape->doubleSided = true;
      Part(spine, "Cape", s.box, cape, {0, 0.3f, 0.36f}, {8, 0, 0}, {0.62f * look.bulk, 1.05f, 0.03f});
      Part(spine, "CapeClasp", s.ring, Gold(), {0, 0.8f, 0.02f}, {0, 0, 0}, {0.46f, 1.6f, 0.46f});
      break;
    }
    case Accessory::Halo: {
      // The colour is fixed here and not read from the look, so changing a look's extra colour
      // does not recolour its halo. Unlit keeps it equally bright from all sides.
      auto halo = std::make_shared<Material>(vec4{1.0f, 0.92f, 0.55f, 1.0f}, MaterialMode::Unlit);
      halo->emission = {1.0f, 0.9f, 0.5f};
      Part(head, "Halo", s.ring, halo, c + vec3{0, 0.68f, 0.05f}, {-12, 0, 0}, {0.62f, 1.1f, 0.62f});
      break;
    }
  }
}

void BuildFace(Node& head, const Look& look, const Outfit& o, const Shapes& s) {
  const vec3 c{0, 0.42f, 0};
  Part(head, "Skull", s.sphere, o.skin, c, {0, 0, 0}, {0.9f, 0.88f, 0.86f}, true);
  for (float side : {-1.0f, 1.0f}) {
    Part(head, "Ear", s.smallSphere, o.skin, c + vec3{side * 0.43f, -0.02f, 0.02f}, {0, 0, 0},
         {0.1f, 0.16f, 0.12f});
    // The goggles sit where the eyes would be, so both eye parts are left out under them.
    if (look.accessory != Accessory::Goggles) {
      Part(head, "Eye", s.smallSphere, o.eyeWhite, c + vec3{side * 0.15f, 0.05f, -0.355f}, {0, 0, 0},
           {0.15f, 0.18f, 0.08f});
      // The pupil's front is at z = -0.41 and the eye white's at -0.395, so it stands out by
      // 0.015; moved any further back it would sink into the white.
      Part(head, "Pupil", s.smallSphere, o.pupil, c + vec3{side * 0.145f, 0.045f, -0.39f}, {0, 0, 0},
           {0.085f, 0.11f, 0.04f});
    }
    Part(head, "Cheek", s.smallSphere, o.cheek, c + vec3{side * 0.25f, -0.1f, -0.3f}, {0, 0, 0},
         {0.12f, 0.07f, 0.05f});
    // The tilt is mirrored by side, so both outer ends slope down and the look stays friendly.
    Part(head, "Brow", s.box, o.hair, c + vec3{side * 0.15f, 0.17f, -0.37f}, {0, 0, side * -8.0f},
         {0.14f, 0.03f, 0.04f});
  }
  Part(head, "Nose", s.smallSphere, o.skin, c + vec3{0, -0.04f, -0.4f}, {0, 0, 0}, {0.1f, 0.09f, 0.08f});
  Part(head, "Smile", s.ring, o.mouth, c + vec3{0, -0.12f, -0.36f}, {75, 0, 0}, {0.22f, 0.5f, 0.1f});
}

// ---------------------------------------------------------------------------------------------------
// Idle clip: breathing and a slight sway, the same on every character (each plays from its own phase).

void AddSineRotation(engine::AnimationClip& clip, const std::string& path, vec3 baseEuler, vec3 amplitude,
                     float phase) {
  // Appends rotation keys for one sine wave over the clip. The key times come from clip.length, so
  // the length has to be set before this is called.
  auto& track = clip.GetTrack(path);
  constexpr int STEPS = 12;
  // Runs to STEPS inclusive, 13 keys in all. The last falls exactly on the clip's end and repeats
  // the first pose, since a full turn brings the sine back to its start, so the loop has no jump.
  for (int i = 0; i <= STEPS; ++i) {
    const float t = clip.length * float(i) / STEPS;
    const float w = std::sin(glm::two_pi<float>() * float(i) / STEPS + phase);
    // The keys hold the whole local rotation, not an offset from the standing pose. A bone's roll
    // from BONES must therefore be part of baseEuler, or the arm would hang straight while idling.
    const vec3 e = glm::radians(baseEuler + amplitude * w);
    // z, then x, then y, as the node's Euler angles are applied.
    const glm::quat q = glm::angleAxis(e.y, vec3{0, 1, 0}) * glm::angleAxis(e.x, vec3{1, 0, 0}) *
                        glm::angleAxis(e.z, vec3{0, 0, 1});
    track.rotations.push_back({t, q});
  }
}

std::shared_ptr<engine::AnimationClip> MakeIdleClip() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Idle";
  // Set before any key is added, because the key times below are fractions of it: 2.4 s in 12
  // steps puts a key every 0.2 s.
  clip->length = 2.4f;
  clip->loop = true;
  auto& root = clip->GetTrack("Root");
  constexpr int STEPS = 12;
  for (int i = 0; i <= STEPS; ++i) {
    const float u = float(i) / STEPS;
    // Two breaths per sway: the chest bobs twice while the hips rock once.
    const float bob = 0.5f - 0.5f * std::cos(glm::two_pi<float>() * 2 * u);
    // As with the rotations, this is the full position, so the pelvis height is included. The
    // lowest points, 0.025 down, fall on steps 3 and 9, right on keys, so sampling does not
    // flatten the breath.
    root.positions.push_back({clip->length * u, {0, CHARACTER_PELVIS_HEIGHT - 0.025f * bob, 0}});
  }
  // The spine turns and leans against the hips, which keeps the head roughly in place. The phases
  // differ so that the bones do not all reach their extremes together. The legs have no track and
  // simply move with the root.
  AddSineRotation(*clip, "Root", {0, 0, 0}, {0, 3, 1.5f}, 0);
  AddSineRotation(*clip, "Root/Spine", {2, 0, 0}, {0, -2, -2.5f}, 0.4f);
  AddSineRotation(*clip, "Root/Spine/Head", {0, 0, 0}, {3, 6, 3}, 1.2f);
  AddSineRotation(*clip, "Root/Spine/UpperArm.L", {-4, 0, 12}, {5, 0, 3}, 0.8f);
  // The x swing is opposite to the left arm's, so one goes forward as the other goes back, while
  // the mirrored z values make both arms spread and close together.
  AddSineRotation(*clip, "Root/Spine/UpperArm.R", {-4, 0, -12}, {-5, 0, -3}, 0.8f);
  AddSineRotation(*clip, "Root/Spine/UpperArm.L/LowerArm.L", {12, 0, 4}, {4, 0, 0}, 1.4f);
  AddSineRotation(*clip, "Root/Spine/UpperArm.R/LowerArm.R", {12, 0, -4}, {-4, 0, 0}, 1.4f);
  return clip;
}

// ---------------------------------------------------------------------------------------------------
// The builder

// Pixel size of a character's icon.
constexpr int ICON_SIZE = 256;

// bones[i] is the node built from BONES[i], so callers can use the table's indices. The pointers
// do not own the nodes.
struct BuiltCharacter {
  Node* root = nullptr;
  Node* bones[std::size(BONES)] = {};
};

/// The model of one look; `physics` false gives a visual copy for the icon stage.
BuiltCharacter BuildModel(Node& parent, const Look& look, const Shapes& shapes, bool physics,
                          const std::shared_ptr<engine::AnimationClip>& idle) {
  BuiltCharacter built;
  Outfit outfit = MakeOutfit(look);
  Node* root = parent.CreateChild(look.name);
  // Templates are inactive from the start, so no body or collider of theirs ever enters the world.
  if (physics) root->SetActive(false);
  built.root = root;
  if (physics) {
    // A quiet mark of rarity on the floor at the stand point (the customization preview hides it).
    Node* group = root->CreateChild("Group");
    // A rarer look gets a stronger ring: faint white at 0.35, teal at 0.55, gold at 0.65 opacity.
    const vec4 tone = look.rarity == Rarity::Common ? vec4{1, 1, 1, 0.35f}
                      : look.rarity == Rarity::Rare ? vec4{TEAL, 0.55f}
                                                    : vec4{GOLD, 0.65f};
    auto ring = std::make_shared<Material>(tone, MaterialMode::Transparent);
    Part(*group, "Main", shapes.ring, ring, {0, 0.01f, 0}, {0, 0, 0}, {1.3f, 0.3f, 0.9f});
  }
  for (size_t i = 0; i < std::size(BONES); ++i) {
    const BoneDef& def = BONES[i];
    Node* parentNode = root;
    // Searches only the bones already made. An empty parentPath matches none of them and leaves
    // the model's root as parent, which is how the pelvis gets attached.
    for (size_t j = 0; j < i; ++j) {
      if (std::string_view(BONES[j].path) == def.parentPath) parentNode = built.bones[j];
    }
    const std::string path = def.path;
    // For "Root" there is no slash: find_last_of returns npos, adding 1 wraps it to 0, and the
    // whole string becomes the name.
    Node* bone = parentNode->CreateChild(path.substr(path.find_last_of('/') + 1));
    bone->SetLocalPosition(def.position);
    bone->SetLocalEulerAngles({0, 0, def.rollDegrees});
    built.bones[i] = bone;
    // An icon copy needs only the nodes to hang its parts on, so it gets no layer, body, collider
    // or joint.
    if (!physics) continue;
    bone->SetLayer(def.layer);
    auto* body = bone->AddComponent<engine::Rigidbody>();
    body->SetMass(def.mass);
    body->SetDrag(BONE_DRAG);
    body->SetAngularDrag(BONE_ANGULAR_DRAG);
    body->SetMaxAngularVelocity(BONE_MAX_SPIN);
    // Templates stand: kinematic triggers until the first jump switches the ragdoll on.
    body->SetKinematic(true);
    auto* capsule = bone->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(def.radius);
    capsule->SetHeight(def.height);
    capsule->SetDirection(def.direction);
    capsule->SetCenter(def.center);
    capsule->SetTrigger(true);
    // The pelvis is the free end of the ragdoll and has no joint. Every other bone needs a parent
    // that already carries a Rigidbody, which holds because parents come first in BONES and get
    // theirs in an earlier pass of this loop; the model's root has none.
    if (i > 0) AddJoint(*bone, *parentNode->GetComponent<engine::Rigidbody>(), path);
  }
  Node* pelvis = built.bones[0];
  Node* spine = built.bones[1];
  Node* head = built.bones[2];
  BuildTorso(*pelvis, *spine, look, outfit, shapes);
  for (size_t i = 3; i < std::size(BONES); ++i)
    BuildLimbs(*built.bones[i], BONES[i].path, look, outfit, shapes);
  BuildFace(*head, look, outfit, shapes);
  BuildHair(*head, look, outfit, shapes);
  BuildAccessory(*head, *spine, look, outfit, shapes);
  // Has to stay after all the builders, so that the complete set of parts is under each bone when
  // it runs.
  for (Node* bone : built.bones) MergeParts(*bone);

  // Icon copies get no Animator and keep the standing pose.
  if (physics) root->AddComponent<engine::Animator>()->Play(idle);
  return built;
}

}  // namespace

// Builds two models for each look: the inactive template under `parent`, which is returned, and a
// visual copy on the icon stage with its own camera. The meshes and the idle clip are made once
// and shared by all of them. The result is in LOOKS order, and the caller gets plain pointers
// without ownership.
std::vector<Node*> BuildCharacterTemplates(engine::Scene& scene, Node& parent) {
  const Shapes shapes;
  auto idle = MakeIdleClip();
  std::vector<Node*> templates;
  // Far off to the side of the arena, where the match camera never looks.
  Node* stage = scene.CreateNode("CharacterIconStage");
  stage->SetLocalPosition({2000, 0, 0});
  stage->AddComponent<game::CharacterIconStage>();
  for (int i = 0; i < CHARACTER_COUNT; ++i) {
    const Look& look = LOOKS[i];
    BuiltCharacter built = BuildModel(parent, look, shapes, true, idle);
    auto* info = built.root->AddComponent<game::PlayerInfo>();
    info->name = look.name;
    info->fbxRoot.Set(built.bones[0]);
    // Despite the names, the two force bodies are not a left and a right side: the left one is the
    // pelvis and the right one the head.
    info->leftForceRigidbody.Set(built.bones[0]->GetComponent<engine::Rigidbody>());
    info->rightForceRigidbody.Set(built.bones[2]->GetComponent<engine::Rigidbody>());
    // One texture for each character, held by both the camera that draws into it and the
    // PlayerInfo that shows it.
    auto target = std::make_shared<engine::RenderTexture>(ICON_SIZE, ICON_SIZE);
    Node* spot = stage->CreateChild(std::string("Spot") + std::to_string(i));
    // Twenty units apart, far wider than the roughly 2.5 units the camera sees at the model's
    // distance, so a neighbour does not show up in the picture.
    spot->SetLocalPosition({20.0f * float(i), 0, 0});
    BuiltCharacter copy = BuildModel(*spot, look, shapes, false, idle);
    // Turns the model slightly for a livelier portrait. The camera is a child of the spot, not of
    // the model, so it does not turn along.
    copy.root->SetLocalEulerAngles({0, -14, 0});
    Node* camNode = spot->CreateChild("IconCamera");
    // On the face side, looking down by 4 degrees. At the model the 30 degree view covers heights
    // from about 0.65 to 3.1, which frames the upper body and leaves the feet out.
    camNode->SetLocalPosition({0, 2.2f, -4.6f});
    camNode->SetLocalEulerAngles({4, 0, 0});
    auto* cam = camNode->AddComponent<engine::Camera>();
    cam->fieldOfView = 30;
    // Zero alpha leaves the area around the character transparent, so the icon can lie on any
    // panel.
    cam->backgroundColor = {0, 0, 0, 0};
    cam->targetTexture = target;
    cam->depth = -100;
    info->icon = target;
    templates.push_back(built.root);
  }
  return templates;
}

}  // namespace content

/*
 * Draws the game's pictures in code, from the win and loss scenes to the trophies, locked items,
 * glows and buttons. Each public function returns a texture from Painter::Lazy, whose lambda runs
 * later on a fresh painter, so arguments such as the trophy kind are captured by value. Inside a
 * lambda the order of the calls is the depth, back to front, and the shared helpers draw into the
 * same painter at the place they are given. Positions are pixels of the size passed to Lazy, so
 * changing a size means moving the numbers too.
 */
#include "content/screens/Pictures.h"

// Index: shared strokes (arcs, the ball, the cup); the end screen's pictures; the trophies and their
// decorations; the bracket's pictures; the claim button.

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "content/screens/Painter.h"

namespace content {

namespace {

using glm::vec2;
using glm::vec4;
using Shape = Painter::Shape;

constexpr float PI = glm::pi<float>();
constexpr vec4 WHITE{1, 1, 1, 1};
constexpr vec4 INK{0.10f, 0.08f, 0.14f, 1};
constexpr vec4 BALL_ORANGE{1.0f, 0.52f, 0.12f, 1};
constexpr vec4 BALL_DARK{0.78f, 0.30f, 0.05f, 1};
constexpr vec4 SEAM{0.25f, 0.10f, 0.04f, 1};
constexpr vec4 SUN{1.0f, 0.86f, 0.30f, 1};

vec4 WithAlpha(vec4 c, float a) { return {c.r, c.g, c.b, a}; }

// A stroke along part of a circle, from angle a0 to a1 (radians, clockwise from straight up).
Shape Arc(vec2 centre, float radius, float a0, float a1, float thickness) {
  // Inside the sweep the distance is to the circle's line; outside it, to the nearer end point,
  // which gives the stroke round ends.
  return [=](vec2 p) {
    const vec2 d = p - centre;
    float angle = std::atan2(d.x, -d.y);
    const float mid = (a0 + a1) * 0.5f, half = std::abs(a1 - a0) * 0.5f;
    // Brings the difference into -PI to PI, so a sweep across straight down, where atan2 jumps,
    // still works. For 0.68 PI to 1.3 PI the middle is 0.99 PI; a point at -0.9 PI comes out as
    // 0.11 PI, inside the half sweep of 0.31 PI.
    float rel = std::remainder(angle - mid, 2 * PI);
    if (std::abs(rel) <= half) return std::abs(glm::length(d) - radius) - thickness * 0.5f;
    const float end = mid + (rel > 0 ? half : -half);
    const vec2 tip = centre + vec2(std::sin(end), -std::cos(end)) * radius;
    return glm::length(p - tip) - thickness * 0.5f;
  };
}

// Scattered confetti scraps on a ring around a centre, the same every time.
void Confetti(Painter& p, vec2 centre, float minRadius, float maxRadius, int count, float size) {
  const vec4 colours[] = {{1.0f, 0.5f, 0.08f, 1},  {0.08f, 0.8f, 0.74f, 1}, {0.96f, 0.24f, 0.56f, 1},
                          {1.0f, 0.86f, 0.18f, 1}, {0.22f, 0.46f, 1.0f, 1}, {0.56f, 0.92f, 0.26f, 1}};
  // The state is local and its start fixed, so a repaint gives the same scraps. It must not start
  // at zero, because shifts and xors would keep it there.
  uint32_t state = 0x2545F491u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state & 0xFFFF) / 65535.0f;
  };
  for (int i = 0; i < count; ++i) {
    // Each call to next() moves the sequence on, so adding, removing or reordering one changes the
    // scraps that follow.
    const float angle = next() * 2 * PI, radius = minRadius + (maxRadius - minRadius) * next();
    const vec2 at = centre + vec2(std::cos(angle), std::sin(angle)) * radius;
    // `w` and `h` are half sizes. With `size` 11 a scrap is 13.2 to 26.4 long and 9.9 high.
    const float turn = next() * PI, w = size * (0.6f + 0.6f * next()), h = size * 0.45f;
    const vec2 u(std::cos(turn), std::sin(turn)), v(-u.y, u.x);
    p.Draw(Painter::Polygon({at - u * w - v * h, at + u * w - v * h, at + u * w + v * h, at - u * w + v * h}),
           colours[i % 6]);
  }
}

// A basketball with its seams; `turn` tilts the seams.
void Ball(Painter& p, vec2 c, float r, float turn = 0.3f) {
  // The body goes first, then the four seams, the rim and the highlight. The gradient's centre is
  // moved up and left so the light seems to come from there.
  p.Draw(Painter::Circle(c, r),
         Painter::Radial(BALL_ORANGE * 1.08f, BALL_DARK, c - vec2(r * 0.35f, r * 0.4f), r * 1.6f));
  const float t = r * 0.06f;
  const vec2 u(std::cos(turn), std::sin(turn)), v(-u.y, u.x);
  p.Draw(Painter::Capsule(c - u * r * 0.97f, c + u * r * 0.97f, t * 0.5f), SEAM);
  p.Draw(Painter::Capsule(c - v * r * 0.97f, c + v * r * 0.97f, t * 0.5f), SEAM);
  // The curved seams are parts of two large circles centred 1.25 r out on either side. Their
  // radius is 1.25 r - 0.42 r = 0.83 r, so each passes the ball's middle at 0.42 r.
  const float bend = r * 1.25f;
  p.Draw(
      [=](vec2 q) {
        // The larger of the two distances keeps only what lies in both the seam and the ball;
        // without the second the circle would run on outside.
        return std::max(std::abs(glm::length(q - (c + u * bend)) - (bend - r * 0.42f)) - t * 0.5f,
                        glm::length(q - c) - r);
      },
      SEAM);
  p.Draw(
      [=](vec2 q) {
        return std::max(std::abs(glm::length(q - (c - u * bend)) - (bend - r * 0.42f)) - t * 0.5f,
                        glm::length(q - c) - r);
      },
      SEAM);
  // Drawn after the seams to cover their ends. Half the band lies outside `r`: at r = 130 it is
  // 7.8 wide, so the ball reaches 3.9 further.
  p.Draw(Painter::Outline(Painter::Circle(c, r), t), SEAM);
  // A soft highlight up on the left.
  p.Draw(Painter::Ellipse(c - vec2(r * 0.42f, r * 0.5f), {r * 0.22f, r * 0.12f}), WithAlpha(WHITE, 0.35f));
}

struct Metal {
  vec4 light, mid, dark;
};

// Gold leaves the switch for the last return, so a kind without its own case is painted gold too.
Metal MetalOf(TrophyKind kind) {
  switch (kind) {
    case TrophyKind::Silver:
      return {{0.97f, 0.98f, 1.0f, 1}, {0.74f, 0.78f, 0.86f, 1}, {0.46f, 0.50f, 0.60f, 1}};
    case TrophyKind::Bronze:
      return {{1.0f, 0.80f, 0.58f, 1}, {0.82f, 0.50f, 0.25f, 1}, {0.52f, 0.28f, 0.12f, 1}};
    case TrophyKind::Gold: break;
  }
  return {{1.0f, 0.95f, 0.55f, 1}, {1.0f, 0.75f, 0.14f, 1}, {0.76f, 0.46f, 0.04f, 1}};
}

// Left to right across the cup: dark edge, light, mid, dark edge, so the metal reads as round.
Painter::Fill Sheen(const Metal& m, float x0, float x1) {
  // Starts at mid on the left, is brightest at 30% of the way and falls to dark on the right. From
  // 50 to 150 the light lies at x = 80. `x1` must differ from `x0`, since their difference
  // divides.
  return [=](vec2 q) {
    const float t = std::clamp((q.x - x0) / (x1 - x0), 0.0f, 1.0f);
    if (t < 0.3f) return m.mid + (m.light - m.mid) * (t / 0.3f);
    return m.light + (m.dark - m.light) * ((t - 0.3f) / 0.7f);
  };
}

// A cup in the box (x, y, w, h): rim, bowl, handles, stem, base and plinth, a star on the bowl.
void Cup(Painter& p, vec2 at, vec2 size, const Metal& m) {
  // X and Y turn fractions of the box into pixels, so one drawing serves any size. Radii and
  // stroke widths follow the box's width alone, which keeps circles round in a tall box.
  auto X = [&](float f) { return at.x + size.x * f; };
  auto Y = [&](float f) { return at.y + size.y * f; };
  const float s = size.x;
  std::vector<vec2> bowl;
  // The lower half of an ellipse, from the right end through the bottom to the left; the polygon's
  // closing edge is the flat top. It reaches 0.16 + 0.44 = 0.60 of the height, just past the
  // stem's top at 0.59, so no gap shows.
  for (int i = 0; i <= 24; ++i) {
    const float a = PI * float(i) / 24.0f;
    bowl.push_back({X(0.5f) + std::cos(a) * s * 0.32f, Y(0.16f) + std::sin(a) * size.y * 0.44f});
  }
  const Shape bowlShape = Painter::Polygon(bowl);
  // Handles: thick rings that show only outside the bowl.
  for (float side : {-1.0f, 1.0f}) {
    // Cut by the bowl's shape, so nothing of the handles shows inside it. The dark band is 0.085
    // of the width and this one 0.055, which leaves a dark border of 0.015 on each side: 3.6
    // pixels at a width of 240.
    const Shape ring =
        Painter::Outline(Painter::Circle({X(0.5f + side * 0.33f), Y(0.3f)}, s * 0.12f), s * 0.055f);
    p.Draw(Painter::Minus(
               Painter::Outline(Painter::Circle({X(0.5f + side * 0.33f), Y(0.3f)}, s * 0.12f), s * 0.085f),
               bowlShape),
           m.dark);
    p.Draw(Painter::Minus(ring, bowlShape), m.mid);
  }
  p.Draw(bowlShape, Sheen(m, X(0.18f), X(0.82f)));
  p.Draw(Painter::RoundRect({X(0.15f), Y(0.12f)}, {X(0.85f), Y(0.19f)}, s * 0.03f),
         Sheen(m, X(0.15f), X(0.85f)));
  p.Draw(Painter::RoundRect({X(0.16f), Y(0.175f)}, {X(0.84f), Y(0.19f)}, s * 0.01f), WithAlpha(m.dark, 0.6f));
  p.Draw(Painter::Polygon(
             {{X(0.45f), Y(0.59f)}, {X(0.55f), Y(0.59f)}, {X(0.58f), Y(0.72f)}, {X(0.42f), Y(0.72f)}}),
         Sheen(m, X(0.42f), X(0.58f)));
  // This collar hides the joint: the stem ends at 0.72, inside the collar's 0.70 to 0.76, and the
  // plinth starts where the collar ends.
  p.Draw(Painter::RoundRect({X(0.33f), Y(0.7f)}, {X(0.67f), Y(0.76f)}, s * 0.02f),
         Sheen(m, X(0.33f), X(0.67f)));
  p.Draw(Painter::RoundRect({X(0.25f), Y(0.76f)}, {X(0.75f), Y(0.92f)}, s * 0.035f),
         Painter::Vertical({0.36f, 0.17f, 0.10f, 1}, {0.2f, 0.09f, 0.05f, 1}, Y(0.76f), Y(0.92f)));
  p.Draw(Painter::RoundRect({X(0.36f), Y(0.8f)}, {X(0.64f), Y(0.88f)}, s * 0.015f),
         Sheen(m, X(0.36f), X(0.64f)));
  // The dark star is larger and slightly lower than the light one over it, so it shows as an edge
  // that is heavier below.
  p.Draw(Painter::Star({X(0.5f), Y(0.37f)}, s * 0.13f, s * 0.055f, 5), m.dark);
  p.Draw(Painter::Star({X(0.5f), Y(0.365f)}, s * 0.11f, s * 0.045f, 5), m.light);
  p.Draw(Painter::Capsule({X(0.29f), Y(0.24f)}, {X(0.33f), Y(0.45f)}, s * 0.022f), WithAlpha(WHITE, 0.55f));
}

// The lower star is larger at both tips and notches, so an edge is left all round: at r = 30 the
// tips reach 35.4 against 30 and the notches 16.5 against 13.5.
void StarWithEdge(Painter& p, vec2 c, float r, float turn) {
  p.Draw(Painter::Star(c, r * 1.18f, r * 0.55f, 5, turn), vec4(0.85f, 0.45f, 0.05f, 1));
  p.Draw(Painter::Star(c, r, r * 0.45f, 5, turn), Painter::Radial(WHITE, SUN, c, r));
}

}  // namespace

std::shared_ptr<engine::Texture> WinPicture() {
  return Painter::Lazy(512, 512, [](Painter& p) {
    const vec2 c(256, 250);
    // A burst of rays, brightest at the middle and fading out.
    p.Draw(Painter::Circle(c, 250), [c](vec2 q) {
      const vec2 d = q - c;
      const float r = glm::length(d) / 250.0f;
      // The angle becomes -8 to 8 turns of a 16-part pattern. Adding 16.25 keeps it positive,
      // which fmod needs here, and centres a bright ray on the direction to the right. Half of
      // each part is bright, so there are 16 bright rays.
      const bool ray = std::fmod(std::atan2(d.y, d.x) / (2 * PI) * 16 + 16.25f, 1.0f) < 0.5f;
      const vec4 colour = ray ? vec4(1.0f, 0.78f, 0.25f, 1) : vec4(1.0f, 0.58f, 0.16f, 1);
      // Falls with the square: halfway out the alpha is 0.25 * 0.95, about 0.24, and it is nearly
      // nothing at the circle's edge, so no rim shows.
      return WithAlpha(colour, (1 - r) * (1 - r) * 0.95f);
    });
    p.Draw(Painter::Circle(c, 150),
           Painter::Radial(vec4(1, 0.97f, 0.8f, 0.9f), vec4(1, 0.85f, 0.4f, 0), c, 150));
    Confetti(p, c, 150, 240, 34, 11);
    p.Shadow(Painter::Ellipse({256, 448}, {130, 18}), {0, 0}, 14, vec4(0.3f, 0.12f, 0.02f, 0.45f));
    Cup(p, {116, 110}, {280, 350}, MetalOf(TrophyKind::Gold));
    Ball(p, {150, 404}, 54, 0.5f);
    StarWithEdge(p, {98, 150}, 30, 0.2f);
    StarWithEdge(p, {420, 120}, 38, -0.2f);
    StarWithEdge(p, {430, 330}, 22, 0.4f);
    StarWithEdge(p, {80, 300}, 18, -0.3f);
  });
}

std::shared_ptr<engine::Texture> LossPicture() {
  return Painter::Lazy(512, 512, [](Painter& p) {
    const vec2 c(256, 318);
    p.Draw(Painter::Circle({256, 260}, 250),
           Painter::Radial(vec4(0.35f, 0.85f, 0.95f, 0.55f), vec4(0.2f, 0.4f, 0.9f, 0), {256, 260}, 250));
    // The little cloud and its rain.
    const vec4 cloud{0.62f, 0.68f, 0.82f, 1};
    const vec4 cloudLight{0.86f, 0.9f, 0.98f, 1};
    for (vec2 drop : {vec2(200, 128), vec2(246, 146), vec2(296, 124), vec2(332, 150)}) {
      // A round belly below and a triangle with its tip up make one drop: the one at (200, 128)
      // runs from y = 118 to 149.
      p.Draw(Painter::Circle(drop + vec2(0, 12), 9), vec4(0.35f, 0.7f, 1.0f, 0.9f));
      p.Draw(Painter::Polygon({drop + vec2(0, -10), drop + vec2(8.5f, 8), drop + vec2(-8.5f, 8)}),
             vec4(0.35f, 0.7f, 1.0f, 0.9f));
    }
    // The puffs and the bar under them share one opaque colour, so their overlaps vanish and they
    // read as a single cloud with a flat bottom at y = 106.
    for (auto [at, r] : {std::pair{vec2(204, 72), 32.0f},
                         {vec2(250, 54), 42.0f},
                         {vec2(300, 68), 34.0f},
                         {vec2(330, 84), 22.0f}})
      p.Draw(Painter::Circle(at, r), cloud);
    p.Draw(Painter::RoundRect({180, 70}, {350, 106}, 18), cloud);
    p.Draw(Painter::Ellipse({238, 46}, {24, 13}), cloudLight);
    p.Shadow(Painter::Ellipse({256, 462}, {116, 15}), {0, 0}, 12, vec4(0.05f, 0.1f, 0.3f, 0.5f));
    Ball(p, c, 130, 0.25f);
    // Dazed eyes, a brave little smile and a bandage.
    for (float side : {-1.0f, 1.0f}) {
      // The face is placed from the ball's centre `c`, so it moves with the ball; the eyes land at
      // (208, 300) and (304, 300).
      const vec2 eye = c + vec2(side * 48, -18);
      p.Draw(Painter::Capsule(eye - vec2(15, 15), eye + vec2(15, 15), 6), INK);
      p.Draw(Painter::Capsule(eye - vec2(15, -15), eye + vec2(15, -15), 6), INK);
      p.Draw(Painter::Ellipse(c + vec2(side * 80, 26), {20, 11}), vec4(1, 0.45f, 0.45f, 0.55f));
    }
    // PI is straight down, so a sweep from 0.68 PI to 1.3 PI is the bottom of the circle: a smile.
    p.Draw(Arc(c + vec2(4, 30), 30, PI * 0.68f, PI * 1.3f, 9), INK);
    const vec2 band = c + vec2(72, -80);
    // A strip 92 long and 30 wide, turned about the bandage's middle. Two of them cross there, and
    // the small square pad drawn last covers the crossing.
    auto strip = [&](float turn) {
      const vec2 u(std::cos(turn), std::sin(turn)), v(-u.y, u.x);
      return Painter::Polygon({band - u * 46.0f - v * 15.0f, band + u * 46.0f - v * 15.0f,
                               band + u * 46.0f + v * 15.0f, band - u * 46.0f + v * 15.0f});
    };
    const vec4 plaster{1.0f, 0.86f, 0.7f, 1};
    p.Draw(strip(0.6f), plaster);
    p.Draw(strip(-0.95f), plaster);
    p.Draw(Painter::RoundRect(band - vec2(12, 12), band + vec2(12, 12), 4), vec4(0.93f, 0.72f, 0.58f, 1));
    // Stars circling the head.
    StarWithEdge(p, c + vec2(-150, -100), 20, 0.3f);
    StarWithEdge(p, c + vec2(150, -40), 16, -0.3f);
    StarWithEdge(p, c + vec2(-130, 30), 13, 0.1f);
  });
}

std::shared_ptr<engine::Texture> TrophyPicture(TrophyKind kind) {
  return Painter::Lazy(256, 320, [kind](Painter& p) {
    p.Shadow(Painter::Ellipse({128, 298}, {92, 12}), {0, 0}, 10, vec4(0, 0, 0, 0.35f));
    // The plinth ends at 16 + 300 * 0.92 = 292, inside the shadow's 286 to 310, so the cup stands
    // on it.
    Cup(p, {8, 16}, {240, 300}, MetalOf(kind));
  });
}

std::shared_ptr<engine::Texture> CrossPicture() {
  return Painter::Lazy(128, 128, [](Painter& p) {
    const vec2 a(22, 22), b(106, 106), c(106, 22), d(22, 106);
    // Both wide dark strokes come before the bright ones; stroke by stroke, the second dark edge
    // would cut across the first bright bar. The radii 17 and 12 leave a border of 5.
    p.Draw(Painter::Capsule(a, b, 17), vec4(0.45f, 0.02f, 0.05f, 1));
    p.Draw(Painter::Capsule(c, d, 17), vec4(0.45f, 0.02f, 0.05f, 1));
    p.Draw(Painter::Capsule(a, b, 12), vec4(0.95f, 0.15f, 0.18f, 1));
    p.Draw(Painter::Capsule(c, d, 12), vec4(0.95f, 0.15f, 0.18f, 1));
    p.Draw(Painter::Capsule(a + vec2(4, -2), b - vec2(14, 18), 3), vec4(1, 0.6f, 0.6f, 0.7f));
  });
}

std::shared_ptr<engine::Texture> SparklePicture() {
  return Painter::Lazy(128, 128, [](Painter& p) {
    const vec2 c(64, 64);
    p.Draw(Painter::Circle(c, 40),
           Painter::Radial(vec4(1, 0.95f, 0.6f, 0.6f), vec4(1, 0.9f, 0.5f, 0), c, 40));
    // Four tips with a notch radius of only 9 against 62 give thin, crossing points over the round
    // glow.
    p.Draw(Painter::Star(c, 62, 9, 4), Painter::Radial(WHITE, vec4(1, 0.9f, 0.55f, 0.9f), c, 62));
  });
}

std::shared_ptr<engine::Texture> ShinePicture() {
  return Painter::Lazy(512, 512, [](Painter& p) {
    const vec2 c(256, 256);
    p.Draw(Painter::Circle(c, 255), [c](vec2 q) {
      const vec2 d = q - c;
      const float r = glm::length(d) / 255.0f;
      // Twelve soft rays. The factor must be a whole number, or a seam would show where atan2
      // jumps. Squaring narrows the rays: a value of 0.5 drops to 0.25.
      const float ray = 0.5f + 0.5f * std::cos(std::atan2(d.y, d.x) * 12);
      return vec4(1, 0.95f, 0.75f, ray * ray * (1 - r) * 0.8f);
    });
  });
}

std::shared_ptr<engine::Texture> UnknownFacePicture() {
  return Painter::Lazy(256, 256, [](Painter& p) {
    const vec4 shade{0.32f, 0.36f, 0.55f, 1};
    p.Draw(Painter::Circle({128, 92}, 52), shade);
    // The shoulders are an ellipse with its lower part cut off at y = 250; its top is at 248 - 84
    // = 164.
    p.Draw(
        Painter::Minus(Painter::Ellipse({128, 248}, {96, 84}), Painter::RoundRect({0, 250}, {256, 256}, 0)),
        shade);
    const vec4 mark{0.85f, 0.88f, 1.0f, 1};
    // Hook, short stroke and dot form a question mark. It must fit the head, which ends at y =
    // 144; the dot ends at 142.
    p.Draw(Arc({128, 80}, 22, -PI * 0.55f, PI * 0.6f, 13), mark);
    p.Draw(Painter::Capsule({140, 98}, {128, 112}, 6.5f), mark);
    p.Draw(Painter::Circle({128, 134}, 8), mark);
  });
}

std::shared_ptr<engine::Texture> UnknownHoopPicture() {
  return Painter::Lazy(256, 256, [](Painter& p) {
    // The face's shade and mark, so a locked hoop and a locked character read alike.
    const vec4 shade{0.32f, 0.36f, 0.55f, 1};
    const vec4 dark{0.24f, 0.27f, 0.43f, 1};
    p.Draw(Painter::RoundRect({40, 34}, {216, 150}, 14), shade);
    p.Draw(Painter::Outline(Painter::RoundRect({96, 92}, {160, 146}, 4), 5), dark);
    // The net, narrowing under the ring, then the ring itself in front of the board.
    p.Draw(Painter::Polygon({{88, 160}, {168, 160}, {152, 226}, {104, 226}}), dark);
    // The threads lean towards x = 128 by 0.3 of their distance from it, as the net narrows: 108
    // ends at 114, 148 at 142, and the middle one stays upright.
    for (float x : {108.0f, 128.0f, 148.0f})
      p.Draw(Painter::Capsule({x, 164}, {x + (128 - x) * 0.3f, 222}, 2.5f), shade);
    p.Draw(Painter::Outline(Painter::Ellipse({128, 158}, {48, 11}), 6), shade);
    const vec4 mark{0.85f, 0.88f, 1.0f, 1};
    p.Draw(Arc({128, 76}, 20, -PI * 0.55f, PI * 0.6f, 12), mark);
    p.Draw(Painter::Capsule({139, 93}, {128, 106}, 6), mark);
    p.Draw(Painter::Circle({128, 126}, 7.5f), mark);
  });
}

std::shared_ptr<engine::Texture> SpotlightPicture(bool hoops) {
  return Painter::Lazy(256, 192, [hoops](Painter& p) {
    // Only the red, green and blue of `glow` count, since each use below sets its own alpha;
    // `stage` is used as it is.
    const vec4 glow = hoops ? vec4(0.22f, 0.9f, 0.86f, 0.55f) : vec4(1.0f, 0.64f, 0.24f, 0.55f);
    const vec4 stage = hoops ? vec4(0.05f, 0.4f, 0.46f, 0.85f) : vec4(0.55f, 0.24f, 0.07f, 0.85f);
    // A cone of light from above, brightest at its top, then the lit stage it falls on.
    p.Draw(Painter::Polygon({{104, 0}, {152, 0}, {226, 172}, {30, 172}}),
           Painter::Vertical(WithAlpha(glow, 0.42f), WithAlpha(glow, 0.06f), 0, 172));
    p.Draw(Painter::Circle({128, 78}, 110),
           Painter::Radial(WithAlpha(glow, 0.3f), WithAlpha(glow, 0), {128, 78}, 110));
    p.Shadow(Painter::Ellipse({128, 166}, {104, 18}), {0, 4}, 6, vec4(0, 0, 0, 0.35f));
    p.Draw(Painter::Ellipse({128, 164}, {104, 18}), stage);
    // The gradient is circular with a radius of 90 while the ellipse is only 12 high on each side
    // of its middle, so the light fades mainly sideways.
    p.Draw(Painter::Ellipse({128, 161}, {90, 12}),
           Painter::Radial(WithAlpha(glow, 0.9f), WithAlpha(glow, 0.2f), {128, 161}, 90));
  });
}

std::shared_ptr<engine::Texture> SlotGlowPicture() {
  return Painter::Lazy(128, 128, [](Painter& p) {
    // The slot fills the middle, 14 texels in from each edge; the glow spreads into that margin.
    const Painter::Shape rim = Painter::RoundRect({14, 14}, {114, 114}, 18);
    // The band reaches 3 texels past the rim and the blur 5 more, so the glow ends 8 out, within
    // the margin of 14. A wider glow needs a wider margin or it would be cut.
    p.Shadow(Painter::Outline(rim, 6), {0, 0}, 10, vec4(1.0f, 0.7f, 0.2f, 0.9f));
    p.Draw(Painter::Outline(rim, 4), vec4(1.0f, 0.86f, 0.36f, 1));
    p.Draw(rim, vec4(1.0f, 0.9f, 0.6f, 0.22f));
  });
}

std::shared_ptr<engine::Texture> FloorShadowPicture() {
  return Painter::Lazy(128, 128, [](Painter& p) {
    const vec2 c(64, 64);
    p.Draw(Painter::Circle(c, 63), [c](vec2 q) {
      const float r = glm::length(q - c) / 63.0f;
      // Dark over most of its area and zero at the edge: at half the radius the alpha is still 0.7
      // * 0.75 = 0.525.
      return vec4(0, 0, 0.05f, 0.7f * (1 - r * r));
    });
  });
}

std::shared_ptr<engine::Texture> DiamondPicture() {
  return Painter::Lazy(256, 256, [](Painter& p) {
    // Crown, girdle and pavilion as facets of different light.
    const vec2 tl(44, 92), tr(212, 92), bottom(128, 226), ctl(84, 40), ctr(172, 40);
    p.Shadow(Painter::Polygon({ctl, ctr, tr, bottom, tl}), {0, 6}, 10, vec4(0, 0.1f, 0.3f, 0.4f));
    // The whole crown is laid first and the two side facets over it; what stays visible is the
    // middle triangle from (128, 40) to the girdle.
    p.Draw(Painter::Polygon({ctl, ctr, tr, tl}), vec4(0.55f, 0.95f, 1.0f, 1));
    p.Draw(Painter::Polygon({ctl, {128, 40}, {108, 92}, tl}), vec4(0.78f, 1.0f, 1.0f, 1));
    p.Draw(Painter::Polygon({{128, 40}, ctr, tr, {148, 92}}), vec4(0.35f, 0.82f, 0.98f, 1));
    p.Draw(Painter::Polygon({tl, {108, 92}, bottom}), vec4(0.25f, 0.72f, 0.98f, 1));
    p.Draw(Painter::Polygon({{108, 92}, {148, 92}, bottom}), vec4(0.4f, 0.86f, 1.0f, 1));
    p.Draw(Painter::Polygon({{148, 92}, tr, bottom}), vec4(0.12f, 0.5f, 0.9f, 1));
    // Covers the outer ends of the facets with one line, 3 pixels to each side of the silhouette,
    // so it must come after them.
    p.Draw(Painter::Outline(Painter::Polygon({ctl, ctr, tr, bottom, tl}), 6), vec4(0.05f, 0.3f, 0.65f, 1));
    p.Draw(Painter::Star({92, 66}, 20, 4, 4), vec4(1, 1, 1, 0.95f));
  });
}

std::shared_ptr<engine::Texture> ClaimButtonPicture(bool fiveFold) {
  return Painter::Lazy(320, 128, [fiveFold](Painter& p) {
    const vec4 top = fiveFold ? vec4(1.0f, 0.86f, 0.3f, 1) : vec4(0.25f, 0.88f, 0.82f, 1);
    const vec4 bottom = fiveFold ? vec4(1.0f, 0.5f, 0.08f, 1) : vec4(0.04f, 0.55f, 0.56f, 1);
    const vec4 lip = fiveFold ? vec4(0.7f, 0.3f, 0.02f, 1) : vec4(0.02f, 0.35f, 0.38f, 1);
    p.Shadow(Painter::RoundRect({8, 12}, {312, 120}, 30), {0, 4}, 8, vec4(0, 0, 0, 0.35f));
    // The lip ends at y = 118 and the face over it at 110, so 8 pixels show below and the button
    // looks raised.
    p.Draw(Painter::RoundRect({6, 10}, {314, 118}, 30), lip);
    p.Draw(Painter::RoundRect({6, 4}, {314, 110}, 30), Painter::Vertical(top, bottom, 4, 110));
    p.Draw(Painter::RoundRect({20, 10}, {300, 44}, 17), WithAlpha(WHITE, 0.22f));
    // The play mark of a video, on the left.
    p.Draw(Painter::Circle({62, 57}, 32), WithAlpha(WHITE, 0.95f));
    // The triangle's weight lies at x = (52 + 52 + 80) / 3, about 61, so it looks centred in the
    // circle at 62.
    p.Draw(Painter::Polygon({{52, 40}, {52, 74}, {80, 57}}), bottom);
  });
}

}  // namespace content

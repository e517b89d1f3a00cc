/*
 * Draws the small pictures of the interface by maths instead of image files. Each picture is a
 * list of layers, a distance function with a colour, painted in list order so that later layers
 * cover earlier ones. The helpers at the top build and combine the functions, further functions
 * list the layers of a picture, LayersOf picks the list, and Paint wraps it in a texture whose
 * callback fills in the pixels. Layers are built at the call but pixels only when the callback
 * runs, so the callback owns its list. ShineTexture writes its pixels directly, without layers.
 */
#include "content/screens/ScreenIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace content::screens {

namespace {

using glm::vec2;
using glm::vec4;

// Shapes are signed distances in picture units (0..1 across, y down): negative inside.
using Sdf = std::function<float(vec2)>;

// One coat of paint. The colour's alpha is multiplied by how much of the texel the shape covers,
// so an alpha below 1 lets the coats beneath show through, as the glint of Diamond does at 0.95.
struct Layer {
  Sdf shape;
  vec4 color;
};

constexpr int ICON_TEXELS = 128;
constexpr vec4 INK{0.06f, 0.07f, 0.14f, 1};
constexpr vec4 WHITE{1, 1, 1, 1};
constexpr vec4 GOLD{1.0f, 0.78f, 0.2f, 1};
constexpr vec4 GOLD_SHADE{0.86f, 0.52f, 0.06f, 1};
// Outline of an icon, in picture units: about 5 texels.
constexpr float EDGE = 0.04f;

Sdf Circle(vec2 c, float r) {
  return [=](vec2 p) { return glm::length(p - c) - r; };
}

// The half size includes the rounding: a half width of 0.1 with radius 0.02 is a core of 0.08 and
// a round rim of 0.02. Keep the radius no larger than the smaller half size.
Sdf Box(vec2 c, vec2 half, float radius = 0) {
  return [=](vec2 p) {
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

// A bar with round ends, 2r thick, which reaches r beyond both a and b. The two points must
// differ, since their squared distance is a divisor below.
Sdf Segment(vec2 a, vec2 b, float r) {
  return [=](vec2 p) {
    const vec2 pa = p - a, ba = b - a;
    // How far along the bar the nearest point lies, from 0 at a to 1 at b. Clamping it is what
    // rounds the ends; without it the bar would run on as an endless line.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
  };
}

// A path of joined segments of one thickness.
Sdf Path(std::vector<vec2> points, float r) {
  return [=](vec2 p) {
    float d = 1e9f;
    // The round ends of neighbouring segments overlap at their shared point, which gives round
    // joints. A list of fewer than two points keeps the huge start value and so paints nothing.
    for (size_t i = 0; i + 1 < points.size(); ++i) d = std::min(d, Segment(points[i], points[i + 1], r)(p));
    return d;
  };
}

// Works for hollow outlines such as the star and the shirt, and for points listed in either
// direction. The list closes itself from the last point to the first. It needs points, and
// neighbours must differ, because an edge's squared length is a divisor.
Sdf Polygon(std::vector<vec2> v) {
  return [=](vec2 p) {
    // Squared distances are compared in the loop, so a single square root at the end is enough.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const vec2 e = v[j] - v[i], w = p - v[i];
      const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      // Flips the sign for each edge crossed by a level line from p towards one side: an odd
      // number of crossings means inside, and s ends at -1. Using >= for one end and < for the
      // other counts a corner shared by two edges once.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

// A band centred on radius r and twice halfWidth thick: r 0.27 with 0.05 covers the radii from
// 0.22 to 0.32.
Sdf Ring(vec2 c, float r, float halfWidth) {
  return [=](vec2 p) { return std::abs(glm::length(p - c) - r) - halfWidth; };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](vec2 p) { return std::min(a(p), b(p)); };
}
// Keeps a where b is not. Negating b turns it inside out, so Grow on the result widens the outer
// edge and narrows the hole by the same amount.
Sdf Cut(Sdf a, Sdf b) {
  return [=](vec2 p) { return std::max(a(p), -b(p)); };
}
// Keeps what lies in both shapes. Corners made this way stay sharp when grown, while corners of a
// Polygon become round.
Sdf Clip(Sdf a, Sdf b) {
  return [=](vec2 p) { return std::max(a(p), b(p)); };
}
Sdf Grow(Sdf a, float by) {
  return [=](vec2 p) { return a(p) - by; };
}
// The part of the picture right of x.
Sdf RightOf(float x) {
  return [=](vec2 p) { return x - p.x; };
}

// The shape in ink a little larger, then filled: the outline every icon has.
void Outlined(std::vector<Layer>& layers, const Sdf& shape, vec4 fill, float edge = EDGE) {
  layers.push_back({Grow(shape, edge), INK});
  layers.push_back({shape, fill});
}

// Makes a texture of 128 by 128 texels with four bytes each, row by row from the top of the
// picture. The list is moved into the callback because that runs after this function has returned.
// An empty list gives a fully transparent picture.
std::shared_ptr<engine::Texture> Paint(std::vector<Layer> layers) {
  const int n = ICON_TEXELS;
  return std::make_shared<engine::Texture>(n, n, [n, layers = std::move(layers)] {
    std::vector<uint8_t> rgba(size_t(n) * n * 4, 0);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const vec2 p{(float(x) + 0.5f) / float(n), (float(y) + 0.5f) / float(n)};
        // Premultiplied while layering, straight when stored.
        vec4 c{0, 0, 0, 0};
        for (const Layer& layer : layers) {
          // The distance times 128 is in texels. An edge through the texel's centre covers half of
          // it, half a texel further inside gives 1 and half a texel outside gives 0, so edges
          // blend across one texel.
          const float cover = std::clamp(0.5f - layer.shape(p) * float(n), 0.0f, 1.0f) * layer.color.a;
          if (cover <= 0) continue;
          // Lays the coat over what is there. Half-covered white on an empty texel gives 0.5 in
          // all four parts; dividing by alpha below brings back full white, stored as 255, 255,
          // 255, 128, so soft edges do not turn dark.
          c = vec4(glm::vec3(layer.color) * cover, cover) + c * (1 - cover);
        }
        uint8_t* out = &rgba[(size_t(y) * n + x) * 4];
        // An untouched texel has alpha 0, for which the loop stores 0 instead of dividing.
        const float a = c.a;
        for (int k = 0; k < 3; ++k)
          out[k] = uint8_t(std::lround(std::clamp(a > 0 ? c[k] / a : 0.0f, 0.0f, 1.0f) * 255));
        out[3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
      }
    }
    return rgba;
  });
}

std::vector<Layer> Diamond() {
  std::vector<Layer> l;
  const vec2 left{0.14f, 0.38f}, right{0.86f, 0.38f}, tip{0.5f, 0.88f};
  const vec2 topLeft{0.3f, 0.16f}, topRight{0.7f, 0.16f};
  // One grown outline of the whole stone comes first, so no ink runs between the facets, which
  // share their corner points and meet without gaps.
  l.push_back({Grow(Polygon({left, topLeft, topRight, right, tip}), EDGE), INK});
  l.push_back({Polygon({left, topLeft, topRight, right}), {0.62f, 0.93f, 1.0f, 1}});
  l.push_back({Polygon({topLeft, {0.5f, 0.38f}, topRight}), {0.9f, 1.0f, 1.0f, 1}});
  // The whole lower part gets this blue. The next two layers repaint its middle lighter and its
  // left darker, so what is left of it becomes the right facet.
  l.push_back({Polygon({left, right, tip}), {0.16f, 0.66f, 0.95f, 1}});
  l.push_back({Polygon({{0.36f, 0.38f}, {0.64f, 0.38f}, tip}), {0.4f, 0.84f, 1.0f, 1}});
  l.push_back({Polygon({left, {0.36f, 0.38f}, tip}), {0.08f, 0.46f, 0.8f, 1}});
  // Facet edges and a glint.
  l.push_back({Path({left, right}, 0.012f), {0.05f, 0.35f, 0.62f, 0.8f}});
  l.push_back({Segment({0.31f, 0.25f}, {0.39f, 0.22f}, 0.03f), {1, 1, 1, 0.95f}});
  return l;
}

std::vector<Layer> Trophy() {
  std::vector<Layer> l;
  // The lower half of a disc: the clip is negative below y 0.2, so the cup is flat on top and
  // reaches down to 0.5.
  const Sdf bowl = Clip(Circle({0.5f, 0.2f}, 0.3f), [](vec2 p) { return 0.2f - p.y; });
  const Sdf handles = Union(Ring({0.23f, 0.33f}, 0.1f, 0.035f), Ring({0.77f, 0.33f}, 0.1f, 0.035f));
  const Sdf stem = Box({0.5f, 0.6f}, {0.055f, 0.1f});
  const Sdf base = Box({0.5f, 0.76f}, {0.18f, 0.06f}, 0.03f);
  const Sdf plinth = Box({0.5f, 0.84f}, {0.24f, 0.045f}, 0.02f);
  const Sdf all = Union(Union(Union(bowl, handles), Union(stem, base)), plinth);
  // All parts share one outline. The handles are painted before the bowl, which hides the inner
  // halves of their rings.
  l.push_back({Grow(all, EDGE), INK});
  l.push_back({handles, GOLD_SHADE});
  l.push_back({Union(stem, plinth), GOLD_SHADE});
  l.push_back({bowl, GOLD});
  l.push_back({base, GOLD});
  // The right side of the bowl in shade, and a bright streak on the left.
  l.push_back({Clip(bowl, RightOf(0.62f)), {0.9f, 0.6f, 0.1f, 1}});
  l.push_back({Segment({0.34f, 0.27f}, {0.38f, 0.4f}, 0.03f), {1, 0.97f, 0.8f, 0.9f}});
  // A star stamped on the cup.
  std::vector<vec2> star;
  // Ten corners, 36 degrees apart, start straight up because y points down: the first is at (0.5,
  // 0.23). Even ones lie on the outer radius and odd ones on the inner, which makes five points.
  for (int i = 0; i < 10; ++i) {
    const float a = float(i) * 0.6283185f - 1.5707963f;
    const float r = i % 2 ? 0.045f : 0.1f;
    star.push_back({0.5f + r * std::cos(a), 0.33f + r * std::sin(a)});
  }
  l.push_back({Polygon(star), {1, 0.95f, 0.7f, 1}});
  return l;
}

std::vector<Layer> Cog() {
  std::vector<Layer> l;
  Sdf teeth = Circle({0.5f, 0.5f}, 0.27f);
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * 0.7853982f;
    const vec2 dir{std::cos(a), std::sin(a)};
    // A tooth starts at 0.22, inside the disc of radius 0.27, so no gap opens, and its round end
    // reaches 0.33 + 0.07 = 0.4 from the centre. With the outline that is 0.44, still inside the
    // picture.
    teeth = Union(teeth, Segment(vec2(0.5f) + dir * 0.22f, vec2(0.5f) + dir * 0.33f, 0.07f));
  }
  // The hole is cut after the teeth are joined. White stops at radius 0.11 and the ink narrows the
  // opening to 0.07, which stays transparent.
  Outlined(l, Cut(teeth, Circle({0.5f, 0.5f}, 0.11f)), WHITE);
  return l;
}

std::vector<Layer> Back() {
  std::vector<Layer> l;
  Outlined(l,
           Union(Path({{0.56f, 0.24f}, {0.3f, 0.5f}, {0.56f, 0.76f}}, 0.075f),
                 Segment({0.32f, 0.5f}, {0.76f, 0.5f}, 0.075f)),
           WHITE);
  return l;
}

std::vector<Layer> Close() {
  std::vector<Layer> l;
  Outlined(
      l,
      Union(Segment({0.28f, 0.28f}, {0.72f, 0.72f}, 0.08f), Segment({0.72f, 0.28f}, {0.28f, 0.72f}, 0.08f)),
      WHITE);
  return l;
}

Sdf Speaker() {
  return Union(Box({0.25f, 0.5f}, {0.08f, 0.1f}, 0.02f),
               Polygon({{0.26f, 0.4f}, {0.48f, 0.22f}, {0.48f, 0.78f}, {0.26f, 0.6f}}));
}

std::vector<Layer> Sound() {
  std::vector<Layer> l;
  // Both rings are centred on the mouth of the speaker, and the clip leaves only their right-hand
  // arcs. It starts 0.08 beyond the cone, two outline widths, so the ink of both just meets.
  const Sdf waves =
      Clip(Union(Ring({0.48f, 0.5f}, 0.15f, 0.035f), Ring({0.48f, 0.5f}, 0.29f, 0.035f)), RightOf(0.56f));
  Outlined(l, Union(Speaker(), waves), WHITE);
  return l;
}

std::vector<Layer> Mute() {
  std::vector<Layer> l;
  const Sdf cross =
      Union(Segment({0.6f, 0.38f}, {0.82f, 0.62f}, 0.045f), Segment({0.82f, 0.38f}, {0.6f, 0.62f}, 0.045f));
  Outlined(l, Union(Speaker(), cross), WHITE);
  return l;
}

Sdf Phone() { return Box({0.5f, 0.5f}, {0.15f, 0.26f}, 0.05f); }

// The two zigzags mirror each other about x 0.5, so a change to one needs the same change in the
// other: 0.22 answers to 0.78 and 0.27 to 0.73.
Sdf Buzz() {
  return Union(Path({{0.22f, 0.3f}, {0.27f, 0.4f}, {0.2f, 0.5f}, {0.27f, 0.6f}, {0.22f, 0.7f}}, 0.028f),
               Path({{0.78f, 0.3f}, {0.73f, 0.4f}, {0.8f, 0.5f}, {0.73f, 0.6f}, {0.78f, 0.7f}}, 0.028f));
}

std::vector<Layer> Vibration(bool struck) {
  std::vector<Layer> l;
  Sdf shape = Union(Phone(), Buzz());
  if (struck) shape = Union(shape, Segment({0.2f, 0.2f}, {0.8f, 0.8f}, 0.045f));
  Outlined(l, shape, WHITE);
  // The phone's dark screen.
  l.push_back({Box({0.5f, 0.47f}, {0.09f, 0.17f}, 0.02f), {0.2f, 0.3f, 0.45f, 1}});
  // The strike is painted again here because the dark screen has just covered its middle. The
  // wider ink bar beneath it keeps white from running into the white phone.
  if (struck) {
    l.push_back({Segment({0.2f, 0.2f}, {0.8f, 0.8f}, 0.045f + EDGE), INK});
    l.push_back({Segment({0.2f, 0.2f}, {0.8f, 0.8f}, 0.045f), WHITE});
  }
  return l;
}

std::vector<Layer> Shield() {
  std::vector<Layer> l;
  Outlined(
      l,
      Polygon({{0.5f, 0.12f}, {0.8f, 0.24f}, {0.77f, 0.55f}, {0.5f, 0.88f}, {0.23f, 0.55f}, {0.2f, 0.24f}}),
      WHITE);
  l.push_back({Path({{0.36f, 0.5f}, {0.46f, 0.6f}, {0.65f, 0.38f}}, 0.045f), {0.05f, 0.62f, 0.62f, 1}});
  return l;
}

std::vector<Layer> Document() {
  std::vector<Layer> l;
  Outlined(l, Box({0.5f, 0.5f}, {0.24f, 0.32f}, 0.05f), WHITE);
  for (float y : {0.34f, 0.46f, 0.58f})
    l.push_back({Segment({0.37f, y}, {0.63f, y}, 0.025f), {0.45f, 0.5f, 0.62f, 1}});
  l.push_back({Segment({0.37f, 0.7f}, {0.53f, 0.7f}, 0.025f), {0.45f, 0.5f, 0.62f, 1}});
  return l;
}

std::vector<Layer> Pencil() {
  std::vector<Layer> l;
  const vec2 a{0.7f, 0.25f}, b{0.36f, 0.59f};
  const Sdf body = Segment(a, b, 0.09f);
  const Sdf tip = Polygon({{0.3f, 0.53f}, {0.42f, 0.65f}, {0.2f, 0.76f}});
  // Body and tip are outlined as one, then painted separately. The order matters: the body comes
  // after the tip and covers its broad end.
  l.push_back({Grow(Union(body, tip), EDGE), INK});
  l.push_back({tip, {1.0f, 0.86f, 0.62f, 1}});
  // The point of the lead. Where the circle overhangs the narrow tip it merges with the outline,
  // which has the same ink.
  l.push_back({Circle({0.235f, 0.725f}, 0.04f), INK});
  l.push_back({body, {1.0f, 0.6f, 0.12f, 1}});
  l.push_back({Segment({0.73f, 0.22f}, {0.66f, 0.29f}, 0.09f), {1.0f, 0.45f, 0.55f, 1}});
  return l;
}

std::vector<Layer> Jersey() {
  std::vector<Layer> l;
  const Sdf shirt = Polygon({{0.38f, 0.14f},
                             {0.18f, 0.23f},
                             {0.08f, 0.42f},
                             {0.24f, 0.5f},
                             {0.27f, 0.88f},
                             {0.73f, 0.88f},
                             {0.76f, 0.5f},
                             {0.92f, 0.42f},
                             {0.82f, 0.23f},
                             {0.62f, 0.14f},
                             {0.5f, 0.27f}});
  Outlined(l, shirt, {1.0f, 0.58f, 0.14f, 1});
  l.push_back({Path({{0.38f, 0.15f}, {0.5f, 0.28f}, {0.62f, 0.15f}}, 0.03f), WHITE});
  // A level stripe 0.07 high around y 0.72. Clipping it to the shirt keeps it off the outline and
  // the transparent surroundings.
  l.push_back({Clip(shirt, [](vec2 p) { return std::abs(p.y - 0.72f) - 0.035f; }), WHITE});
  // The number on the chest.
  l.push_back({Path({{0.45f, 0.44f}, {0.52f, 0.39f}, {0.52f, 0.62f}}, 0.035f), WHITE});
  return l;
}

std::vector<Layer> Hand() {
  std::vector<Layer> l;
  const Sdf finger = Segment({0.46f, 0.4f}, {0.9f, 0.4f}, 0.075f);
  const Sdf palm = Box({0.42f, 0.56f}, {0.17f, 0.15f}, 0.09f);
  const Sdf thumb = Segment({0.36f, 0.44f}, {0.5f, 0.3f}, 0.06f);
  const Sdf cuff = Box({0.16f, 0.56f}, {0.07f, 0.17f}, 0.03f);
  const Sdf hand = Union(Union(finger, palm), thumb);
  // The cuff ends at x 0.23 and the palm starts at 0.25. The gap is narrower than two outlines, so
  // ink fills it and draws the line at the wrist.
  l.push_back({Grow(Union(hand, cuff), EDGE), INK});
  l.push_back({cuff, {0.05f, 0.62f, 0.62f, 1}});
  l.push_back({hand, WHITE});
  // Folded fingers under the pointing one.
  for (float y : {0.53f, 0.64f})
    l.push_back({Segment({0.5f, y}, {0.6f, y}, 0.012f), {0.55f, 0.58f, 0.68f, 1}});
  return l;
}

// Corners of a five-pointed star standing on two points, alternating between the outer and the
// inner radius. The first is the top one, at c.y - outer.
std::vector<vec2> StarPoints(vec2 c, float outer, float inner) {
  std::vector<vec2> points;
  for (int i = 0; i < 10; ++i) {
    const float a = float(i) * 0.6283185f - 1.5707963f;
    const float r = i % 2 ? inner : outer;
    points.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
  }
  return points;
}

std::vector<Layer> Star() {
  std::vector<Layer> l;
  // The centre sits below 0.5 because a star reaches further up than down: this one spans y from
  // 0.11 to about 0.87, which looks centred.
  const Sdf star = Polygon(StarPoints({0.5f, 0.53f}, 0.42f, 0.19f));
  Outlined(l, star, GOLD);
  l.push_back({Clip(star, RightOf(0.5f)), {0.95f, 0.62f, 0.1f, 1}});
  l.push_back({Segment({0.36f, 0.42f}, {0.44f, 0.36f}, 0.025f), {1, 1, 0.9f, 0.9f}});
  return l;
}

std::vector<Layer> Ball() {
  std::vector<Layer> l;
  const Sdf ball = Circle({0.5f, 0.5f}, 0.4f);
  Outlined(l, ball, {0.96f, 0.5f, 0.12f, 1});
  const vec4 seam = INK;
  l.push_back({Clip(Segment({0.5f, 0.1f}, {0.5f, 0.9f}, 0.018f), ball), seam});
  l.push_back({Clip(Segment({0.1f, 0.5f}, {0.9f, 0.5f}, 0.018f), ball), seam});
  // The curved seams are rings centred on the left and right ends of the ball, so just their inner
  // arcs fall inside it and survive the clip.
  l.push_back({Clip(Ring({0.1f, 0.5f}, 0.28f, 0.018f), ball), seam});
  l.push_back({Clip(Ring({0.9f, 0.5f}, 0.28f, 0.018f), ball), seam});
  l.push_back({Segment({0.3f, 0.3f}, {0.36f, 0.25f}, 0.03f), {1, 0.85f, 0.6f, 0.8f}});
  return l;
}

std::vector<Layer> NoVideo() {
  std::vector<Layer> l;
  Outlined(l, Box({0.5f, 0.5f}, {0.32f, 0.23f}, 0.06f), WHITE);
  l.push_back({Polygon({{0.43f, 0.38f}, {0.62f, 0.5f}, {0.43f, 0.62f}}), {0.85f, 0.25f, 0.25f, 1}});
  // The strike comes last, on its own wider ink bar, so it stays readable across both the white
  // screen and the red mark.
  l.push_back({Segment({0.16f, 0.16f}, {0.84f, 0.84f}, 0.045f + EDGE), INK});
  l.push_back({Segment({0.16f, 0.16f}, {0.84f, 0.84f}, 0.045f), WHITE});
  return l;
}

std::vector<Layer> Exit() {
  std::vector<Layer> l;
  Outlined(l, Cut(Box({0.38f, 0.5f}, {0.2f, 0.32f}, 0.04f), Box({0.38f, 0.52f}, {0.12f, 0.24f}, 0.02f)),
           WHITE);
  // The arrow is outlined separately, after the door. Its ink then crosses the right door post, so
  // the arrow seems to pass in front; one joint outline would melt the two together.
  Outlined(l,
           Union(Segment({0.46f, 0.5f}, {0.84f, 0.5f}, 0.05f),
                 Path({{0.7f, 0.36f}, {0.84f, 0.5f}, {0.7f, 0.64f}}, 0.05f)),
           WHITE);
  return l;
}

std::vector<Layer> Replay() {
  std::vector<Layer> l;
  // A ring open between twelve and three o'clock whose arrowhead at three points up: it turns back.
  const vec2 c{0.46f, 0.53f};
  // The polygon covers the upper right quarter seen from the ring's centre and runs to the
  // picture's edges, so the ring is cut at twelve and three o'clock.
  const Sdf arc = Cut(Ring(c, 0.27f, 0.05f), Polygon({c, {c.x, 0.0f}, {1.0f, 0.0f}, {1.0f, c.y}}));
  // The tip is at x 0.73, the ring's centre 0.46 plus its radius 0.27, so the head sits squarely
  // over the end of the band. Move it along when either changes.
  const Sdf head = Polygon({{0.6f, 0.51f}, {0.86f, 0.51f}, {0.73f, 0.32f}});
  Outlined(l, Union(arc, head), WHITE);
  l.push_back({Polygon({{0.39f, 0.43f}, {0.57f, 0.54f}, {0.39f, 0.65f}}), {1.0f, 0.58f, 0.14f, 1}});
  return l;
}

std::vector<Layer> Motion() {
  std::vector<Layer> l;
  const Sdf ball = Circle({0.64f, 0.5f}, 0.22f);
  const Sdf lines = Union(
      Union(Segment({0.12f, 0.36f}, {0.34f, 0.36f}, 0.035f), Segment({0.06f, 0.5f}, {0.32f, 0.5f}, 0.035f)),
      Segment({0.12f, 0.64f}, {0.34f, 0.64f}, 0.035f));
  Outlined(l, lines, WHITE);
  Outlined(l, ball, {0.96f, 0.5f, 0.12f, 1});
  l.push_back({Clip(Segment({0.64f, 0.28f}, {0.64f, 0.72f}, 0.016f), ball), INK});
  l.push_back({Clip(Segment({0.42f, 0.5f}, {0.86f, 0.5f}, 0.016f), ball), INK});
  return l;
}

std::vector<Layer> Lock() {
  std::vector<Layer> l;
  const Sdf shackle = Clip(Ring({0.5f, 0.4f}, 0.17f, 0.055f), [](vec2 p) { return p.y - 0.46f; });
  // The legs stand at 0.5 plus and minus the ring's radius of 0.17 and are as wide as its band, so
  // they carry the arch straight down. They end at 0.54, hidden by the body, which starts at 0.44
  // and is painted later.
  const Sdf legs = Union(Box({0.33f, 0.47f}, {0.055f, 0.07f}), Box({0.67f, 0.47f}, {0.055f, 0.07f}));
  const Sdf body = Box({0.5f, 0.64f}, {0.27f, 0.2f}, 0.06f);
  l.push_back({Grow(Union(Union(shackle, legs), body), EDGE), INK});
  l.push_back({Union(shackle, legs), {0.78f, 0.82f, 0.9f, 1}});
  l.push_back({Segment({0.38f, 0.3f}, {0.44f, 0.25f}, 0.018f), {1, 1, 1, 0.8f}});
  l.push_back({body, GOLD});
  // The lower half of the body in shade, a glint on its upper edge, the keyhole in the middle.
  l.push_back({Clip(body, [](vec2 p) { return 0.66f - p.y; }), GOLD_SHADE});
  l.push_back({Segment({0.32f, 0.51f}, {0.5f, 0.51f}, 0.02f), {1, 0.95f, 0.7f, 0.9f}});
  l.push_back({Union(Circle({0.5f, 0.61f}, 0.055f),
                     Polygon({{0.47f, 0.63f}, {0.53f, 0.63f}, {0.55f, 0.74f}, {0.45f, 0.74f}})),
               INK});
  return l;
}

std::vector<Layer> Video() {
  std::vector<Layer> l;
  Outlined(l, Box({0.5f, 0.5f}, {0.34f, 0.25f}, 0.07f), WHITE);
  l.push_back({Polygon({{0.42f, 0.36f}, {0.64f, 0.5f}, {0.42f, 0.64f}}), {0.05f, 0.62f, 0.62f, 1}});
  return l;
}

std::vector<Layer> Clock() {
  std::vector<Layer> l;
  Outlined(l, Circle({0.5f, 0.5f}, 0.34f), WHITE);
  l.push_back({Ring({0.5f, 0.5f}, 0.34f, 0.03f), {0.45f, 0.5f, 0.62f, 1}});
  for (int i = 0; i < 12; i += 3) {
    const float a = float(i) * 0.5235988f;
    // Sine and negated cosine turn clockwise from twelve with y down: i = 3 is 90 degrees and
    // gives (1, 0), three o'clock. The step of 3 leaves marks at the four quarters.
    const vec2 dir{std::sin(a), -std::cos(a)};
    l.push_back({Segment(vec2(0.5f) + dir * 0.24f, vec2(0.5f) + dir * 0.28f, 0.02f), INK});
  }
  // Both hands are one path bent at the centre: the longer points to twelve, the shorter to about
  // four.
  l.push_back({Path({{0.5f, 0.28f}, {0.5f, 0.5f}, {0.65f, 0.58f}}, 0.035f), INK});
  l.push_back({Circle({0.5f, 0.5f}, 0.04f), {0.93f, 0.24f, 0.26f, 1}});
  return l;
}

// The switch has no default, so a compiler with that warning on reports an icon added to the enum
// but not here. A value that matches no case gets an empty list and thus a transparent picture.
std::vector<Layer> LayersOf(Icon icon) {
  switch (icon) {
    case Icon::Diamond: return Diamond();
    case Icon::Trophy: return Trophy();
    case Icon::Cog: return Cog();
    case Icon::Back: return Back();
    case Icon::Close: return Close();
    case Icon::Sound: return Sound();
    case Icon::Mute: return Mute();
    case Icon::Vibration: return Vibration(false);
    case Icon::NoVibration: return Vibration(true);
    case Icon::Shield: return Shield();
    case Icon::Document: return Document();
    case Icon::Pencil: return Pencil();
    case Icon::Jersey: return Jersey();
    case Icon::Hand: return Hand();
    case Icon::Star: return Star();
    case Icon::Ball: return Ball();
    case Icon::NoVideo: return NoVideo();
    case Icon::Exit: return Exit();
    case Icon::Replay: return Replay();
    case Icon::Motion: return Motion();
    case Icon::Lock: return Lock();
    case Icon::Video: return Video();
    case Icon::Clock: return Clock();
  }
  return {};
}

}  // namespace

// Every call makes a new texture, so to share one picture between images, keep the pointer.
std::shared_ptr<engine::Texture> IconTexture(Icon icon) { return Paint(LayersOf(icon)); }

// All texels are white and only alpha varies, so smoothing between texels cannot darken the edges.
// The slant moves the band's middle from x 0.675 at the top to 0.325 at the bottom, which keeps it
// clear of both sides.
std::shared_ptr<engine::Texture> ShineTexture() {
  const int w = 64, h = 64;
  return std::make_shared<engine::Texture>(w, h, [] {
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 255);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // A band leaning to the right, brightest along its middle.
        const float u = (float(x) + 0.5f) / w - 0.5f + ((float(y) + 0.5f) / h - 0.5f) * 0.35f;
        // Falls from 1 on the middle line to 0 at 0.22 from it. Squaring softens the fall: alpha
        // peaks near 153, and halfway out, at 0.11, it is 38.
        const float a = std::max(0.0f, 1 - std::abs(u) / 0.22f);
        rgba[(size_t(y) * w + x) * 4 + 3] = uint8_t(std::lround(a * a * 0.6f * 255));
      }
    }
    return rgba;
  });
}

std::shared_ptr<engine::Texture> RedDotTexture() {
  std::vector<Layer> l;
  l.push_back({Circle({0.5f, 0.5f}, 0.44f), WHITE});
  // The smaller red disc leaves a white rim of 0.1, about 13 texels. The marker uses that rim
  // instead of the ink outline.
  l.push_back({Circle({0.5f, 0.5f}, 0.34f), {0.92f, 0.16f, 0.2f, 1}});
  l.push_back({Segment({0.38f, 0.36f}, {0.44f, 0.32f}, 0.04f), {1, 0.7f, 0.7f, 0.9f}});
  return Paint(std::move(l));
}

}  // namespace content::screens

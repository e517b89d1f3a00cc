/*
 * Turns the node tree below a canvas into a flat, back-to-front list of screen-space elements, and
 * that list into draw commands. UpdateLayout walks the tree depth first, deriving each element
 * from its parent's, and FillDrawList then lets the enabled graphics add themselves. LateUpdate
 * only marks the draw list stale; GetDrawList runs both steps when it is next called.
 * ComputeElement derives one element through the same ChildElement step, without touching the
 * stored layout.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/internal/UiPainter.h"

namespace engine {

namespace {

glm::vec2 ScreenSize() {
  const Screen& s = Engine::Get().GetScreen();
  return {float(s.GetWidth()), float(s.GetHeight())};
}

// A RectMask narrows the clip for the children only; the masked element itself keeps the clip it
// was given. Nested masks therefore intersect on the way down.
PixelRect ChildClip(const UiElement& element) {
  return element.node->GetComponent<RectMask>() ? element.clip.Intersect(element.screenRect) : element.clip;
}

// A coverage mask of a quarter disc per corner: alpha falls from 1 to 0 across one texel at the edge,
// which antialiases the rounded corners at any size the 9-slice draws them.
std::shared_ptr<Texture> MakeCornerTexture(bool soft) {
  const int n = Canvas::CORNER_TEXELS * 2;
  // Every channel starts at 255, so the texture is white and the loop writes only alpha.
  std::vector<uint8_t> rgba(size_t(n) * n * 4, 255);
  const float c = float(Canvas::CORNER_TEXELS);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Distance from the centre of the texture, folded so every corner sees the same quarter disc.
      const float dx = std::max(0.0f, std::abs(float(x) + 0.5f - c));
      const float dy = std::max(0.0f, std::abs(float(y) + 0.5f - c));
      const float d = std::sqrt(dx * dx + dy * dy);
      float a;
      if (soft) {
        // Shadow: a smooth fall-off from the inner half of the corner to nothing at its edge.
        const float t = std::clamp((d - c * 0.25f) / (c * 0.75f), 0.0f, 1.0f);
        // A smoothstep turned downwards: t = 0 gives 1, t = 0.5 gives 0.5, t = 1 gives 0. With c =
        // 32 the fade runs from d = 8 to d = 32.
        a = (1 - t) * (1 - t) * (1 + 2 * t);
      } else {
        // With c = 32, alpha is 1 up to d = 31.5, 0.5 at d = 32 and 0 from d = 32.5.
        a = std::clamp(c - d + 0.5f, 0.0f, 1.0f);
      }
      rgba[(size_t(y) * n + x) * 4 + 3] = uint8_t(std::lround(a * 255));
    }
  }
  return std::make_shared<Texture>(n, n, std::move(rgba));
}

}  // namespace

void Canvas::OnEnable() {
  if (Renderer* renderer = Engine::Get().GetService<Renderer>()) UiPainter::Install(*renderer);
}

// Whatever moved since the event system's layout is laid out again when the draw list is next asked for.
void Canvas::LateUpdate() { drawListStale = true; }

// The smaller ratio wins in FitReference mode: a 1920×1080 screen has 5.33 by width and 1.6875 by
// height, so it uses 1.6875 and GetSize gives about 1138×640 units. MatchWidth would use 5.33.
float Canvas::GetScaleFactor() const {
  const glm::vec2 screen = ScreenSize();
  const float byWidth = screen.x / REFERENCE_WIDTH;
  if (scaleMode == CanvasScaleMode::MatchWidth) return byWidth;
  return std::min(byWidth, screen.y / REFERENCE_HEIGHT);
}

glm::vec2 Canvas::GetSize() const { return ScreenSize() / GetScaleFactor(); }

glm::vec2 Canvas::CanvasToScreenPoint(glm::vec2 units) const {
  return ScreenSize() * 0.5f + units * GetScaleFactor();
}

glm::vec2 Canvas::ScreenToCanvasPoint(glm::vec2 pixels) const {
  return (pixels - ScreenSize() * 0.5f) / GetScaleFactor();
}

UiElement Canvas::RootElement() const {
  UiElement root;
  root.node = &GetNode();
  const glm::vec2 screen = ScreenSize();
  const glm::vec2 half = GetSize() * 0.5f;
  root.origin = screen * 0.5f;
  root.scale = glm::vec2(GetScaleFactor());
  // Symmetric about the origin, which sits at the screen centre, so the root's own units are the
  // canvas units of CanvasToScreenPoint.
  root.rect = {-half, half};
  root.screenRect = {{0, 0}, screen};
  root.clip = root.screenRect;
  return root;
}

UiElement Canvas::ChildElement(const UiElement& parent, const Node& child, const PixelRect& childClip) const {
  const UiRect* rect = child.GetComponent<UiRect>();
  const UiRect& layout = rect ? *rect : UiRect::Default();
  const glm::vec3 offset = child.GetLocalPosition();
  const glm::vec3 localScale = child.GetLocalScale();
  float press = 1.0f;
  glm::vec4 tint = parent.tint;
  // Tint and press scale multiply, and both reach the descendants: the tint through `parent.tint`,
  // the press through `parent.scale`. A held button thus shrinks and darkens together with its
  // label.
  child.ForEachComponent<PointerTarget>([&](const PointerTarget& target) {
    press *= target.GetPressScale();
    tint *= target.GetTint();
  });
  UiElement e;
  e.node = const_cast<Node*>(&child);
  e.origin = parent.ToScreen(layout.GetPivotPosition(parent.rect, {offset.x, offset.y}));
  e.scale = parent.scale * glm::vec2(localScale.x, localScale.y) * press;
  e.rect = layout.GetRect(parent.rect);
  // Must follow the origin and scale, because ToScreen maps through the element being built. The
  // rotation is still at its default here, so it plays no part in `screenRect`.
  e.screenRect = PixelRect::FromCorners(e.ToScreen(e.rect.min), e.ToScreen(e.rect.max));
  e.clip = childClip;
  e.tint = tint;
  // Most elements never turn; only those pay for the angle.
  if (child.GetLocalRotation() != glm::quat(1, 0, 0, 0))
    e.rotation = glm::radians(child.GetLocalEulerAngles().z);
  return e;
}

// Climbs to this canvas first, then builds each element on the way back down. Running out of
// parents means the node is not under this canvas, and that nullopt passes through every level.
// Active state is not checked, so hidden nodes get an element too.
std::optional<UiElement> Canvas::ComputeElement(const Node& element) const {
  if (&element == &GetNode()) return RootElement();
  const Node* parent = element.GetParent();
  if (!parent) return std::nullopt;
  std::optional<UiElement> above = ComputeElement(*parent);
  if (!above) return std::nullopt;
  return ChildElement(*above, element, ChildClip(*above));
}

glm::vec2 Canvas::ElementToScreenPoint(const Node& element, glm::vec2 local) const {
  std::optional<UiElement> e = ComputeElement(element);
  return e ? e->ToScreen(local) : ScreenSize() * 0.5f;
}

glm::vec2 Canvas::ScreenToElementPoint(const Node& element, glm::vec2 pixels) const {
  std::optional<UiElement> e = ComputeElement(element);
  return e ? e->ToLocal(pixels) : glm::vec2(0, 0);
}

PixelRect Canvas::GetElementScreenRect(const Node& element) const {
  std::optional<UiElement> e = ComputeElement(element);
  return e ? e->screenRect : PixelRect{};
}

void Canvas::LayoutChildren(const UiElement& parent) {
  const PixelRect clip = ChildClip(parent);
  for (size_t i = 0; i < parent.node->GetChildCount(); ++i) {
    const Node& child = *parent.node->GetChild(i);
    // Skipping a child skips its whole subtree, since the recursion below is never reached.
    if (!child.IsActiveSelf() || child.IsDestroyPending()) continue;
    // Recorded before the push, while size() is still the index the new element will get.
    elementIndex.emplace_back(&child, elements.size());
    elements.push_back(ChildElement(parent, child, clip));
    // Copy: the vector may grow while the children are laid out.
    const UiElement laidOut = elements.back();
    LayoutChildren(laidOut);
  }
}

void Canvas::UpdateLayout() {
  // The draw list was filled from the layout about to be replaced, so it has to be refilled even
  // when the caller only wanted a hit test.
  drawListStale = true;
  elements.clear();
  elementIndex.clear();
  // An inactive canvas ends with both lists empty, so nothing is drawn and FindElement returns
  // null.
  if (!GetNode().IsActiveInHierarchy()) return;
  elementIndex.emplace_back(&GetNode(), 0);
  elements.push_back(RootElement());
  const UiElement root = elements.back();
  LayoutChildren(root);
  // Sorted by node address for FindElement's binary search; `elements` itself must stay in drawing
  // order.
  std::sort(elementIndex.begin(), elementIndex.end());
}

// The search stops at the first address not below the node's, which may belong to another node,
// hence the equality check. The returned pointer goes into `elements` and is invalid after the
// next UpdateLayout.
const UiElement* Canvas::FindElement(const Node& node) const {
  auto it = std::lower_bound(elementIndex.begin(), elementIndex.end(), &node,
                             [](const auto& entry, const Node* key) { return entry.first < key; });
  return it == elementIndex.end() || it->first != &node ? nullptr : &elements[it->second];
}

const UiDrawList& Canvas::GetDrawList() {
  if (drawListStale) {
    UpdateLayout();
    FillDrawList();
  }
  return drawList;
}

void Canvas::FillDrawList() {
  // UpdateLayout has just set this flag, so it is cleared only here; otherwise each GetDrawList
  // call would lay everything out again.
  drawListStale = false;
  drawList.Clear();
  for (const UiElement& e : elements) {
    if (e.clip.IsEmpty()) continue;
    e.node->ForEachComponent<Graphic>([&](const Graphic& g) {
      if (g.IsEnabled()) g.Populate(drawList, e, *this);
    });
  }
}

// `fontSearched` remembers failure as well as success: when no font is found, the error is logged
// once and later calls return null without searching again.
const std::shared_ptr<Font>& Canvas::GetFont() {
  if (!font && !fontSearched) {
    fontSearched = true;
    if (Renderer* renderer = Engine::Get().GetService<Renderer>()) font = renderer->GetDefaultFont();
    if (!font) {
      std::string error;
      font = Font::FindDefault(error);
      if (!font) Log::Error("No font for the user interface: {}", error);
    }
  }
  return font;
}

// Made once and kept by this canvas, so each canvas that needs one holds its own copy.
const std::shared_ptr<Texture>& Canvas::GetRoundedTexture() {
  if (!roundedTexture) roundedTexture = MakeCornerTexture(false);
  return roundedTexture;
}

const std::shared_ptr<Texture>& Canvas::GetShadowTexture() {
  if (!shadowTexture) shadowTexture = MakeCornerTexture(true);
  return shadowTexture;
}

Canvas* Canvas::FindFor(const Node& node) { return node.GetComponentInParent<Canvas>(); }

}  // namespace engine

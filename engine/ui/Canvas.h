#pragma once
// The root of a user interface: interface units of a 360×640 portrait reference scaled to the screen,
// the layout of every element below it each frame, and its drawing above the arena in hierarchy order.

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PixelRect.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiElement.h"

namespace engine {

class Font;
class Texture;

enum class CanvasScaleMode {
  /// The whole 360×640 reference fits the screen: 360 units span the width of tall screens and 640 the
  /// height of wide ones; the other direction gets more units.
  FitReference,
  /// 360 units always span the width; the height in units is 360 × height ÷ width.
  MatchWidth,
};

class Canvas : public ComponentT<Canvas> {
 public:
  static constexpr float REFERENCE_WIDTH = 360.0f;
  static constexpr float REFERENCE_HEIGHT = 640.0f;

  CanvasScaleMode scaleMode = CanvasScaleMode::FitReference;
  /// Canvases draw in rising order, over the ones below; equal orders draw in creation order.
  int sortingOrder = 0;

  /// After every other LateUpdate, so the drawing sees the frame's final positions.
  int ExecutionOrder() const override { return 1000; }
  /// With a renderer present, makes sure the canvases are drawn over the arena.
  void OnEnable() override;
  void LateUpdate() override;

  /// Pixels per interface unit for the current screen.
  float GetScaleFactor() const;
  /// The canvas size in interface units (at least 360×640 in FitReference mode).
  glm::vec2 GetSize() const;

  /// Canvas units (origin at the screen centre, y up) to screen pixels (bottom-left origin) and back.
  glm::vec2 CanvasToScreenPoint(glm::vec2 units) const;
  glm::vec2 ScreenToCanvasPoint(glm::vec2 pixels) const;
  /// The pixel where a point of an element lies (its own units, pivot at the origin; default: the
  /// pivot itself). Works between layouts and for hidden elements; an element outside this canvas
  /// gives the screen centre.
  glm::vec2 ElementToScreenPoint(const Node& element, glm::vec2 local = {0, 0}) const;
  /// The inverse: a pixel in an element's own units.
  glm::vec2 ScreenToElementPoint(const Node& element, glm::vec2 pixels) const;
  PixelRect GetElementScreenRect(const Node& element) const;
  /// An element's layout computed now from the node's ancestors; empty when it is not under this canvas.
  std::optional<UiElement> ComputeElement(const Node& element) const;

  /// Lays out every active element below the canvas, in drawing (hierarchy) order.
  void UpdateLayout();
  /// Elements of the last layout, back to front: hidden nodes are not among them.
  const std::vector<UiElement>& GetElements() const { return elements; }
  /// The element of `node` in the last layout, or null.
  const UiElement* FindElement(const Node& node) const;
  /// What the renderer replays over the arena: laid out and filled when first asked for after a
  /// frame's updates, so headless, where nobody asks, a frame skips both.
  const UiDrawList& GetDrawList();

  /// The display font of the screens: the renderer's when there is one, else found once through
  /// fontconfig (text still lays out headless); null only when the system has no font at all.
  const std::shared_ptr<Font>& GetFont();
  /// Shared textures for rounded panels and soft shadows (made on first use).
  const std::shared_ptr<Texture>& GetRoundedTexture();
  const std::shared_ptr<Texture>& GetShadowTexture();
  /// Texels of the shared textures' corner: the texture is twice this wide and high.
  static constexpr int CORNER_TEXELS = 32;

  /// The canvas a node belongs to (the nearest one above it), or null.
  static Canvas* FindFor(const Node& node);

 private:
  UiElement RootElement() const;
  UiElement ChildElement(const UiElement& parent, const Node& child, const PixelRect& childClip) const;
  void LayoutChildren(const UiElement& parent);
  /// Fills the draw list from the last layout.
  void FillDrawList();

  std::vector<UiElement> elements;
  // Each laid-out node and its element, sorted by node once the layout is done. A vector rather than
  // a hash map: it keeps its memory from one layout to the next, so a steady frame allocates nothing.
  std::vector<std::pair<const Node*, size_t>> elementIndex;
  UiDrawList drawList;
  bool drawListStale = true;
  std::shared_ptr<Font> font;
  bool fontSearched = false;
  std::shared_ptr<Texture> roundedTexture;
  std::shared_ptr<Texture> shadowTexture;
};

}  // namespace engine

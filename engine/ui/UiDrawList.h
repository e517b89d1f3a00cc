#pragma once
// The canvas's drawing for one frame, in pixels (bottom-left origin, y up), back to front. Built
// headless like any other frame data; the renderer only replays it.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/ui/PixelRect.h"

namespace engine {

class Font;
class Texture;

/// A textured, tinted quad. Colours are straight (not premultiplied) RGBA 0..1; a vertical gradient
/// runs from `colorTop` to `colorBottom`. A null texture is plain white.
struct UiQuad {
  PixelRect rect;
  glm::vec2 uvMin{0, 0};  // texture coordinates, v from the top of the image
  glm::vec2 uvMax{1, 1};
  glm::vec4 colorTop{1, 1, 1, 1};
  glm::vec4 colorBottom{1, 1, 1, 1};
  std::shared_ptr<Texture> texture;
  PixelRect clip;
  /// Counter-clockwise turn of the quad about `pivot`, in radians (the clip stays upright).
  float rotation = 0;
  glm::vec2 pivot{0, 0};
};

/// One line of text with the top-left of its line box at `origin`.
struct UiTextRun {
  std::string text;  // valid UTF-8, no line feeds
  glm::vec2 origin{0, 0};
  float pixelSize = 16;  // em height in pixels
  glm::vec4 color{1, 1, 1, 1};
  PixelRect clip;
  std::shared_ptr<Font> font;
};

using UiDrawCommand = std::variant<UiQuad, UiTextRun>;

class UiDrawList {
 public:
  void Clear() { commands.clear(); }
  /// Keeps a quad that can show: one wholly transparent, or unturned and wholly outside its clip (a
  /// page of a scroll view out of sight), is dropped, so it costs the renderer nothing.
  void Add(UiQuad quad) {
    if (quad.colorTop.a <= 0 && quad.colorBottom.a <= 0) return;
    if (quad.rotation == 0 && quad.rect.Intersect(quad.clip).IsEmpty()) return;
    commands.emplace_back(std::move(quad));
  }
  void Add(UiTextRun run) { commands.emplace_back(std::move(run)); }
  const std::vector<UiDrawCommand>& GetCommands() const { return commands; }

 private:
  std::vector<UiDrawCommand> commands;
};

}  // namespace engine

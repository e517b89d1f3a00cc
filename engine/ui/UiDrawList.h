#pragma once
// The canvas's drawing for one frame, in pixels (bottom-left origin, y up), back to front. Built
// headless like any other frame data; the renderer only replays it.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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
  void Clear() {
    // The commands stay as storage for the next frame's, so a steady frame allocates nothing; those
    // this frame did not reach let go of their textures and fonts.
    for (size_t i = used; i < commands.size(); ++i) {
      if (auto* quad = std::get_if<UiQuad>(&commands[i])) quad->texture.reset();
      if (auto* run = std::get_if<UiTextRun>(&commands[i])) run->font.reset();
    }
    used = 0;
  }
  /// Keeps a quad that can show: one wholly transparent, or unturned and wholly outside its clip (a
  /// page of a scroll view out of sight), is dropped, so it costs the renderer nothing.
  void Add(UiQuad quad) {
    if (quad.colorTop.a <= 0 && quad.colorBottom.a <= 0) return;
    if (quad.rotation == 0 && quad.rect.Intersect(quad.clip).IsEmpty()) return;
    Next<UiQuad>() = std::move(quad);
  }
  void Add(const UiTextRun& run) {
    AddText(run.text, run.origin, run.pixelSize, run.color, run.clip, run.font);
  }
  /// A run whose characters are copied into the text of an earlier frame's run in this place.
  void AddText(std::string_view text, glm::vec2 origin, float pixelSize, glm::vec4 color,
               const PixelRect& clip, const std::shared_ptr<Font>& font) {
    UiTextRun& run = Next<UiTextRun>();
    run.text.assign(text);
    run.origin = origin;
    run.pixelSize = pixelSize;
    run.color = color;
    run.clip = clip;
    run.font = font;
  }

  std::span<const UiDrawCommand> GetCommands() const { return {commands.data(), used}; }

 private:
  template <typename T>
  T& Next() {
    if (used == commands.size()) {
      commands.emplace_back(std::in_place_type<T>);
    } else if (!std::holds_alternative<T>(commands[used])) {
      commands[used].template emplace<T>();
    }
    return std::get<T>(commands[used++]);
  }

  std::vector<UiDrawCommand> commands;
  size_t used = 0;
};

}  // namespace engine

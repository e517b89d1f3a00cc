#pragma once
// A FreeType font with a dynamic glyph atlas shared by the UI and 3D text, found through fontconfig.
// Characters the font lacks (accents beyond its set, emoji) come from fallback faces. Layout and
// measuring need FreeType only, so they work headless; the atlas is an ordinary Texture.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

struct FT_FaceRec_;

namespace engine {

/// One glyph placed by Layout: a quad in layout units (y up, the block's top-left at the origin) and
/// its part of the atlas.
struct PlacedGlyph {
  glm::vec2 min;
  glm::vec2 max;
  glm::vec2 uvMin;
  glm::vec2 uvMax;
};

class Font {
 public:
  /// The display font of the game's screens.
  static constexpr const char* DEFAULT_FAMILY = "League Spartan";
  static constexpr const char* DEFAULT_STYLE = "Bold";
  /// Used when the display font is not installed.
  static constexpr const char* FALLBACK_FAMILY = "DejaVu Sans";

  /// Closes the face; the atlas lives on while a texture user holds it.
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// A font file. Null with `error` set when FreeType cannot open it.
  static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
  /// The installed font of that family and style. When it is missing, the fallback family (or any
  /// font fontconfig offers) is used with the log line "Font X not found, using Y"; null only when
  /// there is no usable font at all.
  static std::shared_ptr<Font> Find(const std::string& family, const std::string& style, std::string& error);
  /// The display font, as Find does it.
  static std::shared_ptr<Font> FindDefault(std::string& error) {
    return Find(DEFAULT_FAMILY, DEFAULT_STYLE, error);
  }

  /// Family and style as fontconfig names them, and the file they come from.
  const std::string& GetFamily() const { return family; }
  const std::string& GetStyle() const { return style; }
  const std::string& GetPath() const { return path; }

  /// Width and height of a text block at `size` (the em height in any unit); lines split at '\n'.
  glm::vec2 Measure(std::string_view utf8, float size, float lineSpacing = 1.0f);
  /// Distance between baselines at `size` with a line spacing of 1.
  float GetLineHeight(float size) const;
  /// Places every visible glyph of the text into `out` (cleared first) and returns the block's size.
  /// `rasterPixels` is the glyph size in the atlas: the on-screen pixel size for crisp UI text.
  glm::vec2 Layout(std::string_view utf8, float size, TextAlignment alignment, float lineSpacing,
                   float rasterPixels, std::vector<PlacedGlyph>& out);
  /// Where a block of `extent` starts (its top-left) so that `anchor` lands on the origin.
  static glm::vec2 AnchorOffset(TextAnchor anchor, glm::vec2 extent);

  /// The glyph atlas: white with coverage in alpha. It grows when full.
  const std::shared_ptr<Texture>& GetAtlas() const { return atlas; }

 private:
  struct Impl;
  struct GlyphInfo {
    // Atlas rectangle in pixels and metrics in raster pixels.
    int x = 0, y = 0, w = 0, h = 0;
    float bearingX = 0, bearingY = 0, advance = 0;
    uint32_t index = 0;
  };
  Font(std::unique_ptr<Impl> impl, std::string path);
  int RasterBucket(float pixels) const;
  glm::vec2 LayoutInto(std::string_view utf8, float size, TextAlignment alignment, float lineSpacing,
                       float rasterPixels, std::vector<PlacedGlyph>* out);
  const GlyphInfo& GetGlyph(uint32_t codepoint, int bucket);
  /// A fallback face that has the character (its glyph index in `index`), or null.
  ::FT_FaceRec_* FallbackFor(uint32_t codepoint, uint32_t& index);
  bool Pack(int w, int h, int& x, int& y);
  void SetBucket(int bucket);

  std::unique_ptr<Impl> impl;
  std::string path;
  std::string family;
  std::string style;
  std::shared_ptr<Texture> atlas;
  std::unordered_map<uint64_t, GlyphInfo> glyphs;
  // Shelf packer state.
  int shelfX = 1, shelfY = 1, shelfHeight = 0;
  int currentBucket = 0;
  float lineHeightPerEm = 1.2f;
  float ascenderPerEm = 0.9f;
  std::vector<uint32_t> scratchCodepoints;
  std::vector<float> scratchLineWidths;
};

}  // namespace engine

/*
 * Turns UTF-8 text into textured rectangles, using fontconfig to find font files and FreeType to
 * rasterise them. Find resolves a family to a file and Load opens it; LayoutInto then decodes the
 * text, has GetGlyph put each needed glyph in the atlas, and places the glyphs line by line.
 * Measure and Layout share that one path. The glyph cache, the atlas, its shelf position and the
 * face's current pixel size are shared state that layout changes, even when only measuring.
 */
#include "engine/render/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int ATLAS_WIDTH = 1024;
constexpr int ATLAS_START_HEIGHT = 512;
// The height doubles from 512 up to this limit, three growths in all, while the width stays fixed.
// At four bytes a pixel the largest atlas takes 16 MiB.
constexpr int ATLAS_MAX_HEIGHT = 4096;
// Glyphs are rasterised at one of these pixel sizes and scaled to the size asked for: few enough that
// the atlas stays small, close enough that text stays crisp.
constexpr int BUCKETS[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};

// Where a character the display font lacks is looked for, in order: a broad Latin, Greek and
// Cyrillic face, then one with emoji and symbols (drawn in the text's colour like every glyph).
constexpr std::pair<const char*, const char*> GLYPH_FALLBACKS[] = {{"DejaVu Sans", "Bold"}, {"Symbola", ""}};

// Joiners and variation selectors shape emoji sequences; alone they have no picture of their own.
bool IsInvisibleFormat(uint32_t cp) {
  return (cp >= 0x200B && cp <= 0x200F) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x2060 || cp == 0xFEFF;
}

/// Decodes UTF-8; malformed bytes become U+FFFD so bad text shows as boxes instead of failing.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Also catches a sequence cut off by the end of the text: E2 82 at the end needs a third byte,
    // so each of the two becomes U+FFFD.
    if (extra < 0 || i + size_t(extra) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits; each continuation byte then adds six. C3 A9 gives 3,
    // then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((cc & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so a good character right after it survives: C3 41 gives
      // U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
}

std::string MatchString(FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, 0, &value) == FcResultMatch && value)
    return reinterpret_cast<char*>(value);
  return {};
}

bool HasFamily(FcPattern* p, const std::string& family) {
  FcChar8* value = nullptr;
  // A font may list several family names, so each is compared, ignoring case.
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<char*>(value), family.c_str()) == 0) return true;
  }
  return false;
}

/// The file fontconfig picks for "family:style=style"; `exact` tells whether it is that family.
std::string MatchFile(const std::string& family, const std::string& style, bool& exact,
                      std::string& matched) {
  exact = false;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!style.empty()) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return {};
  std::string file = MatchString(match, FC_FILE);
  // Fontconfig returns its closest font even when the family is not installed, so the family has
  // to be checked. The style is not part of this test.
  exact = HasFamily(match, family);
  matched = MatchString(match, FC_FAMILY) + " " + MatchString(match, FC_STYLE);
  FcPatternDestroy(match);
  return file;
}

}  // namespace

// Owns the FreeType handles. Faces belong to the library, so they are released before it.
struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Faces asked for the characters the font lacks, found on the first one missing.
  std::vector<FT_Face> fallbacks;
  bool fallbacksSearched = false;
  ~Impl() {
    for (FT_Face f : fallbacks) FT_Done_Face(f);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

Font::Font(std::unique_ptr<Impl> i, std::string p)
    : impl(std::move(i)),
      path(std::move(p)),
      atlas(std::make_shared<Texture>(ATLAS_WIDTH, ATLAS_START_HEIGHT)) {
  FT_Face face = impl->face;
  family = face->family_name ? face->family_name : "";
  style = face->style_name ? face->style_name : "";
  // Converts font units to fractions of the em, so multiplying by a text size gives world lengths:
  // a height of 2400 at 2000 units per em becomes 1.2.
  if (face->units_per_EM > 0) {
    lineHeightPerEm = float(face->height) / float(face->units_per_EM);
    ascenderPerEm = float(face->ascender) / float(face->units_per_EM);
  }
  // Bitmap-only faces carry no outline metrics; keep usable defaults for them.
  if (lineHeightPerEm <= 0) lineHeightPerEm = 1.2f;
  if (ascenderPerEm <= 0) ascenderPerEm = 0.9f;
  scratchCodepoints.reserve(256);
  scratchLineWidths.reserve(16);
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& file, std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) {
    error = "FreeType cannot start";
    return nullptr;
  }
  if (FT_New_Face(impl->library, file.c_str(), 0, &impl->face) != 0) {
    // Keeps the destructor from releasing a face that was never opened.
    impl->face = nullptr;
    error = "Cannot open font " + file;
    return nullptr;
  }
  FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
  return std::shared_ptr<Font>(new Font(std::move(impl), file));
}

std::shared_ptr<Font> Font::Find(const std::string& wantedFamily, const std::string& wantedStyle,
                                 std::string& error) {
  bool exact = false;
  std::string matched;
  std::string file = MatchFile(wantedFamily, wantedStyle, exact, matched);
  std::string wanted = wantedFamily + (wantedStyle.empty() ? "" : " " + wantedStyle);
  if (!exact) {
    bool fallbackExact = false;
    std::string fallbackMatched;
    std::string fallback = MatchFile(FALLBACK_FAMILY, wantedStyle, fallbackExact, fallbackMatched);
    // Prefer the known fallback; otherwise whatever fontconfig considered closest.
    if (fallbackExact || file.empty()) {
      file = fallback;
      matched = fallbackMatched;
    }
    if (file.empty()) {
      error = "Font " + wanted + " not found and no fallback font is installed";
      return nullptr;
    }
    Log::Warn("Font {} not found, using {}", wanted, matched);
  }
  return Load(file, error);
}

float Font::GetLineHeight(float size) const { return lineHeightPerEm * size; }

int Font::RasterBucket(float pixels) const {
  // Takes the first bucket that is large enough, so glyphs are normally scaled down: 33 pixels
  // uses 40. Above 128 the largest bucket is stretched.
  for (int b : BUCKETS) {
    if (float(b) >= pixels) return b;
  }
  return BUCKETS[std::size(BUCKETS) - 1];
}

void Font::SetBucket(int bucket) {
  // Tracks the display face only; GetGlyph sizes a fallback face itself each time it uses one.
  if (bucket == currentBucket) return;
  FT_Set_Pixel_Sizes(impl->face, 0, FT_UInt(bucket));
  currentBucket = bucket;
}

// Fills the atlas in shelves, left to right and then downwards, with one pixel between glyphs so
// that filtering does not mix neighbours. With shelfX at 1010, a glyph 20 wide would need 1031 of
// 1024 pixels, so a new shelf starts below the tallest glyph of the old one. When the height runs
// out, x and y are left alone and the call can be repeated after the atlas grows.
bool Font::Pack(int w, int h, int& x, int& y) {
  constexpr int PAD = 1;
  if (w + 2 * PAD > atlas->GetWidth()) return false;
  if (shelfX + w + PAD > atlas->GetWidth()) {
    shelfX = PAD;
    shelfY += shelfHeight + PAD;
    shelfHeight = 0;
  }
  if (shelfY + h + PAD > atlas->GetHeight()) return false;
  x = shelfX;
  y = shelfY;
  shelfX += w + PAD;
  shelfHeight = std::max(shelfHeight, h);
  return true;
}

FT_Face Font::FallbackFor(uint32_t codepoint, uint32_t& index) {
  if (!impl->fallbacksSearched) {
    // Set before searching, so fontconfig is asked once per font even if no fallback is found.
    impl->fallbacksSearched = true;
    for (const auto& [familyName, styleName] : GLYPH_FALLBACKS) {
      bool exact = false;
      std::string matched;
      const std::string file = MatchFile(familyName, styleName, exact, matched);
      FT_Face f = nullptr;
      // A fallback that is the display font's own file would lack the same characters. The face is
      // opened last, so a skipped candidate leaves nothing to release.
      if (!exact || file == path || FT_New_Face(impl->library, file.c_str(), 0, &f) != 0) continue;
      FT_Select_Charmap(f, FT_ENCODING_UNICODE);
      impl->fallbacks.push_back(f);
    }
  }
  for (FT_Face f : impl->fallbacks) {
    if ((index = FT_Get_Char_Index(f, codepoint)) != 0) return f;
  }
  return nullptr;
}

// Returns the cached glyph or rasterises it into the atlas. Failures and invisible characters are
// cached as well, with no size and no advance, so they are not tried again.
const Font::GlyphInfo& Font::GetGlyph(uint32_t codepoint, int bucket) {
  // The bucket fills the upper 32 bits and the character the lower, so each raster size has its
  // own entry.
  uint64_t key = (uint64_t(bucket) << 32) | codepoint;
  if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
  GlyphInfo g;
  if (IsInvisibleFormat(codepoint)) return glyphs[key] = g;
  SetBucket(bucket);
  FT_Face face = impl->face;
  g.index = FT_Get_Char_Index(face, codepoint);
  if (g.index == 0 && codepoint > 0x20) {
    uint32_t fallbackIndex = 0;
    if (FT_Face fallback = FallbackFor(codepoint, fallbackIndex)) {
      face = fallback;
      FT_Set_Pixel_Sizes(face, 0, FT_UInt(bucket));
      // Index 0 keeps kerning (a pair of the display font's own glyphs) away from it.
      if (FT_Load_Glyph(face, fallbackIndex, FT_LOAD_RENDER) != 0) return glyphs[key] = g;
    }
  }
  // A fallback glyph is already rendered in its own face's slot. With no fallback, index 0 draws
  // the display font's missing-glyph picture.
  if (face == impl->face && FT_Load_Glyph(face, g.index, FT_LOAD_RENDER) != 0) return glyphs[key] = g;
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bmp = slot->bitmap;
  // FreeType counts advances in 1/64 pixel: 640 is 10 pixels.
  g.advance = float(slot->advance.x) / 64.0f;
  g.bearingX = float(slot->bitmap_left);
  g.bearingY = float(slot->bitmap_top);
  g.w = int(bmp.width);
  g.h = int(bmp.rows);
  // A space has an advance but no bitmap, so it takes no atlas room.
  if (g.w > 0 && g.h > 0) {
    if (!Pack(g.w, g.h, g.x, g.y)) {
      if (atlas->GetHeight() < ATLAS_MAX_HEIGHT) {
        // Grow downwards: existing glyphs keep their pixel places (their uvs are made at layout time).
        auto grown = std::make_shared<Texture>(atlas->GetWidth(), atlas->GetHeight() * 2);
        std::vector<uint8_t> pixels(grown->GetPixels().size(), 0);
        // With the width unchanged, every old pixel keeps its offset and one straight copy fills
        // the upper half.
        std::copy(atlas->GetPixels().begin(), atlas->GetPixels().end(), pixels.begin());
        grown->SetPixels(std::move(pixels));
        atlas = grown;
      } else {
        // Full at the largest size: start over; glyphs in use come back on their next layout.
        glyphs.clear();
        atlas->SetPixels(std::vector<uint8_t>(atlas->GetPixels().size(), 0));
        shelfX = shelfY = 1;
        shelfHeight = 0;
      }
      // A glyph that still finds no room keeps its advance, so it leaves a gap in the line.
      if (!Pack(g.w, g.h, g.x, g.y)) g.w = g.h = 0;
    }
    if (g.w > 0) {
      std::vector<uint8_t>& pixels = atlas->EditPixels();
      for (int row = 0; row < g.h; ++row) {
        // Rows are pitch bytes apart, which can be more than the glyph's width.
        const unsigned char* src = bmp.buffer + row * bmp.pitch;
        uint8_t* dst = &pixels[(size_t(g.y + row) * size_t(atlas->GetWidth()) + size_t(g.x)) * 4];
        for (int col = 0; col < g.w; ++col) {
          // White with the coverage in alpha, so the colour can come from the text when it is
          // drawn.
          dst[col * 4 + 0] = 255;
          dst[col * 4 + 1] = 255;
          dst[col * 4 + 2] = 255;
          dst[col * 4 + 3] = src[col];
        }
      }
    }
  }
  return glyphs[key] = g;
}

glm::vec2 Font::Measure(std::string_view utf8, float size, float lineSpacing) {
  // With size as the raster size, the extent agrees with Layout when that lands in the same
  // bucket.
  return LayoutInto(utf8, size, TextAlignment::Left, lineSpacing, size, nullptr);
}

glm::vec2 Font::Layout(std::string_view utf8, float size, TextAlignment alignment, float lineSpacing,
                       float rasterPixels, std::vector<PlacedGlyph>& out) {
  out.clear();
  return LayoutInto(utf8, size, alignment, lineSpacing, rasterPixels, &out);
}

// Lays text out in a box whose top-left corner is the origin, with y pointing up, and returns the
// box's extent. The first pass finds the line widths that alignment needs; the second places
// glyphs and is skipped when out is null. Both passes must apply the same kerning and advances, or
// lines would drift from their measured widths.
glm::vec2 Font::LayoutInto(std::string_view utf8, float size, TextAlignment alignment, float lineSpacing,
                           float rasterPixels, std::vector<PlacedGlyph>* out) {
  DecodeUtf8(utf8, scratchCodepoints);
  int bucket = RasterBucket(rasterPixels);
  bool kerning = FT_HAS_KERNING(impl->face);
  // First every glyph exists, so a growing atlas cannot change uvs already handed out.
  for (uint32_t cp : scratchCodepoints) {
    if (cp != '\n') GetGlyph(cp, bucket);
  }
  // Cached glyphs return without touching the face, so it may still have another size, and kerning
  // depends on that size.
  SetBucket(bucket);
  float scale = size / float(bucket);
  auto kern = [&](uint32_t left, uint32_t right) {
    if (!kerning) return 0.0f;
    FT_Vector k{0, 0};
    FT_Get_Kerning(impl->face, left, right, FT_KERNING_DEFAULT, &k);
    return float(k.x) / 64.0f;
  };
  scratchLineWidths.clear();
  float pen = 0;
  uint32_t previous = 0;
  for (uint32_t cp : scratchCodepoints) {
    if (cp == '\n') {
      scratchLineWidths.push_back(pen * scale);
      pen = 0;
      previous = 0;
      continue;
    }
    const GlyphInfo& g = glyphs[(uint64_t(bucket) << 32) | cp];
    // Index 0 means no left neighbour: the line start, a fallback glyph or an invisible character.
    if (previous) pen += kern(previous, g.index);
    pen += g.advance;
    previous = g.index;
  }
  // The last line has no newline to close it. Empty text therefore measures one line high and zero
  // wide, and the list is never empty below.
  scratchLineWidths.push_back(pen * scale);
  float width = *std::max_element(scratchLineWidths.begin(), scratchLineWidths.end());
  float lineHeight = lineHeightPerEm * size * lineSpacing;
  float height = lineHeight * float(scratchLineWidths.size());

  if (!out) return {width, height};
  float atlasW = float(atlas->GetWidth()), atlasH = float(atlas->GetHeight());
  float align = alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Center ? 0.5f : 1.0f;
  size_t line = 0;
  // Leading above the first line is split evenly so a single line sits centred in its box.
  float baseline = -(ascenderPerEm * size + (lineHeight - lineHeightPerEm * size) * 0.5f);
  // Shifts each line by its share of the spare width: a line of 60 in a box of 100 starts at 20
  // when centred.
  float x = (width - scratchLineWidths[0]) * align;
  previous = 0;
  for (uint32_t cp : scratchCodepoints) {
    if (cp == '\n') {
      ++line;
      baseline -= lineHeight;
      x = (width - scratchLineWidths[line]) * align;
      previous = 0;
      continue;
    }
    const GlyphInfo& g = glyphs[(uint64_t(bucket) << 32) | cp];
    if (previous) x += kern(previous, g.index) * scale;
    previous = g.index;
    if (g.w > 0 && g.h > 0) {
      PlacedGlyph p;
      p.min = {x + g.bearingX * scale, baseline + (g.bearingY - float(g.h)) * scale};
      p.max = {p.min.x + float(g.w) * scale, baseline + g.bearingY * scale};
      // Atlas rows run downwards while layout y runs up, so the rectangle's lower edge takes the
      // larger v.
      p.uvMin = {float(g.x) / atlasW, float(g.y + g.h) / atlasH};
      p.uvMax = {float(g.x + g.w) / atlasW, float(g.y) / atlasH};
      out->push_back(p);
    }
    x += g.advance * scale;
  }
  return {width, height};
}

glm::vec2 Font::AnchorOffset(TextAnchor anchor, glm::vec2 extent) {
  // Reads the anchor as a cell of a 3 by 3 grid, numbered row by row from the top left. Value 4 is
  // the centre: an extent of (100, 40) gives (-50, 20), which brings the box's middle to the
  // origin.
  int column = int(anchor) % 3, row = int(anchor) / 3;
  return {-extent.x * 0.5f * float(column), extent.y * 0.5f * float(row)};
}

}  // namespace engine

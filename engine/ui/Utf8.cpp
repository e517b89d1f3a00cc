/*
 * Decodes, encodes, cleans and cuts UTF-8 by byte offset. The walks over a text all go through
 * Next, which moves at least one byte on any input, so they end and agree on where characters
 * start. Sanitize pairs Next with Append to re-encode what was decoded.
 */
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// `offset` must be below the text's size, as the lead byte is read unchecked. The lead byte gives
// the length and the first bits, and each following byte adds six: E2 82 AC gives 2, then 0x82,
// then 0x20AC. `minimum` is the smallest value that needs that length.
char32_t Utf8::Next(std::string_view text, size_t& offset) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(offset);
  size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++offset;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++offset;
    return REPLACEMENT;
  }
  if (offset + length > text.size()) {
    ++offset;
    return REPLACEMENT;
  }
  for (size_t i = 1; i < length; ++i) {
    // Only the lead byte is skipped, so a valid character after a broken sequence survives: C3 41
    // decodes to REPLACEMENT, then "A".
    if (!IsContinuation(byte(offset + i))) {
      ++offset;
      return REPLACEMENT;
    }
    cp = (cp << 6) | (byte(offset + i) & 0x3F);
  }
  // Overlong forms, surrogates and values past the Unicode range are not characters.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++offset;
    return REPLACEMENT;
  }
  offset += length;
  return cp;
}

void Utf8::Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf8::Sanitize(std::string_view text) {
  std::string out;
  // Only a first estimate: an invalid byte grows to the three bytes of REPLACEMENT.
  out.reserve(text.size());
  size_t offset = 0;
  while (offset < text.size()) Append(out, Next(text, offset));
  return out;
}

size_t Utf8::Utf16Length(std::string_view text) {
  size_t units = 0;
  size_t offset = 0;
  while (offset < text.size()) units += Next(text, offset) > 0xFFFF ? 2 : 1;
  return units;
}

std::string_view Utf8::TruncateToUtf16Units(std::string_view text, size_t units) {
  size_t offset = 0;
  size_t used = 0;
  while (offset < text.size()) {
    // Decoding moves a copy, so `offset` stays at the end of the last character that fitted. With
    // 3 units and two characters of 2 units each, one is kept.
    size_t next = offset;
    const size_t cost = Next(text, next) > 0xFFFF ? 2 : 1;
    if (used + cost > units) break;
    used += cost;
    offset = next;
  }
  return text.substr(0, offset);
}

// An offset inside a character gives that character's start: in a one-byte character followed by a
// two-byte one, offsets 2 and 3 both give 1. The walk starts at 0, so its cost grows with the
// offset.
size_t Utf8::PreviousBoundary(std::string_view text, size_t offset) {
  if (offset > text.size()) offset = text.size();
  // Decode forward: stepping back over continuation bytes would misjudge invalid sequences.
  size_t at = 0;
  size_t previous = 0;
  while (at < offset) {
    previous = at;
    Next(text, at);
  }
  return previous;
}

size_t Utf8::NextBoundary(std::string_view text, size_t offset) {
  if (offset >= text.size()) return text.size();
  Next(text, offset);
  return offset;
}

}  // namespace engine

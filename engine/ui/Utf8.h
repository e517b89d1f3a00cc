#pragma once
// UTF-8 text helpers: decoding, cleaning and measuring in UTF-16 units, cutting on character bounds.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  /// The replacement character put in place of bytes that are not valid UTF-8.
  static constexpr char32_t REPLACEMENT = 0xFFFD;

  /// Decodes the code point at `offset` and advances `offset` past it. An invalid or truncated sequence
  /// yields REPLACEMENT and advances one byte, so decoding always makes progress.
  static char32_t Next(std::string_view text, size_t& offset);
  /// Appends the UTF-8 form of `cp` (surrogates and values past U+10FFFF become REPLACEMENT).
  static void Append(std::string& out, char32_t cp);
  /// The text with every invalid sequence replaced by REPLACEMENT: always valid UTF-8.
  static std::string Sanitize(std::string_view text);
  /// Length in UTF-16 code units: characters above U+FFFF count 2.
  static size_t Utf16Length(std::string_view text);
  /// The longest prefix of whole characters that fits in `units` UTF-16 code units. A character that
  /// needs a surrogate pair is kept whole or dropped, never split.
  static std::string_view TruncateToUtf16Units(std::string_view text, size_t units);
  /// Byte offset of the start of the character that ends at `offset` (0 when `offset` is 0).
  static size_t PreviousBoundary(std::string_view text, size_t offset);
  /// The next character boundary after `offset` (the text's size at the end).
  static size_t NextBoundary(std::string_view text, size_t offset);
};

}  // namespace engine

/*
 * Appends JSON straight to one string, with no tree in between. BeforeValue decides on the comma
 * ahead of each key and value, using a stack with one flag per open object or array plus a flag
 * for a key still waiting for its value. Nothing checks the nesting: the caller pairs each Begin
 * with its End, and closes the object that JsonLineFile::BeginRecord leaves open before appending
 * the record.
 */
#include "engine/platform/JsonWriter.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

namespace engine {

namespace {

constexpr std::string_view REPLACEMENT = "\\ufffd";

// Length of the valid UTF-8 sequence at `s[i]`, or 0 if it is not one (overlong forms and
// surrogates included), so the file always holds text a JSON reader accepts.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t len = 0;
  uint32_t cp = 0;
  if (b0 < 0x80) return 1;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by length, the smallest code point that needs that many bytes. C3 A9 gives (3 << 6) |
  // 0x29 = 0xE9, at least 0x80, so it passes with length 2; C0 AF gives 0x2F, which fits in one
  // byte, so it is refused as overlong.
  static constexpr uint32_t MIN_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < MIN_FOR_LENGTH[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string JsonWriter::Quote(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 2);
  out += '"';
  for (size_t i = 0; i < value.size();) {
    const auto c = static_cast<unsigned char>(value[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += fmt::format("\\u{:04x}", c);
        } else if (size_t len = Utf8SequenceLength(value, i); len == 0) {
          // Only one byte is skipped after a bad one, so good text right behind it survives; a
          // lone E2 82 at the end becomes two replacements.
          out += REPLACEMENT;
        } else {
          out.append(value.substr(i, len));
          i += len;
          continue;
        }
    }
    ++i;
  }
  out += '"';
  return out;
}

// In {"a":1,"b":2} the comma is written by Key("b"), which finds the level no longer first. The
// value 2 then finds afterKey set, clears it and adds no comma.
void JsonWriter::BeforeValue() {
  if (afterKey) {
    afterKey = false;
    return;
  }
  if (!firstInLevel.empty()) {
    if (!firstInLevel.back()) text += ',';
    firstInLevel.back() = false;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  text += '{';
  // The new level gets its own flag; the outer one was already cleared by BeforeValue, so a
  // sibling after this object gets its comma.
  firstInLevel.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  text += '}';
  firstInLevel.pop_back();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  text += '[';
  firstInLevel.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  text += ']';
  firstInLevel.pop_back();
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  BeforeValue();
  text += Quote(name);
  text += ':';
  afterKey = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
  BeforeValue();
  text += Quote(value);
  return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
  BeforeValue();
  text += fmt::format("{}", value);
  return *this;
}

JsonWriter& JsonWriter::Double(double value) {
  BeforeValue();
  // The shortest text that reads back as the same double.
  text += std::isfinite(value) ? fmt::format("{}", value) : "null";
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  text += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  text += "null";
  return *this;
}

}  // namespace engine

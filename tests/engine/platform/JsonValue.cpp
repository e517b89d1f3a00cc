/*
 * Turns JSON text into a tree of JsonValue nodes by recursive descent. JsonValue::Parse sets a
 * Parser over the text; its methods share one cursor, pos, which never moves back, and ParseValue
 * chooses a branch by the next character and calls itself for members and items. A failure is an
 * empty optional that the callers pass up, so a half-built tree is dropped. The parser holds a
 * view, so the text must stay alive during the call.
 */
#include "tests/engine/platform/JsonValue.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace platformtest {

namespace {

class Parser {
 public:
  explicit Parser(std::string_view t) : text(t) {}

  std::optional<JsonValue> ParseAll() {
    auto v = ParseValue();
    SkipSpace();
    // Text left over after the value fails the whole parse: "1 2" stops with pos at 2 of 3.
    if (!v || pos != text.size()) return std::nullopt;
    return v;
  }

 private:
  void SkipSpace() {
    while (pos < text.size() &&
           (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
      ++pos;
  }
  // Skips spaces even when the character then differs, so a failed Eat may still have moved pos.
  bool Eat(char c) {
    SkipSpace();
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  // substr shortens the count near the end of the text, so a cut-off word compares unequal instead
  // of reading past it. pos moves on a full match alone.
  bool Literal(std::string_view word) {
    if (text.substr(pos, word.size()) != word) return false;
    pos += word.size();
    return true;
  }
  // Example: 0xE9 takes the second branch and gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
  static void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  std::optional<std::string> ParseString() {
    if (!Eat('"')) return std::nullopt;
    std::string out;
    while (pos < text.size()) {
      const char c = text[pos++];
      if (c == '"') return out;
      // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
      // characters without the cast.
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos >= text.size()) return std::nullopt;
      const char e = text[pos++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (pos + 4 > text.size()) return std::nullopt;
          const std::string hex(text.substr(pos, 4));
          char* end = nullptr;
          const auto cp = static_cast<uint32_t>(std::strtoul(hex.c_str(), &end, 16));
          // strtoul stops at the first character that is no hex digit, so "00g1" leaves end two
          // short of the four needed.
          if (end != hex.c_str() + 4) return std::nullopt;
          pos += 4;
          AppendUtf8(out, cp);
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }
  std::optional<JsonValue> ParseValue() {
    SkipSpace();
    if (pos >= text.size()) return std::nullopt;
    const char c = text[pos];
    JsonValue v;
    if (c == '{') {
      ++pos;
      JsonValue::Object obj;
      if (!Eat('}')) {
        // A comma promises another member, so a trailing one fails when ParseString finds no
        // quote.
        do {
          auto key = ParseString();
          if (!key || !Eat(':')) return std::nullopt;
          auto member = ParseValue();
          if (!member) return std::nullopt;
          // Members stay in text order and a repeated key is kept; Find then returns the first.
          obj.emplace_back(std::move(*key), std::move(*member));
        } while (Eat(','));
        if (!Eat('}')) return std::nullopt;
      }
      v.value = std::move(obj);
    } else if (c == '[') {
      ++pos;
      JsonValue::Array arr;
      if (!Eat(']')) {
        do {
          auto item = ParseValue();
          if (!item) return std::nullopt;
          arr.push_back(std::move(*item));
        } while (Eat(','));
        if (!Eat(']')) return std::nullopt;
      }
      v.value = std::move(arr);
    } else if (c == '"') {
      auto s = ParseString();
      if (!s) return std::nullopt;
      v.value = std::move(*s);
    } else if (Literal("true")) {
      v.value = true;
    } else if (Literal("false")) {
      v.value = false;
    } else if (Literal("null")) {
      v.value = nullptr;
    } else {
      // strtod needs a terminating null, which a view does not promise, hence the copy.
      const std::string rest(text.substr(pos));
      char* end = nullptr;
      const double d = std::strtod(rest.c_str(), &end);
      // This also turns away a stray character such as the ']' in "[1,]", since no digits are
      // converted.
      if (end == rest.c_str()) return std::nullopt;
      pos += static_cast<size_t>(end - rest.c_str());
      v.value = d;
    }
    return v;
  }

  std::string_view text;
  size_t pos = 0;
};

}  // namespace

std::optional<JsonValue> JsonValue::Parse(std::string_view text) { return Parser(text).ParseAll(); }

// The pointer leads into this value, so it is good only while the value lives unchanged.
const JsonValue* JsonValue::Find(std::string_view key) const {
  if (!std::holds_alternative<Object>(value)) return nullptr;
  for (const auto& [k, v] : AsObject()) {
    if (k == key) return &v;
  }
  return nullptr;
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
  if (const JsonValue* v = Find(key)) return *v;
  throw std::out_of_range("no JSON member " + std::string(key));
}

std::vector<std::optional<JsonValue>> ReadJsonLines(const std::string& path) {
  std::vector<std::optional<JsonValue>> out;
  std::ifstream in(path);
  // A blank line also gives an empty entry, so out[i] stays line i + 1; a file that does not open
  // gives an empty vector.
  for (std::string line; std::getline(in, line);) out.push_back(JsonValue::Parse(line));
  return out;
}

}  // namespace platformtest

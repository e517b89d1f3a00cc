#include "app/InputRecord.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>

namespace rr {

namespace {

constexpr std::pair<engine::Key, std::string_view> KEY_NAMES[] = {
    {engine::Key::A, "A"},         {engine::Key::D, "D"},           {engine::Key::Left, "Left"},
    {engine::Key::Right, "Right"}, {engine::Key::Escape, "Escape"},
};

// Pixel coordinates stay within this range; anything beyond is not a screen position.
constexpr float MAX_PIXEL = 1e6f;
constexpr size_t MAX_LINE = 256;

std::vector<std::string_view> SplitSpaces(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    const size_t end = line.find(' ', i);
    const size_t stop = end == std::string_view::npos ? line.size() : end;
    words.push_back(line.substr(i, stop - i));
    i = stop;
  }
  return words;
}

template <typename T>
bool ParseNumber(std::string_view word, T& value) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last;
}

}  // namespace

std::optional<engine::Key> InputRecord::KeyFromName(std::string_view name) {
  for (const auto& [key, keyName] : KEY_NAMES) {
    if (keyName == name) return key;
  }
  return std::nullopt;
}

std::string_view InputRecord::KeyName(engine::Key key) {
  for (const auto& [k, keyName] : KEY_NAMES) {
    if (k == key) return keyName;
  }
  return "";
}

bool InputRecord::IsRecordedKey(engine::Key key) { return !KeyName(key).empty(); }

std::optional<InputRecord> InputRecord::Parse(std::istream& in, std::string& error) {
  InputRecord record;
  std::string line;
  long long lineNumber = 0;
  long long lastFrame = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.size() > MAX_LINE) return fail("line too long");
    if (lineNumber == 1) {
      if (line != HEADER) return fail("expected the header '" + std::string(HEADER) + "'");
      continue;
    }
    if (line.empty()) continue;
    const auto words = SplitSpaces(line);
    Entry entry;
    if (words.size() < 2 || !ParseNumber(words[0], entry.frame) || entry.frame < 1)
      return fail("expected a frame number of at least 1, then 'tap' or 'key'");
    if (entry.frame < lastFrame)
      return fail("frame " + std::string(words[0]) + " comes before the previous one");
    if (words[1] == "tap") {
      if (words.size() != 4 || !ParseNumber(words[2], entry.pixel.x) || !ParseNumber(words[3], entry.pixel.y))
        return fail("expected '<frame> tap <x> <y>'");
      if (!std::isfinite(entry.pixel.x) || !std::isfinite(entry.pixel.y) ||
          std::fabs(entry.pixel.x) > MAX_PIXEL || std::fabs(entry.pixel.y) > MAX_PIXEL)
        return fail("tap position out of range");
      entry.kind = Entry::Kind::Tap;
    } else if (words[1] == "key") {
      if (words.size() != 3) return fail("expected '<frame> key <name>'");
      const auto key = KeyFromName(words[2]);
      if (!key) return fail("unknown key '" + std::string(words[2]) + "' (A, D, Left, Right or Escape)");
      entry.kind = Entry::Kind::Key;
      entry.key = *key;
    } else {
      return fail("expected 'tap' or 'key', got '" + std::string(words[1]) + "'");
    }
    lastFrame = entry.frame;
    record.entries.push_back(entry);
  }
  if (lineNumber == 0) {
    error = "line 1: empty file, expected the header '" + std::string(HEADER) + "'";
    return std::nullopt;
  }
  return record;
}

void InputRecord::WriteHeader(std::ostream& out) { out << HEADER << "\n"; }

void InputRecord::WriteEntry(std::ostream& out, const Entry& entry) {
  out << entry.frame;
  if (entry.kind == Entry::Kind::Key) {
    out << " key " << KeyName(entry.key) << "\n";
    return;
  }
  // Nine significant digits give back the same float when read.
  char text[64];
  std::snprintf(text, sizeof text, " tap %.9g %.9g\n", entry.pixel.x, entry.pixel.y);
  out << text;
}

}  // namespace rr

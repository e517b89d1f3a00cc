#pragma once
// The human's inputs of a run with their frame numbers, as a text file: a header line, then one
// input per line, frames in order: "<frame> tap <x> <y>" in bottom-left pixels, "<frame> key <name>"
// (with " controller <slot>" after it for a game controller's button), or "<frame> text <a JSON
// string literal>" for typed and pasted text. Replay files come from outside,
// so reading is strict and names the first bad line.

#include <glm/vec2.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace rr {

class InputRecord {
 public:
  static constexpr std::string_view HEADER = "# rimrivals input record 1";
  /// Longest line read: room for a pasted text of many thousands of characters.
  static constexpr size_t MAX_LINE = 1 << 20;
  /// The highest controller slot a record keeps: more controllers than anyone attaches.
  static constexpr int MAX_CONTROLLER_SLOT = 15;

  struct Entry {
    enum class Kind { Tap, Key, Text };
    long long frame = 0;
    Kind kind = Kind::Tap;
    glm::vec2 pixel{0, 0};
    engine::Key key = engine::Key::Unknown;
    /// Valid UTF-8.
    std::string text;
    /// Where a key came from: engine::Input::KEYBOARD or a controller's slot.
    int source = engine::Input::KEYBOARD;
    bool operator==(const Entry&) const = default;
  };

  /// The keys a record holds: the ones the match and the screens read.
  static std::optional<engine::Key> KeyFromName(std::string_view name);
  static std::string_view KeyName(engine::Key key);
  static bool IsRecordedKey(engine::Key key);
  /// Every recorded key, in the order of the file format's documentation.
  static std::vector<engine::Key> RecordedKeys();

  /// Reads a whole record; on the first bad line returns nothing and sets `error` ("line N: ...").
  static std::optional<InputRecord> Parse(std::istream& in, std::string& error);
  /// Writes the header.
  static void WriteHeader(std::ostream& out);
  /// Writes one entry as a line; pixels round-trip exactly, text as a JSON string (invalid bytes become
  /// U+FFFD, as the text field would read them).
  static void WriteEntry(std::ostream& out, const Entry& entry);

  const std::vector<Entry>& GetEntries() const { return entries; }
  void Add(const Entry& entry) { entries.push_back(entry); }

 private:
  std::vector<Entry> entries;
};

}  // namespace rr

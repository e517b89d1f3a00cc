#pragma once
// The human's inputs of a run with their frame numbers, as a text file: a header line, then one line
// each, frames in order. A frame's lines come in this order:
//   "<frame> time <seconds>"                  how long the frame took (a record has all or none);
//   "<frame> screen <width> <height> <dpi>"   the screen in pixels from this frame on, when it changed;
//   its inputs: "<frame> tap <x> <y>" in window pixels from the top-left corner (as the trace gives
//   button centres; a version 1 record counts y from the bottom), "<frame> key <name>" (with
//   " controller <slot>" after it for a game controller's button), or "<frame> text <a JSON string
//   literal>" for typed and pasted text.
// Replay files come from outside, so reading is strict, bounded in size, and names the first bad line.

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
  /// The header written: taps count y from the top, like the trace's button spots.
  static constexpr std::string_view HEADER = "# rimrivals input record 2";
  /// The first version's header, still read: its taps count y from the bottom.
  static constexpr std::string_view HEADER_V1 = "# rimrivals input record 1";
  /// Longest line read: room for a pasted text of many thousands of characters.
  static constexpr size_t MAX_LINE = 1 << 20;
  /// The highest controller slot a record keeps: more controllers than anyone attaches.
  static constexpr int MAX_CONTROLLER_SLOT = 15;
  /// Largest file read: hours of play at any frame rate.
  static constexpr size_t MAX_BYTES = size_t(64) << 20;
  /// Longest frame time kept: a run that stalls longer goes on as if the frame took this long.
  static constexpr float MAX_FRAME_TIME = 3600;
  /// Largest screen side, in pixels: beyond a window across several displays.
  static constexpr int MAX_SCREEN_SIDE = 1 << 16;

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

  /// The screen a run had from `frame` on.
  struct Screen {
    long long frame = 1;
    int width = 0;
    int height = 0;
    float dpi = 0;
    bool operator==(const Screen&) const = default;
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
  /// Writes the time of `frame`; the seconds round-trip exactly.
  static void WriteFrameTime(std::ostream& out, long long frame, float seconds);
  static void WriteScreen(std::ostream& out, const Screen& screen);

  const std::vector<Entry>& GetEntries() const { return entries; }
  void Add(const Entry& entry) { entries.push_back(entry); }
  /// Frames 1..N have a recorded time; 0 for a record made before frame times were kept.
  long long GetTimedFrames() const { return static_cast<long long>(frameTimes.size()); }
  /// True when the taps count y from the top of the window (version 2), false for version 1.
  bool TapsFromTop() const { return tapsFromTop; }
  /// A tap as the engine takes it (y from the bottom) from a tap as this record holds it.
  glm::vec2 ToEnginePixel(glm::vec2 pixel, float screenHeight) const {
    return tapsFromTop ? glm::vec2{pixel.x, screenHeight - pixel.y} : pixel;
  }
  /// The recorded time of `frame`, if the record has it.
  std::optional<float> GetFrameTime(long long frame) const;
  /// The screen changes, in frame order.
  const std::vector<Screen>& GetScreens() const { return screens; }

 private:
  bool tapsFromTop = true;
  std::vector<Entry> entries;
  std::vector<float> frameTimes;
  std::vector<Screen> screens;
};

}  // namespace rr

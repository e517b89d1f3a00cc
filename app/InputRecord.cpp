/*
 * Converts recorded input to lines of text and back. Parse takes a header, then lines made of a
 * frame number, a word and its values; it checks each against the lines before it and gives up at
 * the first bad one, naming its line number. Times, screens and inputs end up in separate lists of
 * the record. The Write functions produce the same line forms one at a time and leave the order to
 * their caller. Both directions share one table of key names.
 */
#include "app/InputRecord.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>

#include "engine/platform/JsonWriter.h"
#include "engine/ui/Utf8.h"

namespace rr {

namespace {

constexpr std::pair<engine::Key, std::string_view> KEY_NAMES[] = {
    {engine::Key::A, "A"},
    {engine::Key::D, "D"},
    {engine::Key::Left, "Left"},
    {engine::Key::Right, "Right"},
    {engine::Key::Escape, "Escape"},
    {engine::Key::Return, "Return"},
    {engine::Key::Backspace, "Backspace"},
};

// Pixel coordinates stay within this range; anything beyond is not a screen position.
constexpr float MAX_PIXEL = 1e6f;
// Beyond any display's density.
constexpr float MAX_DPI = 10000;
// Where a line stands within its frame.
constexpr int TIME_PART = 0;
constexpr int SCREEN_PART = 1;
// The three values rise in the order the lines of a frame must take, because Parse compares them
// with <.
constexpr int INPUT_PART = 2;

// The words are views into the line, so they hold only while it is unchanged. Runs of spaces give
// no empty words.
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

// Refuses a sign, which ParseNumber would let through for a signed type.
bool AllDigits(std::string_view word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// The whole word must be the number: "12x" stops before its end and fails, as does an empty word.
template <typename T>
bool ParseNumber(std::string_view word, T& value) {
  const char* first = word.data();
  const char* last = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last;
}

// The end pointer is compared as well, since from_chars accepts a shorter run: "12g4" would
// otherwise read as 0x12.
bool ParseHex4(std::string_view s, size_t at, char32_t& value) {
  if (at + 4 > s.size()) return false;
  unsigned v = 0;
  auto [ptr, ec] = std::from_chars(s.data() + at, s.data() + at + 4, v, 16);
  if (ec != std::errc() || ptr != s.data() + at + 4) return false;
  value = v;
  return true;
}

// One JSON string literal and nothing else: the escapes of the standard, surrogate pairs whole, no raw
// control characters, valid UTF-8 throughout.
bool ParseJsonString(std::string_view s, std::string& out, std::string& why) {
  if (s.size() < 2 || s.front() != '"') {
    why = "expected a JSON string in double quotes";
    return false;
  }
  out.clear();
  size_t i = 1;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"') {
      if (i + 1 != s.size()) {
        why = "text after the closing quote";
        return false;
      }
      return true;
    }
    if (c < 0x20) {
      why = "a control character inside the string (escape it)";
      return false;
    }
    if (c != '\\') {
      size_t next = i;
      const char32_t cp = engine::Utf8::Next(s, next);
      // A replacement character may stand for bad bytes or be truly present in the text. Only its
      // own three-byte encoding is accepted as the real one.
      if (cp == engine::Utf8::REPLACEMENT && s.substr(i, next - i) != "\xEF\xBF\xBD") {
        why = "bytes that are not UTF-8 inside the string";
        return false;
      }
      out.append(s.substr(i, next - i));
      i = next;
      continue;
    }
    // A backslash as the last byte has nothing to escape; leaving the loop reports the missing
    // closing quote.
    if (i + 1 >= s.size()) break;
    const char e = s[i + 1];
    i += 2;
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        char32_t cp = 0;
        if (!ParseHex4(s, i, cp)) {
          why = "\\u needs four hex digits";
          return false;
        }
        i += 4;
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
          why = "a lone low surrogate";
          return false;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          char32_t low = 0;
          // Here i is just past the high half's digits, so the low half needs a backslash at i, a
          // 'u' at i + 1 and its digits from i + 2: six characters in all.
          if (i + 1 >= s.size() || s[i] != '\\' || s[i + 1] != 'u' || !ParseHex4(s, i + 2, low) ||
              low < 0xDC00 || low > 0xDFFF) {
            why = "a high surrogate without its low half";
            return false;
          }
          i += 6;
          // Each half carries ten bits. For D83D DE00 that is 0x10000 + (0x3D << 10) + 0x200 =
          // 0x1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        engine::Utf8::Append(out, cp);
        break;
      }
      default: why = std::string("unknown escape \\") + e; return false;
    }
  }
  why = "the string has no closing quote";
  return false;
}

// A line of at most `limit` bytes; a longer one is consumed and reported, never held whole.
bool ReadLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
  line.clear();
  tooLong = false;
  bool any = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    any = true;
    if (c == '\n') return true;
    if (line.size() < limit)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
  }
  // True for a last line without a newline, false only when the stream had no byte left, so a
  // final newline adds no empty line.
  return any;
}

}  // namespace

std::optional<engine::Key> InputRecord::KeyFromName(std::string_view name) {
  for (const auto& [key, keyName] : KEY_NAMES) {
    if (keyName == name) return key;
  }
  return std::nullopt;
}

// Gives an empty name for a key outside the table, which is how IsRecordedKey tells the two apart.
std::string_view InputRecord::KeyName(engine::Key key) {
  for (const auto& [k, keyName] : KEY_NAMES) {
    if (k == key) return keyName;
  }
  return "";
}

bool InputRecord::IsRecordedKey(engine::Key key) { return !KeyName(key).empty(); }

std::vector<engine::Key> InputRecord::RecordedKeys() {
  std::vector<engine::Key> keys;
  for (const auto& [key, name] : KEY_NAMES) keys.push_back(key);
  return keys;
}

// Returns nothing on failure, with error set; a partly filled record never reaches the caller.
std::optional<InputRecord> InputRecord::Parse(std::istream& in, std::string& error) {
  InputRecord record;
  std::string line;
  long long lineNumber = 0;
  // Below the smallest frame allowed, so the first line after the header passes the order checks.
  long long lastFrame = 0;
  // Where the previous line stands within its frame: the time, the screen, then the inputs.
  int lastPart = -1;
  size_t bytes = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  bool tooLong = false;
  while (ReadLine(in, line, MAX_LINE, tooLong)) {
    ++lineNumber;
    if (tooLong) return fail("line too long");
    // The extra one counts the newline that ReadLine dropped.
    bytes += line.size() + 1;
    if (bytes > MAX_BYTES)
      return fail("the record is larger than " + std::to_string(MAX_BYTES >> 20) + " MiB");
    if (lineNumber == 1) {
      // Either header is accepted and the lines below are parsed alike; only tapsFromTop keeps the
      // difference.
      if (line == HEADER_V1) {
        record.tapsFromTop = false;
      } else if (line != HEADER) {
        return fail("expected the header '" + std::string(HEADER) + "'");
      }
      continue;
    }
    if (line.empty()) continue;
    const auto words = SplitSpaces(line);
    Entry entry;
    if (words.size() < 2 || !ParseNumber(words[0], entry.frame) || entry.frame < 1)
      return fail("expected a frame number of at least 1, then 'time', 'screen', 'tap', 'key' or 'text'");
    if (entry.frame < lastFrame)
      return fail("frame " + std::string(words[0]) + " comes before the previous one");
    const std::string frame(words[0]);
    // An unknown word counts as an input here and is refused by the last branch below.
    const int part = words[1] == "time" ? TIME_PART : words[1] == "screen" ? SCREEN_PART : INPUT_PART;
    // Within a frame, time, screen, tap, tap is fine. A time after a tap (0 < 2) or a second
    // screen (1 == 1) is not; only inputs may repeat.
    if (entry.frame == lastFrame && (part < lastPart || (part == lastPart && part != INPUT_PART))) {
      if (part == lastPart) return fail("a second '" + std::string(words[1]) + "' line for frame " + frame);
      return fail("frame " + frame + " has its time first, then its screen, then its inputs");
    }
    // Applies once the record has any time: with times for frames 1 to 3, a tap at frame 4 is
    // refused. A record without times skips this.
    if (part != TIME_PART && record.GetTimedFrames() > 0 && entry.frame > record.GetTimedFrames())
      return fail("frame " + frame + " has no time (a record with frame times has one for every frame)");
    if (part == TIME_PART) {
      float seconds = 0;
      if (words.size() != 3 || !ParseNumber(words[2], seconds))
        return fail("expected '<frame> time <seconds>'");
      // The finite test is needed because from_chars reads "nan", and a NaN would slip through
      // both range comparisons.
      if (!std::isfinite(seconds) || seconds < 0 || seconds > MAX_FRAME_TIME)
        return fail("frame time out of range (0 to " + std::to_string(int(MAX_FRAME_TIME)) + " seconds)");
      // Times start at frame 1 without gaps, which lets GetFrameTime use frame - 1 as the index. A
      // record that opens with untimed lines cannot gain times later, as frame 1 would then be out
      // of order.
      if (entry.frame != record.GetTimedFrames() + 1)
        return fail("expected the time of frame " + std::to_string(record.GetTimedFrames() + 1) +
                    ": every frame has one, in order");
      record.frameTimes.push_back(seconds);
    } else if (part == SCREEN_PART) {
      Screen screen;
      screen.frame = entry.frame;
      if (words.size() != 5 || !ParseNumber(words[2], screen.width) ||
          !ParseNumber(words[3], screen.height) || !ParseNumber(words[4], screen.dpi))
        return fail("expected '<frame> screen <width> <height> <dpi>'");
      if (screen.width < 1 || screen.height < 1 || screen.width > MAX_SCREEN_SIDE ||
          screen.height > MAX_SCREEN_SIDE || !std::isfinite(screen.dpi) || screen.dpi < 0 ||
          screen.dpi > MAX_DPI)
        return fail("screen out of range (sides of 1 to " + std::to_string(MAX_SCREEN_SIDE) +
                    " pixels, 0 to " + std::to_string(int(MAX_DPI)) + " dpi)");
      record.screens.push_back(screen);
    } else if (words[1] == "tap") {
      if (words.size() != 4 || !ParseNumber(words[2], entry.pixel.x) || !ParseNumber(words[3], entry.pixel.y))
        return fail("expected '<frame> tap <x> <y>'");
      if (!std::isfinite(entry.pixel.x) || !std::isfinite(entry.pixel.y) ||
          std::fabs(entry.pixel.x) > MAX_PIXEL || std::fabs(entry.pixel.y) > MAX_PIXEL)
        return fail("tap position out of range");
      entry.kind = Entry::Kind::Tap;
    } else if (words[1] == "key") {
      const bool fromController = words.size() == 5 && words[3] == "controller";
      if (words.size() != 3 && !fromController)
        return fail("expected '<frame> key <name>' or '<frame> key <name> controller <slot>'");
      // The slot is parsed straight into the entry's source; the digits test comes first so that
      // "-1" cannot pass as a slot.
      if (fromController && (!AllDigits(words[4]) || !ParseNumber(words[4], entry.source) ||
                             entry.source > MAX_CONTROLLER_SLOT))
        return fail("expected a controller slot from 0 to " + std::to_string(MAX_CONTROLLER_SLOT));
      const auto key = KeyFromName(words[2]);
      if (!key) {
        std::string names;
        for (const auto& [k, name] : KEY_NAMES) names += (names.empty() ? "" : ", ") + std::string(name);
        return fail("unknown key '" + std::string(words[2]) + "' (" + names + ")");
      }
      entry.kind = Entry::Kind::Key;
      entry.key = *key;
    } else if (words[1] == "text") {
      // The literal is the rest of the line after one space: it may hold spaces of its own.
      const size_t start = static_cast<size_t>(words[1].data() - line.data()) + words[1].size() + 1;
      std::string why;
      // In "3 text" the word starts at 2, so start is 2 + 4 + 1 = 7, past the line's 6 bytes. The
      // test keeps substr from throwing, and the empty reason becomes "no string".
      if (start > line.size() || !ParseJsonString(std::string_view(line).substr(start), entry.text, why))
        return fail("expected '<frame> text \"...\"': " + (why.empty() ? "no string" : why));
      entry.kind = Entry::Kind::Text;
    } else {
      return fail("expected 'time', 'screen', 'tap', 'key' or 'text', got '" + std::string(words[1]) + "'");
    }
    lastFrame = entry.frame;
    lastPart = part;
    // Times and screens were stored in their branches already. The entry is moved only after its
    // frame number was copied to lastFrame.
    if (part == INPUT_PART) record.entries.push_back(std::move(entry));
  }
  // With no line at all the header check never ran. A file holding just the header is valid and
  // gives an empty record.
  if (lineNumber == 0) {
    error = "line 1: empty file, expected the header '" + std::string(HEADER) + "'";
    return std::nullopt;
  }
  return record;
}

// Frames count from 1; a frame past the last recorded time, or any frame of a record without
// times, gives nothing.
std::optional<float> InputRecord::GetFrameTime(long long frame) const {
  if (frame < 1 || frame > GetTimedFrames()) return std::nullopt;
  return frameTimes[static_cast<size_t>(frame - 1)];
}

void InputRecord::WriteHeader(std::ostream& out) { out << HEADER << "\n"; }

void InputRecord::WriteEntry(std::ostream& out, const Entry& entry) {
  out << entry.frame;
  if (entry.kind == Entry::Kind::Key) {
    out << " key " << KeyName(entry.key);
    // The slot is written only for a controller, which yields the three-word and five-word forms
    // Parse accepts.
    if (entry.source != engine::Input::KEYBOARD) out << " controller " << entry.source;
    out << "\n";
    return;
  }
  if (entry.kind == Entry::Kind::Text) {
    // Sanitized before quoting, because Parse refuses a string whose bytes are not UTF-8.
    out << " text " << engine::JsonWriter::Quote(engine::Utf8::Sanitize(entry.text)) << "\n";
    return;
  }
  // Nine significant digits give back the same float when read.
  char text[64];
  std::snprintf(text, sizeof text, " tap %.9g %.9g\n", entry.pixel.x, entry.pixel.y);
  out << text;
}

// For Parse to accept the result, the caller writes this before the frame's screen and inputs, and
// for every frame from 1 on.
void InputRecord::WriteFrameTime(std::ostream& out, long long frame, float seconds) {
  char text[64];
  std::snprintf(text, sizeof text, " time %.9g\n", seconds);
  out << frame << text;
}

// Belongs after the frame's time and before its inputs, at most once per frame; Parse refuses any
// other order.
void InputRecord::WriteScreen(std::ostream& out, const Screen& screen) {
  char text[96];
  std::snprintf(text, sizeof text, " screen %d %d %.9g\n", screen.width, screen.height, screen.dpi);
  out << screen.frame << text;
}

}  // namespace rr

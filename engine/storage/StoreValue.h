#pragma once
// One stored value as the stores keep it, with the rules for reading it as a given type.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class StoreValue {
 public:
  enum class Kind {
    Integer,  // 64 bits, as an outside SQLite client may write it
    Text,
    Real,  // written by an outside client; the game never reads one
    Blob   // likewise
  };

  static StoreValue Integer(int64_t value);
  static StoreValue Text(std::string value);
  /// `display` is how it is shown (SQLite's own text of the number).
  static StoreValue Real(double value, std::string display);
  static StoreValue Blob(std::string bytes);

  Kind GetKind() const { return kind; }
  /// Meaningful for Kind::Integer only.
  int64_t GetInteger() const { return integer; }
  /// Meaningful for Kind::Real only.
  double GetReal() const { return real; }
  /// The text of Kind::Text, the bytes of Kind::Blob.
  const std::string& GetText() const { return text; }

  /// The value as a 32-bit integer; nothing, with a log line naming `key`, if it is not one.
  std::optional<int32_t> ReadInt(std::string_view key) const;
  /// The value as a text; nothing, with a log line naming `key`, if it is not one.
  std::optional<std::string> ReadString(std::string_view key) const;
  /// The value written out as text: integers in decimal, blobs as an SQL literal (X'00FF').
  std::string ToText() const;

 private:
  StoreValue(Kind kind, int64_t integer, double real, std::string text);

  Kind kind;
  int64_t integer;
  double real;
  std::string text;
};

}  // namespace engine

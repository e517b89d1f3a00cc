#pragma once
// A small JSON reader for tests that read back what the game wrote.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platformtest {

class JsonValue {
 public:
  using Array = std::vector<JsonValue>;
  using Object = std::vector<std::pair<std::string, JsonValue>>;

  /// The value, or null if `text` is not exactly one JSON value (surrounding spaces allowed).
  static std::optional<JsonValue> Parse(std::string_view text);

  bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value); }
  bool IsBool() const { return std::holds_alternative<bool>(value); }
  bool IsNumber() const { return std::holds_alternative<double>(value); }
  bool IsString() const { return std::holds_alternative<std::string>(value); }
  bool AsBool() const { return std::get<bool>(value); }
  double AsNumber() const { return std::get<double>(value); }
  const std::string& AsString() const { return std::get<std::string>(value); }
  const Array& AsArray() const { return std::get<Array>(value); }
  const Object& AsObject() const { return std::get<Object>(value); }
  /// The member `key` of an object, or null.
  const JsonValue* Find(std::string_view key) const;
  /// The member `key`; throws if absent, so a test fails loudly.
  const JsonValue& operator[](std::string_view key) const;

  std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;
};

/// Every line of a file parsed; a line that is not JSON yields null in its place.
std::vector<std::optional<JsonValue>> ReadJsonLines(const std::string& path);

}  // namespace platformtest

#pragma once
// Builds one line of JSON text: objects, arrays and scalars with proper string escaping.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  /// The next member's name; the value call that follows gives its value.
  JsonWriter& Key(std::string_view name);
  JsonWriter& String(std::string_view value);
  JsonWriter& Int(std::int64_t value);
  /// Non-finite numbers have no JSON form and become null.
  JsonWriter& Double(double value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  const std::string& Text() const { return text; }

  /// `value` as a quoted JSON string; bytes that are not valid UTF-8 become U+FFFD.
  static std::string Quote(std::string_view value);

 private:
  void BeforeValue();

  std::string text;
  std::vector<bool> firstInLevel;
  bool afterKey = false;
};

}  // namespace engine

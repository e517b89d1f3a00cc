#include "engine/storage/StoreValue.h"

#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

const char* KindName(StoreValue::Kind kind) {
  switch (kind) {
    case StoreValue::Kind::Integer: return "an integer";
    case StoreValue::Kind::Text: return "a text";
    case StoreValue::Kind::Other: return "a value of another type";
  }
  return "an unknown value";
}

}  // namespace

StoreValue::StoreValue(Kind kind, int64_t integer, std::string text)
    : kind(kind), integer(integer), text(std::move(text)) {}

StoreValue StoreValue::Integer(int64_t value) { return StoreValue(Kind::Integer, value, {}); }

StoreValue StoreValue::Text(std::string value) { return StoreValue(Kind::Text, 0, std::move(value)); }

StoreValue StoreValue::Other(std::string display) { return StoreValue(Kind::Other, 0, std::move(display)); }

std::optional<int32_t> StoreValue::ReadInt(std::string_view key) const {
  if (kind != Kind::Integer) {
    Log::Warn("store: \"{}\" holds {}, not an integer; reading it as absent", key, KindName(kind));
    return std::nullopt;
  }
  // Only an outside client can put a wider integer here; truncating it would invent a value.
  if (integer < std::numeric_limits<int32_t>::min() || integer > std::numeric_limits<int32_t>::max()) {
    Log::Warn("store: \"{}\" holds {}, outside the 32-bit range; reading it as absent", key, integer);
    return std::nullopt;
  }
  return static_cast<int32_t>(integer);
}

std::optional<std::string> StoreValue::ReadString(std::string_view key) const {
  if (kind != Kind::Text) {
    Log::Warn("store: \"{}\" holds {}, not a text; reading it as absent", key, KindName(kind));
    return std::nullopt;
  }
  return text;
}

std::string StoreValue::ToText() const { return kind == Kind::Integer ? std::to_string(integer) : text; }

}  // namespace engine

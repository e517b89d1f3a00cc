/*
 * Builds stored values of four kinds and reads them back with a strict kind check. The factories
 * leave the numeric fields their kind does not use at zero, and `text` serves three kinds: a text
 * itself, a real's display string and a blob's raw bytes. The Read methods convert nothing between
 * kinds: a mismatch is logged under the key and comes back as nullopt, while ToText accepts every
 * kind.
 */
#include "engine/storage/StoreValue.h"

#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The phrases carry their own article because the warnings insert them straight after "holds".
const char* KindName(StoreValue::Kind kind) {
  switch (kind) {
    case StoreValue::Kind::Integer: return "an integer";
    case StoreValue::Kind::Text: return "a text";
    case StoreValue::Kind::Real:
    case StoreValue::Kind::Blob: return "a value of another type";
  }
  return "an unknown value";
}

}  // namespace

StoreValue::StoreValue(Kind kind, int64_t integer, double real, std::string text)
    : kind(kind), integer(integer), real(real), text(std::move(text)) {}

StoreValue StoreValue::Integer(int64_t value) { return StoreValue(Kind::Integer, value, 0, {}); }

StoreValue StoreValue::Text(std::string value) { return StoreValue(Kind::Text, 0, 0, std::move(value)); }

StoreValue StoreValue::Real(double value, std::string display) {
  return StoreValue(Kind::Real, 0, value, std::move(display));
}

StoreValue StoreValue::Blob(std::string bytes) { return StoreValue(Kind::Blob, 0, 0, std::move(bytes)); }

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
  // Lossless after the range check: 2147483647 gets here, 2147483648 does not.
  return static_cast<int32_t>(integer);
}

std::optional<std::string> StoreValue::ReadString(std::string_view key) const {
  if (kind != Kind::Text) {
    Log::Warn("store: \"{}\" holds {}, not a text; reading it as absent", key, KindName(kind));
    return std::nullopt;
  }
  return text;
}

std::string StoreValue::ToText() const {
  switch (kind) {
    case Kind::Integer: return std::to_string(integer);
    case Kind::Blob: {
      // An SQL blob literal, so --print-store output can be pasted back into a client.
      static constexpr char HEX[] = "0123456789ABCDEF";
      std::string display = "X'";
      // Unsigned matters: a negative char would shift to a negative index into HEX. Byte 0xAF
      // gives indexes 10 and 15, so "AF"; an empty blob gives X''.
      for (unsigned char byte : text) {
        display += HEX[byte >> 4];
        display += HEX[byte & 15];
      }
      return display + "'";
    }
    case Kind::Text:
    case Kind::Real: break;
  }
  return text;
}

}  // namespace engine

/*
 * Escapes at most maxLength bytes of the input and, when it had to cut, adds the input's full
 * size.
 */
#include "engine/platform/LogSafe.h"

#include <spdlog/fmt/fmt.h>

namespace engine {

std::string LogSafe(std::string_view text, std::size_t maxLength) {
  const std::string_view kept = text.substr(0, maxLength);
  std::string out;
  out.reserve(kept.size());
  for (char ch : kept) {
    const auto c = static_cast<unsigned char>(ch);
    // The backslash is escaped as well, so a typed \x0a cannot be confused with an escaped line
    // feed.
    if (c < 0x20 || c == 0x7F || ch == '\\')
      out += fmt::format("\\x{:02x}", c);
    else
      out += ch;
  }
  if (text.size() > maxLength) out += fmt::format("... ({} bytes)", text.size());
  return out;
}

}  // namespace engine

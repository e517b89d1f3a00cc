#pragma once
// Outside text made fit for one log line: control characters escaped, length capped.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// The longest outside text that goes into a log line whole.
constexpr std::size_t MAX_LOGGED_TEXT = 512;

/// `text` with control characters written as \xNN (so it cannot forge or split log lines) and, past
/// `maxLength` bytes, cut with a note of the full length.
std::string LogSafe(std::string_view text, std::size_t maxLength = MAX_LOGGED_TEXT);

}  // namespace engine

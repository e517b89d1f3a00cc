#pragma once
// Files the command line reads (a CSV table to check, a recording to replay) come from outside: they
// are read whole, but never past a size cap, so a huge file or a device that never ends (/dev/zero)
// gets a clear error instead of filling memory.

#include <cstddef>
#include <filesystem>
#include <string>

namespace rr {

/// The largest input file read: far beyond any table or recording the game makes.
inline constexpr size_t INPUT_FILE_CAP = 16u << 20;

/// Reads `file` into `text`. False with `error` set ("cannot read F: ..." or "F is larger than 16 MiB")
/// when it cannot be read or holds more than `cap` bytes; at most cap + 64 KiB are ever held.
bool ReadInputFile(const std::filesystem::path& file, size_t cap, std::string& text, std::string& error);

}  // namespace rr

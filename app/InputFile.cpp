/*
 * Reads a whole file through a POSIX descriptor in pieces of up to 64 KiB, giving up as soon as it
 * proves larger than the cap.
 */
#include "app/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rr {

namespace {

std::string Mebibytes(size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

bool ReadInputFile(const std::filesystem::path& file, size_t cap, std::string& text, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // A regular file says its size up front; a device or a pipe is read up to the cap to find out.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uintmax_t>(info.st_size) > cap) {
    ::close(fd);
    error = file.string() + " is larger than " + Mebibytes(cap);
    return false;
  }
  text.clear();
  char buffer[1 << 16];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read is no failure: the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is built before the close, which may overwrite errno.
      error = "cannot read " + file.string() + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    // Tested before the append, so text never grows past the cap; a file of exactly cap bytes
    // passes.
    if (text.size() + static_cast<size_t>(n) > cap) {
      ::close(fd);
      text.clear();
      error = file.string() + " is larger than " + Mebibytes(cap);
      return false;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace rr

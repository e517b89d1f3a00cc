#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

namespace {

// Open-file-description locks: they belong to the open file, not the process, so two opens in one
// process exclude each other too, and closing some other descriptor of the file does not drop them.
flock WholeFile(short type) {
  flock region{};
  region.l_type = type;
  region.l_whence = SEEK_SET;
  return region;
}

long ReadHolder(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  return n > 0 ? std::strtol(text, nullptr, 10) : 0;
}

}  // namespace

FolderLock::Result FolderLock::Take(const std::filesystem::path& file, std::unique_ptr<FolderLock>& lock,
                                    std::string& detail) {
  // No symbolic link is followed: the lock file is ours to make.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    detail = std::strerror(errno);
    return Result::Failed;
  }
  flock region = WholeFile(F_WRLCK);
  if (::fcntl(fd, F_OFD_SETLK, &region) != 0) {
    const int error = errno;
    const long holder = ReadHolder(fd);
    ::close(fd);
    if (error == EAGAIN || error == EACCES) {
      detail = holder > 0 ? "process " + std::to_string(holder) : "";
      return Result::Held;
    }
    detail = std::strerror(error);
    return Result::Failed;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds without the id in it; only the message of a second start is the poorer.
    detail = std::strerror(errno);
  }
  lock.reset(new FolderLock(fd));
  return Result::Taken;
}

std::optional<long> FolderLock::Holder(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  flock region = WholeFile(F_WRLCK);
  std::optional<long> holder;
  if (::fcntl(fd, F_OFD_GETLK, &region) == 0 && region.l_type != F_UNLCK) holder = ReadHolder(fd);
  ::close(fd);
  return holder;
}

FolderLock::~FolderLock() { ::close(fd); }

}  // namespace engine

#pragma once
// One holder at a time for a folder: an advisory lock on a small file in it, which the kernel releases
// when the holder exits in any way, killed included. The file names the holder's process id.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class FolderLock {
 public:
  enum class Result {
    Taken,
    /// Another process holds it.
    Held,
    /// The lock file cannot be made or locked (a read-only folder, say).
    Failed,
  };

  /// Takes the lock on `file` (made if missing, mode 0600). Taken: `lock` holds it until destroyed.
  /// Held: `detail` names the holder's process id when it is known. Failed: `detail` says why.
  static Result Take(const std::filesystem::path& file, std::unique_ptr<FolderLock>& lock,
                     std::string& detail);
  /// The process id of another process that holds the lock on `file`; nothing when none does. Never
  /// makes the file or takes the lock.
  static std::optional<long> Holder(const std::filesystem::path& file);

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd(fd) {}
  int fd;
};

}  // namespace engine

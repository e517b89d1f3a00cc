#pragma once
// The game's save on disk: one SQLite file, store.sqlite3, in the data folder.
//
// Every value is read into memory when the store opens; getters never touch the disk and setters only
// record the change. Flush writes the recorded changes in one short IMMEDIATE transaction and commits it
// with synchronous=FULL, so a flushed change survives the process being killed right after.
//
// A save is never thrown away while any of it can be read. Only a file that SQLite itself calls corrupt
// or not a database (twice, on two connections), or whose kv table is not the store's, is replaced: every
// readable row is first copied into a fresh store, and the old file is kept beside it as
// store.sqlite3.broken-<time>. Any other failure (I/O, a full disk, a lock, too many open files, no
// memory) leaves the file as it is: the game runs on the values in memory and saving is retried.
// A flush waits only a few milliseconds for another process's lock and otherwise fails at once and is
// retried later, so it never stalls a frame.
// Used from the game thread only; it takes no locks of its own.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreValue.h"

namespace engine {

namespace sqlitedb {
enum class Verdict;
}

struct SqliteStoreDef {
  /// The folder that holds store.sqlite3; created if missing. Empty: there is no folder to save in,
  /// and the values live in memory only.
  std::filesystem::path dataDir;
  /// How long a flush waits for another process's write lock, in milliseconds.
  int flushBusyTimeoutMs = 3;
  /// How long opening and the last flush on closing wait for such a lock.
  int patientBusyTimeoutMs = 2000;
  /// After a failed flush, flushes leave the disk alone for this long; Update retries after it.
  int retryIntervalMs = 1000;
  /// The SQLite VFS to use; null for the system's.
  const char* vfs = nullptr;
};

enum class SaveState {
  /// Changes reach the file.
  Saving,
  /// The last save failed; the changes are kept in memory and saving is retried.
  Retrying,
  /// Nothing is written this session: no folder, or a store file that cannot be read is left alone.
  MemoryOnly,
};

class SqliteStore final : public KeyValueStore {
 public:
  static constexpr const char* FILE_NAME = "store.sqlite3";

  /// Opens (or creates) the store. Never fails; GetSaveState says how it went.
  explicit SqliteStore(const SqliteStoreDef& def);
  /// Close().
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  using KeyValueStore::GetInt;
  using KeyValueStore::GetString;

  bool HasKey(const std::string& key) const override;
  std::optional<int32_t> GetInt(const std::string& key) const override;
  void SetInt(const std::string& key, int32_t value) override;
  std::optional<std::string> GetString(const std::string& key) const override;
  void SetString(const std::string& key, std::string value) override;
  void DeleteKey(const std::string& key) override;
  std::vector<std::pair<std::string, std::string>> AllEntries() const override;
  /// True once every change is in the file. While saving fails it returns false at once until the
  /// retry interval has passed.
  bool Flush() override;

  /// Retries a failed save once the retry interval has passed; does nothing otherwise. Once a frame.
  void Update();
  /// A last save that waits patiently for a lock, then closes the file. Returns how many changes of this
  /// session are not in the file (0: all saved).
  size_t Close();

  SaveState GetSaveState() const;
  /// True while changes reach the file.
  bool IsPersistent() const { return GetSaveState() == SaveState::Saving; }
  /// Changes of this session that are not in the file.
  size_t GetUnsavedCount() const { return pending.size(); }
  /// Why saving does not work now; empty while it does.
  const std::string& GetProblem() const { return problem; }
  /// The store file's path (empty without a data folder).
  const std::filesystem::path& GetPath() const { return path; }

  enum class ReadResult { Missing, Read, Broken, Failed };
  /// Reads the store of `dataDir` without changing anything on disk: no folder, file, log or lock is
  /// created, and a broken file stays where it is. `inUse`: a running game has it open. Missing when
  /// there is no store; Read with every entry (as AllEntries gives them); Broken or Failed with `why`.
  static ReadResult ReadSaved(const std::filesystem::path& dataDir, bool inUse,
                              std::vector<std::pair<std::string, std::string>>& entries, std::string& why,
                              const char* vfs = nullptr);

 private:
  using Clock = std::chrono::steady_clock;
  using Values = std::map<std::string, StoreValue, std::less<>>;
  struct Connection;

  /// Opens the file for the live store; `load` receives its values. The verdict of the first failure.
  sqlitedb::Verdict Connect(bool exclusiveMode, Values* load, std::string& why);
  /// Connects for writing after a failure, trying the fallback mode too. False when still failing.
  bool Reconnect(std::string& why);
  void Disconnect();
  /// Writes the pending changes, waiting at most `busyTimeoutMs` for a lock.
  bool Save(int busyTimeoutMs);
  /// SQLITE_OK, or the error that stopped the write (rolled back).
  int WritePending(std::string& why);
  void Succeed();
  void Fail(const std::string& why);
  void Detach(const std::string& why);

  /// Copies what can be read of the broken file into a fresh store and puts that in its place.
  void Salvage(const std::string& why);
  bool WriteSalvage(const Values& rescued, std::string& why);
  bool SwapInSalvage(std::filesystem::path& aside, std::string& why);
  /// Moves the broken file's siblings to `aside` and renames the fresh store into place.
  bool FinishSwap(const std::filesystem::path& aside, std::string& why);
  /// A move aside that a killed process left half done is finished (or undone when it had not begun).
  void FinishInterruptedMoveAside();
  std::optional<std::filesystem::path> FindAsideLink() const;
  std::filesystem::path SalvagePath() const;

  SqliteStoreDef def;
  std::filesystem::path path;
  std::unique_ptr<Connection> connection;
  Values values;
  // Changes not yet written: a value to store, or nothing for a deletion.
  std::map<std::string, std::optional<StoreValue>, std::less<>> pending;
  // The file holds what this session started from: values were read from it, or it was new.
  bool trusted = false;
  bool exclusive = false;
  bool detached = false;
  bool failing = false;
  bool closed = false;
  // Reconnections in a row that found the file broken; two make the store stop writing to it.
  int brokenVerdicts = 0;
  Clock::time_point nextRetry;
  std::string problem;
};

}  // namespace engine

#pragma once
// The game's save on disk: one SQLite file, store.sqlite3, in the data folder.
//
// Every value is read into memory when the store opens; getters never touch the disk and setters only
// record the change. Flush writes the recorded changes in one short IMMEDIATE transaction and commits it
// with synchronous=FULL, so a flushed change survives the process being killed right after.
// The write lock is held only for the length of a Flush (well under a millisecond), never between
// flushes: a second game instance on the same folder waits at most that long (busy timeout) instead of
// failing. Each instance sees the file as it was when it opened plus its own changes; flushes write only
// the keys that instance changed, so both instances' values end up in the file.
// Used from the game thread only; it takes no locks of its own.

#include <filesystem>
#include <map>
#include <memory>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqliteStoreDef {
  /// The folder that holds store.sqlite3; created if missing.
  std::filesystem::path dataDir;
  /// How long a flush or the opening waits for another instance's lock, in milliseconds.
  int busyTimeoutMs = 5000;
};

class SqliteStore final : public KeyValueStore {
 public:
  static constexpr const char* FILE_NAME = "store.sqlite3";

  /// Opens (or creates) the store. Never fails: a broken file is moved aside and replaced by a fresh
  /// one, and if no file can be used at all the store keeps its values in memory for the session.
  explicit SqliteStore(const SqliteStoreDef& def);
  /// Flushes and closes.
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
  bool Flush() override;

  /// The store file's path.
  const std::filesystem::path& GetPath() const { return path; }
  /// False when no file could be used and values live in memory only.
  bool IsPersistent() const { return db != nullptr; }

 private:
  enum class OpenResult { Ok, Broken, Unavailable };

  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  OpenResult TryOpen(std::string& why);
  OpenResult Classify(int rc, std::string& why, const char* step);
  int Prepare(Statement& statement, const char* sql);
  void Close();
  /// Closes the broken file and renames it and its siblings aside. False if nothing could be moved.
  bool MoveAside();
  bool WritePending(std::string& why);
  void ReportFlush(bool ok, const std::string& why);

  std::filesystem::path path;
  int busyTimeoutMs;
  std::unique_ptr<sqlite3, DbCloser> db;
  Statement beginStatement;
  Statement commitStatement;
  Statement rollbackStatement;
  Statement upsertStatement;
  Statement deleteStatement;
  std::map<std::string, StoreValue, std::less<>> values;
  // Changes not yet written: a value to store, or nothing for a deletion.
  std::map<std::string, std::optional<StoreValue>, std::less<>> pending;
  bool lastFlushFailed = false;
};

}  // namespace engine

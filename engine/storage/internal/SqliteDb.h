#pragma once
// What the live store and the read-only reader share: connections and statements that close
// themselves, the store's table, how SQLite's answers are judged, and reading the rows back.

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/storage/StoreValue.h"

namespace engine::sqlitedb {

/// The one table of a store.
inline constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT";
inline constexpr const char* UPSERT =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2";
/// SQLite's own files beside a database: the write-ahead log, its index, a rollback journal.
inline constexpr const char* SIBLINGS[] = {"-wal", "-shm", "-journal"};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
using Values = std::map<std::string, StoreValue, std::less<>>;

/// What an answer of SQLite says about the file.
enum class Verdict {
  Ok,
  /// SQLite says the file is not a database or is corrupt.
  Broken,
  /// A database whose kv table is not the store's (another shape, a view, no primary key).
  Foreign,
  /// The file may well be fine: an I/O error, a full disk, a lock, no memory, too many open files.
  Failed,
};

/// Broken for SQLITE_NOTADB and SQLITE_CORRUPT, Failed for every other error.
Verdict Judge(int rc);
/// "step: message" for the error `rc` of `db` (or of no connection).
std::string Describe(sqlite3* db, int rc, const char* step);

/// Opens `file` with SQLite's `flags`, extended result codes on, and closing it leaves the write-ahead
/// log as it is. The connection is set even on failure.
int Open(const std::string& file, int flags, const char* vfs, Db& db);
int Prepare(sqlite3* db, Statement& statement, const char* sql);
/// Runs a statement that needs no parameters to its end; the first column of its first row goes
/// to `firstRow` when given.
int Run(sqlite3* db, const char* sql, std::string* firstRow = nullptr);
/// Runs `PRAGMA quick_check`: Ok, Broken with its first complaint in `why`, or the error's verdict.
Verdict QuickCheck(sqlite3* db, std::string& why);

/// Binds `value` as parameter `index`, keeping its SQLite type. The statement must not outlive it.
int Bind(sqlite3_stmt* statement, int index, const StoreValue& value);
/// Writes every value in one transaction of the already open store table.
int WriteAll(sqlite3* db, const Values& values);

/// Reads every row of kv in one pass. SQLITE_OK, or the error that stopped it.
int ReadAll(sqlite3* db, Values& out);
/// Reads every row of kv that can be read, going around damaged pages, in rowid order so that a later
/// row of a key wins over an earlier one (a table without a primary key may hold a key twice). Rows
/// without a key or a value are skipped and counted in `skipped`.
void ReadReadable(sqlite3* db, Values& out, size_t& skipped);

/// A copy of a database file and its log or journal in a fresh folder that only this user can enter,
/// removed again with the object: reading it cannot change the original in any way.
class PrivateCopy {
 public:
  /// `wholePages`: a torn last page is left out (SQLite would read its missing bytes as zeros).
  /// Null, with `why` set, when the copy cannot be made.
  static std::unique_ptr<PrivateCopy> Make(const std::filesystem::path& file, bool wholePages,
                                           std::string& why);
  ~PrivateCopy();
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;

  const std::filesystem::path& GetFile() const { return file; }

 private:
  PrivateCopy(std::filesystem::path folder, std::filesystem::path file);
  std::filesystem::path folder;
  std::filesystem::path file;
};

/// A `file:` URI for `file` with `query` (e.g. "immutable=1"); every byte outside the plain path
/// characters is percent-encoded, so the name cannot add parameters of its own.
std::string FileUri(const std::filesystem::path& file, const std::string& query);

}  // namespace engine::sqlitedb

#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT";

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : "";
}

StoreValue ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return StoreValue::Integer(sqlite3_column_int64(statement, column));
    case SQLITE_TEXT: return StoreValue::Text(ColumnText(statement, column));
    case SQLITE_BLOB: {
      // Shown as an SQL blob literal so --print-store output can be pasted back into a client.
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
      int size = sqlite3_column_bytes(statement, column);
      std::string display = "X'";
      for (int i = 0; i < size; ++i) display += fmt::format("{:02X}", bytes[i]);
      return StoreValue::Other(display + "'");
    }
    default: return StoreValue::Other(ColumnText(statement, column));
  }
}

// Runs a statement that needs no parameters, to completion, and resets it for the next use.
int StepToEnd(sqlite3_stmt* statement) {
  int rc;
  do {
    rc = sqlite3_step(statement);
  } while (rc == SQLITE_ROW);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

void SqliteStore::DbCloser::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

void SqliteStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(const SqliteStoreDef& def)
    : path(def.dataDir / FILE_NAME), busyTimeoutMs(def.busyTimeoutMs) {
  std::error_code ec;
  std::filesystem::create_directories(def.dataDir, ec);
  if (ec) {
    Log::Error("store: cannot create the data folder {}: {}; values are kept in memory only",
               def.dataDir.string(), ec.message());
    return;
  }
  std::string why;
  OpenResult result = TryOpen(why);
  if (result == OpenResult::Broken) {
    Log::Error("store: {} is unusable ({})", path.string(), why);
    if (MoveAside()) result = TryOpen(why);
  }
  if (result != OpenResult::Ok) {
    Close();
    Log::Error("store: cannot use {} ({}); values are kept in memory only for this session", path.string(),
               why);
    return;
  }
  Log::Info("store: opened {} ({} keys)", path.string(), values.size());
}

SqliteStore::~SqliteStore() {
  if (db) Flush();
  Close();
}

SqliteStore::OpenResult SqliteStore::Classify(int rc, std::string& why, const char* step) {
  why = fmt::format("{}: {}", step, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
  switch (rc & 0xff) {
    // Another instance holds the file, or the system refuses to write: the file itself may be fine,
    // so it is left where it is.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_NOMEM:
    case SQLITE_FULL: return OpenResult::Unavailable;
    default: return OpenResult::Broken;
  }
}

int SqliteStore::Prepare(Statement& statement, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  return rc;
}

SqliteStore::OpenResult SqliteStore::TryOpen(std::string& why) {
  values.clear();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) return Classify(rc, why, "opening");
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), busyTimeoutMs);

  // The pragmas and the schema run once each: prepared, stepped to the end, finalized by the next one.
  Statement pragma;
  auto run = [&](const char* sql, std::string* firstRow) -> int {
    sqlite3_stmt* rawStatement = nullptr;
    int prc = sqlite3_prepare_v2(db.get(), sql, -1, &rawStatement, nullptr);
    pragma.reset(rawStatement);
    if (prc != SQLITE_OK) return prc;
    prc = sqlite3_step(pragma.get());
    if (prc == SQLITE_ROW && firstRow) *firstRow = ColumnText(pragma.get(), 0);
    while (prc == SQLITE_ROW) prc = sqlite3_step(pragma.get());
    return prc == SQLITE_DONE ? SQLITE_OK : prc;
  };

  std::string mode;
  // The first read of the file: a file that is not a database fails here.
  if ((rc = run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return Classify(rc, why, "journal mode");
  if (mode != "wal")
    Log::Warn("store: {} could not switch to WAL (journal mode \"{}\")", path.string(), mode);
  if ((rc = run("PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK) return Classify(rc, why, "synchronous");
  std::string check;
  if ((rc = run("PRAGMA quick_check", &check)) != SQLITE_OK) return Classify(rc, why, "quick check");
  if (check != "ok") {
    why = "quick check: " + check;
    return OpenResult::Broken;
  }
  if ((rc = run(SCHEMA, nullptr)) != SQLITE_OK) return Classify(rc, why, "creating the table");
  pragma.reset();

  const std::pair<Statement*, const char*> statements[] = {
      {&beginStatement, "BEGIN IMMEDIATE"},
      {&commitStatement, "COMMIT"},
      {&rollbackStatement, "ROLLBACK"},
      {&upsertStatement,
       "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2"},
      {&deleteStatement, "DELETE FROM kv WHERE key = ?1"},
  };
  // A kv table of some other shape fails here; the file is then not a save of ours.
  for (const auto& [statement, sql] : statements) {
    if ((rc = Prepare(*statement, sql)) != SQLITE_OK) return Classify(rc, why, sql);
  }

  Statement load;
  if ((rc = Prepare(load, "SELECT key, value FROM kv")) != SQLITE_OK) return Classify(rc, why, "reading");
  while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
    values.insert_or_assign(ColumnText(load.get(), 0), ColumnValue(load.get(), 1));
  }
  if (rc != SQLITE_DONE) {
    values.clear();
    return Classify(rc, why, "reading the values");
  }
  return OpenResult::Ok;
}

void SqliteStore::Close() {
  beginStatement.reset();
  commitStatement.reset();
  rollbackStatement.reset();
  upsertStatement.reset();
  deleteStatement.reset();
  db.reset();
}

bool SqliteStore::MoveAside() {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    Close();
    return false;
  }
  std::filesystem::path aside = path.string() + ".broken-" + TimeStamp();
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
    aside = path.string() + ".broken-" + TimeStamp() + "-" + std::to_string(n);
  }
  // SQLite deletes the -wal and -shm files when its last connection closes, and the write-ahead log may
  // hold the newest changes, so they are copied before closing. They keep SQLite's naming, so the broken
  // copy still opens with its log for a look.
  // Empty logs (the failed open itself creates them) carry nothing and are not kept; the -shm index
  // is kept only beside the log it indexes.
  const char* SIBLINGS[] = {"-wal", "-shm", "-journal"};
  bool keptLog = false;
  for (const char* suffix : SIBLINGS) {
    std::filesystem::path sibling = path.string() + suffix;
    bool isIndex = std::string_view(suffix) == "-shm";
    if (isIndex ? !keptLog : std::filesystem::file_size(sibling, ec) == 0 || ec) continue;
    if (!std::filesystem::exists(sibling, ec)) continue;
    std::filesystem::copy_file(sibling, aside.string() + suffix, ec);
    if (ec) {
      Log::Warn("store: cannot keep a copy of {}: {}", sibling.string(), ec.message());
    } else if (!isIndex) {
      keptLog = true;
    }
  }
  Close();
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Log::Error("store: cannot move {} aside: {}", path.string(), ec.message());
    return false;
  }
  // A stale log beside the fresh file would be replayed into it.
  for (const char* suffix : SIBLINGS) std::filesystem::remove(path.string() + suffix, ec);
  Log::Warn("store: moved the unusable store aside to {}; starting a fresh store", aside.string());
  return true;
}

bool SqliteStore::HasKey(const std::string& key) const { return values.contains(key); }

std::optional<int32_t> SqliteStore::GetInt(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second.ReadInt(key);
}

void SqliteStore::SetInt(const std::string& key, int32_t value) {
  values.insert_or_assign(key, StoreValue::Integer(value));
  pending.insert_or_assign(key, StoreValue::Integer(value));
}

std::optional<std::string> SqliteStore::GetString(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second.ReadString(key);
}

void SqliteStore::SetString(const std::string& key, std::string value) {
  pending.insert_or_assign(key, StoreValue::Text(value));
  values.insert_or_assign(key, StoreValue::Text(std::move(value)));
}

void SqliteStore::DeleteKey(const std::string& key) {
  values.erase(key);
  pending.insert_or_assign(key, std::nullopt);
}

std::vector<std::pair<std::string, std::string>> SqliteStore::AllEntries() const {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(values.size());
  for (const auto& [key, value] : values) entries.emplace_back(key, value.ToText());
  return entries;
}

bool SqliteStore::WritePending(std::string& why) {
  sqlite3* connection = db.get();
  auto fail = [&](const char* step) {
    why = fmt::format("{}: {}", step, sqlite3_errmsg(connection));
    if (!sqlite3_get_autocommit(connection)) StepToEnd(rollbackStatement.get());
    return false;
  };
  if (StepToEnd(beginStatement.get()) != SQLITE_OK) return fail("starting the write");
  for (const auto& [key, value] : pending) {
    sqlite3_stmt* statement = value ? upsertStatement.get() : deleteStatement.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value && value->GetKind() == StoreValue::Kind::Integer) {
      sqlite3_bind_int64(statement, 2, value->GetInteger());
    } else if (value) {
      sqlite3_bind_text(statement, 2, value->GetText().data(), static_cast<int>(value->GetText().size()),
                        SQLITE_STATIC);
    }
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) return fail("writing a value");
  }
  if (StepToEnd(commitStatement.get()) != SQLITE_OK) return fail("committing");
  return true;
}

bool SqliteStore::Flush() {
  if (!db) {
    if (!lastFlushFailed) Log::Warn("store: nothing is saved this session: no store file is open");
    lastFlushFailed = true;
    return false;
  }
  if (pending.empty()) return true;
  std::string why;
  bool ok = WritePending(why);
  // Failed changes stay pending, so the next flush retries them and getters still see them.
  if (ok) pending.clear();
  ReportFlush(ok, why);
  return ok;
}

void SqliteStore::ReportFlush(bool ok, const std::string& why) {
  // A game that flushes often would otherwise repeat the same failure every frame.
  if (!ok && !lastFlushFailed) {
    Log::Error("store: could not save {} change(s) to {} ({}); they are kept in memory and retried",
               pending.size(), path.string(), why);
  } else if (!ok) {
    Log::Debug("store: saving still fails ({})", why);
  } else if (lastFlushFailed) {
    Log::Info("store: saving to {} works again", path.string());
  }
  lastFlushFailed = !ok;
}

}  // namespace engine

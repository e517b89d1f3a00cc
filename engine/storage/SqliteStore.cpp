#include "engine/storage/SqliteStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/internal/SqliteDb.h"

namespace engine {

namespace fs = std::filesystem;
using sqlitedb::Verdict;

namespace {

// Two attempts in the normal locking mode ride out a single transient error; the last one holds the
// file alone, which needs no -shm file (the one that cannot be made on a full disk).
constexpr int OPEN_ATTEMPTS = 3;
constexpr const char* ASIDE_INFIX = ".broken-";

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool SyncPath(const fs::path& file, int flags) {
  const int fd = ::open(file.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Renames are durable only once the folder that holds them is synced.
bool SyncFolder(const fs::path& dir) { return SyncPath(dir, O_RDONLY | O_DIRECTORY); }

void RemoveWithSiblings(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  for (const char* suffix : sqlitedb::SIBLINGS) fs::remove(file.string() + suffix, ec);
}

bool HasContent(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  return !ec && size > 0;
}

}  // namespace

struct SqliteStore::Connection {
  sqlitedb::Db db;
  sqlitedb::Statement begin;
  sqlitedb::Statement commit;
  sqlitedb::Statement rollback;
  sqlitedb::Statement upsert;
  sqlitedb::Statement erase;
};

SqliteStore::SqliteStore(const SqliteStoreDef& d) : def(d) {
  if (def.dataDir.empty()) {
    detached = true;
    problem = "there is no data folder";
    Log::Warn("store: there is no data folder; progress is kept in memory only");
    return;
  }
  path = def.dataDir / FILE_NAME;
  std::error_code ec;
  if (fs::is_directory(def.dataDir, ec)) FinishInterruptedMoveAside();
  bool existed = fs::exists(path, ec);
  // When it cannot be told, the file is assumed to be there: nothing may be written over it.
  if (ec) existed = true;

  std::string why;
  int broken = 0;
  for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
    Values loaded;
    const Verdict verdict = Connect(attempt == OPEN_ATTEMPTS - 1, &loaded, why);
    if (verdict == Verdict::Ok) {
      values = std::move(loaded);
      trusted = true;
      Log::Info("store: opened {} ({} keys{})", path.string(), values.size(),
                exclusive ? ", held by this process alone" : "");
      return;
    }
    Log::Debug("store: opening {} failed ({})", path.string(), why);
    // Two connections must agree: one bad read can make a sound file look corrupt once.
    if (verdict != Verdict::Failed && ++broken == 2) {
      Salvage(why);
      return;
    }
  }
  Disconnect();
  if (existed) {
    Detach(fmt::format("cannot read {} ({}); the file is left as it is", path.string(), why));
    return;
  }
  failing = true;
  problem = why;
  nextRetry = Clock::now() + std::chrono::milliseconds(def.retryIntervalMs);
  Log::Error("store: cannot create {} ({}); progress is kept in memory and saving is retried", path.string(),
             why);
}

SqliteStore::~SqliteStore() { Close(); }

Verdict SqliteStore::Connect(bool exclusiveMode, Values* load, std::string& why) {
  Disconnect();
  std::error_code ec;
  fs::create_directories(def.dataDir, ec);
  if (ec) {
    why = fmt::format("creating the folder {}: {}", def.dataDir.string(), ec.message());
    return Verdict::Failed;
  }
  auto c = std::make_unique<Connection>();
  int rc = sqlitedb::Open(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, def.vfs, c->db);
  sqlite3* db = c->db.get();
  auto failed = [&](int code, const char* step) {
    why = sqlitedb::Describe(db, code, step);
    return sqlitedb::Judge(code);
  };
  // A statement SQLite cannot even prepare on a readable file means a kv table of another shape.
  auto shape = [&](int code, const char* step) {
    why = sqlitedb::Describe(db, code, step);
    return code == SQLITE_ERROR ? Verdict::Foreign : sqlitedb::Judge(code);
  };
  if (rc != SQLITE_OK) return failed(rc, "opening");
  sqlite3_busy_timeout(db, def.patientBusyTimeoutMs);
  if (exclusiveMode && (rc = sqlitedb::Run(db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK)
    return failed(rc, "locking");
  // Everything is checked before anything is written: a file that is not the store's stays as it is.
  if (const Verdict verdict = sqlitedb::QuickCheck(db, why); verdict != Verdict::Ok) return verdict;
  std::string tables;
  if ((rc = sqlitedb::Run(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'kv'", &tables)) != SQLITE_OK)
    return failed(rc, "reading");
  if (tables != "0") {
    sqlitedb::Statement probe;
    if ((rc = sqlitedb::Prepare(db, probe, sqlitedb::UPSERT)) != SQLITE_OK)
      return shape(rc, "checking the table");
  }
  std::string mode;
  if ((rc = sqlitedb::Run(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
    return failed(rc, "setting up");
  if (mode != "wal")
    Log::Warn("store: {} could not switch to WAL (journal mode \"{}\")", path.string(), mode);
  if ((rc = sqlitedb::Run(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failed(rc, "setting up");
  if ((rc = sqlitedb::Run(db, sqlitedb::SCHEMA)) != SQLITE_OK) return shape(rc, "creating the table");

  const std::pair<sqlitedb::Statement*, const char*> statements[] = {
      {&c->begin, "BEGIN IMMEDIATE"},
      {&c->commit, "COMMIT"},
      {&c->rollback, "ROLLBACK"},
      {&c->upsert, sqlitedb::UPSERT},
      {&c->erase, "DELETE FROM kv WHERE key = ?1"},
  };
  for (const auto& [statement, sql] : statements) {
    if ((rc = sqlitedb::Prepare(db, *statement, sql)) != SQLITE_OK) return shape(rc, sql);
  }
  if (load && (rc = sqlitedb::ReadAll(db, *load)) != SQLITE_OK) return failed(rc, "reading the values");
  sqlite3_busy_timeout(db, def.flushBusyTimeoutMs);
  // The file is the store's: its log is folded in when the game closes it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  connection = std::move(c);
  exclusive = exclusiveMode;
  return Verdict::Ok;
}

bool SqliteStore::Reconnect(std::string& why) {
  for (const bool mode : {exclusive, true}) {
    Values found;
    const Verdict verdict = Connect(mode, trusted ? nullptr : &found, why);
    if (verdict == Verdict::Ok) {
      brokenVerdicts = 0;
      if (trusted) return true;
      if (!found.empty()) {
        Disconnect();
        Detach(fmt::format("{} appeared with values of its own; it is left as it is", path.string()));
        return false;
      }
      trusted = true;
      return true;
    }
    if (verdict != Verdict::Failed) {
      Disconnect();
      // Mending a broken file is the next start's work, with nothing of this session mixed in.
      if (++brokenVerdicts >= 2) Detach(fmt::format("{} became unreadable ({})", path.string(), why));
      return false;
    }
    if (mode) break;
  }
  return false;
}

void SqliteStore::Disconnect() { connection.reset(); }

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

SaveState SqliteStore::GetSaveState() const {
  if (detached) return SaveState::MemoryOnly;
  return failing ? SaveState::Retrying : SaveState::Saving;
}

bool SqliteStore::Flush() {
  if (pending.empty()) return true;
  if (detached) return false;
  // While saving fails the game keeps calling Flush; each call must not cost a wait on the disk.
  if (failing && Clock::now() < nextRetry) return false;
  return Save(def.flushBusyTimeoutMs);
}

void SqliteStore::Update() {
  if (!detached && failing && !pending.empty() && Clock::now() >= nextRetry) Save(def.flushBusyTimeoutMs);
}

size_t SqliteStore::Close() {
  if (closed) return pending.size();
  closed = true;
  if (!pending.empty() && !detached) Save(def.patientBusyTimeoutMs);
  Disconnect();
  if (!pending.empty()) {
    Log::Error("store: {} change(s) of this session are not saved ({})", pending.size(), problem);
  }
  return pending.size();
}

bool SqliteStore::Save(int busyTimeoutMs) {
  std::string why;
  if (!connection && !Reconnect(why)) {
    if (!detached) Fail(why);
    return false;
  }
  sqlite3* db = connection->db.get();
  sqlite3_busy_timeout(db, busyTimeoutMs);
  const int rc = WritePending(why);
  sqlite3_busy_timeout(db, def.flushBusyTimeoutMs);
  if (rc != SQLITE_OK) {
    // A lock leaves the connection sound; after any other error the next try starts afresh.
    if ((rc & 0xff) != SQLITE_BUSY) Disconnect();
    Fail(why);
    return false;
  }
  pending.clear();
  Succeed();
  return true;
}

int SqliteStore::WritePending(std::string& why) {
  sqlite3* db = connection->db.get();
  auto step = [](sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  auto fail = [&](int rc, const char* what) {
    why = sqlitedb::Describe(db, rc, what);
    if (!sqlite3_get_autocommit(db)) step(connection->rollback.get());
    return rc;
  };
  if (const int rc = step(connection->begin.get()); rc != SQLITE_OK) return fail(rc, "starting the write");
  for (const auto& [key, value] : pending) {
    sqlite3_stmt* statement = value ? connection->upsert.get() : connection->erase.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value) sqlitedb::Bind(statement, 2, *value);
    const int rc = step(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_OK) return fail(rc, "writing a value");
  }
  if (const int rc = step(connection->commit.get()); rc != SQLITE_OK) return fail(rc, "committing");
  return SQLITE_OK;
}

void SqliteStore::Succeed() {
  if (failing) Log::Info("store: saving to {} works again", path.string());
  failing = false;
  problem.clear();
}

void SqliteStore::Fail(const std::string& why) {
  // A game that flushes often would otherwise repeat the same failure every frame.
  if (!failing) {
    Log::Error("store: could not save {} change(s) to {} ({}); they are kept in memory and retried",
               pending.size(), path.string(), why);
  } else {
    Log::Debug("store: saving still fails ({})", why);
  }
  failing = true;
  problem = why;
  nextRetry = Clock::now() + std::chrono::milliseconds(def.retryIntervalMs);
}

void SqliteStore::Detach(const std::string& why) {
  detached = true;
  failing = false;
  problem = why;
  Log::Error("store: {}; progress is kept in memory only and nothing is saved this session", why);
}

fs::path SqliteStore::SalvagePath() const { return path.string() + ".salvage"; }

void SqliteStore::Salvage(const std::string& why) {
  Disconnect();
  Log::Error("store: {} is broken ({}); keeping what can still be read of it", path.string(), why);
  Values rescued;
  size_t skipped = 0;
  {
    // Read from a copy where one can be made: the broken file is kept exactly as it is.
    std::string why;
    const auto copy = sqlitedb::PrivateCopy::Make(path, true, why);
    if (!copy) Log::Warn("store: reading the broken file in place ({})", why);
    sqlitedb::Db db;
    if (sqlitedb::Open((copy ? copy->GetFile() : path).string(), SQLITE_OPEN_READWRITE, def.vfs, db) ==
        SQLITE_OK) {
      sqlite3_busy_timeout(db.get(), def.patientBusyTimeoutMs);
      // Reads a file shorter than its header says, and a schema SQLite would otherwise refuse.
      sqlitedb::Run(db.get(), "PRAGMA writable_schema=ON");
      sqlitedb::ReadReadable(db.get(), rescued, skipped);
    }
  }
  std::string error;
  fs::path aside;
  if (!WriteSalvage(rescued, error) || !SwapInSalvage(aside, error)) {
    values = std::move(rescued);
    Detach(fmt::format("cannot replace the broken {} ({})", path.string(), error));
    return;
  }
  Log::Warn("store: moved the broken store aside to {}; {} value(s) read from it are kept in a fresh store{}",
            aside.string(), rescued.size(),
            skipped ? fmt::format(" ({} row(s) without a key or a value were left out)", skipped) : "");
  Values loaded;
  if (Connect(false, &loaded, error) == Verdict::Ok) {
    values = std::move(loaded);
    trusted = true;
    return;
  }
  // The fresh file already holds the rescued values; only later changes wait for a retry.
  values = std::move(rescued);
  trusted = true;
  failing = true;
  problem = error;
  nextRetry = Clock::now() + std::chrono::milliseconds(def.retryIntervalMs);
  Log::Error("store: cannot open the fresh {} ({}); saving is retried", path.string(), error);
}

bool SqliteStore::WriteSalvage(const Values& rescued, std::string& why) {
  const fs::path file = SalvagePath();
  RemoveWithSiblings(file);
  sqlitedb::Db db;
  int rc = sqlitedb::Open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, def.vfs, db);
  // A rollback journal, not a write-ahead log: once committed, the file is whole on its own and can
  // be renamed into place without a log beside it.
  if (rc == SQLITE_OK) rc = sqlitedb::Run(db.get(), "PRAGMA journal_mode=DELETE");
  if (rc == SQLITE_OK) rc = sqlitedb::Run(db.get(), "PRAGMA synchronous=FULL");
  if (rc == SQLITE_OK) rc = sqlitedb::Run(db.get(), sqlitedb::SCHEMA);
  if (rc == SQLITE_OK) rc = sqlitedb::WriteAll(db.get(), rescued);
  if (rc != SQLITE_OK) {
    why = sqlitedb::Describe(db.get(), rc, "writing a fresh store");
    db.reset();
    RemoveWithSiblings(file);
    return false;
  }
  return true;
}

bool SqliteStore::SwapInSalvage(fs::path& aside, std::string& why) {
  std::error_code ec;
  SyncFolder(def.dataDir);
  if (const auto link = FindAsideLink()) {
    aside = *link;
  } else {
    aside = path.string() + ASIDE_INFIX + TimeStamp();
    for (int n = 1; fs::exists(aside, ec); ++n)
      aside = path.string() + ASIDE_INFIX + TimeStamp() + "-" + std::to_string(n);
    // A second name for the same file keeps every byte of it, and a start killed from here on finds
    // the move half done and finishes it.
    if (::link(path.c_str(), aside.c_str()) != 0) {
      // A file system without hard links: a full copy keeps the bytes instead.
      fs::copy_file(path, aside, ec);
      if (ec || !SyncPath(aside, O_RDONLY)) {
        why = fmt::format("keeping a copy as {}: {}", aside.string(), ec ? ec.message() : "cannot sync it");
        fs::remove(aside, ec);
        RemoveWithSiblings(SalvagePath());
        return false;
      }
    }
  }
  return FinishSwap(aside, why);
}

bool SqliteStore::FinishSwap(const fs::path& aside, std::string& why) {
  std::error_code ec;
  // The write-ahead log and its index go with the broken file: beside the fresh one SQLite would
  // replay them into it. Empty ones (opening the file makes them) hold nothing and are dropped, and
  // the index is kept only beside the log it indexes.
  const bool keepLog = HasContent(path.string() + "-wal");
  for (const char* suffix : sqlitedb::SIBLINGS) {
    const fs::path sibling = path.string() + suffix;
    if (!fs::exists(sibling, ec)) continue;
    const bool keep = std::string_view(suffix) == "-shm" ? keepLog : HasContent(sibling);
    if (!keep) {
      fs::remove(sibling, ec);
      continue;
    }
    fs::rename(sibling, aside.string() + suffix, ec);
    if (ec) {
      why = fmt::format("moving {} aside: {}", sibling.string(), ec.message());
      return false;
    }
  }
  fs::rename(SalvagePath(), path, ec);
  if (ec) {
    why = fmt::format("putting the fresh store in place: {}", ec.message());
    return false;
  }
  SyncFolder(def.dataDir);
  return true;
}

std::optional<fs::path> SqliteStore::FindAsideLink() const {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0 || target.st_nlink < 2) return std::nullopt;
  const std::string prefix = std::string(FILE_NAME) + ASIDE_INFIX;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(def.dataDir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    bool sibling = false;
    for (const char* suffix : sqlitedb::SIBLINGS) sibling = sibling || name.ends_with(suffix);
    struct stat other {};
    if (!sibling && ::stat(entry.path().c_str(), &other) == 0 && other.st_dev == target.st_dev &&
        other.st_ino == target.st_ino)
      return entry.path();
  }
  return std::nullopt;
}

void SqliteStore::FinishInterruptedMoveAside() {
  std::error_code ec;
  if (!fs::exists(SalvagePath(), ec)) return;
  const auto aside = FindAsideLink();
  if (!aside) {
    // The broken file had not been moved yet: the fresh copy may be unfinished and is made again.
    RemoveWithSiblings(SalvagePath());
    Log::Info("store: removed an unfinished fresh store left by an interrupted start");
    return;
  }
  std::string why;
  if (FinishSwap(*aside, why)) {
    Log::Warn("store: finished moving the broken store aside to {}", aside->string());
  } else {
    Log::Error("store: cannot finish moving the broken store aside ({})", why);
  }
}

SqliteStore::ReadResult SqliteStore::ReadSaved(const fs::path& dataDir, bool inUse,
                                               std::vector<std::pair<std::string, std::string>>& entries,
                                               std::string& why, const char* vfs) {
  const fs::path file = dataDir / FILE_NAME;
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return ReadResult::Missing;
  if (ec || !fs::is_regular_file(status)) {
    why = fmt::format("{} {}", file.string(), ec ? ec.message() : "is not a file");
    return ReadResult::Failed;
  }

  std::unique_ptr<sqlitedb::PrivateCopy> copy;
  std::string source;
  int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  if (inUse) {
    // The running game keeps its log and index beside the file; a reader only joins them.
    source = sqlitedb::FileUri(file, "mode=ro");
  } else if (HasContent(file.string() + "-wal") || HasContent(file.string() + "-journal")) {
    // A run that did not close the store left changes in its log or journal, which SQLite would
    // replay into the file itself: a copy takes them instead.
    copy = sqlitedb::PrivateCopy::Make(file, false, why);
    if (!copy) return ReadResult::Failed;
    source = copy->GetFile().string();
    flags = SQLITE_OPEN_READWRITE;
  } else {
    // Nobody writes it and it has no log: the file alone is the whole store.
    source = sqlitedb::FileUri(file, "immutable=1");
  }

  sqlitedb::Db db;
  int rc = sqlitedb::Open(source, flags, vfs, db);
  auto failed = [&](int code, const char* step) {
    why = sqlitedb::Describe(db.get(), code, step);
    return sqlitedb::Judge(code) == Verdict::Broken ? ReadResult::Broken : ReadResult::Failed;
  };
  if (rc != SQLITE_OK) return failed(rc, "opening");
  sqlite3_busy_timeout(db.get(), 2000);
  switch (sqlitedb::QuickCheck(db.get(), why)) {
    case Verdict::Ok: break;
    case Verdict::Broken:
    case Verdict::Foreign: return ReadResult::Broken;
    case Verdict::Failed: return ReadResult::Failed;
  }
  std::string tables;
  if ((rc = sqlitedb::Run(db.get(), "SELECT count(*) FROM sqlite_schema WHERE name = 'kv'", &tables)) !=
      SQLITE_OK)
    return failed(rc, "reading");
  // A file made by a run killed before it wrote anything holds no table yet: an empty store.
  if (tables == "0") return ReadResult::Read;
  Values read;
  if ((rc = sqlitedb::ReadAll(db.get(), read)) != SQLITE_OK) {
    if (rc != SQLITE_ERROR) return failed(rc, "reading the values");
    why = sqlitedb::Describe(db.get(), rc, "reading the values") + "; its kv table is not a store's";
    return ReadResult::Broken;
  }
  for (const auto& [key, value] : read) entries.emplace_back(key, value.ToText());
  return ReadResult::Read;
}

}  // namespace engine

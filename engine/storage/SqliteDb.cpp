/*
 * Wraps the SQLite calls that open, check, read, write and salvage a table named kv. Most
 * functions hand SQLite's result code up; Judge turns it into a verdict and Describe into a
 * message. Values pass through ColumnValue when read and Bind when written, so integers, reals,
 * blobs and texts keep their type. PrivateCopy duplicates a database with its side files, so that
 * work on the copy leaves the original alone.
 */
#include "engine/storage/internal/SqliteDb.h"

#include <spdlog/fmt/fmt.h>
#include <stdlib.h>

#include <cctype>
#include <fstream>
#include <limits>
#include <optional>

namespace engine::sqlitedb {

namespace {

// The text is fetched before its length, because the fetch may convert the value and change its
// size. The explicit length keeps embedded zero bytes; NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : "";
}

StoreValue ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return StoreValue::Integer(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
      // The number is read before its text, since asking for text may convert the column in place.
      const double real = sqlite3_column_double(statement, column);
      return StoreValue::Real(real, ColumnText(statement, column));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      const int size = sqlite3_column_bytes(statement, column);
      // SQLite returns a null pointer for a blob of length zero, which a std::string must not be
      // built from.
      return StoreValue::Blob(bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string());
    }
    // NULL also lands here and becomes an empty text; ReadReadable filters it out beforehand.
    default: return StoreValue::Text(ColumnText(statement, column));
  }
}

// Gaps between damaged pages are probed one rowid at a time, up to this many: a store holds a few
// hundred keys, so this reaches every row of any save of ours.
constexpr int64_t MAX_PROBED_ROWIDS = 1 << 16;

}  // namespace

Verdict Judge(int rc) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff is 11, SQLITE_CORRUPT. Codes such as busy or disk full say nothing about damage and count
  // as Failed.
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return Verdict::Ok;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return Verdict::Broken;
    default: return Verdict::Failed;
  }
}

std::string Describe(sqlite3* db, int rc, const char* step) {
  // The connection's message is the precise one, but only while it still describes `rc`.
  const char* message = db && sqlite3_extended_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return fmt::format("{}: {} (code {})", step, message, rc);
}

int Open(const std::string& file, int flags, const char* vfs, Db& db) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, vfs);
  // SQLite usually hands out a connection even when opening fails, and that one must be closed
  // too, so it is stored whatever `rc` says. Its message also remains available to Describe.
  db.reset(raw);
  if (raw) {
    sqlite3_extended_result_codes(raw, 1);
    // Closing the last connection would fold the write-ahead log into the file and delete it: not for
    // a file that may be broken and is to be kept as it is.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  return rc;
}

// On failure `raw` stays null and `statement` ends up empty. Only the first statement in `sql` is
// compiled.
int Prepare(sqlite3* db, Statement& statement, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  return rc;
}

// Steps through all rows, because a statement has finished its work only at SQLITE_DONE. That code
// is turned into SQLITE_OK, so callers have one value to test; `firstRow` is left alone when there
// is no row.
int Run(sqlite3* db, const char* sql, std::string* firstRow) {
  Statement statement;
  int rc = Prepare(db, statement, sql);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.get());
  if (rc == SQLITE_ROW && firstRow) *firstRow = ColumnText(statement.get(), 0);
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement.get());
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Verdict QuickCheck(sqlite3* db, std::string& why) {
  std::string check;
  const int rc = Run(db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) {
    why = Describe(db, rc, "checking the file");
    return Judge(rc);
  }
  // A sound database answers with the single row "ok"; otherwise the rows describe problems, and
  // the first one becomes the reason.
  if (check == "ok") return Verdict::Ok;
  why = "checking the file: " + check;
  return Verdict::Broken;
}

// SQLITE_STATIC means SQLite keeps a pointer and makes no copy: the value must stay unchanged
// until the statement has been stepped.
int Bind(sqlite3_stmt* statement, int index, const StoreValue& value) {
  const std::string& text = value.GetText();
  switch (value.GetKind()) {
    case StoreValue::Kind::Integer: return sqlite3_bind_int64(statement, index, value.GetInteger());
    case StoreValue::Kind::Real: return sqlite3_bind_double(statement, index, value.GetReal());
    case StoreValue::Kind::Blob:
      return sqlite3_bind_blob64(statement, index, text.data(), text.size(), SQLITE_STATIC);
    case StoreValue::Kind::Text: break;
  }
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int WriteAll(sqlite3* db, const Values& values) {
  Statement upsert;
  int rc = Prepare(db, upsert, UPSERT);
  // The upsert is prepared first, so a failure there leaves no transaction open. IMMEDIATE takes
  // the write lock now, so a competing writer shows up here and not halfway through the rows.
  if (rc == SQLITE_OK) rc = Run(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return rc;
  for (const auto& [key, value] : values) {
    sqlite3_bind_text64(upsert.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    Bind(upsert.get(), 2, value);
    rc = sqlite3_step(upsert.get());
    // A statement must be reset before it can be bound and run again. An error is already held in
    // `rc`, so the result of the reset is not needed.
    sqlite3_reset(upsert.get());
    if (rc != SQLITE_DONE) break;
    rc = SQLITE_OK;
  }
  if (rc == SQLITE_OK) rc = Run(db, "COMMIT");
  // SQLite ends the transaction by itself on some errors, and autocommit is then on again, so a
  // ROLLBACK would only fail. Its result is dropped to let the caller see the first error.
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Run(db, "ROLLBACK");
  return rc;
}

// Rows read before an error stay in `out`, which ReadReadable relies on in its plain pass.
int ReadAll(sqlite3* db, Values& out) {
  Statement load;
  int rc = Prepare(db, load, "SELECT key, value FROM kv");
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
    out.insert_or_assign(ColumnText(load.get(), 0), ColumnValue(load.get(), 1));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void ReadReadable(sqlite3* db, Values& out, size_t& skipped) {
  struct Row {
    std::string key;
    StoreValue value;
  };
  // Keyed by rowid, so a row met by more than one of the reads is kept once.
  std::map<int64_t, Row> rows;
  auto take = [&](sqlite3_stmt* statement) {
    if (sqlite3_column_type(statement, 1) == SQLITE_NULL ||
        sqlite3_column_type(statement, 2) == SQLITE_NULL) {
      ++skipped;
      return;
    }
    rows.insert_or_assign(sqlite3_column_int64(statement, 0),
                          Row{ColumnText(statement, 1), ColumnValue(statement, 2)});
  };
  // Reads rows from `bound` on in the statement's order until the end or the first error; the last
  // rowid read, or nothing when none was.
  auto scan = [&](sqlite3_stmt* statement, int64_t bound, bool& complete) -> std::optional<int64_t> {
    std::optional<int64_t> last;
    sqlite3_bind_int64(statement, 1, bound);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      take(statement);
      last = sqlite3_column_int64(statement, 0);
    }
    sqlite3_reset(statement);
    complete = rc == SQLITE_DONE;
    return last;
  };

  Statement forward, backward, single;
  if (Prepare(db, forward, "SELECT rowid, key, value FROM kv WHERE rowid > ?1 ORDER BY rowid") != SQLITE_OK ||
      Prepare(db, backward, "SELECT rowid, key, value FROM kv WHERE rowid < ?1 ORDER BY rowid DESC") !=
          SQLITE_OK ||
      Prepare(db, single, "SELECT rowid, key, value FROM kv WHERE rowid = ?1") != SQLITE_OK) {
    // No rowid (a view, or a table without one): one plain pass, as far as it goes.
    ReadAll(db, out);
    return;
  }
  bool complete = false;
  const int64_t low = scan(forward.get(), std::numeric_limits<int64_t>::min(), complete)
                          .value_or(std::numeric_limits<int64_t>::min());
  if (!complete) {
    // A damaged page stopped the scan: read down from the top to it, then probe what lies between.
    const int64_t high = scan(backward.get(), std::numeric_limits<int64_t>::max(), complete)
                             .value_or(std::numeric_limits<int64_t>::max());
    // If the scans ended at 40 and 90, rowids 41 to 89 are probed. When the upward scan read
    // nothing, probing starts at 0, as starting at the lowest 64-bit number would use up the limit
    // far from any usual rowid.
    const int64_t first = low == std::numeric_limits<int64_t>::min() ? 0 : low + 1;
    for (int64_t rowid = first; rowid < high && rowid - first < MAX_PROBED_ROWIDS; ++rowid) {
      sqlite3_bind_int64(single.get(), 1, rowid);
      // Errors are passed over like missing rows: one unreadable rowid must not stop the probing
      // of the next.
      if (sqlite3_step(single.get()) == SQLITE_ROW) take(single.get());
      sqlite3_reset(single.get());
    }
  }
  // Rows go out in rising rowid order, so if damage left a key twice, the higher rowid wins.
  for (auto& [rowid, row] : rows) out.insert_or_assign(std::move(row.key), std::move(row.value));
}

PrivateCopy::PrivateCopy(std::filesystem::path folder, std::filesystem::path file)
    : folder(std::move(folder)), file(std::move(file)) {}

PrivateCopy::~PrivateCopy() {
  // The error code form does not throw for file system errors, which a destructor must not let
  // out.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

std::unique_ptr<PrivateCopy> PrivateCopy::Make(const std::filesystem::path& original, bool wholePages,
                                               std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // mkdtemp: a name nobody can guess, made with mode 0700.
  std::string name = (base / "rimrivals-store-XXXXXX").string();
  if (!::mkdtemp(name.data())) {
    why = fmt::format("cannot make a private folder in {}", base.string());
    return nullptr;
  }
  // From here on the object owns the folder, so a later failure removes it along with anything
  // copied so far.
  std::unique_ptr<PrivateCopy> copy(new PrivateCopy(name, fs::path(name) / original.filename()));
  fs::copy_file(original, copy->file, ec);
  if (!ec && wholePages) {
    // The page size sits in the header, big-endian at offset 16; 1 stands for 65536.
    unsigned char header[18] = {};
    std::ifstream(original, std::ios::binary).read(reinterpret_cast<char*>(header), sizeof header);
    const uintmax_t size = fs::file_size(copy->file, ec);
    // Bytes 0x10 0x00 give 4096. A file of 10000 bytes then has 1808 left over and is cut to 8192,
    // two whole pages.
    uintmax_t page = header[16] << 8 | header[17];
    if (page == 1) page = 65536;
    // The order of the tests matters: a file shorter than the header can leave `page` at 0, and
    // the lower bound of 512 stops the modulo from dividing by it.
    if (!ec &&
        std::string_view(reinterpret_cast<char*>(header), 16) == std::string_view("SQLite format 3\0", 16) &&
        page >= 512 && size % page != 0)
      fs::resize_file(copy->file, size - size % page, ec);
  }
  // The log can hold commits that are not in the main file yet, and the journal what is needed to
  // undo a half-done write. SQLite finds both by name, so they take the name of the copy.
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path sibling = original.string() + suffix;
    if (!ec && fs::exists(sibling)) fs::copy_file(sibling, copy->file.string() + suffix, ec);
  }
  if (ec) {
    why = fmt::format("copying {}: {}", original.string(), ec.message());
    return nullptr;
  }
  return copy;
}

std::string FileUri(const std::filesystem::path& file, const std::string& query) {
  std::string uri = "file:";
  // Characters such as ?, # and % have a meaning in a URI and are escaped; a space becomes %20.
  // The unsigned type keeps bytes above 127 valid for isalnum. `query` is appended as it is, so
  // the caller escapes it.
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return query.empty() ? uri : uri + "?" + query;
}

}  // namespace engine::sqlitedb

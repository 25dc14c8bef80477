#include "engine/PrefsFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace engine::detail {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2), value)";
// A key's row is made or replaced in one step; many keys go in one statement,
// which runs its program once for all of them.
constexpr const char* kUpsertHead = "INSERT INTO prefs(key, type, value) VALUES";
constexpr const char* kUpsertTail = " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string upsertSql(int rows) {
  std::string sql = kUpsertHead;
  for (int i = 0; i < rows; ++i) sql += i == 0 ? "(?,?,?)" : ",(?,?,?)";
  return sql + kUpsertTail;
}
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
// Another connection (a tool, a test) may hold the write lock for a moment; the
// writer must not stall long on it, and a busy commit is retried at the next hand-over.
constexpr int kBusyTimeoutMs = 200;

struct Column {
  std::string_view name;
  std::string_view type;
  int notNull;
  int primaryKey;
};
constexpr std::array<Column, 3> kColumns = {{
    {"key", "TEXT", 1, 1},
    {"type", "INTEGER", 1, 0},
    {"value", "", 0, 0},
}};

// The batch outlives the statement's step: SQLite need not copy the bytes.
int bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int bindValue(sqlite3_stmt* stmt, int index, const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, index, *i);
  if (const float* f = std::get_if<float>(&value)) {
    // SQLite would store a NaN as NULL anyway; bind NULL on purpose, the loader reads it back as NaN.
    if (std::isnan(*f)) return sqlite3_bind_null(stmt, index);
    return sqlite3_bind_double(stmt, index, static_cast<double>(*f));
  }
  return bindText(stmt, index, std::get<std::string>(value));
}

/// Runs one prepared write and leaves the statement ready for the next (every
/// parameter is bound again each time, and no binding outlives the batch).
int runWrite(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Binds a change's row at parameters first, first + 1 and first + 2.
int bindEntry(sqlite3_stmt* stmt, int first, const PrefChange& change) {
  int rc = bindText(stmt, first, change.key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, first + 1, static_cast<int>(change.value->index()));
  if (rc == SQLITE_OK) rc = bindValue(stmt, first + 2, *change.value);
  return rc;
}

/// Runs a write whose rows are all bound; on a failed bind, drops the bindings unrun.
int runBound(sqlite3_stmt* stmt, int bound) {
  if (bound == SQLITE_OK) return runWrite(stmt);
  sqlite3_clear_bindings(stmt);
  return bound;
}

/// Writes the rows of `sets` (every one with a value), kPrefUpsertRows to a statement.
int writeSets(const PrefConnection& conn, const std::vector<const PrefChange*>& sets) {
  int rc = SQLITE_OK;
  std::size_t i = 0;
  for (; rc == SQLITE_OK && i + kPrefUpsertRows <= sets.size(); i += kPrefUpsertRows) {
    for (int row = 0; rc == SQLITE_OK && row < kPrefUpsertRows; ++row)
      rc = bindEntry(conn.upsertMany, 3 * row + 1, *sets[i + static_cast<std::size_t>(row)]);
    rc = runBound(conn.upsertMany, rc);
  }
  for (; rc == SQLITE_OK && i < sets.size(); ++i) rc = runBound(conn.upsertOne, bindEntry(conn.upsertOne, 1, *sets[i]));
  return rc;
}

int deleteKey(const PrefConnection& conn, const PrefChange& change) {
  int rc = bindText(conn.deleteOne, 1, change.key);
  return rc == SQLITE_OK ? runWrite(conn.deleteOne) : rc;
}

/// A sound file never gives these; anything else (busy, I/O, read-only) is not
/// the file's fault and must not send the player's progress aside.
bool isUnusable(int rc, bool fileExists) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || (primary == SQLITE_CANTOPEN && fileExists);
}

/// Runs `sql` and hands every result row to `onRow`; the first SQLite error, else SQLITE_OK.
int forEachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  while (rc == SQLITE_OK) {
    const int step = sqlite3_step(stmt);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) {
      rc = step;
      break;
    }
    onRow(stmt);
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::string columnText(sqlite3_stmt* stmt, int col) {
  const unsigned char* t = sqlite3_column_text(stmt, col);
  return std::string(t ? reinterpret_cast<const char*>(t) : "");
}

/// Collects the first column of every row as text.
int queryTexts(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  return forEachRow(db, sql, [&out](sqlite3_stmt* stmt) { out.push_back(columnText(stmt, 0)); });
}

/// "" when prefs has our layout; "fresh" when the file holds no table at all.
int checkSchema(sqlite3* db, std::string& verdict) {
  std::size_t rows = 0;
  bool same = true;
  int rc =
      forEachRow(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", [&](sqlite3_stmt* stmt) {
        if (rows < kColumns.size()) {
          const Column& want = kColumns[rows];
          same = same && columnText(stmt, 0) == want.name && columnText(stmt, 1) == want.type &&
                 sqlite3_column_int(stmt, 2) == want.notNull && sqlite3_column_int(stmt, 3) == want.primaryKey;
        }
        ++rows;
      });
  if (rc != SQLITE_OK) return rc;
  if (rows == 0) {
    std::vector<std::string> count;
    rc = queryTexts(db, "SELECT count(*) FROM sqlite_schema", count);
    if (rc != SQLITE_OK) return rc;
    verdict = (count.size() == 1 && count[0] == "0") ? "fresh" : "other tables, no prefs table";
    return SQLITE_OK;
  }
  verdict = (same && rows == kColumns.size()) ? "" : "prefs table of another layout";
  return SQLITE_OK;
}

std::optional<PrefValue> readValue(sqlite3_stmt* stmt, int col, int type) {
  int storage = sqlite3_column_type(stmt, col);
  switch (type) {
    case 0:
      if (storage != SQLITE_INTEGER) return std::nullopt;
      {
        sqlite3_int64 n = sqlite3_column_int64(stmt, col);
        if (n < INT_MIN || n > INT_MAX) return std::nullopt;
        return PrefValue(static_cast<int>(n));
      }
    case 1:
      if (storage == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
      if (storage != SQLITE_FLOAT) return std::nullopt;
      return PrefValue(static_cast<float>(sqlite3_column_double(stmt, col)));
    case 2: {
      if (storage != SQLITE_TEXT) return std::nullopt;
      const unsigned char* text = sqlite3_column_text(stmt, col);
      int bytes = sqlite3_column_bytes(stmt, col);
      return PrefValue(std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)));
    }
    default:
      return std::nullopt;
  }
}

int loadEntries(sqlite3* db, PrefOpenAttempt& attempt) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
  while (rc == SQLITE_OK) {
    int step = sqlite3_step(stmt);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) {
      rc = step;
      break;
    }
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
      ++attempt.skippedRows;
      continue;
    }
    std::optional<PrefValue> value = readValue(stmt, 2, sqlite3_column_int(stmt, 1));
    if (!value) {
      // A row whose value is not of the type it names (a blob, a number where
      // text belongs, an int out of range): its bytes are served as text, so
      // that the reader of the key can tell it is damaged and keep what it held.
      const unsigned char* text = sqlite3_column_text(stmt, 2);
      value = PrefValue(std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2))));
    }
    const unsigned char* key = sqlite3_column_text(stmt, 0);
    int keyBytes = sqlite3_column_bytes(stmt, 0);
    attempt.entries.insert_or_assign(std::string(reinterpret_cast<const char*>(key),
                                                 static_cast<std::size_t>(keyBytes)),
                                     std::move(*value));
  }
  sqlite3_finalize(stmt);
  return rc;
}

/// Whether a non-empty file starts like an SQLite database. Checked before
/// SQLite sees it, which would otherwise rebuild the -shm of a foreign file.
bool hasDatabaseHeader(const std::string& path) {
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::ifstream in(path, std::ios::binary);
  std::array<char, kMagic.size()> head{};
  in.read(head.data(), head.size());
  if (in.gcount() == 0 && in.eof()) return true;  // empty: SQLite makes it a fresh database
  return in.gcount() == static_cast<std::streamsize>(head.size()) &&
         std::string_view(head.data(), head.size()) == kMagic;
}

/// "file:" URI of an absolute path that opens it immutable: no -shm needed (a
/// full disk may refuse to create one), the WAL ignored.
std::string immutableUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri + "?immutable=1";
}

bool hasWalContent(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path + "-wal", ec);
  return !ec && size > 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// batches

void PrefBatch::Put(const std::string& key, std::optional<PrefValue> value) {
  auto [it, inserted] = index_.try_emplace(key, changes_.size());
  if (inserted) {
    changes_.push_back({key, std::move(value)});
  } else {
    changes_[it->second].value = std::move(value);
  }
}

void PrefBatch::Wipe() {
  changes_.clear();
  index_.clear();
  wipe_ = true;
}

void PrefBatch::Absorb(PrefBatch& later) {
  if (empty() || later.wipe_) {
    swap(*this, later);
  } else {
    for (PrefChange& change : later.changes_) Put(change.key, std::move(change.value));
  }
  later.Clear();
}

void PrefBatch::Clear() {
  wipe_ = false;
  changes_.clear();
  index_.clear();
}

void swap(PrefBatch& a, PrefBatch& b) noexcept {
  std::swap(a.wipe_, b.wipe_);
  a.changes_.swap(b.changes_);
  a.index_.swap(b.index_);
}

void PrefConnection::Release() {
  sqlite3_finalize(upsertOne);
  sqlite3_finalize(upsertMany);
  sqlite3_finalize(deleteOne);
  sqlite3_close_v2(db);
  *this = PrefConnection();
}

// ---------------------------------------------------------------------------
// writing

std::string WritePrefBatch(const PrefConnection& conn, const PrefBatch& batch, bool injectFault) {
  sqlite3* db = conn.db;
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && batch.wipe()) rc = sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
  // In key order: each write lands next to the last one in the key index.
  std::vector<const PrefChange*> order;
  order.reserve(batch.changes().size());
  for (const PrefChange& change : batch.changes()) order.push_back(&change);
  std::sort(order.begin(), order.end(), [](const PrefChange* a, const PrefChange* b) { return a->key < b->key; });
  // A batch holds one change per key: the removals and the sets touch different rows.
  std::vector<const PrefChange*> sets;
  sets.reserve(order.size());
  for (std::size_t i = 0; rc == SQLITE_OK && i < order.size(); ++i) {
    if (order[i]->value) {
      sets.push_back(order[i]);
    } else {
      rc = deleteKey(conn, *order[i]);
    }
  }
  if (rc == SQLITE_OK) rc = writeSets(conn, sets);
  std::string why;
  if (rc == SQLITE_OK && injectFault) {
    rc = SQLITE_IOERR;
    why = "disk I/O error (injected)";
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return "";
  if (why.empty()) why = sqlite3_errmsg(db);
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return why.empty() ? "unknown error" : why;
}

// ---------------------------------------------------------------------------
// opening

PrefOpenAttempt TryOpenPrefs(const std::string& path, bool fileExists, PrefAccess access, int injectedFault) {
  PrefOpenAttempt attempt;
  const bool readOnly = access == PrefAccess::kReadOnly;
  if (fileExists && !hasDatabaseHeader(path)) {
    attempt.outcome = PrefOpenOutcome::kUnusable;
    attempt.reason = "not a database";
    return attempt;
  }
  sqlite3* db = nullptr;
  // Records why the file did not open and lets go of it; `detail` replaces SQLite's message.
  auto fail = [&](int code, const std::string& step, const std::string& detail = "") {
    attempt.outcome = isUnusable(code, fileExists) ? PrefOpenOutcome::kUnusable : PrefOpenOutcome::kFailed;
    attempt.reason = step + ": " + (!detail.empty() ? detail : db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    attempt.conn.db = db;
    attempt.conn.Release();
    attempt.entries.clear();
  };
  if (injectedFault != 0 && path != ":memory:") {
    fail(injectedFault, "open");
    return attempt;
  }
  int rc = SQLITE_OK;
  if (!readOnly) {
    rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else {
    rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // A WAL store read-only needs its -shm, which a full disk may not give; with
    // nothing in the WAL the main file alone holds every entry.
    std::vector<std::string> probe;
    if (rc == SQLITE_OK) rc = queryTexts(db, "SELECT count(*) FROM sqlite_schema", probe);
    if (rc != SQLITE_OK && !hasWalContent(path)) {
      sqlite3_close_v2(db);
      db = nullptr;
      rc = sqlite3_open_v2(immutableUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
  }
  if (rc != SQLITE_OK) {
    fail(rc, "open");
    return attempt;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file is known sound, closing must not fold its WAL into it or remove it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
    // SQLite falls back to reading a write-protected file; the commits would all fail.
    fail(SQLITE_READONLY, "open", "the file is read-only");
    return attempt;
  }

  std::vector<std::string> check;
  rc = queryTexts(db, "PRAGMA quick_check", check);
  if (rc == SQLITE_OK && (check.size() != 1 || check[0] != "ok")) {
    fail(SQLITE_CORRUPT, "quick check", check.empty() ? "no answer" : check[0]);
    return attempt;
  }
  std::string verdict;
  if (rc == SQLITE_OK) rc = checkSchema(db, verdict);
  if (rc == SQLITE_OK && !verdict.empty() && verdict != "fresh") {
    fail(SQLITE_CORRUPT, "schema", verdict);
    return attempt;
  }
  if (readOnly) {
    if (rc == SQLITE_OK && verdict.empty()) rc = loadEntries(db, attempt);
    if (rc != SQLITE_OK) {
      fail(rc, "read");
      return attempt;
    }
    sqlite3_close_v2(db);
    attempt.outcome = PrefOpenOutcome::kOpened;
    return attempt;
  }
  std::vector<std::string> mode;
  if (rc == SQLITE_OK) rc = queryTexts(db, "PRAGMA journal_mode = WAL", mode);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && verdict == "fresh") rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = loadEntries(db, attempt);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db, upsertSql(1).c_str(), -1, SQLITE_PREPARE_PERSISTENT, &attempt.conn.upsertOne, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db, upsertSql(kPrefUpsertRows).c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                            &attempt.conn.upsertMany, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db, kDeleteOne, -1, SQLITE_PREPARE_PERSISTENT, &attempt.conn.deleteOne, nullptr);
  if (rc != SQLITE_OK) {
    fail(rc, "check");
    return attempt;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  attempt.conn.db = db;
  attempt.outcome = PrefOpenOutcome::kOpened;
  return attempt;
}

bool PrefPathExists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::optional<fs::path> MovePrefsAside(const fs::path& file, std::string& why) {
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string stem = file.string() + ".corrupt-" + PrefDecimal(now);
  constexpr std::array<std::string_view, 2> kSidecars = {"-wal", "-shm"};
  std::string target = stem;
  for (int n = 2; PrefPathExists(target) || PrefPathExists(target + "-wal") || PrefPathExists(target + "-shm"); ++n) {
    target = stem + "-" + PrefDecimal(n);
  }
  // Sidecars first: a stale WAL left next to the fresh file would be replayed into it.
  std::error_code ec;
  for (std::string_view suffix : kSidecars) {
    fs::path from = file.string() + std::string(suffix);
    if (!PrefPathExists(from)) continue;
    fs::rename(from, target + std::string(suffix), ec);
    if (ec) {
      why = from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  fs::rename(file, target, ec);
  if (ec) {
    why = ec.message();
    return std::nullopt;
  }
  return fs::path(target);
}

std::string PrefDecimal(long long n) {
  std::array<char, 24> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), n);
  return std::string(buf.data(), res.ptr);
}

}  // namespace engine::detail

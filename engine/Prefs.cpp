#include "engine/Prefs.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

/// The variant index is the stored type: 0 int, 1 float, 2 text.
using Value = std::variant<int, float, std::string>;
using EntryMap = std::unordered_map<std::string, Value>;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2), value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
// Another connection (a tool, a test) may hold the write lock for a moment; a
// frame must not stall long on it, and a busy commit is retried next frame.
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

struct Change {
  std::string key;
  std::optional<Value> value;  ///< nullopt: delete the key
};

struct Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* deleteOne = nullptr;

  void Release() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(deleteOne);
    sqlite3_close_v2(db);
    *this = Connection();
  }
};

struct State {
  Connection conn;
  EntryMap entries;  ///< what the database holds once the queue is written
  // the queue of the current frame: one change per key, in order of first change
  bool wipePending = false;  ///< DeleteAll since the last commit: clear the table first
  std::vector<Change> pending;
  std::unordered_map<std::string, std::size_t> pendingIndex;
  bool commitFailing = false;  ///< the last commit failed: report again only after a success
  std::function<void(const std::string&)> sink;

  ~State();
};

State& state() {
  static State s;
  return s;
}

void report(const State& s, const std::string& line) {
  if (s.sink) {
    s.sink(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

std::string decimal(long long n) {
  std::array<char, 24> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), n);
  return std::string(buf.data(), res.ptr);
}

bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    // Bit for bit: 0 -> -0 is a change, and a NaN equals itself.
    float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

void clearQueue(State& s) {
  s.wipePending = false;
  s.pending.clear();
  s.pendingIndex.clear();
}

void enqueue(State& s, const std::string& key, std::optional<Value> value) {
  auto [it, inserted] = s.pendingIndex.try_emplace(key, s.pending.size());
  if (inserted) {
    s.pending.push_back({key, std::move(value)});
  } else {
    s.pending[it->second].value = std::move(value);
  }
}

void set(const std::string& key, Value value) {
  State& s = state();
  auto it = s.entries.find(key);
  if (it != s.entries.end() && sameValue(it->second, value)) return;
  enqueue(s, key, value);
  if (it != s.entries.end()) {
    it->second = std::move(value);
  } else {
    s.entries.emplace(key, std::move(value));
  }
}

int bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
  if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(stmt, index, *i);
  if (const float* f = std::get_if<float>(&value)) {
    // SQLite would store a NaN as NULL anyway; bind NULL on purpose, the loader reads it back as NaN.
    if (std::isnan(*f)) return sqlite3_bind_null(stmt, index);
    return sqlite3_bind_double(stmt, index, static_cast<double>(*f));
  }
  return bindText(stmt, index, std::get<std::string>(value));
}

/// Runs one prepared write and leaves the statement ready for the next.
int runWrite(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int writeChange(const Connection& conn, const Change& change) {
  if (!change.value) {
    int rc = bindText(conn.deleteOne, 1, change.key);
    return rc == SQLITE_OK ? runWrite(conn.deleteOne) : rc;
  }
  int rc = bindText(conn.upsert, 1, change.key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(conn.upsert, 2, static_cast<int>(change.value->index()));
  if (rc == SQLITE_OK) rc = bindValue(conn.upsert, 3, *change.value);
  if (rc != SQLITE_OK) {
    sqlite3_clear_bindings(conn.upsert);
    return rc;
  }
  return runWrite(conn.upsert);
}

void commit(State& s) {
  if (!s.conn.db) return;  // in memory only: nothing to write to
  if (!s.wipePending && s.pending.empty()) return;
  sqlite3* db = s.conn.db;
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && s.wipePending) rc = sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
  for (std::size_t i = 0; rc == SQLITE_OK && i < s.pending.size(); ++i) rc = writeChange(s.conn, s.pending[i]);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Keep the queue: the next frame tries again, nothing is lost meanwhile.
    if (!s.commitFailing) report(s, "Prefs: commit failed (" + why + "); changes kept for the next try");
    s.commitFailing = true;
    return;
  }
  s.commitFailing = false;
  clearQueue(s);
}

State::~State() {
  // The sink may point into an object that is already gone at exit.
  sink = nullptr;
  commit(*this);
  conn.Release();
}

// opening

enum class Outcome : std::uint8_t { kOpened, kUnusable, kFailed };

struct Attempt {
  Outcome outcome = Outcome::kFailed;
  std::string reason;  ///< why it did not open
  Connection conn;
  EntryMap entries;
  long long skippedRows = 0;  ///< rows of an unknown type or storage, left unread
};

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
  int rc = forEachRow(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')",
                      [&](sqlite3_stmt* stmt) {
                        if (rows < kColumns.size()) {
                          const Column& want = kColumns[rows];
                          same = same && columnText(stmt, 0) == want.name && columnText(stmt, 1) == want.type &&
                                 sqlite3_column_int(stmt, 2) == want.notNull &&
                                 sqlite3_column_int(stmt, 3) == want.primaryKey;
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

std::optional<Value> readValue(sqlite3_stmt* stmt, int col, int type) {
  int storage = sqlite3_column_type(stmt, col);
  switch (type) {
    case 0:
      if (storage != SQLITE_INTEGER) return std::nullopt;
      {
        sqlite3_int64 n = sqlite3_column_int64(stmt, col);
        if (n < INT_MIN || n > INT_MAX) return std::nullopt;
        return Value(static_cast<int>(n));
      }
    case 1:
      if (storage == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
      if (storage != SQLITE_FLOAT) return std::nullopt;
      return Value(static_cast<float>(sqlite3_column_double(stmt, col)));
    case 2: {
      if (storage != SQLITE_TEXT) return std::nullopt;
      const unsigned char* text = sqlite3_column_text(stmt, col);
      int bytes = sqlite3_column_bytes(stmt, col);
      return Value(std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)));
    }
    default:
      return std::nullopt;
  }
}

int loadEntries(sqlite3* db, Attempt& attempt) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
  while (rc == SQLITE_OK) {
    int step = sqlite3_step(stmt);
    if (step == SQLITE_DONE) break;
    if (step != SQLITE_ROW) {
      rc = step;
      break;
    }
    std::optional<Value> value = readValue(stmt, 2, sqlite3_column_int(stmt, 1));
    if (!value || sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
      ++attempt.skippedRows;
      continue;
    }
    const unsigned char* key = sqlite3_column_text(stmt, 0);
    int keyBytes = sqlite3_column_bytes(stmt, 0);
    attempt.entries.insert_or_assign(
        std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(keyBytes)), std::move(*value));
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

/// Opens, checks and loads one database file (or ":memory:").
Attempt tryOpen(const std::string& path, bool fileExists) {
  Attempt attempt;
  if (fileExists && !hasDatabaseHeader(path)) {
    attempt.outcome = Outcome::kUnusable;
    attempt.reason = "not a database";
    return attempt;
  }
  sqlite3* db = nullptr;
  // Records why the file did not open and lets go of it; `detail` replaces SQLite's message.
  auto fail = [&](int code, const std::string& step, const std::string& detail = "") {
    attempt.outcome = isUnusable(code, fileExists) ? Outcome::kUnusable : Outcome::kFailed;
    attempt.reason = step + ": " + (!detail.empty() ? detail : db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    attempt.conn.db = db;
    attempt.conn.Release();
    attempt.entries.clear();
  };
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    fail(rc, "open");
    return attempt;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file is known sound, closing must not fold its WAL into it or remove it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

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
  std::vector<std::string> mode;
  if (rc == SQLITE_OK) rc = queryTexts(db, "PRAGMA journal_mode = WAL", mode);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && verdict == "fresh") rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = loadEntries(db, attempt);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &attempt.conn.upsert, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db, kDeleteOne, -1, SQLITE_PREPARE_PERSISTENT, &attempt.conn.deleteOne, nullptr);
  if (rc != SQLITE_OK) {
    fail(rc, "check");
    return attempt;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  attempt.conn.db = db;
  attempt.outcome = Outcome::kOpened;
  return attempt;
}

bool pathExists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

/// Renames the file and its -wal/-shm to "<name>.corrupt-<unix seconds>[-n]";
/// never overwrites an earlier copy. Returns the new main name, or nullopt.
std::optional<fs::path> moveAside(const fs::path& file, std::string& why) {
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const std::string stem = file.string() + ".corrupt-" + decimal(now);
  constexpr std::array<std::string_view, 2> kSidecars = {"-wal", "-shm"};
  std::string target = stem;
  for (int n = 2; pathExists(target) || pathExists(target + "-wal") || pathExists(target + "-shm"); ++n) {
    target = stem + "-" + decimal(n);
  }
  // Sidecars first: a stale WAL left next to the fresh file would be replayed into it.
  std::error_code ec;
  for (std::string_view suffix : kSidecars) {
    fs::path from = file.string() + std::string(suffix);
    if (!pathExists(from)) continue;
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

void install(State& s, Attempt&& attempt) {
  s.conn = attempt.conn;
  s.entries = std::move(attempt.entries);
  if (attempt.skippedRows > 0) report(s, "Prefs: " + decimal(attempt.skippedRows) + " unreadable entries left unread");
}

bool openPath(const std::string& path, bool onDisk) {
  State& s = state();
  if (!s.conn.db && (s.wipePending || !s.pending.empty())) {
    report(s, "Prefs: " + decimal(static_cast<long long>(s.pending.size()) + (s.wipePending ? 1 : 0)) +
                  " changes made while no store was open are dropped");
  }
  Prefs::Close();
  Attempt attempt = tryOpen(path, onDisk && pathExists(path));
  if (attempt.outcome == Outcome::kUnusable) {
    std::string why;
    std::optional<fs::path> aside = moveAside(path, why);
    if (!aside) {
      report(s, "Prefs: " + path + " is unusable (" + attempt.reason + ") and cannot be moved aside (" + why +
                    "); preferences stay in memory only");
      return false;
    }
    std::string reason = attempt.reason;
    attempt = tryOpen(path, false);
    if (attempt.outcome != Outcome::kOpened) {
      report(s, "Prefs: " + path + " was unusable (" + reason + "), moved to " + aside->string() +
                    ", and a fresh store cannot be opened (" + attempt.reason + "); preferences stay in memory only");
      return false;
    }
    report(s, "Prefs: " + path + " was unusable (" + reason + "); moved to " + aside->string() +
                  ", started a fresh store");
  } else if (attempt.outcome == Outcome::kFailed) {
    report(s, "Prefs: cannot open " + path + " (" + attempt.reason + "); preferences stay in memory only");
    return false;
  }
  install(s, std::move(attempt));
  return true;
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& file) {
  State& s = state();
  std::error_code ec;
  // Absolute, so that a name can never read as an SQLite URI.
  fs::path path = fs::absolute(file, ec);
  if (ec || file.empty()) {
    Close();
    report(s, "Prefs: bad store path \"" + file.string() + "\"; preferences stay in memory only");
    return false;
  }
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    Close();
    report(s, "Prefs: cannot create " + path.parent_path().string() + " (" + ec.message() +
                  "); preferences stay in memory only");
    return false;
  }
  return openPath(path.string(), true);
}

bool Prefs::OpenInMemory() { return openPath(":memory:", false); }

void Prefs::Close() {
  State& s = state();
  commit(s);
  if (s.conn.db && (s.wipePending || !s.pending.empty())) {
    report(s, "Prefs: closing with " + decimal(static_cast<long long>(s.pending.size())) + " unsaved changes");
  }
  s.conn.Release();
  s.entries.clear();
  clearQueue(s);
  s.commitFailing = false;
}

bool Prefs::IsOpen() { return state().conn.db != nullptr; }

void Prefs::SetInt(const std::string& key, int value) { set(key, Value(value)); }
void Prefs::SetFloat(const std::string& key, float value) { set(key, Value(value)); }
void Prefs::SetString(const std::string& key, std::string value) { set(key, Value(std::move(value))); }

int Prefs::GetInt(const std::string& key, int def) {
  const EntryMap& entries = state().entries;
  auto it = entries.find(key);
  const int* value = it != entries.end() ? std::get_if<int>(&it->second) : nullptr;
  return value ? *value : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
  const EntryMap& entries = state().entries;
  auto it = entries.find(key);
  const float* value = it != entries.end() ? std::get_if<float>(&it->second) : nullptr;
  return value ? *value : def;
}

std::string Prefs::GetString(const std::string& key, std::string def) {
  const EntryMap& entries = state().entries;
  auto it = entries.find(key);
  const std::string* value = it != entries.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return value ? *value : def;
}

bool Prefs::HasKey(const std::string& key) { return state().entries.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
  State& s = state();
  if (s.entries.erase(key) == 0) return;
  enqueue(s, key, std::nullopt);
}

void Prefs::DeleteAll() {
  State& s = state();
  if (s.entries.empty()) return;
  s.entries.clear();
  // Whatever was queued is wiped by the clear that now comes first.
  s.pending.clear();
  s.pendingIndex.clear();
  s.wipePending = true;
}

void Prefs::CommitFrame() { commit(state()); }
void Prefs::Save() { commit(state()); }

void Prefs::SetErrorSink(std::function<void(const std::string&)> sink) { state().sink = std::move(sink); }

}  // namespace engine

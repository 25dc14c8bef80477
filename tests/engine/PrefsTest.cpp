/*
 * Checks a typed key-value store kept in SQLite by comparing what it returns from memory with what
 * a separate raw connection finds in the file. Changes become visible to reads at once, gather
 * until a commit hands them to a writer thread, and must be waited for before the file is
 * inspected. The store is static, so the fixture closes it and resets its injected faults around
 * the tests. Later tests make commits or opens fail and check that pending changes survive, that
 * an unusable file is moved aside with its bytes kept, and that an unreadable one is left alone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

using Value = std::variant<int, float, std::string>;

// Binary mode keeps the bytes exact for the comparisons below. A file that cannot be opened reads
// as an empty string, so callers that care check for existence first.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A variant holds one alternative at a time, so exactly one of the three calls runs.
void set(const std::string& key, const Value& v) {
  if (const int* i = std::get_if<int>(&v)) Prefs::SetInt(key, *i);
  if (const float* f = std::get_if<float>(&v)) Prefs::SetFloat(key, *f);
  if (const std::string* s = std::get_if<std::string>(&v)) Prefs::SetString(key, *s);
}

/// What the store reads back for `key` as the type of `like`.
Value get(const std::string& key, const Value& like) {
  // The defaults are values that no test stores, so a missing key or a wrong type cannot pass for
  // a real entry.
  if (std::holds_alternative<int>(like)) return Prefs::GetInt(key, -12345);
  if (std::holds_alternative<float>(like)) return Prefs::GetFloat(key, -123.5f);
  return Prefs::GetString(key, "<default>");
}

/// Floats compare bit for bit (NaN only as NaN): exact round trips are the point.
bool same(const Value& a, const Value& b) {
  // An int 1 and a float 1.0 count as different, since the store must preserve the type as well as
  // the number.
  if (a.index() != b.index()) return false;
  if (std::holds_alternative<float>(a)) {
    float fa = std::get<float>(a), fb = std::get<float>(b);
    // With == the values 0.0f and -0.0f would be equal and a NaN would differ from itself.
    // Comparing the bits tells the two zeros apart, and the isnan branch accepts a NaN with any
    // payload.
    return std::isnan(fa) ? std::isnan(fb) : std::bit_cast<std::uint32_t>(fa) == std::bit_cast<std::uint32_t>(fb);
  }
  return a == b;
}

/// A second, raw connection to the store's file, as another process would see it.
class RawDb {
 public:
  explicit RawDb(const fs::path& file) {
    // Without the create flag a missing file is a failure instead of a new empty database, so the
    // store must have made the file before a RawDb is built.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << file;
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  // A copy would close the same connection a second time.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  /// Every row as "key=type:quote(value)", sorted by key.
  std::map<std::string, std::string> Rows() {
    std::map<std::string, std::string> rows;
    // quote() shows the stored form: text gets single quotes, numbers stay bare. An int 5 reads as
    // 0:5, a float 0.5 as 1:0.5 and the text x as 2:'x', the prefix being the type column.
    Query("SELECT key, type || ':' || quote(value) FROM prefs",
          [&](sqlite3_stmt* s) { rows[Text(s, 0)] = Text(s, 1); });
    return rows;
  }
  /// The storage class SQLite holds for the key's value, or -1 when absent.
  int Storage(const std::string& key) {
    // SQLite numbers its storage classes from 1, so -1 cannot be mistaken for one of them.
    int storage = -1;
    Query(
        "SELECT value FROM prefs WHERE key = ?1", [&](sqlite3_stmt* s) { storage = sqlite3_column_type(s, 0); }, &key);
    return storage;
  }
  std::string Scalar(const char* sql) {
    // Stays empty when the query yields no row; with several rows the last one wins.
    std::string out;
    Query(sql, [&](sqlite3_stmt* s) { out = Text(s, 0); });
    return out;
  }
  void Exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

 private:
  static std::string Text(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    // The length comes from sqlite3_column_bytes, asked after the text conversion, so a value with
    // a NUL byte inside is not cut short.
    return std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
  }
  template <class F>
  void Query(const char* sql, F&& onRow, const std::string* key = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    // Binding with an explicit length passes empty keys and keys with NUL bytes whole.
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
    if (key) sqlite3_bind_text64(stmt, 1, key->data(), key->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
    // The loop also stops on errors such as a busy database, so anything but SQLITE_DONE must fail
    // the test and not pass for a short result.
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);  // never leave a read transaction open
  }

  sqlite3* db_ = nullptr;
};

/// A store file in a fresh temporary folder (two levels down, so Open must
/// create them), error lines captured, and every unexpected one a failure.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store outlives a single test, so one left open must be closed before this test's sink
    // and file take over.
    Prefs::Close();
    // The sink captures this, which is why TearDown has to remove it before the fixture is
    // destroyed.
    Prefs::SetErrorSink([this](const std::string& line) { errors_.push_back(line); });
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process id and test name keep the folders of parallel runs apart.
    dir_ = fs::temp_directory_path() / ("prefs-test-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    file_ = dir_ / "data" / "prefs.sqlite";
  }
  void TearDown() override {
    // Closing comes first, while the sink is still in place, so errors raised by the final write
    // are caught by the check below. The faults are lifted afterwards and thus still apply to this
    // Close.
    Prefs::Close();
    Prefs::InjectOpenFault(0);
    Prefs::InjectCommitFaults(0);
    // Faults and interval are static settings too and would carry over into the next test.
    Prefs::SetReopenInterval(std::chrono::seconds(3));
    Prefs::SetErrorSink(nullptr);
    // The message is built only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(errors_.empty()) << "unexpected error: " << errors_.front();
    fs::remove_all(dir_);
  }
  /// The error lines so far, forgotten afterwards.
  std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }
  // Close has to write what is pending and Open loads from the file, so whatever is read
  // afterwards has been through the disk. A failed assertion returns from this helper only; the
  // calling test goes on.
  void Reopen() {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file_));
  }

  fs::path dir_;
  fs::path file_;
  std::vector<std::string> errors_;
};

TEST_F(PrefsTest, EveryTypeSurvivesAReopenExactly) {
  struct Case {
    const char* what;
    std::string key;
    Value value;
  };
  // The rows probe values that a careless conversion would alter: 0.1f has no exact decimal form,
  // -0.0f differs from zero in the sign bit alone, and the string with the NUL byte needs its
  // explicit length of 3 or it would end after the a.
  const std::vector<Case> cases = {
      {"plain int", "gold", 123456},
      {"int min", "min", INT_MIN},
      {"int max", "max", INT_MAX},
      {"float with no short decimal", "speed", 0.1f},
      {"negative zero", "zero", -0.0f},
      {"smallest subnormal", "tiny", std::numeric_limits<float>::denorm_min()},
      {"largest float", "huge", std::numeric_limits<float>::max()},
      {"infinity", "inf", std::numeric_limits<float>::infinity()},
      {"NaN", "nan", std::numeric_limits<float>::quiet_NaN()},
      {"Chinese text", "name", std::string("超能力学院 第三层")},
      {"empty text", "empty", std::string()},
      {"text with a NUL byte", "nul", std::string("a\0b", 3)},
      {"hostile key", "'; DROP TABLE prefs; --", std::string("still here")},
      {"quotes in key and value", "\"quoted\" 'key'", std::string("it's \"fine\"")},
      {"Chinese key", "学生.等级", 7},
      {"empty key", "", 1.5f},
  };
  ASSERT_TRUE(Prefs::Open(file_));
  // There is no commit here, so the Close inside Reopen has to write all of these entries by
  // itself.
  for (const Case& c : cases) set(c.key, c.value);
  Reopen();
  for (const Case& c : cases) {
    EXPECT_TRUE(Prefs::HasKey(c.key)) << c.what;
    EXPECT_TRUE(same(get(c.key, c.value), c.value)) << c.what << ": read back differently";
  }
  RawDb raw(file_);
  // All 16 keys differ, so the table must hold exactly 16 rows. A key with quotes or SQL in it
  // that was not bound as data would change this count or break the table.
  EXPECT_EQ(raw.Rows().size(), cases.size()) << "a key was lost or split";
  EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Storage("speed"), SQLITE_FLOAT) << "floats are stored as REAL";
  // Negative zero must be stored as REAL because an INTEGER has no negative zero and the sign
  // would be lost.
  EXPECT_EQ(raw.Storage("zero"), SQLITE_FLOAT);
}

TEST_F(PrefsTest, AnotherConnectionSeesAFrameOnlyAfterItsCommit) {
  ASSERT_TRUE(Prefs::Open(file_));
  // This must come after Open, which creates the file that the raw connection needs.
  RawDb raw(file_);
  Prefs::SetInt("gold", 5);
  Prefs::SetString("hero", "飞");
  EXPECT_EQ(Prefs::GetInt("gold"), 5) << "sets are visible to reads at once";
  EXPECT_TRUE(raw.Rows().empty()) << "nothing may reach the file before the frame ends";
  Prefs::CommitFrame();
  Prefs::WaitForWriter();  // the writer's commit of the frame has completed
  EXPECT_EQ(raw.Rows(), (std::map<std::string, std::string>{{"gold", "0:5"}, {"hero", "2:'飞'"}}));

  Prefs::DeleteKey("gold");
  // A delete is held back like a set: the raw connection still finds the row until the commit.
  EXPECT_EQ(raw.Rows().count("gold"), 1u);
  Prefs::Save();
  // No WaitForWriter stands between Save and this check, so Save must not return before its commit
  // is complete.
  EXPECT_EQ(raw.Rows().count("gold"), 0u) << "Save commits like the end of a frame";
}

TEST_F(PrefsTest, AnEntryHasOneTypeAndASetOfAnotherReplacesIt) {
  const std::vector<Value> kinds = {42, 2.5f, std::string("text")};
  ASSERT_TRUE(Prefs::Open(file_));
  for (const Value& stored : kinds) {
    for (const Value& read : kinds) {
      if (stored.index() == read.index()) continue;
      set("k", stored);
      // Reading a missing key with the same type yields that type's default, which is what a
      // mismatched read must return as well.
      EXPECT_TRUE(same(get("k", read), get("missing", read)))
          << "type " << stored.index() << " read as type " << read.index() << " must give the default";
    }
  }
  // Each replacement must reach the file with its new type.
  for (const Value& replacement : kinds) {
    set("k", replacement);
    // Reading through the file shows that both the value and its type were rewritten. The loop
    // above leaves k as text, so the passes go to int, to float and back to text, a change of type
    // each time.
    Reopen();
    EXPECT_TRUE(same(get("k", replacement), replacement)) << "replaced by type " << replacement.index();
    for (const Value& other : kinds) {
      if (other.index() != replacement.index()) {
        EXPECT_TRUE(same(get("k", other), get("missing", other)));
      }
    }
  }
}

TEST_F(PrefsTest, DeletesArePersisted) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("a", 1);
  Prefs::SetFloat("b", 2.0f);
  Prefs::SetString("c", "3");
  Prefs::CommitFrame();
  Prefs::DeleteKey("b");
  EXPECT_FALSE(Prefs::HasKey("b"));
  // The delete of b was not committed explicitly; closing must persist it. The same holds for
  // DeleteAll before the next reopen.
  Reopen();
  EXPECT_TRUE(Prefs::HasKey("a"));
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_EQ(Prefs::GetString("c"), "3");

  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("a"));
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_FALSE(Prefs::HasKey("c"));
  EXPECT_TRUE(RawDb(file_).Rows().empty());
}

TEST_F(PrefsTest, AFramesChangesReplayInOrder) {
  using Rows = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; they act on the
    // static store.
    void (*frame)();
    Rows expected;  ///< the table after the commit; it held a=1 and b=2 before
  };
  const Case cases[] = {
      {"set twice, delete, set again",
       [] {
         Prefs::SetInt("a", 10);
         Prefs::SetInt("a", 11);
         Prefs::DeleteKey("a");
         Prefs::SetInt("a", 12);
       },
       {{"a", "0:12"}, {"b", "0:2"}}},
      {"new key set then deleted",
       [] {
         Prefs::SetInt("c", 5);
         Prefs::DeleteKey("c");
       },
       {{"a", "0:1"}, {"b", "0:2"}}},
      {"type changes within the frame",
       [] {
         Prefs::SetString("a", "x");
         Prefs::SetFloat("a", 0.5f);
       },
       {{"a", "1:0.5"}, {"b", "0:2"}}},
      {"delete all, then set",
       [] {
         Prefs::SetInt("b", 20);
         Prefs::DeleteAll();
         Prefs::SetInt("c", 3);
       },
       {{"c", "0:3"}}},
      {"set, then delete all",
       [] {
         Prefs::SetInt("c", 3);
         Prefs::DeleteAll();
       },
       {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Prefs::Open(file_));
    // The file keeps the rows of the previous case, so the table is wiped and brought back to a=1
    // and b=2 in a commit of its own before the frame under test.
    Prefs::DeleteAll();
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::CommitFrame();
    c.frame();
    Prefs::CommitFrame();
    Prefs::WaitForWriter();
    // The result depends on replay order. In the case that deletes all and then sets, b=20 is
    // wiped together with the old rows and c=3 comes after the wipe, so c alone remains; the
    // reverse order leaves nothing.
    EXPECT_EQ(RawDb(file_).Rows(), c.expected) << c.what;
    Reopen();
    // The raw rows show the table; this shows that the store also loads those keys back into
    // memory.
    for (const auto& [key, text] : c.expected) EXPECT_TRUE(Prefs::HasKey(key)) << c.what << ": " << key;
    Prefs::Close();
  }
}

TEST_F(PrefsTest, AFrameWithNothingChangedCommitsNothing) {
  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::SetInt("a", 1);
  Prefs::SetFloat("f", 0.0f);
  Prefs::SetString("s", "x");
  Prefs::CommitFrame();
  Prefs::WaitForWriter();
  // One raw connection serves the whole test, because data_version values can only be compared
  // when read on the same connection.
  RawDb raw(file_);
  // data_version moves whenever another connection commits a write.
  const std::string before = raw.Scalar("PRAGMA data_version");
  // SQLite skips rewriting an identical row, so a useless commit would not show
  // in the file; holding the write lock makes any attempt fail and report.
  raw.Exec("BEGIN IMMEDIATE");
  Prefs::CommitFrame();
  // Setting the value an entry already has, like deleting a key that does not exist, must not mark
  // the frame as changed.
  Prefs::SetInt("a", 1);
  Prefs::SetFloat("f", 0.0f);
  Prefs::SetString("s", "x");
  Prefs::DeleteKey("missing");
  Prefs::Save();
  EXPECT_TRUE(TakeErrors().empty()) << "an unchanged frame tried to commit";
  raw.Exec("ROLLBACK");
  EXPECT_EQ(raw.Scalar("PRAGMA data_version"), before);

  // The two zeros are equal under ==, so the store has to compare floats by their bits to notice
  // this change.
  Prefs::SetFloat("f", -0.0f);
  Prefs::CommitFrame();
  Prefs::WaitForWriter();
  EXPECT_NE(raw.Scalar("PRAGMA data_version"), before) << "0 -> -0 is a change";
}

TEST_F(PrefsTest, AFailedCommitKeepsItsChangesForTheNextFrame) {
  ASSERT_TRUE(Prefs::Open(file_));
  RawDb raw(file_);
  raw.Exec("BEGIN IMMEDIATE");  // another writer holds the lock past the busy timeout
  Prefs::SetInt("gold", 9);
  Prefs::CommitFrame();
  // The second call has no new change to hand over; it makes the writer try the kept one again
  // while the lock is still held.
  Prefs::CommitFrame();
  Prefs::WaitForWriter();  // the retry, too, has given up on the lock
  EXPECT_EQ(TakeErrors().size(), 1u) << "a failing commit reports once, not every frame";
  raw.Exec("ROLLBACK");
  EXPECT_TRUE(raw.Rows().empty());
  // Nothing was set since the failure, so the 9 that appears now can only come from the changes
  // kept in memory.
  Prefs::CommitFrame();
  Prefs::WaitForWriter();
  EXPECT_EQ(raw.Rows(), (std::map<std::string, std::string>{{"gold", "0:9"}}));
}

std::string garbage() {
  std::string bytes;
  // The bytes are the same on each run and begin with 7 and 138, which does not match the text
  // header of an SQLite file.
  for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) % 251));
  return bytes;
}

/// A database made by raw SQL, in rollback mode so that all of it is in the main file.
void makeDb(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(PrefsTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& file);
  };
  const Case cases[] = {
      {"garbage bytes with -wal and -shm",
       [](const fs::path& file) {
         writeFile(file, garbage());
         writeFile(file.string() + "-wal", "old wal");
         writeFile(file.string() + "-shm", "old shm");
       }},
      {"prefs table of another layout", [](const fs::path& file) { makeDb(file, "CREATE TABLE prefs(a, b)"); }},
      {"some other program's database",
       [](const fs::path& file) { makeDb(file, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
      {"another program's database, its table still in the WAL",
       [](const fs::path& file) {
         const fs::path source = file.parent_path() / "source.sqlite";
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(db,
                                "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                                "CREATE TABLE scores(points); INSERT INTO scores VALUES (1);",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         // Copied while open, as a crash would leave it: the table exists only in the WAL.
         fs::copy_file(source, file);
         // The copy takes the name SQLite looks for beside the main file. It has to be made before
         // the close below, since closing the last connection moves the WAL's content into the
         // main file and deletes the WAL.
         fs::copy_file(source.string() + "-wal", file.string() + "-wal");
         sqlite3_close(db);
         fs::remove(source);
       }},
      {"damaged page",
       [](const fs::path& file) {
         makeDb(file,
                "PRAGMA page_size = 4096;"
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                " INSERT INTO prefs SELECT 'key' || i, 2, printf('%.200c', 'x') FROM n;");
         std::string bytes = readFile(file);
         // 300 rows of about 200 characters fill well over four pages, so page 2 is sure to exist
         // before it is overwritten.
         ASSERT_GT(bytes.size(), 4u * 4096);
         // Page 1 covers bytes 0 to 4095, so the file header and the schema stay intact. The file
         // still looks like a proper store until its rows are read, and the damage must be found
         // at that point.
         for (std::size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\xA5';  // page 2's header
         writeFile(file, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    // The folders are made by hand because the case writes its files before Open has a chance to
    // create them.
    fs::create_directories(file_.parent_path());
    c.make(file_);
    // The bytes are recorded before Open, which moves the files. A suffix without a file gets no
    // entry, so the comparison below covers just what existed.
    std::map<std::string, std::string> original;  // suffix ("", "-wal", "-shm") -> bytes
    for (const char* suffix : {"", "-wal", "-shm"}) {
      if (fs::exists(file_.string() + suffix)) original[suffix] = readFile(file_.string() + suffix);
    }
    const auto start = std::chrono::system_clock::now();

    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(TakeErrors().size(), 1u) << "one error line";
    // key1 is one of the rows in the damaged database, so the store must not start with part of
    // the old content.
    EXPECT_EQ(Prefs::GetInt("key1", -1), -1) << "the store starts empty";

    // The old files sit under one "<name>.corrupt-<unix seconds>" stem, byte for byte.
    std::string stem;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 tests for a prefix. The -wal and -shm companions share it and are
      // skipped to leave the main file's name as the stem.
      if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        stem = entry.path().string();
      }
    }
    ASSERT_FALSE(stem.empty()) << "the unusable file is gone";
    // The digits after the last dash are the time: a name ending in corrupt-1234 gives 1234.
    // Dashes earlier in the path do not matter.
    const long long seconds = std::stoll(stem.substr(stem.rfind('-') + 1));
    // Cutting the start down to whole seconds matches the name's precision. A start at 10.9 s
    // counts as 10, so a file stamped 10 in that same second still passes.
    const long long startSeconds = std::chrono::duration_cast<std::chrono::seconds>(start.time_since_epoch()).count();
    EXPECT_GE(seconds, startSeconds);
    EXPECT_LE(seconds, startSeconds + 60);
    for (const auto& [suffix, bytes] : original) {
      // The -shm is SQLite's index of the WAL, rebuilt at will: it must move, not stay the same.
      if (suffix == "-shm") {
        EXPECT_TRUE(fs::exists(stem + suffix)) << "-shm left behind";
      } else {
        EXPECT_TRUE(readFile(stem + suffix) == bytes) << "moved file \"" << suffix << "\" changed";
      }
    }

    Prefs::SetInt("gold", 77);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("gold"), 77) << "the fresh store works";
    Prefs::Close();
    EXPECT_TRUE(TakeErrors().empty());
  }
}

TEST_F(PrefsTest, WithoutAnOpenStoreItWorksInMemoryAndWritesNothing) {
  EXPECT_FALSE(Prefs::IsOpen());
  Prefs::SetInt("a", 3);
  Prefs::SetString("s", "x");
  // Committing without an open store must neither fail nor drop the values; they stay readable
  // below.
  Prefs::CommitFrame();
  EXPECT_EQ(Prefs::GetInt("a"), 3);
  EXPECT_EQ(Prefs::GetString("s"), "x");

  ASSERT_TRUE(Prefs::Open(file_));
  EXPECT_EQ(TakeErrors().size(), 1u) << "dropping the unopened changes is reported";
  EXPECT_FALSE(Prefs::HasKey("a")) << "Open starts from the file";
  Prefs::Close();
  // The file exists because Open created it, and it must hold nothing from before that Open.
  EXPECT_TRUE(RawDb(file_).Rows().empty());
}

TEST_F(PrefsTest, InMemoryStoreStartsEmptyEachTime) {
  ASSERT_TRUE(Prefs::OpenInMemory());
  EXPECT_TRUE(Prefs::IsOpen());
  Prefs::SetInt("a", 1);
  Prefs::CommitFrame();
  // Opening again without a Close in between must replace the old content, even though it had been
  // committed.
  ASSERT_TRUE(Prefs::OpenInMemory());
  EXPECT_FALSE(Prefs::HasKey("a"));
}

// ---------------------------------------------------------------------------
// the writer thread

TEST_F(PrefsTest, AFramesChangesAreOnDiskOnceItsCommitHasCompleted) {
  ASSERT_TRUE(Prefs::Open(file_));
  RawDb raw(file_);
  auto stored = [&raw] {
    const std::string text = raw.Scalar("SELECT value FROM prefs WHERE key = 'frame'");
    // Zero stands for no row yet, which is a valid state while the first frame is still being
    // written.
    return text.empty() ? 0 : std::stoi(text);
  };
  for (int frame = 1; frame <= 30; ++frame) {
    Prefs::SetInt("frame", frame);
    // Twenty more keys per frame give the writer more to do than a single row while the test reads
    // the file.
    for (int i = 0; i < 20; ++i) Prefs::SetInt("key." + std::to_string(i), frame * 100 + i);
    Prefs::CommitFrame();
    // One frame in flight at most: the hand-over of frame n waited for frame n - 1.
    const int onDisk = stored();
    // In frame 5 the file may show 4 or 5. A 3 would mean that frame 5 was handed over before
    // frame 4 had been committed.
    EXPECT_TRUE(onDisk == frame - 1 || onDisk == frame) << "frame " << frame << " with " << onDisk << " on disk";
    EXPECT_EQ(Prefs::GetInt("frame"), frame) << "reads come from memory at once";
  }
  Prefs::WaitForWriter();
  EXPECT_EQ(stored(), 30);
  // The last frame writes 30 * 100 + 19 for this key.
  EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = 'key.19'"), "3019");
}

TEST_F(PrefsTest, TheExitAndCommitWaitForTheWriter) {
  constexpr int kKeys = 300;
  // The process ends right after handing a frame over; the store's teardown must finish the write.
  EXPECT_EXIT(
      {
        Prefs::SetErrorSink(nullptr);
        if (!Prefs::Open(file_)) std::exit(2);
        for (int i = 0; i < kKeys; ++i) Prefs::SetString("k" + std::to_string(i), std::string(200, 'x'));
        Prefs::CommitFrame();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The child process wrote these rows and this process has not opened the store yet, so a full
  // count of 300 shows that the child's exit finished the write. Exit code 2 would instead mean
  // that its Open had failed.
  EXPECT_EQ(RawDb(file_).Rows().size(), static_cast<std::size_t>(kKeys)) << "the exit did not wait";

  ASSERT_TRUE(Prefs::Open(file_));
  Prefs::DeleteAll();
  Prefs::SetInt("gold", 3);
  Prefs::Commit();
  // Commit is checked without WaitForWriter, so unlike CommitFrame it must itself wait for the
  // writer.
  EXPECT_EQ(RawDb(file_).Rows(), (std::map<std::string, std::string>{{"gold", "0:3"}})) << "Commit returned early";
}

TEST_F(PrefsTest, ACommitFailingOnTheWriterIsRetriedWithNothingLost) {
  using Rows = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    std::vector<void (*)()> failingFrames;  ///< each frame's commit fails
    Rows expected;                          ///< the table once a commit succeeds; it held a=1 and b=2
  };
  // Failed frames have to be merged in order, with later changes winning. In the first case c=3
  // comes from the first frame and must survive, while a=11 from the second must replace a=10. In
  // the wipe case a=5 from the first frame must not return after the DeleteAll.
  const std::vector<Case> cases = {
      {"sets over two failed frames",
       {[] {
          Prefs::SetInt("a", 10);
          Prefs::SetInt("c", 3);
        },
        [] { Prefs::SetInt("a", 11); }},
       {{"a", "0:11"}, {"b", "0:2"}, {"c", "0:3"}}},
      {"a delete after a failed set",
       {[] { Prefs::SetInt("c", 3); },
        [] {
          Prefs::DeleteKey("c");
          Prefs::DeleteKey("b");
        }},
       {{"a", "0:1"}}},
      {"a wipe in a later frame",
       {[] { Prefs::SetInt("a", 5); },
        [] {
          Prefs::DeleteAll();
          Prefs::SetInt("d", 4);
        }},
       {{"d", "0:4"}}},
      {"a set after a failed wipe", {[] { Prefs::DeleteAll(); }, [] { Prefs::SetInt("b", 7); }}, {{"b", "0:7"}}},
      {"a type change over frames",
       {[] { Prefs::SetString("a", "x"); }, [] { Prefs::SetFloat("a", 0.5f); }},
       {{"a", "1:0.5"}, {"b", "0:2"}}},
      {"three failures, then nothing new", {[] { Prefs::SetInt("a", 2); }, [] {}, [] {}}, {{"a", "0:2"}, {"b", "0:2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Prefs::Open(file_));
    Prefs::DeleteAll();
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    // The baseline must be in the file before faults are injected, or its own commit would use one
    // up.
    Prefs::Commit();
    RawDb raw(file_);
    const Rows before = raw.Rows();
    // One fault is armed per frame, so the commit after the loop is the first that can succeed.
    // Frames that change nothing use up a fault as well, because their commit retries the kept
    // changes.
    Prefs::InjectCommitFaults(static_cast<int>(c.failingFrames.size()));
    for (auto frame : c.failingFrames) {
      frame();
      Prefs::Commit();
      EXPECT_EQ(raw.Rows(), before) << "a failed commit wrote something";
    }
    // Up to three commits failed in a row, yet just the first failure may produce a line.
    EXPECT_EQ(TakeErrors().size(), 1u) << "a failing commit reports once";
    Prefs::CommitFrame();  // nothing new: the writer retries what it kept
    Prefs::WaitForWriter();
    EXPECT_EQ(raw.Rows(), c.expected);
    Reopen();
    EXPECT_EQ(RawDb(file_).Rows(), c.expected) << "after a reopen";
    for (const auto& [key, text] : c.expected) EXPECT_TRUE(Prefs::HasKey(key)) << key;
    Prefs::Close();
    EXPECT_TRUE(TakeErrors().empty());
  }
}

// ---------------------------------------------------------------------------
// a store that cannot be opened for writing

/// A store of a returning player: two entries, closed.
void makeReturningStore(const fs::path& file) {
  ASSERT_TRUE(Prefs::Open(file));
  // The number is kept as text; it is far beyond the range of an int.
  Prefs::SetString("RoleID", "17000000001234");
  Prefs::SetInt("gold", 5);
  Prefs::Close();
}

TEST_F(PrefsTest, AStoreThatWillNotOpenForWritingIsReadAndWrittenOnceItOpens) {
  struct Case {
    const char* what;
    // The SQLite result code that the store's attempt to open for writing is made to fail with.
    int fault;
  };
  const Case cases[] = {{"a full disk", SQLITE_FULL}, {"an I/O error", SQLITE_IOERR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    makeReturningStore(file_);
    // The fault is armed after the store was built, since building it needs a working open.
    Prefs::InjectOpenFault(c.fault);
    // With an interval of zero each commit may try to reopen at once, so the test need not wait.
    Prefs::SetReopenInterval(std::chrono::milliseconds(0));

    ASSERT_TRUE(Prefs::Open(file_)) << "the file's entries are read";
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("read-only"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(sqlite3_errstr(c.fault)), std::string::npos) << errors[0];
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::IsWritable());
    EXPECT_FALSE(Prefs::IsFileUnread());
    EXPECT_EQ(Prefs::GetString("RoleID"), "17000000001234");
    EXPECT_EQ(Prefs::GetInt("gold"), 5);

    // The injected fault affects Prefs alone; this raw connection opens the same file normally and
    // can watch it.
    RawDb raw(file_);
    const auto before = raw.Rows();
    Prefs::SetInt("gold", 6);
    Prefs::SetString("hero", "飞");
    Prefs::Commit();
    EXPECT_EQ(raw.Rows(), before) << "written while the file would not open";
    EXPECT_EQ(Prefs::GetInt("gold"), 6);

    Prefs::InjectOpenFault(0);  // the disk has room again
    // This delete joins the two sets made while the file would not open. The next commit reopens
    // the file and writes all three, so RoleID disappears, gold becomes 6 and hero is added.
    Prefs::DeleteKey("RoleID");
    Prefs::Commit();
    EXPECT_TRUE(Prefs::IsWritable());
    EXPECT_EQ(raw.Rows(), (std::map<std::string, std::string>{{"gold", "0:6"}, {"hero", "2:'飞'"}}));
    Prefs::SetInt("gold", 7);
    Prefs::Commit();
    EXPECT_EQ(raw.Rows().at("gold"), "0:7") << "later frames are written as usual";
    Prefs::Close();
    EXPECT_TRUE(TakeErrors().empty());
  }
}

TEST_F(PrefsTest, AReadOnlyStoreRetriesOnlyEveryFewSecondsAndOnceMoreAtClose) {
  makeReturningStore(file_);
  Prefs::InjectOpenFault(SQLITE_FULL);
  // An hour cannot pass during the test, so a retry in the loop below would mean that the interval
  // was ignored.
  Prefs::SetReopenInterval(std::chrono::hours(1));
  ASSERT_TRUE(Prefs::Open(file_));
  EXPECT_EQ(TakeErrors().size(), 1u);
  // The fault is gone before the commits start, which leaves the interval as the one thing holding
  // the write back.
  Prefs::InjectOpenFault(0);
  Prefs::SetInt("gold", 8);
  for (int frame = 0; frame < 5; ++frame) Prefs::Commit();
  EXPECT_FALSE(Prefs::IsWritable()) << "tried again before the interval was over";
  EXPECT_EQ(RawDb(file_).Rows().at("gold"), "0:5");
  // Close must not wait for the interval: it is the last chance to write gold=8, which so far
  // exists in memory only.
  Prefs::Close();
  EXPECT_EQ(RawDb(file_).Rows().at("gold"), "0:8") << "Close tries once more";
}

TEST_F(PrefsTest, AStoreFileThatCannotBeReadAtAllIsNeverWrittenOver) {
  makeReturningStore(file_);
  // Taken after Close, so the main file is at rest and any later write to it would show as a
  // difference.
  const std::string bytes = readFile(file_);
  // The second argument makes reading fail too, so unlike the read-only case Open returns false
  // and has no entries to offer.
  Prefs::InjectOpenFault(SQLITE_IOERR, true);
  Prefs::SetReopenInterval(std::chrono::milliseconds(0));
  EXPECT_FALSE(Prefs::Open(file_));
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_TRUE(Prefs::IsFileUnread());
  EXPECT_FALSE(Prefs::IsOpen());
  Prefs::SetString("RoleID", "new player");
  Prefs::Commit();
  Prefs::InjectOpenFault(0);
  // The fault is lifted and the interval is zero, yet this commit must still not write. The
  // content of the file was never loaded, and storing the new RoleID would replace the returning
  // player's.
  Prefs::Commit();
  Prefs::Close();
  EXPECT_TRUE(readFile(file_) == bytes) << "the unread store changed";

  // An explicit Open clears the unread state and loads the old entries. No errors are taken after
  // the first one, so TearDown also fails if the commits, the Close or this Open report anything.
  ASSERT_TRUE(Prefs::Open(file_));
  EXPECT_FALSE(Prefs::IsFileUnread());
  EXPECT_EQ(Prefs::GetString("RoleID"), "17000000001234");
}

}  // namespace

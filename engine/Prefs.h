#pragma once
// The key-value preference store under the game's save store. Typed entries
// (int, float, text) live in an in-memory map; the map is the truth for reads.
// At the end of every frame the frame's changes, coalesced per key, are handed
// to the store's writer thread, which commits them in one transaction (WAL,
// synchronous=FULL). A kill at any instant loses at most the changes of the
// last two frames and never leaves a half-written value.
//
// Schema (one table, one row per entry):
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2),  -- 0 int, 1 float, 2 text
//                      value)
//   int: INTEGER; float: REAL of the float's value (NULL for NaN, which SQLite
//   cannot store); text: TEXT, bytes as given. The file runs in WAL journal mode.
//   A row whose value is not of the type it names (a blob, a number where text
//   belongs, an int out of range) is read as a text entry of its bytes; a row
//   whose key is not text is left unread, with one error line.
//
// Rules:
// - Every entry has one type. Reading it as another type gives the default;
//   a set of another type replaces the entry and its type.
// - Keys and values are arbitrary bytes (UTF-8 text in practice) and are only
//   ever bound as SQL parameters.
// - A set that leaves the entry as it was (same type, same value; floats
//   compared bit for bit) and a delete of a missing key change nothing.
// - One frame's changes are in flight at most: a frame's hand-over waits while
//   the writer still holds the frame before (only when the disk is slower than
//   a frame). A commit that fails is rolled back; the writer keeps its changes,
//   folds the next frames' into them and tries again at the next hand-over.
// - The writer's error lines reach the sink on the main thread, at the next
//   hand-over or wait.
// - No store open (before Open, after Close, or when Open failed): the store
//   works on the in-memory map alone and writes nothing. The next Open starts
//   from its file's contents; changes made meanwhile are dropped, with one
//   error line.
// - A store file that exists but cannot be opened for writing (a full disk, an
//   I/O error, a read-only file) is read read-only: its entries are served and
//   changes are kept by the writer, which tries to open the file for writing
//   every few seconds (and once more at Close) and then writes them all.
// - Main thread only (the writer is the store's own).

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class Prefs {
 public:
  // lifetime
  /// Opens or creates `file` (and its parent folders) and loads every entry.
  /// A file that is not a sound store of this schema is renamed to
  /// "<name>.corrupt-<unix seconds>" (its -wal/-shm files alike, nothing is
  /// deleted), one error line is written and a fresh store is started. A store
  /// that is merely busy or unwritable is left alone: read read-only when it
  /// can be (see the rules above), else the store runs in memory only and
  /// IsFileUnread() tells so. Returns whether the file's entries were loaded.
  /// Closes (and commits) a store that was already open.
  static bool Open(const std::filesystem::path& file);
  /// An empty store on an in-memory database, for tests.
  static bool OpenInMemory();
  /// Commits pending changes (waiting for the writer), closes the database and
  /// forgets every entry.
  static void Close();
  /// Whether a store's entries are loaded (writable or not).
  static bool IsOpen();
  /// Whether the writer holds the file open for writing.
  static bool IsWritable();
  /// The last Open found a store file it could not read at all: the player in
  /// it is unknown, and nothing of this run is written over it.
  static bool IsFileUnread();

  // values
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, std::string value);
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0.0f);
  static std::string GetString(const std::string& key, std::string def = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // commit
  /// Hands the changes queued since the last hand-over to the writer, which
  /// writes them in one transaction, one write per key. The frame loop calls
  /// it at the end of every frame. Returns at once unless the writer still
  /// holds the previous hand-over.
  static void CommitFrame();
  /// Hands the changes over and waits until the writer has tried them.
  static void Commit();
  /// Same as Commit.
  static void Save();
  /// Waits until the writer has tried everything handed to it (tests, tools).
  static void WaitForWriter();
  /// The writer's time spent on hand-overs so far, from taking one to having
  /// tried it (waking up left out), in seconds; for benchmarks.
  static double WriterBusySeconds();

  // errors
  /// Where the store's error lines go; an empty function restores the default,
  /// which writes them to stderr.
  static void SetErrorSink(std::function<void(const std::string&)> sink);

  // fault injection (tests)
  /// Opening a store file for writing fails with this SQLite result code
  /// (SQLITE_FULL, SQLITE_IOERR, ...) until set back to 0; read-only opens
  /// too when `readsToo`.
  static void InjectOpenFault(int sqliteCode, bool readsToo = false);
  /// The writer's next `count` commits fail as an I/O error would.
  static void InjectCommitFaults(int count);
  /// How long the writer waits between attempts to open a read-only store for
  /// writing; 3 s by default.
  static void SetReopenInterval(std::chrono::milliseconds interval);
};

}  // namespace engine

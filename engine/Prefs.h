#pragma once
// The key-value preference store under the game's save store. Typed entries
// (int, float, text) live in an in-memory map; the map is the truth for reads,
// and changes reach SQLite once per frame in one transaction, so a crash loses
// at most the current frame and never leaves a half-written value.
//
// Schema (one table, one row per entry):
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      type INTEGER NOT NULL CHECK(type BETWEEN 0 AND 2),  -- 0 int, 1 float, 2 text
//                      value)
//   int: INTEGER; float: REAL of the float's value (NULL for NaN, which SQLite
//   cannot store); text: TEXT, bytes as given. The file runs in WAL journal mode.
//
// Rules:
// - Every entry has one type. Reading it as another type gives the default;
//   a set of another type replaces the entry and its type.
// - Keys and values are arbitrary bytes (UTF-8 text in practice) and are only
//   ever bound as SQL parameters.
// - A set that leaves the entry as it was (same type, same value; floats
//   compared bit for bit) and a delete of a missing key change nothing.
// - No store open (before Open, after Close, or when Open failed): the store
//   works on the in-memory map alone and writes nothing. The next Open starts
//   from its file's contents; changes made meanwhile are dropped, with one
//   error line.
// - Main thread only.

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
  /// that is merely busy or unreadable for another reason is left alone.
  /// Returns whether a database is open afterwards; if not, the store runs in
  /// memory only. Closes (and commits) a store that was already open.
  static bool Open(const std::filesystem::path& file);
  /// An empty store on an in-memory database, for tests.
  static bool OpenInMemory();
  /// Commits pending changes, closes the database and forgets every entry.
  static void Close();
  static bool IsOpen();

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
  /// Writes the changes queued since the last commit in one transaction, in
  /// order, one write per key; does nothing when nothing changed. The frame
  /// loop calls it at the end of every frame. A failed commit is rolled back
  /// and its changes stay queued for the next one.
  static void CommitFrame();
  /// Commits now (same as CommitFrame).
  static void Save();

  // errors
  /// Where the store's error lines go; an empty function restores the default,
  /// which writes them to stderr.
  static void SetErrorSink(std::function<void(const std::string&)> sink);
};

}  // namespace engine

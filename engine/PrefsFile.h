#pragma once
// Internal: the preference store's file side. Opening and checking a store
// file, loading its entries, moving an unusable one aside, and writing one
// batch of changes in a transaction. No state of its own: engine/Prefs.cpp
// owns the entries, the connection and the writer thread.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine::detail {

/// The variant index is the stored type: 0 int, 1 float, 2 text.
using PrefValue = std::variant<int, float, std::string>;
using PrefEntries = std::unordered_map<std::string, PrefValue>;

struct PrefChange {
  std::string key;
  std::optional<PrefValue> value;  ///< nullopt: delete the key
};

/// Changes coalesced per key, in order of first change; a wipe comes first.
class PrefBatch {
 public:
  bool empty() const { return !wipe_ && changes_.empty(); }
  std::size_t size() const { return changes_.size() + (wipe_ ? 1 : 0); }
  bool wipe() const { return wipe_; }
  const std::vector<PrefChange>& changes() const { return changes_; }

  void Put(const std::string& key, std::optional<PrefValue> value);
  /// Clears the table first: everything queued before is dropped.
  void Wipe();
  /// Takes `later`'s changes as if they had been made after this batch's; leaves `later` empty.
  void Absorb(PrefBatch& later);
  /// Empties the batch, keeping its storage.
  void Clear();
  friend void swap(PrefBatch& a, PrefBatch& b) noexcept;

 private:
  bool wipe_ = false;
  std::vector<PrefChange> changes_;
  std::unordered_map<std::string, std::size_t> index_;
};

/// Rows one multi-row write carries.
inline constexpr int kPrefUpsertRows = 64;

struct PrefConnection {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsertOne = nullptr;   ///< one key's row, made or replaced
  sqlite3_stmt* upsertMany = nullptr;  ///< kPrefUpsertRows keys' rows in one statement
  sqlite3_stmt* deleteOne = nullptr;

  void Release();
};

enum class PrefOpenOutcome : std::uint8_t { kOpened, kUnusable, kFailed };
enum class PrefAccess : std::uint8_t { kReadWrite, kReadOnly };

struct PrefOpenAttempt {
  PrefOpenOutcome outcome = PrefOpenOutcome::kFailed;
  std::string reason;   ///< why it did not open
  PrefConnection conn;  ///< empty for a read-only attempt: it reads and lets go
  PrefEntries entries;
  long long skippedRows = 0;  ///< rows whose key is not text, left unread
};

/// Opens, checks and loads one database file (or ":memory:"). `injectedFault`,
/// when not 0, is the result an open of a file gets instead of opening.
PrefOpenAttempt TryOpenPrefs(const std::string& path, bool fileExists, PrefAccess access, int injectedFault);

/// Renames the file and its -wal/-shm to "<name>.corrupt-<unix seconds>[-n]";
/// never overwrites an earlier copy. Returns the new main name, or nullopt and why.
std::optional<std::filesystem::path> MovePrefsAside(const std::filesystem::path& file, std::string& why);

bool PrefPathExists(const std::filesystem::path& p);

/// Writes the batch in one transaction; on a failure rolls back and returns
/// why, else "". `injectFault` fails it as an I/O error would, before COMMIT.
std::string WritePrefBatch(const PrefConnection& conn, const PrefBatch& batch, bool injectFault);

std::string PrefDecimal(long long n);

}  // namespace engine::detail

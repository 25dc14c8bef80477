#include "engine/Prefs.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/PrefsFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using detail::PrefAccess;
using detail::PrefBatch;
using detail::PrefConnection;
using detail::PrefDecimal;
using detail::PrefEntries;
using detail::PrefOpenAttempt;
using detail::PrefOpenOutcome;
using detail::PrefValue;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kDefaultReopenInterval{3000};

/// What the main thread and the writer share; every field under `mutex`.
struct Handover {
  std::mutex mutex;
  std::condition_variable changed;
  PrefBatch handed;      ///< the batch given to the writer, not yet taken
  bool busy = false;     ///< a hand-over the writer has not finished trying
  bool lastTry = false;  ///< the hand-over of Close: try a read-only store's file whatever the interval
  bool stop = false;
  bool owes = false;                 ///< the writer keeps changes it could not write yet
  std::vector<std::string> reports;  ///< error lines for the main thread's sink
};

/// The writer thread's own; the main thread touches it only while no writer runs.
struct WriterSide {
  PrefConnection conn;
  PrefBatch kept;          ///< changes handed over and not written yet
  std::string reopenPath;  ///< a read-only store's file, opened for writing once it can be
  Clock::time_point nextReopen{};
  bool commitFailing = false;  ///< the last commit failed: report again only after a success
};

struct State {
  PrefEntries entries;      ///< what the database holds once every change is written
  PrefBatch pending;        ///< the changes of the current frame
  bool running = false;     ///< a writer runs: a store is open
  bool fileUnread = false;  ///< the last Open found a file it could not read
  std::function<void(const std::string&)> sink;

  Handover handover;
  WriterSide writer;
  std::thread thread;
  std::atomic<bool> writable{false};
  std::atomic<int> openFault{0};
  std::atomic<bool> openFaultReads{false};
  std::atomic<int> commitFaults{0};
  std::atomic<long long> reopenIntervalMs{kDefaultReopenInterval.count()};
  std::atomic<long long> writerBusyNs{0};  ///< the writer's time taking and writing hand-overs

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

bool sameValue(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    // Bit for bit: 0 -> -0 is a change, and a NaN equals itself.
    float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

void set(const std::string& key, PrefValue value) {
  State& s = state();
  auto it = s.entries.find(key);
  if (it != s.entries.end() && sameValue(it->second, value)) return;
  s.pending.Put(key, value);
  if (it != s.entries.end()) {
    it->second = std::move(value);
  } else {
    s.entries.emplace(key, std::move(value));
  }
}

bool takeFault(std::atomic<int>& faults) {
  int left = faults.load();
  while (left > 0 && !faults.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

// ---------------------------------------------------------------------------
// the writer thread

/// A read-only store's file opened for writing, when its time has come.
bool reopenForWriting(State& s, bool lastTry) {
  WriterSide& w = s.writer;
  if (w.reopenPath.empty()) return false;
  const Clock::time_point now = Clock::now();
  if (!lastTry && now < w.nextReopen) return false;
  w.nextReopen = now + std::chrono::milliseconds(s.reopenIntervalMs.load());
  // The file's entries are what was read at Open plus nothing: the kept changes come after them.
  PrefOpenAttempt attempt =
      detail::TryOpenPrefs(w.reopenPath, detail::PrefPathExists(w.reopenPath), PrefAccess::kReadWrite, s.openFault);
  if (attempt.outcome != PrefOpenOutcome::kOpened) return false;
  w.conn = attempt.conn;
  w.reopenPath.clear();
  s.writable = true;
  return true;
}

/// Writes everything kept, and empties `kept` into `written` when that worked;
/// the lines to report go to `lines`.
void writeKept(State& s, bool lastTry, PrefBatch& written, std::vector<std::string>& lines) {
  WriterSide& w = s.writer;
  if (w.kept.empty()) return;
  if (!w.conn.db && !reopenForWriting(s, lastTry)) return;
  const std::string why = detail::WritePrefBatch(w.conn, w.kept, takeFault(s.commitFaults));
  if (!why.empty()) {
    // Keep the changes: the next hand-over tries again, nothing is lost meanwhile.
    if (!w.commitFailing) lines.push_back("Prefs: commit failed (" + why + "); changes kept for the next try");
    w.commitFailing = true;
    return;
  }
  w.commitFailing = false;
  swap(w.kept, written);
}

void writerLoop(State* s) {
  Handover& h = s->handover;
  PrefBatch incoming;  // empty between hand-overs
  PrefBatch written;   // empty between hand-overs
  std::vector<std::string> lines;
  for (;;) {
    bool lastTry = false;
    {
      std::unique_lock lock(h.mutex);
      h.changed.wait(lock, [&h] { return h.busy || h.stop; });
      if (!h.busy) return;
      swap(incoming, h.handed);
      lastTry = h.lastTry;
    }
    const Clock::time_point start = Clock::now();
    s->writer.kept.Absorb(incoming);
    writeKept(*s, lastTry, written, lines);
    s->writerBusyNs += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    {
      std::lock_guard lock(h.mutex);
      // Nothing can be handed while busy. The written batch goes back whole: the
      // main thread that made its keys frees them and reuses its storage.
      swap(h.handed, written);
      h.busy = false;
      h.owes = !s->writer.kept.empty();
      for (std::string& line : lines) h.reports.push_back(std::move(line));
    }
    lines.clear();
    h.changed.notify_all();
  }
}

// ---------------------------------------------------------------------------
// the main thread's side

/// Hands the frame's changes to the writer (after it finished the previous
/// ones), optionally waits for it, then passes its error lines on.
void handOver(State& s, bool wait, bool lastTry) {
  if (!s.running) return;  // no store: the changes stay queued, dropped by the next Open
  Handover& h = s.handover;
  std::vector<std::string> lines;
  {
    std::unique_lock lock(h.mutex);
    h.changed.wait(lock, [&h] { return !h.busy; });
    lines.swap(h.reports);
    if (!s.pending.empty() || h.owes || lastTry) {
      swap(h.handed, s.pending);  // `handed` held the batch the writer wrote last
      s.pending.Clear();
      h.busy = true;
      h.lastTry = lastTry;
      lock.unlock();
      // Told after the unlock, so that the writer does not wake into a held mutex.
      h.changed.notify_all();
      if (wait) {
        lock.lock();
        h.changed.wait(lock, [&h] { return !h.busy; });
        for (std::string& line : h.reports) lines.push_back(std::move(line));
        h.reports.clear();
      }
    }
  }
  for (const std::string& line : lines) report(s, line);
}

void startWriter(State& s, PrefConnection conn, std::string reopenPath) {
  s.writer = WriterSide();
  s.writer.conn = conn;
  s.writer.reopenPath = std::move(reopenPath);
  s.writer.nextReopen = Clock::now() + std::chrono::milliseconds(s.reopenIntervalMs.load());
  s.writable = conn.db != nullptr;
  {
    std::lock_guard lock(s.handover.mutex);
    s.handover.busy = false;
    s.handover.stop = false;
    s.handover.owes = false;
  }
  s.running = true;
  s.thread = std::thread(writerLoop, &s);
#if defined(__linux__)
  // Woken at the end of a frame, the writer would otherwise take the frame
  // loop's core at once and hold the main thread up for the length of a commit.
  sched_param batch{};
  pthread_setschedparam(s.thread.native_handle(), SCHED_BATCH, &batch);
#endif
}

/// Writes what it can, ends the writer and closes its connection.
void stopWriter(State& s) {
  if (!s.running) return;
  handOver(s, true, true);
  {
    std::lock_guard lock(s.handover.mutex);
    s.handover.stop = true;
  }
  s.handover.changed.notify_all();
  s.thread.join();
  s.running = false;
  if (!s.writer.kept.empty()) {
    report(s, "Prefs: closing with " + PrefDecimal(static_cast<long long>(s.writer.kept.size())) + " unsaved changes");
  }
  s.writer.conn.Release();
  s.writer = WriterSide();
  s.handover.handed.Clear();
  s.handover.reports.clear();
  s.writable = false;
}

State::~State() {
  // The sink may point into an object that is already gone at exit.
  sink = nullptr;
  stopWriter(*this);
}

void install(State& s, PrefOpenAttempt& attempt) {
  s.entries = std::move(attempt.entries);
  if (attempt.skippedRows > 0)
    report(s, "Prefs: " + PrefDecimal(attempt.skippedRows) + " unreadable entries left unread");
}

/// Reads a file that exists but would not open for writing; false when even that fails.
bool openReadOnly(State& s, const std::string& path, const std::string& whyNotWritable) {
  PrefOpenAttempt attempt =
      detail::TryOpenPrefs(path, true, PrefAccess::kReadOnly, s.openFaultReads ? s.openFault.load() : 0);
  if (attempt.outcome != PrefOpenOutcome::kOpened) {
    // Its player is unknown: nothing of this run may be written over it.
    s.fileUnread = true;
    report(s, "Prefs: cannot open " + path + " (" + whyNotWritable + ") nor read it (" + attempt.reason +
                  "); preferences stay in memory only and nothing is written to it");
    return false;
  }
  report(s, "Prefs: cannot open " + path + " for writing (" + whyNotWritable +
                "); read it read-only, changes are kept and written once it opens");
  install(s, attempt);
  startWriter(s, PrefConnection(), path);
  return true;
}

bool openPath(const std::string& path, bool onDisk) {
  State& s = state();
  if (!s.running && !s.pending.empty()) {
    report(s, "Prefs: " + PrefDecimal(static_cast<long long>(s.pending.size())) +
                  " changes made while no store was open are dropped");
  }
  Prefs::Close();
  s.fileUnread = false;
  const bool exists = onDisk && detail::PrefPathExists(path);
  PrefOpenAttempt attempt = detail::TryOpenPrefs(path, exists, PrefAccess::kReadWrite, onDisk ? s.openFault.load() : 0);
  if (attempt.outcome == PrefOpenOutcome::kUnusable) {
    std::string why;
    std::optional<fs::path> aside = detail::MovePrefsAside(path, why);
    if (!aside) {
      report(s, "Prefs: " + path + " is unusable (" + attempt.reason + ") and cannot be moved aside (" + why +
                    "); preferences stay in memory only");
      return false;
    }
    std::string reason = attempt.reason;
    attempt = detail::TryOpenPrefs(path, false, PrefAccess::kReadWrite, s.openFault);
    if (attempt.outcome != PrefOpenOutcome::kOpened) {
      report(s, "Prefs: " + path + " was unusable (" + reason + "), moved to " + aside->string() +
                    ", and a fresh store cannot be opened (" + attempt.reason + "); preferences stay in memory only");
      return false;
    }
    report(s, "Prefs: " + path + " was unusable (" + reason + "); moved to " + aside->string() +
                  ", started a fresh store");
  } else if (attempt.outcome == PrefOpenOutcome::kFailed) {
    if (exists) return openReadOnly(s, path, attempt.reason);
    report(s, "Prefs: cannot open " + path + " (" + attempt.reason + "); preferences stay in memory only");
    return false;
  }
  install(s, attempt);
  startWriter(s, attempt.conn, "");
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
  stopWriter(s);
  s.entries.clear();
  s.pending.Clear();
}

bool Prefs::IsOpen() { return state().running; }
bool Prefs::IsWritable() { return state().writable; }
bool Prefs::IsFileUnread() { return state().fileUnread; }

void Prefs::SetInt(const std::string& key, int value) { set(key, PrefValue(value)); }
void Prefs::SetFloat(const std::string& key, float value) { set(key, PrefValue(value)); }
void Prefs::SetString(const std::string& key, std::string value) { set(key, PrefValue(std::move(value))); }

int Prefs::GetInt(const std::string& key, int def) {
  const PrefEntries& entries = state().entries;
  auto it = entries.find(key);
  const int* value = it != entries.end() ? std::get_if<int>(&it->second) : nullptr;
  return value ? *value : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
  const PrefEntries& entries = state().entries;
  auto it = entries.find(key);
  const float* value = it != entries.end() ? std::get_if<float>(&it->second) : nullptr;
  return value ? *value : def;
}

std::string Prefs::GetString(const std::string& key, std::string def) {
  const PrefEntries& entries = state().entries;
  auto it = entries.find(key);
  const std::string* value = it != entries.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return value ? *value : def;
}

bool Prefs::HasKey(const std::string& key) { return state().entries.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
  State& s = state();
  if (s.entries.erase(key) == 0) return;
  s.pending.Put(key, std::nullopt);
}

void Prefs::DeleteAll() {
  State& s = state();
  if (s.entries.empty()) return;
  s.entries.clear();
  // Whatever was queued is wiped by the clear that now comes first.
  s.pending.Wipe();
}

void Prefs::CommitFrame() { handOver(state(), false, false); }
void Prefs::Commit() { handOver(state(), true, false); }
void Prefs::Save() { Commit(); }

void Prefs::WaitForWriter() {
  State& s = state();
  if (!s.running) return;
  std::vector<std::string> lines;
  {
    std::unique_lock lock(s.handover.mutex);
    s.handover.changed.wait(lock, [&s] { return !s.handover.busy; });
    lines.swap(s.handover.reports);
  }
  for (const std::string& line : lines) report(s, line);
}

double Prefs::WriterBusySeconds() { return static_cast<double>(state().writerBusyNs.load()) * 1e-9; }

void Prefs::SetErrorSink(std::function<void(const std::string&)> sink) { state().sink = std::move(sink); }

void Prefs::InjectOpenFault(int sqliteCode, bool readsToo) {
  state().openFault = sqliteCode;
  state().openFaultReads = readsToo;
}
void Prefs::InjectCommitFaults(int count) { state().commitFaults = count; }
void Prefs::SetReopenInterval(std::chrono::milliseconds interval) { state().reopenIntervalMs = interval.count(); }

}  // namespace engine

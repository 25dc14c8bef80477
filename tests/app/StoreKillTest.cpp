// The store under SIGKILL at random instants (seeded): the executable on a data
// folder, and a frame loop over the store alone. After every kill the store is
// sound, nothing is moved aside, no value is older than what the killed run
// started from, and at most the last two frames' changes are lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Rows = std::map<std::string, std::string>;

/// A folder of the test's own, removed afterwards.
class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::temp_directory_path() / ("store-kill-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

/// Starts `args` with stdout (and stderr) going to `outFd`; the child's pid.
pid_t spawn(const std::vector<std::string>& args, int outFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outFd, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

void killAndReap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

/// What the store file holds, checked first: "" when sound, else why not.
std::string readStore(const fs::path& file, Rows& rows) {
  rows.clear();
  if (!fs::exists(file)) return "";
  sqlite3* db = nullptr;
  // Read-write, as the next start opens it: a crash's WAL is recovered on the way.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  std::string why;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK ||
      sqlite3_step(stmt) != SQLITE_ROW ||
      std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) != "ok") {
    why = "integrity check: " + std::string(sqlite3_errmsg(db));
  }
  sqlite3_finalize(stmt);
  // A start killed before it made the table leaves a file without one: the next start makes it.
  if (why.empty() && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      rows[key != nullptr ? key : ""] = value != nullptr ? value : "";
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return why;
}

/// Names in the folder that a start moved aside as unusable.
std::vector<std::string> movedAside(const fs::path& dir) {
  std::vector<std::string> names;
  // a kill before the game made its data folder leaves none
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(dir, missing)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
  }
  return names;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(KillTest, TheGameKilledAtRandomInstantsKeepsASoundStoreAndItsReturningPlayer) {
  constexpr int kKills = 50;
  const fs::path data = dir_ / "data";
  const fs::path store = data / "prefs.sqlite";
  const fs::path out = dir_ / "run.out";
  std::mt19937 random(20261227);
  std::uniform_int_distribution<int> killAfterMs(0, 700);
  Rows before;  // the store as the run about to be killed found it
  for (int kill = 1; kill <= kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    const long long runStart =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const pid_t pid =
        spawn({SCHOOL_EXE, "--headless", "--seconds", "3600", "--data", data.string(), "--skip-film"}, fd);
    ::close(fd);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    killAndReap(pid);

    Rows after;
    ASSERT_EQ(readStore(store, after), "");
    ASSERT_EQ(movedAside(data), std::vector<std::string>{}) << "a start found the store unusable";
    for (const auto& [key, value] : before) {
      ASSERT_EQ(after.count(key), 1u) << key << " was lost";
      if (key == "RoleID") {
        ASSERT_EQ(after.at(key), value) << "the player changed";
      }
      // The headless clock starts at the wall clock and runs ahead of it, so a
      // later run may save a smaller time: a new save is one of this run's.
      if (key == "GameData_saveTime" && after.at(key) != value) {
        ASSERT_GE(std::stoll(after.at(key)), runStart) << "a save older than the run's start";
      }
    }
    for (const auto& [key, value] : after) ASSERT_EQ(key.find(".unreadable"), std::string::npos) << key;
    // A run that got as far as the player id read the stored one.
    const std::string log = readFile(out);
    if (before.count("newSave") != 0) {
      ASSERT_EQ(log.find("全新用户"), std::string::npos) << "a returning player started as a new one";
      if (log.find("roleID") != std::string::npos) {
        ASSERT_NE(log.find("roleID" + before.at("RoleID")), std::string::npos) << log;
      }
    }
    before = std::move(after);
  }
  ASSERT_EQ(before.count("newSave"), 1u) << "no run got far enough to store a player";

  const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const pid_t pid = spawn({SCHOOL_EXE, "--headless", "--seconds", "3", "--data", data.string(), "--skip-film"}, fd);
  ::close(fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string log = readFile(out);
  EXPECT_NE(log.find("全新旧用户"), std::string::npos) << "the next start is not a returning player:\n" << log;
  EXPECT_NE(log.find("roleID" + before.at("RoleID")), std::string::npos) << log;
}

/// Reads what the driver wrote until `deadline`, then kills it; the last whole line's number (0: none).
int runDriverUntil(pid_t pid, int readFd, std::chrono::steady_clock::time_point deadline) {
  std::string text;
  char buf[4096];
  bool killed = false;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    if (!killed && now >= deadline) {
      killAndReap(pid);
      killed = true;
    }
    const int waitMs =
        killed ? 1000 : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
    pollfd p{readFd, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) {
      if (killed) break;
      continue;
    }
    const ssize_t n = ::read(readFd, buf, sizeof buf);
    if (n <= 0) {
      if (killed) break;  // the pipe is closed once the driver is gone
      killAndReap(pid);   // ended on its own: it failed
      return -1;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  const auto end = text.rfind('\n');
  if (end == std::string::npos) return 0;
  const auto start = text.rfind('\n', end - 1);
  return std::stoi(text.substr(start == std::string::npos ? 0 : start + 1, end));
}

TEST_F(KillTest, AFrameLoopKilledAtRandomInstantsLosesAtMostItsLastTwoFrames) {
  constexpr int kKills = 50;
  const fs::path store = dir_ / "prefs.sqlite";
  std::mt19937 random(1227);
  std::uniform_int_distribution<int> killAfterMs(2, 60);
  int stored = 0;  // "frame" in the store when the run started
  for (int kill = 1; kill <= kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = spawn({PREFS_DRIVER_EXE, store.string()}, pipeFds[1]);
    ::close(pipeFds[1]);
    ASSERT_GT(pid, 0);
    const int reported =
        runDriverUntil(pid, pipeFds[0],
                       std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(random)));
    ::close(pipeFds[0]);
    ASSERT_GE(reported, 0) << "the driver stopped on its own";

    Rows rows;
    ASSERT_EQ(readStore(store, rows), "");
    ASSERT_EQ(movedAside(dir_), std::vector<std::string>{});
    const int frame = rows.count("frame") != 0 ? std::stoi(rows.at("frame")) : 0;
    // Frame n is reported once its hand-over returned, which waited for frame n - 1's commit.
    if (reported > 0) {
      EXPECT_GE(frame, reported - 1) << "more than the last two frames were lost";
      EXPECT_LE(frame, reported + 1);
    }
    EXPECT_GE(frame, stored) << "the store went back";
    for (int i = 0; i < 20 && frame > 0; ++i)
      EXPECT_EQ(rows["key." + std::to_string(i)], std::to_string(frame)) << "a frame was written in part";
    stored = frame;
  }
  EXPECT_GT(stored, 0) << "no frame ever reached the store";
}

}  // namespace

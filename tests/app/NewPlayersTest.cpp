// The executable itself, started as new players: each run seeds its random
// source from the system, so new players' ids differ in their random digits.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "support/TestWorld.h"

namespace {

/// One stored text of a player's store, read as `school` left it.
std::optional<std::string> StoredText(const std::filesystem::path& store, const char* key) {
  sqlite3* db = nullptr;
  std::optional<std::string> value;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &query, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(query) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return value;
}

class NewPlayersTest : public TestWorld {};

}  // namespace

TEST_F(NewPlayersTest, EachNewPlayerDrawsItsOwnIdDigits) {
  // An id is the start's Unix seconds and four random digits. Three runs, so
  // that a chance match of two (1 in 9000) cannot fail the test.
  std::set<std::string> digits;
  for (int run = 0; run < 3; ++run) {
    const std::filesystem::path data = tempDir() / ("player" + std::to_string(run));
    const std::string command = std::string("'") + SCHOOL_EXECUTABLE + "' --headless --seconds 1 --data '" +
                                data.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::optional<std::string> id = StoredText(data / "prefs.sqlite", "RoleID");
    ASSERT_TRUE(id.has_value()) << "run " << run << " stored no player id";
    ASSERT_GT(id->size(), 4u) << *id;
    digits.insert(id->substr(id->size() - 4));
  }
  EXPECT_GT(digits.size(), 1u) << "every new player's id ends in the same digits: the random source was not seeded";
}

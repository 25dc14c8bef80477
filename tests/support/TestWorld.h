#pragma once
// The test world: every test starts from an empty scene, frame 0, a manual
// clock, the default random seed, an in-memory preference store and a fresh
// data folder, and steps frames of 1/60 s. A test fails on any error,
// assertion or exception in the log that it did not announce with ExpectError.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"

namespace testing_world {

struct LogEntry {
  std::string text;
  engine::LogType type;
};

class TestWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs `frames` headless frames of 1/60 s (real time advances with them).
  void Step(int frames = 1);
  /// Runs whole frames until `seconds` of unscaled time have passed.
  void RunFor(double seconds);

  engine::ManualClock& clock() { return *clock_; }
  const std::vector<LogEntry>& logs() const { return logs_; }
  /// How many messages of this type hold `substring`.
  int CountLogs(engine::LogType type, const std::string& substring) const;
  /// Announces an error, assertion or exception whose text holds `substring`:
  /// the test fails if none comes, and does not fail when it does.
  void ExpectError(std::string substring);
  /// A folder of this test's own, removed after it.
  const std::filesystem::path& tempDir() const { return tempDir_; }

 private:
  std::shared_ptr<engine::ManualClock> clock_;
  std::vector<LogEntry> logs_;
  std::vector<std::string> expected_;
  std::filesystem::path tempDir_;
};

}  // namespace testing_world

using testing_world::TestWorld;

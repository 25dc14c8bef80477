// The executable on a returning player's save with floor 6 fully built, every classroom
// taught and the floor at its student capacity: over the first minute its status line
// counts every student, the income per second rises, and no walk ends by the time limit
// or off the mesh.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/Prefs.h"
#include "support/FloorSave.h"
#include "support/TestWorld.h"

namespace {

constexpr int kFloor = 6;
constexpr int kSeconds = 60;

/// Every status line `school` prints in a headless run over the data folder.
std::vector<std::string> StatusLines(const std::filesystem::path& data, int seconds) {
  const std::string command = std::string("'") + SCHOOL_EXECUTABLE + "' --headless --seconds " +
                              std::to_string(seconds) + " --data '" + data.string() + "' 2>/dev/null";
  std::vector<std::string> lines;
  std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command.c_str(), "r"), pclose);
  if (out == nullptr) return lines;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), out.get()) != nullptr) {
    std::string line = buffer.data();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind("time ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

/// The money field's amount ("50", "80.0M", "1.2B"), to the digits shown.
double Money(const std::string& text) {
  static constexpr std::array<std::pair<const char*, double>, 5> kUnits{
      {{"K", 1e3}, {"M", 1e6}, {"B", 1e9}, {"T", 1e12}, {"P", 1e15}}};
  std::size_t digits = 0;
  const double value = std::stod(text, &digits);
  const std::string unit = text.substr(digits);
  for (const auto& [name, factor] : kUnits)
    if (unit == name) return value * factor;
  EXPECT_TRUE(unit.empty()) << "an amount past the units this test reads: " << text;
  return value;
}

class FullFloorRunTest : public TestWorld {};

TEST_F(FullFloorRunTest, AFullFloorEarnsMoreEachSecondAndNoWalkHitsALimit) {
  const std::filesystem::path data = tempDir() / "player";
  std::filesystem::create_directories(data);
  ASSERT_TRUE(engine::Prefs::Open(data / "prefs.sqlite"));
  floor_save::SaveFloorAtCapacity(kFloor);
  engine::Prefs::Close();
  const int capacity = floor_save::StudentCapacity(kFloor);

  const std::vector<std::string> lines = StatusLines(data, kSeconds);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSeconds)) << "the run ended early";
  const std::regex fields(R"(\| money ([^ ]+) \| floor (\d+) .*\| students (\d+) \(queue (\d+), )"
                          R"(class (\d+), place (\d+), away (\d+)\) \| limits (\d+)( \||$))");
  std::vector<double> money;  // by second
  int lastStudying = 0;
  for (const std::string& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(line, m, fields)) << line;
    EXPECT_EQ(m[2], std::to_string(kFloor)) << line;
    EXPECT_EQ(m[8], "0") << "a walk ended by the time limit or off the mesh: " << line;
    money.push_back(Money(m[1]));
    const int students = std::stoi(m[3]);
    EXPECT_LE(students, capacity) << line;
    EXPECT_EQ(std::stoi(m[4]) + std::stoi(m[5]) + std::stoi(m[6]) + std::stoi(m[7]), students) << line;
    lastStudying = std::stoi(m[5]) + std::stoi(m[6]);
  }
  const std::string& last = lines.back();
  EXPECT_NE(last.find("| students " + std::to_string(capacity) + " ("), std::string::npos) << last;
  EXPECT_GT(lastStudying, 0) << "nobody studies or visits a place: " << last;

  // Gold per second over the two halves of the time since the first payout: students keep
  // taking seats, so the second half earns more a second.
  std::size_t first = 0;
  while (first < money.size() && money[first] <= money.front()) ++first;
  ASSERT_LT(first + 10, money.size()) << "nothing earned before the last ten seconds";
  const std::size_t middle = (first + money.size() - 1) / 2;
  const double early = (money[middle] - money[first]) / static_cast<double>(middle - first);
  const double late = (money.back() - money[middle]) / static_cast<double>(money.size() - 1 - middle);
  EXPECT_GT(early, 0);
  EXPECT_GT(late, early) << "the income per second did not rise: " << lines[middle] << "\n" << last;
}

}  // namespace

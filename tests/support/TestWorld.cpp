/*
 * Runs each test in a freshly reset engine and judges its log afterwards. SetUp registers a
 * receiver that fills logs_, the test may add to expected_, and TearDown matches the two in both
 * directions. Step advances the manual clock and the engine together, and RunFor is built on it.
 */
#include "support/TestWorld.h"

#include <unistd.h>
#include <atomic>
#include <cmath>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "support/FreshEngine.h"

namespace testing_world {
namespace {

bool IsFailure(engine::LogType type) {
  return type == engine::LogType::Error || type == engine::LogType::Assert || type == engine::LogType::Exception;
}

}  // namespace

void TestWorld::SetUp() {
  clock_ = FreshEngine();

  static std::atomic<int> counter{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string testName = info->name();
  // Parameterized test names hold a slash, as in Name/3; left in, it would nest a folder whose
  // parent the clean-up leaves behind.
  for (char& ch : testName)
    if (ch == '/') ch = '_';
  tempDir_ = std::filesystem::temp_directory_path() /
             ("school-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + testName);
  std::filesystem::create_directories(tempDir_);
  engine::Application::SetPersistentDataPath(tempDir_ / "data");

  engine::Log::AddReceiver([this](const std::string& text, const std::string&, engine::LogType type) {
    logs_.push_back({text, type});
  });
}

void TestWorld::TearDown() {
  for (const auto& e : logs_) {
    if (!IsFailure(e.type)) continue;
    // A match does not use up the announcement, so one covers repeated failures holding its text.
    bool announced = false;
    for (const auto& s : expected_) announced = announced || e.text.find(s) != std::string::npos;
    if (!announced) ADD_FAILURE() << "unexpected " << engine::LogTypeName(e.type) << " in the log: " << e.text;
  }
  for (const auto& s : expected_) {
    bool seen = false;
    for (const auto& e : logs_) seen = seen || (IsFailure(e.type) && e.text.find(s) != std::string::npos);
    if (!seen) ADD_FAILURE() << "expected an error holding \"" << s << "\", none was logged";
  }
  engine::Engine::Reset();
  // With an error code, a failed removal is ignored instead of throwing out of TearDown.
  std::error_code ec;
  std::filesystem::remove_all(tempDir_, ec);
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    clock_->Advance(engine::Time::kHeadlessFrame);
    engine::Engine::Frame(engine::Time::kHeadlessFrame);
    // The store writes on its own thread: a test that looks at the file after a frame sees that frame's changes.
    engine::Prefs::WaitForWriter();
  }
}

void TestWorld::RunFor(double seconds) {
  // The tiny subtraction stops a rounding error above a whole number from adding a frame: 0.5 s
  // gives 30 frames, 0.51 s (30.6) gives 31.
  const int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-9));
  Step(frames);
}

int TestWorld::CountLogs(engine::LogType type, const std::string& substring) const {
  int n = 0;
  for (const auto& e : logs_) n += (e.type == type && e.text.find(substring) != std::string::npos) ? 1 : 0;
  return n;
}

// Only TearDown reads these, so an announcement may also follow its error.
void TestWorld::ExpectError(std::string substring) { expected_.push_back(std::move(substring)); }

}  // namespace testing_world

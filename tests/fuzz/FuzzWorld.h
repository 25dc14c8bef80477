#pragma once
// What every fuzz target shares: a clean engine for each input (a manual
// clock, an in-memory store, no echo) and the log lines that input caused.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "support/FreshEngine.h"

namespace fuzz {

struct LogLine {
  std::string text;
  engine::LogType type;
};

/// Resets the engine and starts collecting log lines; call at the top of each input.
inline std::vector<LogLine>& FreshWorld() {
  static std::vector<LogLine> lines;
  static std::shared_ptr<engine::ManualClock> clock;
  clock = testing_world::FreshEngine();
  lines.clear();
  engine::Log::AddReceiver([](const std::string& text, const std::string&, engine::LogType type) {
    lines.push_back({text, type});
  });
  return lines;
}

/// Runs `frames` headless frames.
inline void Step(int frames) {
  auto* clock = dynamic_cast<engine::ManualClock*>(&engine::Time::clock());
  for (int i = 0; i < frames; ++i) {
    if (clock != nullptr) clock->Advance(engine::Time::kHeadlessFrame);
    engine::Engine::Frame(engine::Time::kHeadlessFrame);
  }
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// A broken promise of the code under test: libFuzzer records the input.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz

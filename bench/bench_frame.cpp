// The frame loop's own cost: many components with a trivial frame hook and
// many routines waiting on time.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

class Ticker : public engine::Component {
 public:
  void OnFrame() override { ++ticks; }
  long ticks = 0;
};

engine::Routine Sleeper() {
  // The loop starts a new wait after each wake-up, so the sleepers never run out during a long
  // run.
  for (;;) co_await engine::WaitSeconds{1000.0};
}

void BM_FrameLoop(benchmark::State& state) {
  engine::Engine::Reset();
  engine::Log::SetEcho(false);
  auto clock = std::make_shared<engine::ManualClock>();
  engine::Time::SetClock(clock);
  const int components = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  for (int i = 0; i < components; ++i) {
    auto& o = engine::CreateObject("ticker");
    auto& t = o.AddComponent<Ticker>();
    // The first `routines` tickers get one sleeper each, so that argument must not exceed
    // `components`, or fewer would run than the label states.
    if (i < routines) t.StartRoutine(Sleeper());
  }
  engine::Engine::Frame(engine::Time::kHeadlessFrame);  // everything starts
  for (auto _ : state) {
    clock->Advance(engine::Time::kHeadlessFrame);
    engine::Engine::Frame(engine::Time::kHeadlessFrame);
  }
  state.SetLabel(std::to_string(components) + " components, " + std::to_string(routines) + " routines");
  engine::Engine::Reset();
}

// Both arguments grow fivefold between the two runs, so a frame cost that grows linearly with them
// takes at most about five times as long in the second.
BENCHMARK(BM_FrameLoop)->Args({1000, 200})->Args({5000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace

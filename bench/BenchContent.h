#pragma once
// What the benchmarks over the shipped content share: saves written through
// the store, and the frame loop that keeps the stand-ins' call records small.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "shell/StandInCalls.h"
#include "support/FloorSave.h"

namespace bench {

/// A fresh engine on a fixed start date, an in-memory store and the shipped content.
inline std::shared_ptr<engine::ManualClock> FreshGame() {
  engine::Engine::Reset();
  auto clock = std::make_shared<engine::ManualClock>(1767225600);
  engine::Time::SetClock(clock);
  engine::Prefs::OpenInMemory();
  engine::Resources::SetRoot(engine::Resources::DefaultRoot());
  return clock;
}

/// Every item of the floor built at level 1, as a returning player's floor record holds it.
inline void SaveFloorFullyBuilt(int floor) { floor_save::SaveFloorBuilt(floor, false); }

/// Times one headless frame an iteration; the stand-ins' call records, which the
/// built subsystems will not keep, are cleared now and then outside the timing.
inline void TimeFrames(benchmark::State& state, engine::ManualClock& clock) {
  StandInCalls::Clear();
  long frames = 0;
  for (auto _ : state) {
    clock.Advance(engine::Time::kHeadlessFrame);
    engine::Engine::Frame(engine::Time::kHeadlessFrame);
    if (++frames % 4096 == 0) {
      state.PauseTiming();
      StandInCalls::Clear();
      state.ResumeTiming();
    }
  }
}

}  // namespace bench

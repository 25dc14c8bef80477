#pragma once
// What the engine benchmarks share: a fresh engine on a manual clock, and a
// fixed sequence of numbers so that every run builds and walks the same scene.
#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace bench {

/// A fixed sequence of numbers, so every run builds the same scene.
struct Lcg {
  std::uint32_t state = 12345;
  float Next(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

/// A fresh engine on a manual clock the benchmark advances.
inline std::shared_ptr<engine::ManualClock> StartWorld() {
  engine::Engine::Reset();
  engine::Log::SetEcho(false);
  auto clock = std::make_shared<engine::ManualClock>();
  engine::Time::SetClock(clock);
  return clock;
}

}  // namespace bench

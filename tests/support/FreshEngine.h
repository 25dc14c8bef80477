#pragma once
// The clean engine every test and fuzz input starts from: nothing loaded, no log
// echo, a manual clock, an in-memory store. Free of the test framework, so the
// fuzz targets share it.

#include <memory>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace testing_world {

/// Resets the engine and installs a new manual clock, which it returns.
inline std::shared_ptr<engine::ManualClock> FreshEngine() {
  engine::Engine::Reset();
  engine::Log::SetEcho(false);
  engine::Log::BindMainThread();
  engine::Application::Reset();
  engine::Random::Reset();
  engine::Prefs::OpenInMemory();
  auto clock = std::make_shared<engine::ManualClock>();
  engine::Time::SetClock(clock);
  return clock;
}

}  // namespace testing_world

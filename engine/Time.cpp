/*
 * Keeps frame time as one shared state behind static accessors. BeginFrame opens each frame: it
 * counts it, stores the unscaled step and its scaled counterpart in ticks and adds both to running
 * totals, which the getters turn into seconds on demand. While EnterFixedStep has set its flag,
 * deltaTime gives the fixed step instead of the frame's. The real-time clock is a separate,
 * replaceable object that does not feed these totals.
 */
#include "engine/Time.h"

#include <chrono>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {

struct TimeState {
  std::int64_t scaledTicks = 0;
  std::int64_t unscaledTicks = 0;
  std::int64_t frameScaled = 0;
  std::int64_t frameUnscaled = 0;
  float timeScale = 1.0f;
  float fixedDelta = 0.02f;
  int frameCount = 0;
  bool inFixed = false;
  int targetFrameRate = 60;
  std::shared_ptr<Clock> clock = std::make_shared<ManualClock>();
};

// Built on first call, so code running during static initialisation can already use Time.
TimeState& state() {
  static TimeState s;
  return s;
}

}  // namespace

double SystemClock::Monotonic() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::UnixSeconds() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t ManualClock::UnixSeconds() const { return unixStart_ + static_cast<std::int64_t>(std::floor(seconds_)); }

float Time::deltaTime() {
  auto& s = state();
  return s.inFixed ? s.fixedDelta : static_cast<float>(TicksToSeconds(s.frameScaled));
}
float Time::unscaledDeltaTime() { return static_cast<float>(TicksToSeconds(state().frameUnscaled)); }
float Time::fixedDeltaTime() { return state().fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) {
  // Written as a negation so that NaN, which fails the comparison, is refused too.
  if (!(seconds > 0.0001f)) {
    Log::Error("Time::SetFixedDeltaTime: the fixed step must be positive");
    return;
  }
  state().fixedDelta = seconds;
}
float Time::timeScale() { return state().timeScale; }
void Time::SetTimeScale(float scale) {
  // Zero passes and freezes scaled time while unscaled time runs on.
  if (!(scale >= 0.0f) || !std::isfinite(scale)) {
    Log::Error("Time::SetTimeScale: the time scale must be zero or positive");
    return;
  }
  state().timeScale = scale;
}
double Time::time() { return TicksToSeconds(state().scaledTicks); }
double Time::unscaledTime() { return TicksToSeconds(state().unscaledTicks); }
std::int64_t Time::timeTicks() { return state().scaledTicks; }
std::int64_t Time::deltaTicks() { return state().frameScaled; }
double Time::realtimeSinceStartup() { return clock().Monotonic(); }
int Time::frameCount() { return state().frameCount; }
bool Time::inFixedStep() { return state().inFixed; }
int Time::targetFrameRate() { return state().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { state().targetFrameRate = fps; }

Clock& Time::clock() { return *state().clock; }
void Time::SetClock(std::shared_ptr<Clock> clock) {
  // Null is ignored, so clock() has an object to dereference.
  if (clock) state().clock = std::move(clock);
}

std::int64_t Time::SecondsToTicks(double seconds) {
  // Rounded, not truncated: 1.0 / 60 gives 5'000'000 ticks even if the product falls just short.
  return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}
double Time::TicksToSeconds(std::int64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
}

void Time::Reset() { state() = TimeState{}; }

void Time::BeginFrame(std::int64_t unscaledTicks) {
  auto& s = state();
  ++s.frameCount;
  s.frameUnscaled = unscaledTicks;
  // Rounded per frame before it is added, so the total is exactly the sum of the steps: 5'000'000
  // ticks at scale 0.5 add 2'500'000.
  s.frameScaled = static_cast<std::int64_t>(std::llround(static_cast<double>(unscaledTicks) * s.timeScale));
  s.unscaledTicks += s.frameUnscaled;
  s.scaledTicks += s.frameScaled;
}

void Time::EnterFixedStep(bool inside) { state().inFixed = inside; }

}  // namespace engine

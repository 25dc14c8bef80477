#pragma once
// Frame time. Game time and the fixed-step accumulator are kept in integer
// ticks (kTicksPerSecond per second), so 60 headless frames are exactly one
// second and 50 fixed steps of 0.02 s fit exactly into it.

#include <cstdint>
#include <memory>

namespace engine {

/// Real time, injectable: the system clock in the interactive run, a manual
/// clock in headless runs and tests.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Monotonic() const = 0;  ///< seconds since an arbitrary start
  virtual std::int64_t UnixSeconds() const = 0;
};

class SystemClock final : public Clock {
 public:
  double Monotonic() const override;
  std::int64_t UnixSeconds() const override;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::int64_t unixStart = 1767225600) : unixStart_(unixStart) {}
  double Monotonic() const override { return seconds_; }
  std::int64_t UnixSeconds() const override;
  void Advance(double seconds) { seconds_ += seconds; }
  void SetUnix(std::int64_t unixStart) { unixStart_ = unixStart - static_cast<std::int64_t>(seconds_); }

 private:
  double seconds_ = 0;
  std::int64_t unixStart_;
};

class Time {
 public:
  static constexpr std::int64_t kTicksPerSecond = 300'000'000;  // 1/60 and 1/50 s are whole
  static constexpr double kHeadlessFrame = 1.0 / 60.0;

  // frame
  static float deltaTime();  ///< scaled seconds of this frame (the fixed step inside fixed steps)
  static float unscaledDeltaTime();
  static float fixedDeltaTime();  ///< 0.02 by default
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);  ///< negative is refused and logged
  static double time();                   ///< scaled seconds since start
  static double unscaledTime();
  static std::int64_t timeTicks();       ///< scaled ticks since start
  static std::int64_t deltaTicks();      ///< scaled ticks of this frame
  static double realtimeSinceStartup();  ///< from the clock
  static int frameCount();               ///< frames begun so far
  static bool inFixedStep();

  // application frame rate wish (the front-end paces to it)
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // clock
  static Clock& clock();
  static void SetClock(std::shared_ptr<Clock> clock);
  static std::int64_t UnixNow() { return clock().UnixSeconds(); }

  static std::int64_t SecondsToTicks(double seconds);
  static double TicksToSeconds(std::int64_t ticks);

  /// Back to frame 0 with scale 1 and a fresh manual clock (the test world).
  static void Reset();

 private:
  friend class Engine;
  static void BeginFrame(std::int64_t unscaledTicks);
  static void EnterFixedStep(bool inside);
};

}  // namespace engine

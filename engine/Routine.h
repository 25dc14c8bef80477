#pragma once
// Resumable routines as C++20 coroutines.
//
//   engine::Routine Blink(engine::Ref<Lamp> lamp) {   // arguments by value
//     co_await engine::WaitSeconds{0.5f};
//     if (auto* l = lamp.Get()) l->Toggle();
//   }
//   host.StartRoutine(Blink(this));
//
// The first segment runs synchronously inside StartRoutine, up to the first
// co_await. A wait issued in frame N resumes in frame N+1 at the earliest (a
// zero-second wait included), in step 5 of the frame; an end-of-frame wait
// issued before step 8 resumes in step 8 of the same frame. A routine ends when
// its host is destroyed or deactivated, or on StopRoutine / StopAllRoutines.
// An exception thrown in a routine ends that routine only and is logged as an
// exception. Routines are member coroutines or free functions taking their
// arguments by value, never capturing lambdas (the lambda would die while the
// coroutine still reads its captures).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::int64_t;

namespace detail {

enum class WaitKind : std::uint8_t { None, Frames, ScaledTime, RealTime, EndOfFrame, Until, Routine };

struct Wait {
  WaitKind kind = WaitKind::None;
  int issuedFrame = 0;
  bool issuedAtEndOfFrame = false;
  int targetFrame = 0;
  std::int64_t targetTicks = 0;
  double targetReal = 0;
  std::function<bool()> until;
  RoutineId awaited = 0;
};

struct RoutinePromise;

}  // namespace detail

/// The coroutine type. Hand it to Component::StartRoutine; it does nothing by itself.
class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Handle = std::coroutine_handle<promise_type>;

  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Hands the coroutine over to the scheduler (used by StartRoutine).
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

/// A started routine. Awaiting it waits until that routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(RoutineId id) : id_(id) {}
  RoutineId id() const { return id_; }
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  void await_resume() const noexcept {}

 private:
  RoutineId id_ = 0;
};

namespace detail {

void SetWait(std::coroutine_handle<RoutinePromise> h, Wait wait);

struct RoutinePromise {
  Wait wait;
  std::exception_ptr exception;

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <class Derived>
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

}  // namespace detail

/// Resumes in the next frame.
struct WaitNextFrame : detail::WaitBase<WaitNextFrame> {
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
};

/// Resumes `frames` frames later (at least one).
struct WaitFrames : detail::WaitBase<WaitFrames> {
  int frames = 1;
  explicit WaitFrames(int n) : frames(n) {}
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
};

/// Resumes once `seconds` of scaled game time have passed (never under time scale 0).
struct WaitSeconds : detail::WaitBase<WaitSeconds> {
  double seconds = 0;
  explicit WaitSeconds(double s) : seconds(s) {}
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
};

/// Resumes once `seconds` of real time (the clock) have passed, whatever the time scale.
struct WaitRealSeconds : detail::WaitBase<WaitRealSeconds> {
  double seconds = 0;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
};

/// Resumes at the end of this frame (step 8), or of the next when issued in step 8.
struct WaitEndOfFrame : detail::WaitBase<WaitEndOfFrame> {
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
};

/// Resumes in the first frame, from the next on, in which `condition` holds.
struct WaitUntil : detail::WaitBase<WaitUntil> {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
};

/// Resumes in the first frame, from the next on, in which `condition` no longer holds.
struct WaitWhile : detail::WaitBase<WaitWhile> {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
};

}  // namespace engine

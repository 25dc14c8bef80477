/*
 * Owns coroutine frames until they are handed over, and turns each awaitable into a record of what
 * to wait for. Every await_suspend here fills a detail::Wait and passes it to SetWait, which
 * stamps it and stores it in the coroutine's promise. Frame and time targets are absolute, worked
 * out from the clocks at the moment of suspending.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"

namespace engine {

// The frame held so far is destroyed before the new one is taken, and the source is left empty so
// that only one object destroys it.
Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (h_) h_.destroy();
    h_ = std::exchange(other.h_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool RoutineHandle::IsRunning() const { return id_ != 0 && detail::Scheduler::Get().IsRunning(id_); }

void RoutineHandle::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  detail::Wait w;
  w.kind = detail::WaitKind::Routine;
  w.awaited = id_;
  detail::SetWait(h, std::move(w));
}

namespace detail {

// Overwrites issuedFrame and issuedAtEndOfFrame whatever the caller put there, so awaitables need
// not fill them.
void SetWait(std::coroutine_handle<RoutinePromise> h, Wait wait) {
  wait.issuedFrame = Time::frameCount();
  wait.issuedAtEndOfFrame = Engine::currentStep() == 8;
  h.promise().wait = std::move(wait);
}

}  // namespace detail

void WaitNextFrame::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  detail::Wait w;
  w.kind = detail::WaitKind::Frames;
  w.targetFrame = Time::frameCount() + 1;
  detail::SetWait(h, std::move(w));
}

void WaitFrames::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  detail::Wait w;
  w.kind = detail::WaitKind::Frames;
  // Suspended in frame 10, a count of 0 or 1 targets frame 11 and a count of 3 targets 13.
  w.targetFrame = Time::frameCount() + std::max(1, frames);
  detail::SetWait(h, std::move(w));
}

void WaitSeconds::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  detail::Wait w;
  w.kind = detail::WaitKind::ScaledTime;
  w.targetTicks = Time::timeTicks() + Time::SecondsToTicks(std::max(0.0, seconds));
  detail::SetWait(h, std::move(w));
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  detail::Wait w;
  w.kind = detail::WaitKind::RealTime;
  w.targetReal = Time::realtimeSinceStartup() + std::max(0.0, seconds);
  detail::SetWait(h, std::move(w));
}

void WaitEndOfFrame::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  detail::Wait w;
  w.kind = detail::WaitKind::EndOfFrame;
  detail::SetWait(h, std::move(w));
}

void WaitUntil::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  detail::Wait w;
  w.kind = detail::WaitKind::Until;
  w.until = condition;
  detail::SetWait(h, std::move(w));
}

void WaitWhile::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  detail::Wait w;
  w.kind = detail::WaitKind::Until;
  // Negating a copy of the condition lets this wait share the Until kind.
  w.until = [c = condition] { return !c(); };
  detail::SetWait(h, std::move(w));
}

}  // namespace engine

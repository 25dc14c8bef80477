#include "engine/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine::detail {
namespace {

// A repeating call with a rate far below the frame time must not stall the frame.
constexpr int kMaxRepeatsPerFrame = 1000;

std::string ExceptionText(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

Scheduler& Scheduler::Get() {
  static Scheduler s;
  return s;
}

RoutineId Scheduler::Start(InstanceId host, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  auto state = std::make_unique<RoutineState>();
  state->id = nextRoutine_++;
  state->host = host;
  state->handle = h;
  RoutineState& ref = *state;
  const RoutineId id = ref.id;
  routines_.emplace(id, std::move(state));
  Resume(ref);  // the first segment runs inside the start call
  return id;
}

Scheduler::RoutineState* Scheduler::FindRoutine(RoutineId id) {
  auto it = routines_.find(id);
  return it == routines_.end() ? nullptr : it->second.get();
}

bool Scheduler::IsRunning(RoutineId id) const {
  return routines_.count(id) != 0;
}

void Scheduler::Resume(RoutineState& state) {
  const RoutineId id = state.id;
  Routine::Handle h = state.handle;
  h.promise().wait = Wait{};
  state.running = true;
  h.resume();
  // `state` may have moved if routines_ grew during the resume: look it up again.
  RoutineState* s = FindRoutine(id);
  if (s == nullptr) return;
  s->running = false;
  if (auto ex = h.promise().exception) {
    Log::Exception("Routine ended by an exception: " + ExceptionText(ex));
    Finish(id);
    return;
  }
  if (h.done() || s->stopRequested) Finish(id);
}

void Scheduler::Finish(RoutineId id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  auto owned = std::move(it->second);
  routines_.erase(it);
  owned->handle.destroy();
}

void Scheduler::Stop(RoutineId id) {
  RoutineState* s = FindRoutine(id);
  if (s == nullptr) return;
  if (s->running) {
    s->stopRequested = true;  // it ends when it next suspends
    return;
  }
  Finish(id);
}

void Scheduler::StopHost(InstanceId host) {
  std::vector<RoutineId> ids;
  for (auto& [id, r] : routines_)
    if (r->host == host) ids.push_back(id);
  for (RoutineId id : ids) Stop(id);
}

bool Scheduler::IsDue(const Wait& wait) const {
  const int frame = Time::frameCount();
  if (frame <= wait.issuedFrame) return false;
  switch (wait.kind) {
    case WaitKind::None: return true;
    case WaitKind::Frames: return frame >= wait.targetFrame;
    case WaitKind::ScaledTime: return Time::timeTicks() >= wait.targetTicks;
    case WaitKind::RealTime: return Time::realtimeSinceStartup() >= wait.targetReal;
    case WaitKind::EndOfFrame: return false;
    case WaitKind::Until: return !wait.until || wait.until();
    case WaitKind::Routine: return !IsRunning(wait.awaited);
  }
  return false;
}

void Scheduler::ResumeDue() {
  // Over the ids present now: a routine started during this pass has run its
  // first segment already, and its wait cannot be due before the next frame.
  std::vector<RoutineId> ids;
  ids.reserve(routines_.size());
  for (auto& [id, r] : routines_) ids.push_back(id);
  for (RoutineId id : ids) {
    RoutineState* s = FindRoutine(id);
    if (s == nullptr || s->running) continue;
    bool due = false;
    try {
      due = IsDue(s->handle.promise().wait);
    } catch (const std::exception& ex) {
      Log::Exception(std::string("Routine wait condition threw: ") + ex.what());
      Finish(id);
      continue;
    }
    if (due) Resume(*s);
  }
}

void Scheduler::ResumeEndOfFrame() {
  std::vector<RoutineId> ids;
  const int frame = Time::frameCount();
  for (auto& [id, r] : routines_) {
    const Wait& w = r->handle.promise().wait;
    if (w.kind == WaitKind::EndOfFrame && !r->running && (w.issuedFrame < frame || !w.issuedAtEndOfFrame))
      ids.push_back(id);
  }
  for (RoutineId id : ids)
    if (RoutineState* s = FindRoutine(id)) Resume(*s);
}

void Scheduler::Invoke(InstanceId host, std::string name, double delay, double rate, std::function<void()> call) {
  auto inv = std::make_unique<Invocation>();
  inv->host = host;
  inv->name = std::move(name);
  inv->dueTicks = Time::timeTicks() + Time::SecondsToTicks(std::max(0.0, delay));
  inv->rateTicks = rate > 0 ? std::max<std::int64_t>(1, Time::SecondsToTicks(rate)) : 0;
  inv->issuedFrame = Time::frameCount();
  inv->seq = nextSeq_++;
  inv->call = std::move(call);
  invokes_.push_back(std::move(inv));
}

void Scheduler::Cancel(InstanceId host, std::string_view name) {
  for (auto& inv : invokes_)
    if (inv->host == host && (name.empty() || inv->name == name)) inv->cancelled = true;
}

bool Scheduler::IsInvoking(InstanceId host, std::string_view name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& inv) {
    return !inv->cancelled && inv->host == host && (name.empty() || inv->name == name);
  });
}

void Scheduler::RunDueInvokes() {
  const int frame = Time::frameCount();
  const std::int64_t now = Time::timeTicks();
  for (int pass = 0; pass < kMaxRepeatsPerFrame; ++pass) {
    // The earliest due call first; ties in the order they were made.
    Invocation* next = nullptr;
    for (auto& inv : invokes_) {
      if (inv->cancelled || inv->issuedFrame >= frame || inv->dueTicks > now) continue;
      if (Object::FindById(inv->host) == nullptr) {
        inv->cancelled = true;
        continue;
      }
      if (next == nullptr || inv->dueTicks < next->dueTicks ||
          (inv->dueTicks == next->dueTicks && inv->seq < next->seq))
        next = inv.get();
    }
    if (next == nullptr) break;
    std::function<void()> call = next->call;  // the call may cancel or add calls
    if (next->rateTicks > 0) {
      next->dueTicks += next->rateTicks;
    } else {
      next->cancelled = true;
    }
    try {
      if (call) call();
    } catch (const std::exception& ex) {
      Log::Exception(std::string("Delayed call threw: ") + ex.what());
    } catch (...) {
      Log::Exception("Delayed call threw an unknown exception");
    }
  }
  std::erase_if(invokes_, [](const auto& inv) { return inv->cancelled; });
}

void Scheduler::DropHost(InstanceId host) {
  Cancel(host, {});  // erased after the next pass over the calls
  StopHost(host);
}

void Scheduler::Clear() {
  invokes_.clear();
  // Destroying a frame runs the destructors of its locals; none may start routines.
  auto routines = std::move(routines_);
  routines_.clear();
  for (auto& [id, r] : routines) r->handle.destroy();
}

}  // namespace engine::detail

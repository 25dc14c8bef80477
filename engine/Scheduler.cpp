/*
 * Runs coroutine routines and delayed calls on behalf of host objects. A routine is resumed up to
 * its next wait, and Enqueue then files its id and wait number in the queue for that kind of wait;
 * ResumeDue and ResumeEndOfFrame take entries out, check them against the live routine and resume
 * it. Delayed calls sit in a heap or in lanes by rate, and RunDueInvokes runs them in due order.
 * Stopping or cancelling leaves queue entries behind, which are recognised as stale when met and
 * swept when too many collect.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine::detail {
namespace {

// A repeating call with a rate far below the frame time must not stall the frame.
constexpr int kMaxRepeatsPerFrame = 1000;
// Stale queue entries (of stopped routines, cancelled calls) are swept once
// they outnumber the live ones by this much: memory stays in step with the work.
constexpr std::size_t kStaleSlack = 64;
// Lanes for the first few rates; calls of further rates stay in the queue, so
// choosing the next call never looks at more than these.
constexpr std::size_t kMaxLanes = 8;

// Rethrowing is how the type held by an exception_ptr is reached; anything not derived from
// std::exception gets a fixed text.
std::string ExceptionText(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

template <class T>
struct EarlierFirst {  // std heaps keep the greatest on top: invert for the earliest
  // Equal keys come out in no fixed order; ResumeDue sorts what is due by routine id afterwards.
  bool operator()(const T& a, const T& b) const { return a.key > b.key; }
};

// True when a must run after b. With equal due ticks the sequence number decides: (100, 9) is
// later than (100, 7), so calls due together run in the order they were made.
struct CallLater {
  template <class Q>
  bool operator()(const Q& a, const Q& b) const {
    return a.dueTicks != b.dueTicks ? a.dueTicks > b.dueTicks : a.seq > b.seq;
  }
};

}  // namespace

Scheduler& Scheduler::Get() {
  static Scheduler s;
  return s;
}

// ---------------------------------------------------------------------------
// routines

RoutineId Scheduler::Start(InstanceId host, Routine routine) {
  // From here the scheduler owns the coroutine frame and must destroy it, which Finish does.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  auto state = std::make_unique<RoutineState>();
  state->id = nextRoutine_++;
  state->host = host;
  state->handle = h;
  // Stays valid when the map grows, because the state itself is on the heap and only its pointer
  // is stored.
  RoutineState& ref = *state;
  const RoutineId id = ref.id;
  routines_[id] = std::move(state);
  HostRoutines& index = hostRoutines_[host];
  index.ids.push_back(id);
  // Counted before the first segment runs: the routine may end inside it, and Finish then lowers
  // this count. The id returned below can therefore belong to a routine that is already over.
  ++index.live;
  Resume(ref);  // the first segment runs inside the start call
  return id;
}

Scheduler::RoutineState* Scheduler::FindRoutine(RoutineId id) {
  const std::unique_ptr<RoutineState>* state = routines_.Find(id);
  return state == nullptr ? nullptr : state->get();
}

// An entry counts only while its routine exists, still stands at the same wait and is not
// executing. Each suspension gets a new wait number, so an entry left from an earlier wait fails
// the comparison.
Scheduler::RoutineState* Scheduler::Valid(const Entry& e) {
  RoutineState* s = FindRoutine(e.id);
  return s != nullptr && s->waitSeq == e.seq && !s->running ? s : nullptr;
}

bool Scheduler::IsRunning(RoutineId id) const { return routines_.Contains(id); }

void Scheduler::Resume(RoutineState& state) {
  const RoutineId id = state.id;
  Routine::Handle h = state.handle;
  // Cleared so that the wait just served is not filed again after the next suspension.
  h.promise().wait = Wait{};
  state.running = true;
  h.resume();
  // Looked up again, since the code that just ran may have removed the routine from the map.
  RoutineState* s = FindRoutine(id);
  if (s == nullptr) return;
  s->running = false;
  if (auto ex = h.promise().exception) {
    Log::Exception("Routine ended by an exception: " + ExceptionText(ex));
    Finish(id);
    return;
  }
  // A stop requested while the routine was executing takes effect here, once it has suspended.
  if (h.done() || s->stopRequested) {
    Finish(id);
    return;
  }
  // Set before Enqueue, which copies the number into the entry.
  s->waitSeq = nextWait_++;
  Enqueue(*s);
}

void Scheduler::Enqueue(RoutineState& state) {
  const Wait& w = state.handle.promise().wait;
  const Entry e{state.id, state.waitSeq};
  switch (w.kind) {
    case WaitKind::Frames:
      // A wait for the next frame needs no ordering and skips the heap. Issued in frame 10, a
      // target of 11 goes to the plain list, while a target of 15 goes to the heap.
      if (w.targetFrame <= w.issuedFrame + 1) {
        nextFrame_.push_back(e);
        return;
      }
      frameQueue_.push_back({w.targetFrame, e});
      std::push_heap(frameQueue_.begin(), frameQueue_.end(), EarlierFirst<Timed<int>>{});
      return;
    case WaitKind::ScaledTime:
      scaledQueue_.push_back({w.targetTicks, e});
      std::push_heap(scaledQueue_.begin(), scaledQueue_.end(), EarlierFirst<Timed<std::int64_t>>{});
      return;
    case WaitKind::RealTime:
      realQueue_.push_back({w.targetReal, e});
      std::push_heap(realQueue_.begin(), realQueue_.end(), EarlierFirst<Timed<double>>{});
      return;
    case WaitKind::EndOfFrame:
      endOfFrame_.push_back(e);
      return;
    case WaitKind::None:
    case WaitKind::Until:
    case WaitKind::Routine:
      // These have no due time to sort by, so each pass looks at them.
      polled_.push_back(e);
      return;
  }
}

void Scheduler::Finish(RoutineId id) {
  std::unique_ptr<RoutineState>* state = routines_.Find(id);
  if (state == nullptr) return;
  // Taken out of the map before the frame is destroyed, so a destructor of its locals that calls
  // Stop or IsRunning with this id finds nothing.
  std::unique_ptr<RoutineState> owned = std::move(*state);
  routines_.Erase(id);
  // StopHost clears this flag after dropping the host's record; a record found now would be a
  // newer one whose count must stay as it is.
  if (owned->indexed) {
    HostRoutines* host = hostRoutines_.Find(owned->host);
    if (host != nullptr && --host->live == 0) {
      hostRoutines_.Erase(owned->host);
    } else if (host != nullptr && host->ids.size() > 2 * host->live + 8) {
      // Ended ids are removed in bulk, not one by one: with 4 live routines the list is cleaned
      // once it holds more than 16 ids.
      std::erase_if(host->ids, [this](RoutineId r) { return !routines_.Contains(r); });
    }
  }
  owned->handle.destroy();
}

void Scheduler::Stop(RoutineId id) {
  RoutineState* s = FindRoutine(id);
  if (s == nullptr) return;
  // A coroutine frame may be destroyed only while suspended, so a routine that is executing is
  // only flagged, and Resume finishes it.
  if (s->running) {
    s->stopRequested = true;  // it ends when it next suspends
    return;
  }
  ++staleEntries_;  // its queue entry stays behind until swept
  Finish(id);
}

void Scheduler::StopHost(InstanceId host) {
  HostRoutines* index = hostRoutines_.Find(host);
  if (index == nullptr) return;
  // The list is moved out and the record erased first, so Finish does not edit the ids being
  // walked, and a routine started meanwhile gets a fresh record.
  const std::vector<RoutineId> ids = std::move(index->ids);
  hostRoutines_.Erase(host);
  // All flags are cleared before the first Stop, because stopping destroys frames and can run
  // other code.
  for (RoutineId id : ids)
    if (RoutineState* s = FindRoutine(id)) s->indexed = false;
  for (RoutineId id : ids) Stop(id);
}

bool Scheduler::IsDue(const Wait& wait) const {
  const int frame = Time::frameCount();
  // Nothing is due in the frame that issued it, even if its condition already holds.
  if (frame <= wait.issuedFrame) return false;
  switch (wait.kind) {
    case WaitKind::None:
      return true;
    case WaitKind::Frames:
      return frame >= wait.targetFrame;
    case WaitKind::ScaledTime:
      return Time::timeTicks() >= wait.targetTicks;
    case WaitKind::RealTime:
      return Time::realtimeSinceStartup() >= wait.targetReal;
    case WaitKind::EndOfFrame:
      // Such waits are resumed by ResumeEndOfFrame alone.
      return false;
    case WaitKind::Until:
      // A wait without a condition counts as met; calling an empty std::function would throw.
      return !wait.until || wait.until();
    case WaitKind::Routine:
      // An awaited routine that finished or was stopped is no longer in the map, so both end the
      // wait.
      return !IsRunning(wait.awaited);
  }
  return false;
}

// Pops every entry whose key has been reached and passes the valid ones on to out. Those issued in
// this frame go back only after the loop: pushed back inside it, they would surface at the front
// again and the loop would not end.
template <class Key, class Reached>
void Scheduler::Drain(std::vector<Timed<Key>>& queue, Reached reached, std::vector<Entry>& out) {
  const int frame = Time::frameCount();
  std::vector<Timed<Key>> held;  // waits issued in this frame: due from the next one
  while (!queue.empty() && reached(queue.front().key)) {
    std::pop_heap(queue.begin(), queue.end(), EarlierFirst<Timed<Key>>{});
    const Timed<Key> t = queue.back();
    queue.pop_back();
    const RoutineState* s = Valid(t.entry);
    if (s == nullptr) {
      if (staleEntries_ > 0) --staleEntries_;
      continue;
    }
    if (s->handle.promise().wait.issuedFrame >= frame) {
      held.push_back(t);
    } else {
      out.push_back(t.entry);
    }
  }
  for (const Timed<Key>& t : held) {
    queue.push_back(t);
    std::push_heap(queue.begin(), queue.end(), EarlierFirst<Timed<Key>>{});
  }
}

void Scheduler::SweepQueues() {
  auto sweepHeap = [this](auto& queue) {
    using T = typename std::decay_t<decltype(queue)>::value_type;
    std::erase_if(queue, [this](const T& t) { return Valid(t.entry) == nullptr; });
    // Erasing from the middle breaks the heap order, so it is rebuilt.
    std::make_heap(queue.begin(), queue.end(), EarlierFirst<T>{});
  };
  sweepHeap(frameQueue_);
  sweepHeap(scaledQueue_);
  sweepHeap(realQueue_);
  std::erase_if(nextFrame_, [this](const Entry& e) { return Valid(e) == nullptr; });
  std::erase_if(polled_, [this](const Entry& e) { return Valid(e) == nullptr; });
  std::erase_if(endOfFrame_, [this](const Entry& e) { return Valid(e) == nullptr; });
  staleEntries_ = 0;
}

void Scheduler::ResumeDue() {
  // With 10 routines the sweep starts at 75 stale entries, so its cost is spread over many stops.
  if (staleEntries_ > routines_.size() + kStaleSlack) SweepQueues();
  const int frame = Time::frameCount();
  const std::int64_t now = Time::timeTicks();
  const double real = Time::realtimeSinceStartup();
  // The routines due now and those with conditions, in start order: a
  // routine started during this pass has run its first segment already, and
  // its wait cannot be due before the next frame.
  std::vector<Entry> due;
  // The reused buffer is moved into a local for the pass and handed back at the end with its
  // capacity.
  due.swap(dueScratch_);
  due.clear();
  {
    std::vector<Entry> next;
    // Swapped out first, because entries not yet due are pushed back into nextFrame_ during the
    // loop.
    next.swap(nextFrame_);
    for (const Entry& e : next) {
      const RoutineState* s = Valid(e);
      if (s == nullptr) continue;
      (s->handle.promise().wait.issuedFrame < frame ? due : nextFrame_).push_back(e);
    }
  }
  Drain(
      frameQueue_, [frame](int f) { return f <= frame; }, due);
  Drain(
      scaledQueue_, [now](std::int64_t t) { return t <= now; }, due);
  Drain(
      realQueue_, [real](double r) { return r <= real; }, due);
  for (const Entry& e : polled_)
    if (Valid(e) != nullptr) due.push_back(e);
  // Emptied before anything is resumed, since Resume and Enqueue file new entries here.
  polled_.clear();
  auto byStart = [](const Entry& a, const Entry& b) { return a.id < b.id; };
  if (!std::is_sorted(due.begin(), due.end(), byStart)) std::sort(due.begin(), due.end(), byStart);
  for (const Entry& e : due) {
    // Checked once more, because a routine resumed earlier in this pass may have stopped this one.
    RoutineState* s = Valid(e);
    if (s == nullptr) continue;
    if (Object::FindById(s->host) == nullptr) {  // never resume on a host that is gone
      Finish(e.id);
      continue;
    }
    bool ready = false;
    try {
      // Polled entries were collected without a frame check; IsDue turns away those issued in this
      // frame.
      ready = IsDue(s->handle.promise().wait);
    } catch (const std::exception& ex) {
      Log::Exception(std::string("Routine wait condition threw: ") + ex.what());
      Finish(e.id);
      continue;
    }
    if (ready) {
      Resume(*s);
    } else {
      Enqueue(*s);  // a condition that does not hold yet: checked again next frame
    }
  }
  due.clear();
  dueScratch_.swap(due);
}

void Scheduler::ResumeEndOfFrame() {
  const int frame = Time::frameCount();
  std::vector<Entry> ready;
  std::vector<Entry> later;  // issued in step 8 of this frame: the next frame's end
  for (const Entry& e : endOfFrame_) {
    const RoutineState* s = Valid(e);
    if (s == nullptr) continue;
    const Wait& w = s->handle.promise().wait;
    (w.issuedFrame < frame || !w.issuedAtEndOfFrame ? ready : later).push_back(e);
  }
  // Replaced before the resumes, so a routine that waits for the end of frame again is added to
  // the new list. A wait issued in frame 10 before its end phase is served in frame 10; one issued
  // during that phase is served at the end of frame 11.
  endOfFrame_ = std::move(later);
  std::sort(ready.begin(), ready.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
  for (const Entry& e : ready) {
    RoutineState* s = Valid(e);
    if (s == nullptr) continue;
    if (Object::FindById(s->host) == nullptr) {
      Finish(e.id);
      continue;
    }
    Resume(*s);
  }
}

// ---------------------------------------------------------------------------
// delayed calls

void Scheduler::PushCall(InvocationPtr inv) {
  // Tells Retire whether cancelling the call leaves a dead entry in a queue.
  inv->queued = true;
  const std::int64_t due = inv->dueTicks;
  const std::uint64_t seq = inv->seq;
  calls_.push_back({due, seq, std::move(inv)});
  std::push_heap(calls_.begin(), calls_.end(), CallLater{});
}

// A lane is a first-in, first-out list for one rate, which makes refiling a repeat cheaper than a
// heap push. If the lane ends with (150, 3), a call at (150, 5) is appended, but one due at 100
// goes to the heap. An emptied lane keeps its rate until Clear.
void Scheduler::PushRepeat(InvocationPtr inv) {
  CallLane* lane = nullptr;
  for (CallLane& l : lanes_)
    if (l.rateTicks == inv->rateTicks) lane = &l;
  if (lane == nullptr && lanes_.size() < kMaxLanes) {
    lane = &lanes_.emplace_back();
    lane->rateTicks = inv->rateTicks;
  }
  // Calls run in due order, so each one filed lands behind the last; one that
  // would not (it was held back a frame) waits in the queue instead.
  if (lane == nullptr ||
      (!lane->empty() && CallLater{}(lane->calls.back(), QueuedCall{inv->dueTicks, inv->seq, nullptr}))) {
    PushCall(std::move(inv));
    return;
  }
  inv->queued = true;
  const std::int64_t due = inv->dueTicks;
  const std::uint64_t seq = inv->seq;
  lane->calls.push_back({due, seq, std::move(inv)});
}

// Compares the heap's top with the front of each lane, each being the earliest of its own queue.
// lane becomes -1 when the heap wins, as PopCall expects; the pointer holds only until a queue
// changes.
const Scheduler::QueuedCall* Scheduler::NextCall(int& lane) const {
  const QueuedCall* next = calls_.empty() ? nullptr : &calls_.front();
  lane = -1;
  for (std::size_t i = 0; i < lanes_.size(); ++i) {
    if (lanes_[i].empty()) continue;
    const QueuedCall& front = lanes_[i].front();
    if (next == nullptr || CallLater{}(*next, front)) {
      next = &front;
      lane = static_cast<int>(i);
    }
  }
  return next;
}

Scheduler::InvocationPtr Scheduler::PopCall(int lane) {
  InvocationPtr inv;
  if (lane < 0) {
    std::pop_heap(calls_.begin(), calls_.end(), CallLater{});
    inv = std::move(calls_.back().inv);
    calls_.pop_back();
  } else {
    CallLane& l = lanes_[static_cast<std::size_t>(lane)];
    // Moves the head forward instead of erasing at the front, which would shift the whole lane
    // every time.
    inv = std::move(l.calls[l.head++].inv);
    if (l.empty()) {
      l.calls.clear();
      l.head = 0;
    } else if (l.head >= 64 && 2 * l.head >= l.calls.size()) {
      // The used part goes once it is at least 64 entries and half the list: with 100 calls that
      // happens at head 64, with 200 at head 100.
      l.calls.erase(l.calls.begin(), l.calls.begin() + static_cast<std::ptrdiff_t>(l.head));
      l.head = 0;
    }
  }
  inv->queued = false;
  return inv;
}

void Scheduler::DropStaleCalls() {
  const auto stale = [](const QueuedCall& c) {
    if (c.inv->cancelled) c.inv->queued = false;
    return c.inv->cancelled;
  };
  std::erase_if(calls_, stale);
  std::make_heap(calls_.begin(), calls_.end(), CallLater{});
  for (CallLane& l : lanes_) {
    // The used part has to go before the stale test: its entries had their pointers moved out, and
    // the test reads through the pointer.
    l.calls.erase(l.calls.begin(), l.calls.begin() + static_cast<std::ptrdiff_t>(l.head));
    l.head = 0;
    std::erase_if(l.calls, stale);  // keeps the order
  }
  staleCalls_ = 0;
}

void Scheduler::Invoke(InstanceId host, std::string name, double delay, double rate, std::function<void()> call) {
  auto inv = std::make_shared<Invocation>();
  inv->host = host;
  inv->name = std::move(name);
  inv->dueTicks = Time::timeTicks() + Time::SecondsToTicks(std::max(0.0, delay));
  // A rate of 0 marks a single call, so a positive rate shorter than one tick is raised to 1 to
  // stay repeating.
  inv->rateTicks = rate > 0 ? std::max<std::int64_t>(1, Time::SecondsToTicks(rate)) : 0;
  inv->issuedFrame = Time::frameCount();
  inv->seq = nextSeq_++;
  inv->call = std::move(call);
  HostCalls& index = hostCalls_[host];
  // The host's list and the queue share the call, so either can drop it first.
  index.calls.push_back(inv);
  ++index.live;
  ++invokeCount_;
  PushCall(std::move(inv));
}

// Must run once per call, or the counts drift; callers skip calls already cancelled. A call taken
// out of its queue leaves nothing behind and is not counted as stale.
void Scheduler::Retire(Invocation& inv, HostCalls& index) {
  inv.cancelled = true;
  --index.live;
  --invokeCount_;
  if (inv.queued) ++staleCalls_;
}

// Kept apart from Retire because it may erase the list or the whole record that Cancel is still
// walking.
void Scheduler::Tidy(InstanceId host) {
  HostCalls* index = hostCalls_.Find(host);
  if (index == nullptr) return;
  if (index->live == 0) {
    hostCalls_.Erase(host);
  } else if (index->calls.size() > 2 * index->live + 8) {
    std::erase_if(index->calls, [](const InvocationPtr& c) { return c->cancelled; });
  }
}

void Scheduler::Cancel(InstanceId host, std::string_view name) {
  HostCalls* index = hostCalls_.Find(host);
  if (index == nullptr) return;
  // An empty name matches every call of the host, which DropHost uses.
  for (const InvocationPtr& inv : index->calls)
    if (!inv->cancelled && (name.empty() || inv->name == name)) Retire(*inv, *index);
  Tidy(host);
}

// A single call no longer counts while it runs, since it is retired first; a repeating one still
// does.
bool Scheduler::IsInvoking(InstanceId host, std::string_view name) const {
  const HostCalls* index = hostCalls_.Find(host);
  if (index == nullptr) return false;
  return std::any_of(index->calls.begin(), index->calls.end(),
                     [&](const InvocationPtr& inv) { return !inv->cancelled && (name.empty() || inv->name == name); });
}

void Scheduler::RunDueInvokes() {
  if (staleCalls_ > invokeCount_ + kStaleSlack) DropStaleCalls();
  const int frame = Time::frameCount();
  const std::int64_t now = Time::timeTicks();
  std::vector<InvocationPtr> held;  // made in this frame: due from the next one
  int ran = 0;
  // The earliest due call first; ties in the order they were made.
  for (;;) {
    int lane = -1;
    // The limit covers all calls run in this pass; what is left stays queued and due, and
    // continues in the next frame.
    const QueuedCall* next = ran < kMaxRepeatsPerFrame ? NextCall(lane) : nullptr;
    if (next == nullptr || next->dueTicks > now) break;
    InvocationPtr inv = PopCall(lane);
    if (inv->cancelled) {
      if (staleCalls_ > 0) --staleCalls_;
      continue;
    }
    if (inv->issuedFrame >= frame) {
      held.push_back(std::move(inv));
      continue;
    }
    ++ran;
    if (inv->rateTicks > 0) {
      // Counted from the previous due time, not from now, so a late frame catches up without
      // drift: due at 100 with rate 30 and now at 170, it runs for 100, 130 and 160 and is next
      // due at 190.
      inv->dueTicks += inv->rateTicks;
      // Refiled before it runs, so the call can cancel its own repetition like any queued call.
      PushRepeat(inv);
    } else if (HostCalls* index = hostCalls_.Find(inv->host)) {
      Retire(*inv, *index);
      Tidy(inv->host);
    }
    try {
      // `inv` keeps the call alive: the call may cancel or add calls
      if (inv->call) inv->call();
    } catch (const std::exception& ex) {
      Log::Exception(std::string("Delayed call threw: ") + ex.what());
    } catch (...) {
      Log::Exception("Delayed call threw an unknown exception");
    }
  }
  // Put back only after the loop, which would otherwise pick them up again at once.
  for (InvocationPtr& inv : held) PushCall(std::move(inv));
}

void Scheduler::DropHost(InstanceId host) {
  Cancel(host, {});
  StopHost(host);
}

// The id counters are left running, so an id kept from before cannot match a routine started
// later.
void Scheduler::Clear() {
  calls_.clear();
  lanes_.clear();
  hostCalls_.Clear();
  invokeCount_ = 0;
  staleCalls_ = 0;
  frameQueue_.clear();
  nextFrame_.clear();
  scaledQueue_.clear();
  realQueue_.clear();
  polled_.clear();
  endOfFrame_.clear();
  hostRoutines_.Clear();
  staleEntries_ = 0;
  // Destroying a frame runs the destructors of its locals; none may start routines.
  auto routines = std::move(routines_);
  // Walks a local map, so a destructor that calls back into the scheduler does not change the one
  // being walked.
  routines.ForEach([](RoutineId, std::unique_ptr<RoutineState>& r) { r->handle.destroy(); });
}

}  // namespace engine::detail

#pragma once
// Internal: the routines and delayed calls of every host, run by the frame loop.
//
// Waits on time and frames sit in timer queues, so a routine waiting long
// costs nothing per frame; only condition waits (WaitUntil, awaiting another
// routine) are polled. Due routines resume in start order, whatever they wait
// on. Delayed calls run by due time, ties in the order they were made: new
// ones wait in one queue, and a repeating call that ran waits in the lane of
// its rate, which stays in due order by itself (every call in it moved on by
// the same step), so a call due every frame costs no queue reordering. Each host's routines and calls are indexed, so
// ending them with the host costs what the host has.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/IdMap.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine::detail {

class Scheduler {
 public:
  static Scheduler& Get();

  // routines
  RoutineId Start(InstanceId host, Routine routine);
  void Stop(RoutineId id);
  void StopHost(InstanceId host);
  bool IsRunning(RoutineId id) const;
  void ResumeDue();         ///< step 5
  void ResumeEndOfFrame();  ///< step 8
  std::size_t RoutineCount() const { return routines_.size(); }

  // delayed calls
  void Invoke(InstanceId host, std::string name, double delay, double rate, std::function<void()> call);
  void Cancel(InstanceId host, std::string_view name);  ///< empty name: every call of the host
  bool IsInvoking(InstanceId host, std::string_view name) const;
  void RunDueInvokes();                                     ///< step 5, after the routines
  void DropHost(InstanceId host);                           ///< the host is gone: its calls and routines end
  std::size_t InvokeCount() const { return invokeCount_; }  ///< pending calls, cancelled ones excluded

  void Clear();

 private:
  struct RoutineState {
    RoutineId id;
    InstanceId host;
    Routine::Handle handle;
    std::uint64_t waitSeq = 0;  ///< names its current wait: queue entries of older waits are stale
    bool running = false;
    bool stopRequested = false;
    bool indexed = true;  ///< still listed under its host
  };
  struct HostRoutines {
    std::vector<RoutineId> ids;  ///< may hold ended ones; swept when they outnumber the live
    std::size_t live = 0;
  };
  /// A routine's place in a queue; stale once the routine has gone or waits anew.
  struct Entry {
    RoutineId id;
    std::uint64_t seq;
  };
  template <class Key>
  struct Timed {
    Key key;
    Entry entry;
  };
  struct Invocation {
    InstanceId host;
    std::string name;
    std::int64_t dueTicks;
    std::int64_t rateTicks;  ///< 0: once
    int issuedFrame;
    std::uint64_t seq;
    std::function<void()> call;
    bool cancelled = false;  ///< cancelled, or a single call that ran
    bool queued = false;     ///< in the queue or a lane
  };
  using InvocationPtr = std::shared_ptr<Invocation>;
  /// A call's place in the queue, its key kept inline: ordering reads no call.
  struct QueuedCall {
    std::int64_t dueTicks;
    std::uint64_t seq;
    InvocationPtr inv;
  };
  /// Repeating calls of one rate that ran, in due order; the front is at `head`.
  struct CallLane {
    std::int64_t rateTicks = 0;
    std::vector<QueuedCall> calls;
    std::size_t head = 0;
    bool empty() const { return head == calls.size(); }
    const QueuedCall& front() const { return calls[head]; }
  };
  struct HostCalls {
    std::vector<InvocationPtr> calls;  ///< may hold ended ones; swept when they outnumber the live
    std::size_t live = 0;
  };

  RoutineState* FindRoutine(RoutineId id);
  RoutineState* Valid(const Entry& e);  ///< the routine when `e` is its current, idle wait
  void Resume(RoutineState& state);
  void Enqueue(RoutineState& state);  ///< files its current wait in the queue of its kind
  void Finish(RoutineId id);
  bool IsDue(const Wait& wait) const;
  template <class Key, class Reached>
  void Drain(std::vector<Timed<Key>>& queue, Reached reached, std::vector<Entry>& out);
  void SweepQueues();
  void PushCall(InvocationPtr inv);
  void PushRepeat(InvocationPtr inv);  ///< to its rate's lane when that keeps the lane in order, else the queue
  /// The earliest queued call, nullptr when none: from the queue (`lane` -1) or a lane.
  const QueuedCall* NextCall(int& lane) const;
  InvocationPtr PopCall(int lane);
  void DropStaleCalls();
  void Retire(Invocation& inv, HostCalls& index);
  void Tidy(InstanceId host);

  // routines
  IdMap<RoutineId, std::unique_ptr<RoutineState>> routines_;
  IdMap<InstanceId, HostRoutines> hostRoutines_;
  RoutineId nextRoutine_ = 1;
  std::uint64_t nextWait_ = 1;
  std::vector<Timed<std::int64_t>> scaledQueue_;  ///< min-heaps by the time the wait ends
  std::vector<Timed<double>> realQueue_;
  std::vector<Timed<int>> frameQueue_;
  std::vector<Entry> nextFrame_;   ///< waits for the next frame, the most common: no heap
  std::vector<Entry> polled_;      ///< condition waits, checked every frame
  std::vector<Entry> endOfFrame_;  ///< step-8 waits
  std::vector<Entry> dueScratch_;
  std::size_t staleEntries_ = 0;  ///< entries left behind by stopped routines

  // delayed calls
  std::vector<QueuedCall> calls_;  ///< min-heap by (due time, seq)
  std::vector<CallLane> lanes_;    ///< a few, one per rate
  IdMap<InstanceId, HostCalls> hostCalls_;
  std::size_t invokeCount_ = 0;
  std::size_t staleCalls_ = 0;  ///< cancelled calls still in the heap
  std::uint64_t nextSeq_ = 1;
};

}  // namespace engine::detail

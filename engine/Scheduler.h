#pragma once
// Internal: the routines and delayed calls of every host, run by the frame loop.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  void RunDueInvokes();     ///< step 5, after the routines
  void DropHost(InstanceId host);  ///< the host is gone: its calls and routines end

  void Clear();

 private:
  struct RoutineState {
    RoutineId id;
    InstanceId host;
    Routine::Handle handle;
    bool running = false;
    bool stopRequested = false;
  };
  struct Invocation {
    InstanceId host;
    std::string name;
    std::int64_t dueTicks;
    std::int64_t rateTicks;  ///< 0: once
    int issuedFrame;
    std::uint64_t seq;
    std::function<void()> call;
    bool cancelled = false;
  };

  RoutineState* FindRoutine(RoutineId id);
  void Resume(RoutineState& state);
  void Finish(RoutineId id);
  bool IsDue(const Wait& wait) const;

  std::map<RoutineId, std::unique_ptr<RoutineState>> routines_;  ///< by id: start order
  RoutineId nextRoutine_ = 1;
  std::vector<std::unique_ptr<Invocation>> invokes_;
  std::uint64_t nextSeq_ = 1;
};

}  // namespace engine::detail

/*
 * Keeps recorded calls in one process-wide list behind a mutex that each operation holds while it
 * touches the list; All returns a copy, so readers work without the lock.
 */
#include "shell/StandInCalls.h"

#include <mutex>

#include "engine/Engine.h"

namespace {

struct Recorder {
  std::mutex mutex;
  std::vector<StandInCall> calls;
};

Recorder& recorder() {
  static Recorder r;
  return r;
}

}  // namespace

ENGINE_FRAME_HOOK(engine::FramePhase::Reset, 0, "StandInCalls", [] { StandInCalls::Clear(); })

void StandInCalls::Record(std::string name, std::string args) {
  std::lock_guard lock(recorder().mutex);
  std::vector<StandInCall>& calls = recorder().calls;
  // Dropping half at once keeps the costly front erase rare: at 65536 calls the oldest 32768 go,
  // and the next erase is 32768 calls away.
  if (calls.size() >= kKept) calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(kKept / 2));
  calls.push_back({std::move(name), std::move(args)});
}

std::vector<StandInCall> StandInCalls::All() {
  std::lock_guard lock(recorder().mutex);
  return recorder().calls;
}

int StandInCalls::Count(std::string_view name) {
  std::lock_guard lock(recorder().mutex);
  int n = 0;
  for (const auto& call : recorder().calls) n += call.name == name ? 1 : 0;
  return n;
}

void StandInCalls::Clear() {
  std::lock_guard lock(recorder().mutex);
  recorder().calls.clear();
}

#include "shell/Singleton.h"

#include <vector>

#include "engine/Engine.h"

namespace singleton_detail {
namespace {

struct Drops {
  std::mutex mutex;
  std::vector<void (*)()> drops;  ///< in order of first creation
};

Drops& drops() {
  static Drops d;
  return d;
}

// Latest created first: a later singleton may lean on an earlier one.
void DropAll() {
  std::vector<void (*)()> all;
  {
    std::lock_guard lock(drops().mutex);
    all = drops().drops;
  }
  for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)();
}

}  // namespace

void RegisterDrop(void (*drop)()) {
  std::lock_guard lock(drops().mutex);
  drops().drops.push_back(drop);
}

}  // namespace singleton_detail

ENGINE_FRAME_HOOK(engine::FramePhase::Reset, 0, "Singleton", [] { singleton_detail::DropAll(); })

#pragma once
// The call recorder of stand-ins: classes of subsystems not built yet carry
// their real names and record each call here, so tests see what was asked of
// them. A call is its "Class::Method" name and its arguments as one text.
// Cleared by the test world's reset. Safe from any thread. A game that runs
// for hours keeps only the newest calls: past kKept, the older half goes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct StandInCall {
  std::string name;  ///< "QuestMgr::IntoTheGame"
  std::string args;  ///< the arguments as the stand-in wrote them, "" for none
};

class StandInCalls {
 public:
  static constexpr std::size_t kKept = 1 << 16;
  static void Record(std::string name, std::string args = {});
  /// Every call since the last clear (the newest ones past kKept), in order.
  static std::vector<StandInCall> All();
  /// How many calls of this name.
  static int Count(std::string_view name);
  static void Clear();
};

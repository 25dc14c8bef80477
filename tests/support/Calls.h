#pragma once
// Reading the stand-ins' call recorder in tests:
//   EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 1);
//   EXPECT_EQ(Calls::Args("GameLanch::DequeueClassObject"), (std::vector<std::string>{"GoldData"}));
// The recorder is cleared before each test by the test world's reset.

#include <string>
#include <string_view>
#include <vector>

#include "shell/StandInCalls.h"

namespace testing_world {

struct Calls {
  /// How many calls of this "Class::Method".
  static int Count(std::string_view name) { return StandInCalls::Count(name); }
  /// The argument texts of every call of this name, in order.
  static std::vector<std::string> Args(std::string_view name) {
    std::vector<std::string> out;
    for (const auto& call : StandInCalls::All())
      if (call.name == name) out.push_back(call.args);
    return out;
  }
  /// Every call as "Class::Method(args)", in order.
  static std::vector<std::string> Sequence() {
    std::vector<std::string> out;
    for (const auto& call : StandInCalls::All()) out.push_back(call.name + "(" + call.args + ")");
    return out;
  }
  static void Clear() { StandInCalls::Clear(); }
};

}  // namespace testing_world

using testing_world::Calls;

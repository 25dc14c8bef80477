#pragma once
// The few places that log through this wrapper (the panel framework's
// listener checks, the dormant network client) stay silent on the phones:
// on Android and iPhone it writes nothing; everywhere else it writes to the
// engine's log at its level.

#include <string_view>

class Debugger {
 public:
  Debugger() = delete;

  static void Log(std::string_view message);  ///< plain message
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
};

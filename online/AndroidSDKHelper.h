#pragma once
// Calls a named method of the current Android activity, for a native side
// that offers extra functions. Failures (no activity, no such method, a fault
// inside the call) are ignored: the caller never learns of them.

#include <string>
#include <vector>

#include "engine/Platform.h"

class AndroidSDKHelper {
 public:
  AndroidSDKHelper() = delete;

  /// Calls `methodName` with `param` on the current activity; never throws.
  static void FuncCall(const std::string& methodName, const std::vector<engine::AndroidValue>& param = {}) noexcept;
};

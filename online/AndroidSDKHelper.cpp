#include "online/AndroidSDKHelper.h"

void AndroidSDKHelper::FuncCall(const std::string& methodName,
                                const std::vector<engine::AndroidValue>& param) noexcept {
  // Copying the arguments may throw (allocation); the bridge itself never does.
  try {
    engine::AndroidBridge::CallActivityMethod(methodName, param);
  } catch (...) {
  }
}

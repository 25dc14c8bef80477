#pragma once
// Stand-in until the online services are built: records its calls.

#include <string>

class BuryingPoiMgr {
 public:
  // action log
  /// Reports a player action by its Chinese label; the English one is not sent
  static void SetBuryingPoiMgr(const std::string& name, const std::string& enName);
};

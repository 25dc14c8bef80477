#pragma once
// Stand-in until the game data is built: records its calls; only the install-day flag.

#include "shell/SceneSingleton.h"

class DayMgr : public SceneSingleton<DayMgr> {
 public:
  // daily check
  /// The start-up check; the stand-in only tells the first start ever (no "PreDay" stored).
  void InitSpecialTimes();

  /// True while the player is on the day of the first start (until the first new day).
  bool IsFirstDay() const { return isFirstDay_; }

 private:
  bool isFirstDay_ = false;
};

#pragma once
// The daily allowances (free recruits, free-gold uses, the sign-in, turntable
// spins, shop gold) and the day's advert counts live in the preference store;
// InitSpecialTimes refills them once per start of the app when the local date
// differs from the last start's, and hands the two video counts to the
// rewarded-ad front (AdMgr, added by the launcher before the check runs). A day
// that changes while the app runs is noticed at the next start only.
//
// Days are compared by their full local date, kept under kPreDateKey beside
// "PreDay" (the day of the month, still written for older readers). A store
// written before that key existed has only "PreDay": its first check compares
// the day of the month, as that store always did, and from then on the date.
//
// The local date is engine::Time::UnixNow() in the machine's local time zone;
// the clock is the engine's injectable one, the zone injectable here for tests.

#include <cstdint>
#include <optional>

#include "shell/SceneSingleton.h"

class DayMgr : public SceneSingleton<DayMgr> {
 public:
  static constexpr const char* kPreDateKey = "PreDate";  ///< int: local date of the last start, yyyymmdd

  // daily check
  /// The start-up check; the launcher calls it once, right after adding this manager and the ad front.
  void InitSpecialTimes();

  /// True while the player is on the day of the first start (until the first new day).
  bool IsFirstDay() const { return isFirstDay_; }

  // local time zone
  /// Tests: a fixed zone this many seconds east of UTC; nullopt goes back to the machine's zone.
  /// The test world's reset goes back to the machine's zone.
  static void SetUtcOffsetForTest(std::optional<std::int32_t> seconds);

 private:
  bool isFirstDay_ = false;
};

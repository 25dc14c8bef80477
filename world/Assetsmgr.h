#pragma once
// The income tracker: the game's clock in Unix seconds, the gold earned while
// the game was closed, the other floors' income paid every 5 s, and the
// current floor's average gold per second, kept in its floor record.

#include <cstdint>

#include "shell/SceneSingleton.h"

class Assetsmgr : public SceneSingleton<Assetsmgr> {
 public:
  static constexpr int MaxTime = 7200;  ///< base cap of the offline time, seconds

  float startTime = 0;    ///< game time of the first measured gold on the floor; 0 = not measuring
  double gold = 0;        ///< gold measured since startTime
  double avage_gold = 0;  ///< last computed average gold per second
  bool is_calc = false;   ///< a measurement runs
  int floor = 0;          ///< the floor measured (0 until the first floor change)
  float AddGoldTime = 5;  ///< seconds until the next payment of the other floors' income
  double OffGold = 0;     ///< offline gold computed at start-up

  void OnFrame() override;  ///< the other floors' income every 5 s of game time

  // clock and offline gold
  static std::int64_t getTime();  ///< whole Unix seconds, UTC
  void CalcOffLineGold();         ///< once, at start-up
  double GetOffLineGold() const { return OffGold; }

  // measurement of the current floor
  void AddGold(int floorId, double amount);  ///< payouts of the current floor only
  /// Ends the old floor's measurement. The other floors' income is then the
  /// average the old floor earned by itself: the measured income per second
  /// already holds the background payments, so taking it would pay them twice.
  void ChangeFloor(int floorId);

 private:
  void saveAverage();  ///< avage_gold of the measured floor, stored; only once game time has passed
};

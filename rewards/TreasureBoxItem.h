#pragma once
// Stand-in until rewards, shop and timed events are built: only the fields used so far.
// A reward-dialog request, taken from the launcher's pool (UIEventMgr::SetTreasureBoxItem)
// and given back by the dialog when it closes.

#include <vector>

struct TreasureBoxItem {
  bool isBox = false;    ///< the dialog rolls Num random codes itself
  bool isAgain = false;  ///< the dialog offers a second opening for a video
  int Num = 0;
  std::vector<int> treasureBoxOtherValue;       ///< per entry, parallel to the codes; empty for none
  std::vector<int> treasureBoxRewards;          ///< the reward codes 1..31, in display order
  std::vector<double> treasureBoxRewardCounts;  ///< per entry: seconds or a count; empty for none

  void Clear() {
    isBox = false;
    isAgain = false;
    Num = 0;
    treasureBoxOtherValue.clear();
    treasureBoxRewards.clear();
    treasureBoxRewardCounts.clear();
  }
};

#pragma once
// Stand-in until the app shell is built: records its calls.
// Its one real step: SetTreasureBoxItem takes the request from the launcher's pool.

#include <any>
#include <string>
#include <vector>

#include "shell/ClassMgr.h"
#include "shell/SceneSingleton.h"

struct TreasureBoxItem;

class UIEventMgr : public SceneSingleton<UIEventMgr> {
 public:
  // set-up
  void InitEventLister();  ///< registers the panel openers on the bus

  // reward dialog
  /// A request from the launcher's pool, cleared and filled with these values; the caller
  /// raises "UIEvent_ShowTreasureBox" with it.
  Pooled<TreasureBoxItem> SetTreasureBoxItem(bool isAgain, bool isBox, int num, std::vector<double> counts,
                                             std::vector<int> otherValues, std::vector<int> rewards);
  void OnShowTreasureBox(const std::string& key, const std::any& udata);   ///< "UIEvent_ShowTreasureBox"
  void ShowTreasureBoxKey(const std::string& key, const std::any& udata);  ///< "UIEvent_ShowTreasureBoxKey"
  void GetBox();                                                           ///< a box of four random rewards

  // panel openers (bus handlers)
  void ShowAchievementUI(const std::string& key, const std::any& udata);      ///< "UIEvent_ShowAchievementUI"
  void OnShowFatherUI(const std::string& key, const std::any& udata);         ///< "UIEvent_ShowFatherUI"
  void ShowBallonGirlTalk(const std::string& key, const std::any& udata);     ///< "UIEvent_ShowBallonGirlTalk"
  void OnChangeFloorUI(const std::string& key, const std::any& udata);        ///< "UIEvent_ChangeFloor"
  void OnShowResearchUI(const std::string& key, const std::any& udata);       ///< "UIEvent_ShowResearchUI"
  void ShowTeacherAdvancedUI(const std::string& key, const std::any& udata);  ///< "UIEvent_ShowTeacherAdvancedUI"
  void ShowBallonUI(const std::string& key, const std::any& udata);           ///< "UIEvent_ShowMiniGameBallon"
  void ShowBallonClearance(const std::string& key, const std::any& udata);    ///< "UIEvent_ShowBallonClearance"

  // mini-game loading curtain
  /// Opens the curtain when `data` is a text holding a whole number (the game id); called directly.
  void MiniGameLoading(const std::string& name, const std::any& data);
};

#pragma once
// The UI event router: a manager on the launcher's object whose eleven bus
// listeners open the panels of other subsystems when their keys are raised,
// builds the pooled request of the shared reward dialog, and offers one
// keyboard shortcut (X: the balloon girl's first-time announcement).
//
// The launcher adds it after UI_manager and calls InitEventLister once; the
// listeners stay for the whole run. Every handler runs inside the Emit that
// raised its key. Panels open by name (UI_manager::ShowUIView), are parented
// to their layer keeping their local placement and stretched over it.
//
// Teacher advancement opens the mini-game curtain at once and the panel 2 s
// of game time later, on a routine of this router. Whenever no panel can
// follow (the payload is no item slot, the slot is gone by then, or its
// classroom has no lectern slot) nothing opens, the flags stay as they are
// and "UIEvent_MiniGameLoading" is raised without payload, so the curtain lifts
// instead of covering the screen for good.

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/ClassMgr.h"
#include "shell/SceneSingleton.h"

struct TreasureBoxItem;
class MapCreator;
class UI_manager;

class UIEventMgr : public SceneSingleton<UIEventMgr> {
 public:
  static constexpr double kTeacherAdvancedDelay = 2.0;  ///< seconds of game time from the curtain to the panel
  static constexpr int kLecternPlayType = 3;            ///< itemPro.playerExType of a classroom's lectern
  static constexpr int kNewbieTalkLimit = 9;            ///< talk ids below it are tutorial lines (logged)
  static constexpr int kBallonGirlTalk = 186;           ///< the balloon girl's "babayy" line
  static constexpr int kNeedSecondFloorText = 100890;   ///< toast: teacher advancement needs floor 2

  engine::Ref<UI_manager> uI_Manager;  ///< taken by InitEventLister

  // set-up
  /// Takes the panel manager and registers the eleven listeners in table order.
  void InitEventLister();
  /// X pressed in this frame: "UIEvent_ShowFunctionButton" with "First_ShowBallonGirl".
  void OnFrame() override;

  // reward dialog
  /// A request from the launcher's pool, cleared and filled with these values; the caller
  /// raises "UIEvent_ShowTreasureBox" with it.
  Pooled<TreasureBoxItem> SetTreasureBoxItem(bool isAgain, bool isBox, int num, std::vector<double> counts,
                                             std::vector<int> otherValues, std::vector<int> rewards);

  // bus handlers, in registration order
  void ShowTeacherAdvancedUI(const std::string& key, const std::any& udata);  ///< "UIEvent_ShowTeacherAdvancedUI"
  void ShowBallonUI(const std::string& key, const std::any& udata);           ///< "UIEvent_ShowMiniGameBallon"
  void OnShowResearchUI(const std::string& key, const std::any& udata);       ///< "UIEvent_ShowResearchUI"
  void ShowTreasureBoxKey(const std::string& key, const std::any& udata);     ///< "UIEvent_ShowTreasureBoxKey"
  void OnShowFatherUI(const std::string& key, const std::any& udata);         ///< "UIEvent_ShowFatherUI"
  void OnChangeFloorUI(const std::string& key, const std::any& udata);        ///< "UIEvent_ChangeFloor"
  void ShowAchievementUI(const std::string& key, const std::any& udata);      ///< "UIEvent_ShowAchievementUI"
  void OnShowTreasureBox(const std::string& key, const std::any& udata);      ///< "UIEvent_ShowTreasureBox"
  void ShowUpStarUI(const std::string& key, const std::any& udata);           ///< "UIEvent_ShowUpStarUI"
  void ShowBallonGirlTalk(const std::string& key, const std::any& udata);     ///< "UIEvent_ShowBallonGirlTalk"
  void ShowBallonClearance(const std::string& key, const std::any& udata);    ///< "UIEvent_ShowBallonClearance"

  // mini-game loading curtain
  /// Opens the curtain when `data` is a text holding a whole number (0 balloon game,
  /// 1 teacher advancement); anything else opens nothing.
  void MiniGameLoading(const std::string& name, const std::any& data);

 private:
  friend struct UIEventMgrTestAccess;  // tests answer the lectern lookup the world stand-in cannot

  /// The "babayy" line `talkId` as shown (language text, "/n" made line breaks), its voice
  /// started; `ico` gets the speaker's portrait. A missing line gives "" and no voice.
  std::string GetFatherTalk(const std::string& talkId, std::string& ico);
  /// The reward of the no-key box video: a drawn box of four and the box picked up.
  void GetBox();
  /// Waits, then opens teacher advancement for the lectern of `mapCreator`'s classroom.
  engine::Routine ShowTeacherAdvancedUIByIEnumerator(engine::Ref<MapCreator> mapCreator);
  /// The classroom's lectern slot under `path`.
  MapCreator* FindLectern(const std::string& path);
  /// Nothing follows the curtain: it is told to lift.
  void LiftMiniGameCurtain();
  UI_manager& Ui();

  std::function<MapCreator*(const std::string& path, int playType)> findSlot_;  ///< empty: the configuration's lookup
};

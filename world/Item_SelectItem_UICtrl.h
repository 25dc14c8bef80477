#pragma once
// One option row of the interaction popup ("Item_SelectItem"): shows an
// option, prices it from the tables, the floor record and the discounts of
// owned goods, and on confirmation checks, pays with its reason and acts.
// Rows live in the popup's pool; SetUIData attaches a row to an option and its
// listeners, Del gives it back.
//
// Paid options check everything first and spend last: a row that is refused
// (not enough money, at its maximum, the classroom not researched) changes
// nothing and keeps listening to the confirm button. A rewarded video's reward
// acts only for the request it was started with, while the row shows the same
// option of the same slot (it may be closed) and its subject is still there and due.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "online/AdMgr.h"
#include "shell/UI_ctrl.h"
#include "world/SelectData.h"

namespace engine {
class Animation;
class Animator;
class Button;
class GameObject;
class Image;
class Text;
class Toggle;
class TweenComponent;
}  // namespace engine
struct itemPay;
struct teacher;
struct DMap;
class MapCreator;

class Item_SelectItem_UICtrl : public UI_ctrl {
 public:
  static constexpr int kNotEnoughMoneyText = 10008;
  static constexpr int kFreeText = 10026;        ///< price text of a price of 0
  static constexpr int kFullCountText = 10027;   ///< students and drones at their maximum
  static constexpr int kMaxLevelText = 10028;    ///< every other option at its maximum
  static constexpr double kCalmSeconds = 120;    ///< seconds of income a calming costs
  static constexpr float kStarPosDelay = 0.25f;  ///< seconds before the star badge is placed

  // widgets
  engine::Ref<engine::Toggle> Item_SelectItem;  ///< the row's own toggle
  engine::Ref<engine::Text> Txt_SelectName, Txt_SelectTips, Txt_SelectGold, Txt_No, Txt_Star;
  engine::Ref<engine::Image> Img_SelectIco, Img_StarProgress;
  engine::Ref<engine::GameObject> Img_SelectTypeLine, Img_StarBase;
  engine::Ref<engine::Button> Btn_SelectItem;
  engine::Ref<engine::Animator> animator;              ///< bools "isGet" (selected) and "isCancel"
  engine::Ref<engine::Animation> BtnAnim;              ///< press animation of "Img_SelectBtn"
  engine::Ref<engine::TweenComponent> tweenAnimation;  ///< the attention pulse
  // the option
  std::shared_ptr<SelectItemData> CurrData;
  int CurrFloorIndex = 0;
  bool canDo = true;  ///< confirming acts
  bool isHor = true;
  // price and counts
  double CostGold = 0;
  double CurrAddValue = 0;  ///< income at the current level (upgrades)
  double NextAddValue = 0;  ///< income after the upgrade
  double CurrGold = 0;      ///< money at the last refresh
  int MaxCountOrLv = 0;
  int CurrCountOrLv = 0;  ///< also the quest progress passed on; 0 unless the purchase set it
  const DMap* CurrMap = nullptr;
  bool isMax = true;
  bool isFreeStudent = false;
  int FreeStudentCount = 0;  ///< preference "FreeStudent"
  // stars
  const itemPay* prePay = nullptr;      ///< pay row of the level before the last upgrade
  const teacher* preTeacher = nullptr;  ///< teacher row of the level before the last training
  int starCount = 0;
  int preStarCount = 0;

  // hooks
  void OnCreated() override;
  std::vector<std::string> RequiredViews() const override;

  // called by the popup
  void SetUIData(std::shared_ptr<SelectItemData> data);
  void OnUpdateShow(const std::string& key, const std::any& udata);
  void OnClickButton();
  void Del();
  void CheckIsPlay();
  void GetOrNoSelect(bool isGet);

  /// The ad request of the video this row started, 0 for none pending.
  AdRequestId VideoRequest() const { return video_.request; }

 private:
  void OnClickSelect(const std::string& key, const std::any& udata);
  void InitButtonClick();
  void ToggleChange(bool on);
  std::string CheckCost() const;
  void UpdateTwoItemShow(bool max, bool isCost, bool isEnough, const std::string& tips, const std::string& costValue);
  void SetTwoItemUI(bool isShow);
  const teacher* GetTeacherUpGold(int level) const;
  void CheckBuildStar(int state);
  void PlayAudio(const std::string& name);
  engine::Routine SetStarPos();

  // pricing steps of OnUpdateShow
  void priceSingle();
  std::string priceCounted(const std::string& tips, int state);
  // confirmation steps of OnClickButton
  bool refused();
  void pay();
  bool countedPurchase();  ///< false: the tutorial's first purchase skips the dispatch
  void dispatch();
  void questSteps(const SelectItemData& data);  ///< the quest pointer and the interaction update
  /// Starts the option's video; its reward acts while the row's ask is still due.
  void watchThen();
  void videoReward();
  bool videoStillDue() const;
  void listenConfirm(bool on);

  struct Video {
    AdRequestId request = 0;       ///< 0: none pending
    std::string key;               ///< the option's key
    engine::Ref<MapCreator> slot;  ///< the slot it acts on, or none
    int floor = 0;                 ///< the floor it was asked on
  };
  Video video_;
  bool confirmListening_ = false;
  bool updateListening_ = false;
  int buttonToken_ = 0;
  int toggleToken_ = 0;
};

#pragma once
// The main screen: the panel "MainUI", opened once at start on OneCanvas as its
// first child and never closed. Its creation hook binds the named children,
// the buttons and every listener, then sets up the start data; it credits the
// world's payouts, measures and shows the income per second and owns the pools
// of the gold popups. The HUD lives until the process ends and never removes a
// listener.
//
// Built here: set-up and event wiring, money and income per second, gold
// popups. The handlers of the HUD's other areas (quest list, feature buttons,
// timed events, buff buttons, controls, checks, toasts, world items) record
// what they get until those areas are built.
//
// Files: MainUI_UICtrl.cpp (set-up, wiring, floor change), MainUI_UICtrlRevenue.cpp
// (crediting and income), MainUI_UICtrlGold.cpp (gold popups).

#include <any>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Animator;
class Button;
class Camera;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class Toggle;
class Transform;
class TweenComponent;
class VerticalLayoutGroup;
}  // namespace engine

class Item_AddGetGold_UICtrl;
class Item_AddGold_UICtrl;
class Role;
class RoleCamera;
class UI_manager;
struct DMap;
struct GData;
struct GoldData;
struct gameEvent;

class MainUI_UICtrl : public UI_ctrl {
 public:
  static constexpr int kBuckets = 4;                           ///< 30 s slots of the 120 s window
  static constexpr float kWindowSeconds = 120.0f;              ///< the measured income's window
  static constexpr float kRevenueTick = 1.0f;                  ///< seconds between measurements
  static constexpr int kBurstSteps = 20;                       ///< a burst reaches the base in this many steps
  static constexpr float kBurstStepSeconds = 0.05f;            ///< seconds between two burst steps
  static constexpr float kBurstHideSeconds = 0.5f;             ///< the burst text hides this long after it emptied
  static constexpr int kMoneyTextsWaiting = 5;                 ///< money-change texts that may wait
  static constexpr float kMoneyTextSpacing = 0.1f;             ///< seconds between two money-change texts
  static constexpr const char* kSceneGoldReason = "场景金币";  ///< money-change reason of every payout

  // references
  engine::Ref<UI_manager> uI_Manager;
  GData* CurrGdata = nullptr;  ///< ConfigMgr's player record (lives as long as the process)
  DMap* CurrMap = nullptr;     ///< the record of the floor the player is on
  int CurrFloor = 0;
  engine::Ref<Role> role;
  engine::Ref<RoleCamera> roleCamera;
  engine::Ref<engine::Camera> MainCamera;
  engine::Ref<engine::Camera> UICamera;
  engine::Ref<engine::RectTransform> Root;  ///< the root canvas's rectangle
  bool isHor = true;                        ///< landscape layout

  // toggles and images
  engine::Ref<engine::Toggle> Toggle_Shock, Toggle_Audio;
  engine::Ref<engine::Image> Img_progress, Img_AlphaIco, Img_CancelIco, Img_ConfirmIco, Img_RockerBase, Img_Rocker,
      Img_AttackProgress;
  engine::Ref<engine::Image> Img_CancelBG;   ///< child "Img_CancelBase"
  engine::Ref<engine::Image> Img_ConfirmBG;  ///< child "Img_ConfirmBase"
  // texts
  engine::Ref<engine::Text> Txt_EventTitle, Txt_Up, Txt_Shop, Txt_Gold, Txt_ManCount, Txt_progressValue,
      Txt_FloorProgressValue, Txt_SecRevenue, Txt_Delivery, Txt_SignIn, Txt_EventTips, Txt_Revenue, Txt_Notice,
      Txt_Achievement, Txt_StarProgressValue, Txt_SecRevenueTemp, Txt_SecRevenueFalseTemp, Txt_RevenueTip,
      Txt_ResearchSpeed, Txt_ResearchTime, Txt_Leave, Txt_Version, Txt_CopyNum, Txt_Setting, Txt_Shock, Txt_Audio,
      Txt_ResetView, Txt_FloorProgress, Txt_Turntable, Txt_CanGetTurntable, Txt_CanGetSignIn, Txt_CurrTime,
      Txt_TotalGold, Txt_SurplusRevenue, Txt_SecRevenue2;
  engine::Ref<engine::Text> Txt_BuildLevel;  ///< child "Txt_NameAndLv"
  // buttons
  engine::Ref<engine::Button> Btn_Delivery, Btn_Notice, Btn_Achievement, Btn_Setting, Btn_Revenue, Btn_Copy,
      Btn_FloorProgress, Btn_Turntable, Btn_SignIn, Btn_Confirm, Btn_Cancel, Btn_Attack, Btn_LevelUp,
      Img_SecRevenueBase, Emp_ResearchTime, Img_Setting;
  // tweens
  engine::Ref<engine::TweenComponent> Img_AddLight, Img_CanGetTurntable, Img_Turntable, Img_CanGetSignIn,
      Img_RevenueTip, Emp_SecRevenueBase;
  // transforms and other components
  engine::Ref<engine::RectTransform> Img_EventTitleBase;
  engine::Ref<engine::Transform> Arrow, RightTop, Emp_TaskList, Img_LevelBG, Img_AttackArrow, Emp_BuffLst, Emp_StarEff,
      Emp_AddGetGold;
  engine::Ref<engine::VerticalLayoutGroup> Emp_Group;
  engine::Ref<engine::Slider> Slider_Research;
  // plain objects
  engine::Ref<engine::GameObject> Img_CanGetRevenue, Img_ShopRed, Btn_ResetView, Img_CanGetNotice,
      Img_CanGetAchievement, Img_RevenueEffBase, Img_ResearchIcon2, Emp_OKAndCancel, Img_Star, Img_teachingRocker;
  // landscape only
  engine::Ref<engine::Text> Txt_Alpha, Txt_NameAndLv2;
  engine::Ref<engine::Button> Btn_SettingClose, Btn_CancelSetting;
  engine::Ref<engine::TweenComponent> Do_Setting;  ///< child "Img_SettingBase"
  // portrait only
  engine::Ref<engine::Transform> Emp_SelectTwoLst;
  engine::Ref<engine::Animator> Emp_SelectTwoLstAnim;
  engine::Ref<engine::Text> Txt_NameAndLvBase, Txt_ResetViewValue, Txt_DeliveryValue;
  engine::Ref<engine::GameObject> Emp_SelectTwoLstItem;
  engine::Ref<engine::RectTransform> Emp_SelectTwoLstItemBase;
  engine::Ref<engine::Button> Btn_Quit;

  // timed events (their timers are set at start; they count with their area)
  std::vector<const gameEvent*> FloorEvent;            ///< "gameEvent" rows of type 3, in table order
  std::vector<const gameEvent*> SpecialEvent;          ///< rows of type 2
  float FloorInterval = 0, FloorNextTime = 600;        ///< seconds
  float specialInterval = 0, specialNextTime = 480;    ///< seconds
  float CurrShowInsertTime = 0, NextInsertTime = 300;  ///< seconds
  bool InsertEventGo = true;                           ///< investor offers allowed

  // income per second
  float RevenueTime = 0;                                ///< seconds since the last tick
  float RealSecRevenueTime = 0;                         ///< second within the window, 0..120 (0 right after a wrap)
  float RealSecRevenueTimeBase = 0;                     ///< seconds measured so far: the divisor, at most 120
  std::array<double, kBuckets> RealSecRevenues{};       ///< display buckets: all gold paid but picked-up coins
  std::array<double, kBuckets> UseSecRevenues{};        ///< base buckets: the base gold the measured figure counts
  int RealRevenuesIndex = 0, UseRevenuesIndex = 0;      ///< the bucket each set wrote last
  bool isCheckUseRevenue = false;                       ///< the first window has passed: the measured figure is stored
  double CurrSecRevenue = 0;                            ///< measured gold per second
  double CurrSecRevenue2 = 0;                           ///< base of the shown income
  double currSurplusRevenueTemp = 0;                    ///< bonus part of the shown income (VIPs, crazy buffs)
  double currSurplusRevenue = 0;                        ///< burst still to be added to the base
  double sub = 0;                                       ///< the burst's step
  float currRevenueTime = 0, currPauseRevenueTime = 0;  ///< burst step timer, burst text hide timer (s)
  bool isPlayRevenue = false;                           ///< the burst animation runs

  // gold popups (first in, first out)
  std::deque<engine::Ref<Item_AddGold_UICtrl>> addGoldPool;
  std::deque<engine::Ref<Item_AddGetGold_UICtrl>> addGetGoldPool;
  std::deque<std::string> addGetGoldQueue;  ///< money-change texts waiting
  float addGetGoldInterval = 0;             ///< seconds since the last text was shown

  // hooks
  void OnCreated() override;
  void OnFrame() override;
  /// The children of the layout the template was made for (its portrait list tells).
  std::vector<std::string> RequiredViews() const override;

  // set-up, in the creation hook's order
  void InitComponent();
  void InitButtonClick();
  void InitEventLister();
  void InitData();
  void InitLangeuage();

  // money and income
  void AddRevenueData(double value);  ///< 0 recalculates the shown income; anything else is a burst
  /// Writes gold into a bucket set by the second of the window; false when the second counts for nothing.
  bool WriteRevenue(std::array<double, kBuckets>& buckets, int& lastIndex, double gold) const;
  void UpdateRevenue(float deltaTime);  ///< the 1 s tick
  void DrainRevenue(float deltaTime);   ///< the burst's steps and its text

  // gold popups
  /// The world gold label at `pos` for the amounts after the goods bonuses.
  void ShowAddGold(double goldCount, double otherGold, engine::Vector3 pos);
  void UpdateAddGetGold(float deltaTime);  ///< shows the next waiting money-change text

  // bus handlers of these areas
  void OnAddGold(const std::string& key, const std::any& udata);      ///< "UIEvent_AddGold"
  void OnShowAddGold(const std::string& key, const std::any& udata);  ///< "UIEvent_ShowAddGold" (Pooled<GoldData>)
  void AddCurrTotalRevenue(const std::string& key, const std::any& udata);   ///< "AddCurrTotalRevenue" (double)
  void OnAddRevenueData(const std::string& key, const std::any& udata);      ///< "UIEvent_AddRevenueData" (double)
  void OnShowAddGetGold(const std::string& key, const std::any& udata);      ///< "UIEvent_ShowAddGetGold" (text)
  void OnAddGoldBackPool(const std::string& key, const std::any& udata);     ///< "UIEvent_AddGoldBackPool"
  void OnAddGetGoldBackPool(const std::string& key, const std::any& udata);  ///< "UIEvent_AddGetGoldBackPool"
  void OnChangeToFloor(const std::string& key, const std::any& udata);       ///< "UIEvent_ChangeToFloor"

  // bus handlers of the areas still to come: they record what they get
  void OnCloseOrOpenAudio(const std::string& key, const std::any& udata);     ///< "UIEvent_CloseOrOpenAudio" (bool)
  void OnHideArrow(const std::string& key, const std::any& udata);            ///< "UIEvent_HideArrow"
  void OnHideSelectItem(const std::string& key, const std::any& udata);       ///< "UIEvent_HideSelectItem"
  void OnLeaveCurrFloor(const std::string& key, const std::any& udata);       ///< "UIEvent_LeaveCurrFloor"
  void OnSetStarPos(const std::string& key, const std::any& udata);           ///< "UIEvent_SetStarPos"
  void OnShowArrow(const std::string& key, const std::any& udata);            ///< "UIEvent_ShowArrow"
  void OnShowSelectItem(const std::string& key, const std::any& udata);       ///< "UIEvent_ShowSelectItem"
  void OnShowStarEff(const std::string& key, const std::any& udata);          ///< "UIEvent_ShowStarEff" (int)
  void OnShowTips(const std::string& key, const std::any& udata);             ///< "UIEvent_ShowTips" (text)
  void OnSpecialLeaveQueue(const std::string& key, const std::any& udata);    ///< "UIEvent_SpecialLeaveQueue"
  void OnStopToFire(const std::string& key, const std::any& udata);           ///< "UIEvent_StopToFire" (callback)
  void ShowClassroomUpStarUI(const std::string& key, const std::any& udata);  ///< "UIEvent_ShowClassroomUpStarUI"
  void ShowEvaluationUI(const std::string& key, const std::any& udata);       ///< "UIEvent_ShowEvaluationUI"
  void ShowPowerCubeUI(const std::string& key, const std::any& udata);        ///< "UIEvent_ShowPowerCubeUI"
  /// Every other listener of those areas: records "MainUI_UICtrl::<key>".
  void OnLaterArea(const std::string& key, const std::any& udata);

 private:
  /// The set-up runs only under the panel manager that opened the screen; a
  /// template check or a bare test object binds the children and stops there.
  bool InGame() const;
  bool TemplateIsHorizontal() const;
  void OnShowOffline(double gold);  ///< the offline earnings panel
  void ShowFingerUI();
  void InitEventTimes();  ///< the investor timer and the two event timers
  /// The main camera, looked up again only when the one kept is gone.
  engine::Camera* WorldCamera();
  void SetText(const engine::Ref<engine::Text>& text, std::string value) const;
  void SetLanguageText(const engine::Ref<engine::Text>& text, int key) const;
  static std::string Format(std::string pattern, const std::string& value);

  double burstEnd_ = 0;  ///< the base once the running bursts have drained: the last step lands on it
};

/*
 * Builds the main screen and wires it to the game: it binds the children of a landscape or
 * portrait template to fields, attaches click and event handlers, then fills the screen from the
 * configuration and the game data. OnCreated drives this in a fixed order and, outside the game,
 * stops after the binding. Bound fields can be empty, so texts are set through helpers that skip
 * an absent widget. CurrGdata, CurrMap and isHor are state the steps share, and a floor change
 * renews CurrMap. Several steps and handlers just leave a record in StandInCalls.
 */
#include "hud/MainUI_UICtrl.h"

#include <string_view>

#include "data/ConfigMgr.h"
#include "data/GData.h"
#include "data/gameEvent.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/TweenComponent.h"
#include "engine/UiWidgets.h"
#include "online/InsertADMgr.h"
#include "progress/FingerUI_UICtrl.h"
#include "progress/OperationStateMgr.h"
#include "rewards/OfflineRawardUI_UICtrl.h"
#include "rewards/TimeItemMgr.h"
#include "shell/EventMgr.h"
#include "shell/LanguageMgr.h"
#include "shell/NumChange.h"
#include "shell/PrefsConst.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "shell/UIPanelName.h"
#include "shell/UI_manager.h"
#include "world/Assetsmgr.h"
#include "world/Role.h"
#include "world/RoleCamera.h"

REGISTER_COMPONENT(MainUI_UICtrl)

namespace {

// the children of every layout, by the widget the screen takes from them
constexpr std::string_view kCommonViews[] = {
    // toggles and images
    "Toggle_Shock", "Toggle_Audio", "Img_progress", "Img_AlphaIco", "Img_CancelIco", "Img_ConfirmIco", "Img_RockerBase",
    "Img_Rocker", "Img_AttackProgress", "Img_CancelBase", "Img_ConfirmBase",
    // texts
    "Txt_EventTitle", "Txt_Up", "Txt_Shop", "Txt_Gold", "Txt_ManCount", "Txt_progressValue", "Txt_FloorProgressValue",
    "Txt_SecRevenue", "Txt_Delivery", "Txt_SignIn", "Txt_EventTips", "Txt_Revenue", "Txt_Notice", "Txt_Achievement",
    "Txt_StarProgressValue", "Txt_SecRevenueTemp", "Txt_SecRevenueFalseTemp", "Txt_RevenueTip", "Txt_ResearchSpeed",
    "Txt_ResearchTime", "Txt_Leave", "Txt_Version", "Txt_CopyNum", "Txt_Setting", "Txt_Shock", "Txt_Audio",
    "Txt_ResetView", "Txt_FloorProgress", "Txt_Turntable", "Txt_CanGetTurntable", "Txt_CanGetSignIn", "Txt_CurrTime",
    "Txt_TotalGold", "Txt_SurplusRevenue", "Txt_SecRevenue2", "Txt_NameAndLv",
    // buttons
    "Btn_Delivery", "Btn_Notice", "Btn_Achievement", "Btn_Setting", "Btn_Revenue", "Btn_Copy", "Btn_FloorProgress",
    "Btn_Turntable", "Btn_SignIn", "Btn_Confirm", "Btn_Cancel", "Btn_Attack", "Btn_LevelUp", "Img_SecRevenueBase",
    "Emp_ResearchTime", "Img_Setting",
    // tweens, transforms, other components, plain objects
    "Img_AddLight", "Img_CanGetTurntable", "Img_Turntable", "Img_CanGetSignIn", "Img_RevenueTip", "Emp_SecRevenueBase",
    "Img_EventTitleBase", "Arrow", "RightTop", "Emp_TaskList", "Img_LevelBG", "Img_AttackArrow", "Emp_BuffLst",
    "Emp_StarEff", "Emp_AddGetGold", "Emp_Group", "Slider_Research", "Img_CanGetRevenue", "Img_ShopRed",
    "Btn_ResetView", "Img_CanGetNotice", "Img_CanGetAchievement", "Img_RevenueEffBase", "Img_ResearchIcon2",
    "Emp_OKAndCancel", "Img_Star", "Img_teachingRocker",
    // looked up later by name, and the buttons attached by name
    "Emp_RockerCtrl", "Img_TopBase", "Emp_BuildLevel", "Emp_LevelUp", "Emp_System", "Img_AudioOpen", "Img_AudioClose",
    "Img_ShockOpen", "Img_ShockClose", "Btn_Shop", "Btn_Alpha", "Btn_AddGold", "Btn_AddMan", "Btn_ShowLearning"};
// RequiredViews adds these to the common names for a landscape template. InitComponent and
// InitButtonClick look them up in the same case, so a name changed here has to change there too.
constexpr std::string_view kLandscapeViews[] = {"Txt_Alpha", "Txt_NameAndLv2", "Btn_SettingClose", "Btn_CancelSetting",
                                                "Img_SettingBase"};
// Btn_UserAgreement and Btn_Privacy get no field in InitComponent; InitButtonClick reaches them by
// name.
constexpr std::string_view kPortraitViews[] = {"Emp_SelectTwoLst",  "Txt_NameAndLvBase",    "Txt_ResetViewValue",
                                               "Txt_DeliveryValue", "Emp_SelectTwoLstItem", "Emp_SelectTwoLstItemBase",
                                               "Btn_Quit",          "Btn_UserAgreement",    "Btn_Privacy"};

// The name stands in neither the common nor the landscape list. A landscape template given a child
// of this name would be taken for a portrait one.
constexpr std::string_view kPortraitMarker = "Emp_SelectTwoLst";

// fixed texts (language keys)
constexpr int kTextAlpha = 100312, kTextResetViewValue = 100993, kTextDeliveryValue = 100992;
constexpr int kTextShock = 100310, kTextAudio = 100311, kTextSetting = 100313, kTextResetView = 100314;
constexpr int kTextLeave = 100103, kTextShop = 10097, kTextUp = 10024;
// kTextCanGet serves two labels, the one of the turntable and the one of the sign-in.
constexpr int kTextTurntable = 100409, kTextCanGet = 100410;
constexpr int kTextSignIn = 100454, kTextNotice = 100455, kTextRevenueTip = 100913, kTextDelivery = 100992;
constexpr int kTextAchievement = 101105, kTextRevenue = 101074, kTextResearchSpeed = 101113;

constexpr int kFloorEventType = 3, kSpecialEventType = 2;         ///< "gameEvent" kinds the timed events roll from
constexpr int kInvestorBuffLimit = 3;                             ///< investor offers stop at this many listed buffs
constexpr float kNotchTopBase = -47.0f, kNotchRightTop = -54.0f;  ///< portrait y on a notched screen

// Passes null through, so a child that was not found can be handed in without a check; a child
// without the component gives null as well.
template <class T>
T* WidgetOf(engine::GameObject* object) {
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Notes an operation under the class name, so Record("InitBuff") is stored as
// "MainUI_UICtrl::InitBuff". The calls stand between the real steps and keep their place in the
// order.
void Record(const char* operation) { StandInCalls::Record(std::string("MainUI_UICtrl::") + operation); }

}  // namespace

// --- creation -------------------------------------------------------------------

bool MainUI_UICtrl::TemplateIsHorizontal() const { return !view.contains(kPortraitMarker); }

// Judges the layout by the names already in view. While view is empty the portrait marker is
// absent too, and the landscape list is returned.
std::vector<std::string> MainUI_UICtrl::RequiredViews() const {
  std::vector<std::string> names(std::begin(kCommonViews), std::end(kCommonViews));
  if (TemplateIsHorizontal())
    names.insert(names.end(), std::begin(kLandscapeViews), std::end(kLandscapeViews));
  else
    names.insert(names.end(), std::begin(kPortraitViews), std::end(kPortraitViews));
  return names;
}

// Both managers must be there: OnCreated reads its start data from ConfigMgr, and InitData takes
// the canvas, the camera and the layout from UI_manager.
bool MainUI_UICtrl::InGame() const {
  // Found, not created: a panel made outside the game must not make the managers.
  return engine::Scene::Get().FindObjectOfType<UI_manager>() != nullptr &&
         engine::Scene::Get().FindObjectOfType<ConfigMgr>() != nullptr;
}

// The order matters. The game data comes first because InitData and InitLangeuage use CurrGdata
// and CurrMap without a null check, and the children come before the buttons and texts that need
// them.
void MainUI_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  if (!InGame()) {
    // Outside the game the widgets are still bound, but no clicks or events are attached and the
    // game data pointers are not set.
    InitComponent();
    return;
  }
  // 1. the start data
  CurrGdata = &ConfigMgr::Instance()._gdata;
  // CurrMap is an address inside what getCurMap() refers to, not a copy. It belongs to the current
  // map and has to be fetched again when that changes, as OnChangeToFloor does.
  CurrMap = &CurrGdata->getCurMap();
  CurrFloor = CurrMap->CurrFloor;
  // 2. the children, the OK and cancel pair, the cameras
  InitComponent();
  Record("InitConfirm");
  // May be null this early; WorldCamera() asks again as long as the kept reference is empty.
  MainCamera = engine::Camera::main();
  roleCamera = &RoleCamera::Instance();
  // 3. to 7.
  InitButtonClick();
  Record("InitRocker");
  // Listeners go in before InitData, which emits UIEvent_ChangeProgress itself; registered later,
  // this screen would miss that first event.
  InitEventLister();
  InitData();
  Record("TestInit");
}

// Fills the fields through small lambdas, one for each kind of target. A missing child is logged
// and its field set to null, so an incomplete template still yields a screen and later code has to
// check each reference.
void MainUI_UICtrl::InitComponent() {
  // Taken from the template and not from UI_manager, because this method also runs outside the
  // game, where that manager may not exist.
  isHor = TemplateIsHorizontal();
  const auto child = [this](std::string_view name) -> engine::GameObject* {
    engine::GameObject* found = View(name);
    if (found == nullptr)
      engine::Log::Warning("MainUI_UICtrl: the main screen has no child \"" + std::string(name) + "\"");
    return found;
  };
  // T is deduced from the field, so the declared type of the member decides which component is
  // looked for. Changing that type changes the lookup.
  const auto widget = [&]<class T>(engine::Ref<T>& field, std::string_view name) {
    engine::GameObject* found = child(name);
    T* component = WidgetOf<T>(found);
    // The test on found keeps a missing child to one warning: child() has already logged it, and
    // this line speaks up just for a child that exists without the component.
    if (found != nullptr && component == nullptr)
      engine::Log::Warning("MainUI_UICtrl: the child \"" + std::string(name) + "\" lacks its widget");
    field = component;
  };
  const auto object = [&](engine::Ref<engine::GameObject>& field, std::string_view name) { field = child(name); };
  const auto place = [&](engine::Ref<engine::Transform>& field, std::string_view name) {
    engine::GameObject* found = child(name);
    // The object itself supplies the transform, so unlike widget there is no second case to warn
    // about.
    field = found != nullptr ? &found->transform() : nullptr;
  };
  const auto rect = [&](engine::Ref<engine::RectTransform>& field, std::string_view name) {
    engine::GameObject* found = child(name);
    // The cast gives null when the child has a plain Transform, and that case passes without a
    // warning.
    field = found != nullptr ? dynamic_cast<engine::RectTransform*>(&found->transform()) : nullptr;
  };

  widget(Toggle_Shock, "Toggle_Shock");
  widget(Toggle_Audio, "Toggle_Audio");
  widget(Img_progress, "Img_progress");
  widget(Img_AlphaIco, "Img_AlphaIco");
  widget(Img_CancelIco, "Img_CancelIco");
  widget(Img_ConfirmIco, "Img_ConfirmIco");
  widget(Img_RockerBase, "Img_RockerBase");
  widget(Img_Rocker, "Img_Rocker");
  widget(Img_AttackProgress, "Img_AttackProgress");
  // Field and child names differ here: Img_CancelBG is bound to "Img_CancelBase" and, below,
  // Img_ConfirmBG to "Img_ConfirmBase". The lookup goes by the string.
  widget(Img_CancelBG, "Img_CancelBase");
  widget(Img_ConfirmBG, "Img_ConfirmBase");

  // Pairs the address of each field with its child name, so that the loop below writes to the
  // members themselves. The last row is the one where the names differ: Txt_BuildLevel takes the
  // child "Txt_NameAndLv".
  const std::pair<engine::Ref<engine::Text>*, std::string_view> texts[] = {
      {&Txt_EventTitle, "Txt_EventTitle"},
      {&Txt_Up, "Txt_Up"},
      {&Txt_Shop, "Txt_Shop"},
      {&Txt_Gold, "Txt_Gold"},
      {&Txt_ManCount, "Txt_ManCount"},
      {&Txt_progressValue, "Txt_progressValue"},
      {&Txt_FloorProgressValue, "Txt_FloorProgressValue"},
      {&Txt_SecRevenue, "Txt_SecRevenue"},
      {&Txt_Delivery, "Txt_Delivery"},
      {&Txt_SignIn, "Txt_SignIn"},
      {&Txt_EventTips, "Txt_EventTips"},
      {&Txt_Revenue, "Txt_Revenue"},
      {&Txt_Notice, "Txt_Notice"},
      {&Txt_Achievement, "Txt_Achievement"},
      {&Txt_StarProgressValue, "Txt_StarProgressValue"},
      {&Txt_SecRevenueTemp, "Txt_SecRevenueTemp"},
      {&Txt_SecRevenueFalseTemp, "Txt_SecRevenueFalseTemp"},
      {&Txt_RevenueTip, "Txt_RevenueTip"},
      {&Txt_ResearchSpeed, "Txt_ResearchSpeed"},
      {&Txt_ResearchTime, "Txt_ResearchTime"},
      {&Txt_Leave, "Txt_Leave"},
      {&Txt_Version, "Txt_Version"},
      {&Txt_CopyNum, "Txt_CopyNum"},
      {&Txt_Setting, "Txt_Setting"},
      {&Txt_Shock, "Txt_Shock"},
      {&Txt_Audio, "Txt_Audio"},
      {&Txt_ResetView, "Txt_ResetView"},
      {&Txt_FloorProgress, "Txt_FloorProgress"},
      {&Txt_Turntable, "Txt_Turntable"},
      {&Txt_CanGetTurntable, "Txt_CanGetTurntable"},
      {&Txt_CanGetSignIn, "Txt_CanGetSignIn"},
      {&Txt_CurrTime, "Txt_CurrTime"},
      {&Txt_TotalGold, "Txt_TotalGold"},
      {&Txt_SurplusRevenue, "Txt_SurplusRevenue"},
      {&Txt_SecRevenue2, "Txt_SecRevenue2"},
      {&Txt_BuildLevel, "Txt_NameAndLv"},
  };
  for (const auto& [field, name] : texts) widget(*field, name);

  // The last three rows are buttons in spite of their Img_ and Emp_ prefixes; those children must
  // carry a Button component or a warning is logged.
  const std::pair<engine::Ref<engine::Button>*, std::string_view> buttons[] = {
      {&Btn_Delivery, "Btn_Delivery"},
      {&Btn_Notice, "Btn_Notice"},
      {&Btn_Achievement, "Btn_Achievement"},
      {&Btn_Setting, "Btn_Setting"},
      {&Btn_Revenue, "Btn_Revenue"},
      {&Btn_Copy, "Btn_Copy"},
      {&Btn_FloorProgress, "Btn_FloorProgress"},
      {&Btn_Turntable, "Btn_Turntable"},
      {&Btn_SignIn, "Btn_SignIn"},
      {&Btn_Confirm, "Btn_Confirm"},
      {&Btn_Cancel, "Btn_Cancel"},
      {&Btn_Attack, "Btn_Attack"},
      {&Btn_LevelUp, "Btn_LevelUp"},
      {&Img_SecRevenueBase, "Img_SecRevenueBase"},
      {&Emp_ResearchTime, "Emp_ResearchTime"},
      {&Img_Setting, "Img_Setting"},
  };
  for (const auto& [field, name] : buttons) widget(*field, name);

  // Emp_SecRevenueBase, a tween, and Img_SecRevenueBase, a button bound above, are two different
  // children with similar names.
  const std::pair<engine::Ref<engine::TweenComponent>*, std::string_view> tweens[] = {
      {&Img_AddLight, "Img_AddLight"},     {&Img_CanGetTurntable, "Img_CanGetTurntable"},
      {&Img_Turntable, "Img_Turntable"},   {&Img_CanGetSignIn, "Img_CanGetSignIn"},
      {&Img_RevenueTip, "Img_RevenueTip"}, {&Emp_SecRevenueBase, "Emp_SecRevenueBase"},
  };
  for (const auto& [field, name] : tweens) widget(*field, name);

  // Needs the RectTransform type, while the fields in the table below settle for a plain
  // Transform.
  rect(Img_EventTitleBase, "Img_EventTitleBase");
  const std::pair<engine::Ref<engine::Transform>*, std::string_view> places[] = {
      {&Arrow, "Arrow"},
      {&RightTop, "RightTop"},
      {&Emp_TaskList, "Emp_TaskList"},
      {&Img_LevelBG, "Img_LevelBG"},
      {&Img_AttackArrow, "Img_AttackArrow"},
      {&Emp_BuffLst, "Emp_BuffLst"},
      {&Emp_StarEff, "Emp_StarEff"},
      {&Emp_AddGetGold, "Emp_AddGetGold"},
  };
  for (const auto& [field, name] : places) place(*field, name);
  widget(Emp_Group, "Emp_Group");
  widget(Slider_Research, "Slider_Research");

  // These fields keep the object itself, with no component needed, so the child's existence is the
  // one thing checked.
  const std::pair<engine::Ref<engine::GameObject>*, std::string_view> objects[] = {
      {&Img_CanGetRevenue, "Img_CanGetRevenue"},
      {&Img_ShopRed, "Img_ShopRed"},
      {&Btn_ResetView, "Btn_ResetView"},
      {&Img_CanGetNotice, "Img_CanGetNotice"},
      {&Img_CanGetAchievement, "Img_CanGetAchievement"},
      {&Img_RevenueEffBase, "Img_RevenueEffBase"},
      {&Img_ResearchIcon2, "Img_ResearchIcon2"},
      {&Emp_OKAndCancel, "Emp_OKAndCancel"},
      {&Img_Star, "Img_Star"},
      {&Img_teachingRocker, "Img_teachingRocker"},
  };
  for (const auto& [field, name] : objects) object(*field, name);

  // The two branches follow the layout lists that RequiredViews adds. Looking up a name of the
  // other layout would log a warning for a child that template is not expected to have.
  if (isHor) {
    widget(Txt_Alpha, "Txt_Alpha");
    widget(Txt_NameAndLv2, "Txt_NameAndLv2");
    widget(Btn_SettingClose, "Btn_SettingClose");
    widget(Btn_CancelSetting, "Btn_CancelSetting");
    // The field Do_Setting is filled from the child "Img_SettingBase"; its component type comes
    // from the field's declaration, as everywhere with widget.
    widget(Do_Setting, "Img_SettingBase");
  } else {
    place(Emp_SelectTwoLst, "Emp_SelectTwoLst");
    // The Animator sits on the list's own object, so the transform just bound leads to it. Read
    // through WidgetOf directly, an absent Animator leaves the field null without a warning.
    if (engine::Transform* list = Emp_SelectTwoLst.Get())
      Emp_SelectTwoLstAnim = WidgetOf<engine::Animator>(&list->gameObject());
    widget(Txt_NameAndLvBase, "Txt_NameAndLvBase");
    widget(Txt_ResetViewValue, "Txt_ResetViewValue");
    widget(Txt_DeliveryValue, "Txt_DeliveryValue");
    object(Emp_SelectTwoLstItem, "Emp_SelectTwoLstItem");
    rect(Emp_SelectTwoLstItemBase, "Emp_SelectTwoLstItemBase");
    widget(Btn_Quit, "Btn_Quit");
  }
  // The copy button starts hidden in both layouts. InitButtonClick still attaches its click, so
  // showing the object later is enough to make it usable.
  if (engine::Button* copy = Btn_Copy.Get()) copy->gameObject().SetActive(false);
}

// Attaches clicks by child name rather than through the bound fields, which is how buttons without
// a field, such as Btn_Alpha or Btn_Shop, get theirs. It relies on isHor as InitComponent left it.
void MainUI_UICtrl::InitButtonClick() {
  // The buttons of the areas still to come record their clicks.
  static constexpr std::string_view kRecorded[] = {"Btn_Alpha",        "Btn_AddGold",       "Btn_AddMan",
                                                   "Btn_ShowLearning", "Btn_Cancel",        "Btn_LevelUp",
                                                   "Btn_ResetView",    "Btn_Delivery",      "Btn_Copy",
                                                   "Btn_Revenue",      "Btn_Setting",       "Btn_Turntable",
                                                   "Btn_SignIn",       "Btn_Achievement",   "Btn_Notice",
                                                   "Btn_Shop",         "Btn_FloorProgress", "Emp_ResearchTime"};
  // Each closure owns a string copy of its name, which becomes the recorded argument. One shared
  // operation name is used, so this argument is what tells the buttons apart.
  for (std::string_view name : kRecorded)
    add_button_listener(name, [button = std::string(name)] { StandInCalls::Record("MainUI_UICtrl::OnClick", button); });
  // Two buttons depend on the layout: landscape takes Btn_CancelSetting and Btn_SettingClose,
  // portrait takes Img_Setting and Btn_Quit.
  const std::string_view layoutButtons[] = {isHor ? "Btn_CancelSetting" : "Img_Setting",
                                            isHor ? "Btn_SettingClose" : "Btn_Quit"};
  for (std::string_view name : layoutButtons)
    add_button_listener(name, [button = std::string(name)] { StandInCalls::Record("MainUI_UICtrl::OnClick", button); });
  // These two names appear in the portrait list alone, so landscape skips them.
  if (!isHor)
    for (std::string_view name : {std::string_view("Btn_UserAgreement"), std::string_view("Btn_Privacy")})
      add_button_listener(name,
                          [button = std::string(name)] { StandInCalls::Record("MainUI_UICtrl::OnClick", button); });
  // the revenue tip shows again
  add_button_listener("Img_SecRevenueBase", [this] {
    // The tip is fetched at click time, not captured, so a click without a bound tween does
    // nothing.
    if (engine::TweenComponent* tip = Img_RevenueTip.Get()) tip->DORestart();
  });
}

// Lists every event the screen answers in one table and registers it in a single loop. A new event
// needs a row here and a handler with the common signature of key and payload.
void MainUI_UICtrl::InitEventLister() {
  using Handler = void (MainUI_UICtrl::*)(const std::string&, const std::any&);
  // Handlers are member pointers, so a row holds no object; the loop at the end supplies this for
  // all of them.
  struct Listener {
    const char* key;
    Handler handler;
  };
  // Many events share this one handler. Its record includes the key as an argument, and that is
  // how UIEvent_AddTask and UIEvent_SubTask, for instance, can be told apart afterwards.
  const Handler later = &MainUI_UICtrl::OnLaterArea;
  // in the order of registration; handlers of the areas still to come record
  const Listener listeners[] = {
      {UIEventConst::UIEvent_IsSelectMode, later},
      {UIEventConst::UIEvent_ChangeProgress, later},
      {UIEventConst::UIEvent_AddGold, &MainUI_UICtrl::OnAddGold},
      {UIEventConst::UIEvent_AddMan, later},
      {UIEventConst::UIEvent_ShowArrow, &MainUI_UICtrl::OnShowArrow},
      {UIEventConst::UIEvent_ArrowToFloor, later},
      {UIEventConst::UIEvent_HideArrow, &MainUI_UICtrl::OnHideArrow},
      {UIEventConst::UIEvent_ShowBuildLevel, later},
      {UIEventConst::UIEvent_HideBuildLevel, later},
      {UIEventConst::UIEvent_AddTask, later},
      {UIEventConst::UIEvent_SubTask, later},
      {UIEventConst::UIEvent_ClearTask, later},
      {UIEventConst::UIEvent_UpdateTask, later},
      {UIEventConst::UIEvent_ShowAddGold, &MainUI_UICtrl::OnShowAddGold},
      {UIEventConst::AddCurrTotalRevenue, &MainUI_UICtrl::AddCurrTotalRevenue},
      {UIEventConst::UIEvent_ShowExpressions, later},
      {UIEventConst::UIEvent_HideExpressions, later},
      {UIEventConst::UIEvent_ShowSpecialEvent, later},
      {UIEventConst::UIEvent_ShowTaskReward, later},
      {UIEventConst::UIEvent_ShowLeaveClass, later},
      {UIEventConst::UIEvent_ShowTeachingRocker, later},
      {UIEventConst::UIEvent_ShowTips, &MainUI_UICtrl::OnShowTips},
      {UIEventConst::UIEvent_ShowAddGetGold, &MainUI_UICtrl::OnShowAddGetGold},
      {UIEventConst::UIEvent_CloseAddGoldSpecialEvent, later},
      {UIEventConst::UIEvent_TipsBackPool, later},
      {UIEventConst::UIEvent_AddGoldBackPool, &MainUI_UICtrl::OnAddGoldBackPool},
      {UIEventConst::UIEvent_AddGetGoldBackPool, &MainUI_UICtrl::OnAddGetGoldBackPool},
      {UIEventConst::UIEvent_ExpressionsBackPool, later},
      {UIEventConst::UIEvent_ChangeToFloor, &MainUI_UICtrl::OnChangeToFloor},
      {UIEventConst::UIEvent_SpecialLeaveQueue, &MainUI_UICtrl::OnSpecialLeaveQueue},
      {UIEventConst::UIEvent_SpecialIntoQueue, later},
      {UIEventConst::UIEvent_CourseOver, later},
      {UIEventConst::UIEvent_OpenSystem, later},
      {UIEventConst::UIEvent_HideSystem, later},
      {UIEventConst::UIEvent_ShowSelectItem, &MainUI_UICtrl::OnShowSelectItem},
      {UIEventConst::UIEvent_HideSelectItem, &MainUI_UICtrl::OnHideSelectItem},
      {UIEventConst::UIEvent_ShowBuildProgress, later},
      {UIEventConst::UIEvent_LeaveCurrFloor, &MainUI_UICtrl::OnLeaveCurrFloor},
      {UIEventConst::UIEvent_ShowStarEff, &MainUI_UICtrl::OnShowStarEff},
      {UIEventConst::UIEvent_ShowStarEff2, later},
      {UIEventConst::UIEvent_SetStarPos, &MainUI_UICtrl::OnSetStarPos},
      {UIEventConst::UIEvent_ShowAttack, later},
      {UIEventConst::UIEvent_HideAttack, later},
      {UIEventConst::UIEvent_AttackOver, later},
      {UIEventConst::UIEvent_StopToFire, &MainUI_UICtrl::OnStopToFire},
      {UIEventConst::UIEvent_CloseOrOpenAudio, &MainUI_UICtrl::OnCloseOrOpenAudio},
      {UIEventConst::UIEvent_ShowEvaluationUI, &MainUI_UICtrl::ShowEvaluationUI},
      {UIEventConst::UIEvent_SetNav, later},
      {UIEventConst::UIEvent_ShowFloorProgress, later},
      {UIEventConst::UIEvent_CheckShowCanGet, later},
      {UIEventConst::UIEvent_CloseInsert, later},
      {UIEventConst::UIEvent_ShowBossUI, later},
      {UIEventConst::UIEvent_ShowBuffBtn, later},
      {UIEventConst::UIEvent_ShowTurntable, later},
      {UIEventConst::UIEvent_ShowSignIn, later},
      {UIEventConst::UIEvent_ShowShopRed, later},
      {UIEventConst::UIEvent_ShowPowerCubeUI, &MainUI_UICtrl::ShowPowerCubeUI},
      {UIEventConst::UIEvent_ShowNoticeRed, later},
      {UIEventConst::UIEvent_ShowProgressUI, later},
      {UIEventConst::UIEvent_ShowClassroomUpStarUI, &MainUI_UICtrl::ShowClassroomUpStarUI},
      {UIEventConst::UIEvent_AddRevenueData, &MainUI_UICtrl::OnAddRevenueData},
      {UIEventConst::UIEvent_ShowResearchTipsUI, later},
      {UIEventConst::UIEvent_ShowAddGoldUI, later},
      {UIEventConst::UIEvent_ShowAchievementRed, later},
      {UIEventConst::UIEvent_ShowFunctionButton, later},
      {UIEventConst::UIEvent_ShowResearchTime, later},
      {UIEventConst::UIEvent_CheckResearchTime, later},
      {UIEventConst::UIEvent_CloseResearchTime, later},
      {UIEventConst::UIEvent_OnClickAddMan, later},
  };
  EventMgr& bus = EventMgr::Instance();
  // Walks the table from top to bottom, so moving a row changes the order of registration.
  for (const Listener& l : listeners) bus.AddListener(l.key, this, l.handler);
}

// --- start data ---------------------------------------------------------------

void MainUI_UICtrl::InitData() {
  // Runs after the listeners are attached and the game data is set. The canvas, the camera and the
  // layout are taken first because the notch shift and the texts further down depend on the
  // layout.
  UI_manager& ui = UI_manager::Instance();
  uI_Manager = &ui;
  // 1. the canvas, the interface camera, the layout
  if (engine::GameObject* canvas = ui.canvas.Get()) Root = dynamic_cast<engine::RectTransform*>(&canvas->transform());
  UICamera = ui.UICamera;
  // From here on isHor follows UI_manager instead of the template. The fields and clicks were
  // already chosen by the template; if the two disagree, InitLangeuage meets null fields, which
  // SetLanguageText skips.
  isHor = ui.isHorizontal;
  // 2. the timed events' rows, in table order
  FloorEvent.clear();
  // Both lists are emptied first, so running InitData again would not leave the rows in twice.
  SpecialEvent.clear();
  for (const gameEvent* row : ConfigMgr::Instance()._gameEvent) {
    if (row == nullptr) continue;
    // Keeps pointers to the configuration's own rows, not copies, so the lists depend on that
    // table staying in place. A row of any other kind ends up in neither list.
    if (row->eventType == kFloorEventType) FloorEvent.push_back(row);
    if (row->eventType == kSpecialEventType) SpecialEvent.push_back(row);
  }
  // 3. the level bar
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeProgress);
  // 4. clear of the notch in portrait
  if (!isHor && ui.isLiuhai()) {
    // Just the y coordinate is replaced; x is read back and kept. With an anchored position of
    // (12, 0) the bar goes to (12, -47).
    if (engine::GameObject* top = View("Img_TopBase"))
      if (auto* rect = dynamic_cast<engine::RectTransform*>(&top->transform()))
        rect->SetAnchoredPosition({rect->anchoredPosition().x, kNotchTopBase});
    if (engine::Transform* right = RightTop.Get())
      if (auto* rect = dynamic_cast<engine::RectTransform*>(right))
        rect->SetAnchoredPosition({rect->anchoredPosition().x, kNotchRightTop});
  }
  // 5. the buff buttons
  Record("InitBuff");
  // 6. the offline earnings
  const double offline = Assetsmgr::Instance().GetOffLineGold();
  // Zero or a negative amount opens no panel.
  if (offline > 0) OnShowOffline(offline);
  // 7. to 10.
  role = Role::Instance;
  // Comes after the offline panel and goes to a different layer: ThreeCanvas here, OneCanvas
  // there.
  ShowFingerUI();
  InitLangeuage();
  Record("OnShowFloorProgress");
  // 11. the income figures
  CurrSecRevenue = CurrGdata->CurrSecRevenue;
  CurrSecRevenue2 = CurrGdata->CurrminRevenue;
  AddRevenueData(0);
  // The pattern is Chinese for "(actual) income per second: {0}". It is written here directly and
  // not read from the language table, so it stays the same in every language.
  SetText(Txt_SecRevenueTemp, Format("(实际)每秒收益：{0}", NumChange::ToLargeNum(CurrSecRevenue)));
  // 12. to 14.
  InitEventTimes();
  TimeItemMgr::Instance().InitStart();
  Record("CheckBtnOpen");
}

void MainUI_UICtrl::OnShowOffline(double gold) {
  UI_manager& ui = UI_manager::Instance();
  ui.IsSpecialIntoQueue = true;
  // The cast covers two cases at once: no panel was returned, or the panel has another controller
  // type. Either way there is nothing to fill.
  auto* panel = dynamic_cast<OfflineRawardUI_UICtrl*>(ui.ShowUIView(UIPanelName::OfflineRawardUI));
  if (panel == nullptr) return;
  if (engine::Transform* layer = ui.OneCanvas.Get()) {
    panel->transform().SetParent(layer, false);
    // Placed last among the children of the layer, after the panels that are already there.
    panel->transform().SetAsLastSibling();
  }
  // The size is set once the panel has its final parent, and the amount is passed on last. Without
  // a layer the panel stays where ShowUIView put it.
  panel->SetUISize();
  panel->CheckAddGold(gold);
}

void MainUI_UICtrl::ShowFingerUI() {
  UI_manager& ui = UI_manager::Instance();
  UI_ctrl* panel = ui.ShowUIView(UIPanelName::FingerUI);
  if (panel == nullptr) return;
  // Without this layer the panel keeps the parent ShowUIView gave it and is still sized.
  if (engine::Transform* layer = ui.ThreeCanvas.Get()) panel->transform().SetParent(layer, false);
  panel->SetUISize();
}

// Sets the first waiting times of the timed events. The investor time is a fixed value, while the
// other two are drawn at random between two configured bounds.
void MainUI_UICtrl::InitEventTimes() {
  const SystemConfigData& config = ConfigMgr::Instance().ConfigData;
  const InsertAdInfo* remote = InsertADMgr::Instance().InsertAd();
  // The remote setting wins when there is one; otherwise the local InvestmentCD applies.
  NextInsertTime = static_cast<float>(remote != nullptr ? remote->InsertEventCD : config.InvestmentCD);
  // Both bounds must be present before they are indexed. With a shorter list the time keeps the
  // value it had, and the same holds for specialNextTime below.
  if (config.BossCDTime.size() >= 2)
    FloorNextTime = static_cast<float>(engine::Random::Range(config.BossCDTime[0], config.BossCDTime[1]));
  if (config.SpecialCDTime.size() >= 2)
    specialNextTime = static_cast<float>(engine::Random::Range(config.SpecialCDTime[0], config.SpecialCDTime[1]));
}

// Writes the fixed texts together with the first money and student figures, so CurrGdata and
// CurrMap must be set beforehand. The widgets differ by layout just in the first few lines.
void MainUI_UICtrl::InitLangeuage() {
  // "V<app version>.<test group + 1>", 0 without a group
  const std::string group = engine::Prefs::HasKey(PrefsConst::PPConst_ABTestGroup)
                                ? engine::NumberText::Int(engine::Prefs::GetInt(PrefsConst::PPConst_ABTestGroup) + 1)
                                : std::string("0");
  SetText(Txt_Version, "V" + engine::Application::version() + "." + group);
  if (isHor) {
    SetLanguageText(Txt_Alpha, kTextAlpha);
  } else {
    SetLanguageText(Txt_ResetViewValue, kTextResetViewValue);
    SetLanguageText(Txt_DeliveryValue, kTextDeliveryValue);
  }
  SetLanguageText(Txt_Shock, kTextShock);
  SetLanguageText(Txt_Audio, kTextAudio);
  SetLanguageText(Txt_Setting, kTextSetting);
  // The percentage is part of the fixed pattern; the language text replaces {0}, so "View" would
  // give "View:100%".
  SetText(Txt_ResetView, Format("{0}:100%", LanguageMgr::Instance().GetString(kTextResetView)));
  SetText(Txt_Gold, NumChange::ToLargeNum(CurrGdata->GetCurrMoney()));
  // With 12 students, a maximum of 30 and a special maximum of 5 the label reads 12/30+5, the last
  // number in green through the colour tag.
  SetText(Txt_ManCount, engine::NumberText::Int(CurrMap->studentCount) + "/" +
                            engine::NumberText::Int(CurrMap->studentMaxCount) + "+<color=#00B703>" +
                            engine::NumberText::Int(CurrMap->studentSpecialMaxCount) + "</color>");
  SetLanguageText(Txt_Leave, kTextLeave);
  SetLanguageText(Txt_Shop, kTextShop);
  SetLanguageText(Txt_Up, kTextUp);
  SetLanguageText(Txt_Turntable, kTextTurntable);
  SetLanguageText(Txt_CanGetTurntable, kTextCanGet);
  SetLanguageText(Txt_CanGetSignIn, kTextCanGet);
  SetLanguageText(Txt_SignIn, kTextSignIn);
  SetLanguageText(Txt_Notice, kTextNotice);
  SetLanguageText(Txt_RevenueTip, kTextRevenueTip);
  SetLanguageText(Txt_Delivery, kTextDelivery);
  SetLanguageText(Txt_Achievement, kTextAchievement);
  SetLanguageText(Txt_Revenue, kTextRevenue);
  SetLanguageText(Txt_ResearchSpeed, kTextResearchSpeed);
}

// --- floor change ---------------------------------------------------------------

void MainUI_UICtrl::OnChangeToFloor(const std::string& /*key*/, const std::any& /*udata*/) {
  // Without start data there is no floor to switch to; the pointers below would be null.
  if (CurrGdata == nullptr) return;
  // Fetched again together with the floor, because the old address may belong to the map that was
  // left.
  CurrMap = &CurrGdata->getCurMap();
  CurrFloor = CurrMap->CurrFloor;
  // Both event clocks start from zero on the new floor, so time gathered on the previous one does
  // not count.
  FloorInterval = 0;
  CurrShowInsertTime = 0;
  // With a limit of 3, two listed buffs still allow an offer and three do not. The count is taken
  // before SetBuff() runs below.
  InsertEventGo = static_cast<int>(CurrGdata->buffDatas.size()) < kInvestorBuffLimit;
  // The speech bubbles come with the world items; until then none is held for a target.
  CurrGdata->SetBuff();
  Record("OnShowFloorProgress");
  // The dot is set both ways, so a dot left over from the previous floor is switched off when the
  // check fails.
  if (engine::GameObject* dot = Img_CanGetRevenue.Get()) dot->SetActive(OperationStateMgr::instance().CheckIsOK());
  AddRevenueData(0);
}

// --- helpers ----------------------------------------------------------------------

engine::Camera* MainUI_UICtrl::WorldCamera() {
  // Returns the kept camera or looks for the main one again. The result can still be null when the
  // scene has none, and then each call repeats the search.
  if (engine::Camera* kept = MainCamera.Get()) return kept;
  MainCamera = engine::Camera::main();
  return MainCamera.Get();
}

// An absent widget is skipped silently, since InitComponent has already logged it. The value comes
// by copy so that it can be moved into the text.
void MainUI_UICtrl::SetText(const engine::Ref<engine::Text>& text, std::string value) const {
  if (engine::Text* t = text.Get()) t->text = std::move(value);
}

// The language text is looked up just when there is a widget to receive it.
void MainUI_UICtrl::SetLanguageText(const engine::Ref<engine::Text>& text, int key) const {
  if (engine::Text* t = text.Get()) t->text = LanguageMgr::Instance().GetString(key);
}

// Replaces every {0} in the pattern and leaves other placeholders, such as {1}, as they are. A
// pattern without {0} comes back unchanged.
std::string MainUI_UICtrl::Format(std::string pattern, const std::string& value) {
  constexpr std::string_view kPlaceholder = "{0}";
  // The search resumes after the inserted value, so a value that itself contains {0} is not
  // expanded again and cannot keep the loop running. For "{0}:100%" and "AB" the match at 0 gives
  // "AB:100%", and the next search starts at 2 and ends the loop.
  for (std::size_t at = pattern.find(kPlaceholder); at != std::string::npos;
       at = pattern.find(kPlaceholder, at + value.size()))
    pattern.replace(at, kPlaceholder.size(), value);
  return pattern;
}

// --- the areas still to come record what they get -----------------------------

#define MAINUI_RECORDED(Method)                                               \
  void MainUI_UICtrl::Method(const std::string& key, const std::any& udata) { \
    StandInCalls::Record("MainUI_UICtrl::" #Method, StandInArgs(key, udata)); \
  }
// Each line defines one handler whose record name is joined from the class prefix and the method
// name, so this one records as "MainUI_UICtrl::OnCloseOrOpenAudio". Giving a handler a real body
// means removing its line here, or it would be defined twice.
MAINUI_RECORDED(OnCloseOrOpenAudio)
MAINUI_RECORDED(OnHideArrow)
MAINUI_RECORDED(OnHideSelectItem)
MAINUI_RECORDED(OnLeaveCurrFloor)
MAINUI_RECORDED(OnSetStarPos)
MAINUI_RECORDED(OnShowArrow)
MAINUI_RECORDED(OnShowSelectItem)
MAINUI_RECORDED(OnShowStarEff)
MAINUI_RECORDED(OnShowTips)
MAINUI_RECORDED(OnSpecialLeaveQueue)
MAINUI_RECORDED(OnStopToFire)
MAINUI_RECORDED(ShowClassroomUpStarUI)
MAINUI_RECORDED(ShowEvaluationUI)
MAINUI_RECORDED(ShowPowerCubeUI)
MAINUI_RECORDED(OnLaterArea)
#undef MAINUI_RECORDED

/*
 * Runs the bubble over a world position and the list of options it opens. OnSetOne stores a
 * request, OnConfirm turns it into rows through ShowTwo and CheckType, OnCloseUI ends the list,
 * and Leave ends the bubble as well. Landscape waits for a confirm; portrait lists at once, but
 * after hiding a list it holds new requests back for kHandOverTime. `toggles` and `ctrlLst` run in
 * parallel, one entry per row, and rows are reused through SelectItemPool. However a list ends,
 * OutTwo must run to release its listeners and the character it stopped.
 */
#include "world/SelectUIOne_UICtrl.h"

#include <algorithm>

#include "characters/StudentAi.h"
#include "characters/TeacherAi.h"
#include "data/ConfigMgr.h"
#include "data/itemPro.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "progress/FingerType.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameEventConst.h"
#include "shell/LanguageMgr.h"
#include "shell/PrefsMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEff_Star_UICtrl.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/Item_SelectItem_UICtrl.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"
#include "world/Role.h"

REGISTER_COMPONENT(SelectUIOne_UICtrl)

namespace {

constexpr int kTakeCubesText = 10049;
constexpr int kTakeCubesTitle = 10092;
constexpr int kHintText = 100265;
constexpr int kTutorialQuests = 4;  ///< floor 1 points at the bubble until this many quests are done
constexpr int kRecruitQuests = 6;   ///< floor 1 offers students from this many quests on
constexpr int kCrowdCount = 3;      ///< fires or frozen students that offer the all-at-once video
// The item id for which Leave also takes down the LvUpFinger pointer.
constexpr const char* kFirstBuild = "_1_00_301";
// Counts how often the cancel hint was shown: a missing value reads as -1, and the hint stops once
// 2 is stored.
constexpr const char* kHintPref = "ChangeSelectCount";

// A null object gives an empty handle, so a view that was not found leaves its widget unset and
// users test it with Get().
template <class T>
engine::Ref<T> WidgetOf(engine::GameObject* object) {
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

EventMgr& Bus() { return EventMgr::Instance(); }

std::string Text(int key) { return LanguageMgr::Instance().GetString(key); }

}  // namespace

// --- creation ---------------------------------------------------------------------

void SelectUIOne_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  // Looked up, not created: the template check builds panels without the launcher's managers.
  engine::Scene& scene = engine::Scene::Get();
  const UI_manager* ui = scene.FindObjectOfType<UI_manager>(true);
  // Without a UI_manager in the scene the panel takes the landscape layout.
  isHor = ui == nullptr || ui->isHorizontal;
  if (isHor) {
    Img_Three = View("Img_Three");
    Img_Two = View("Img_Two");
    Img_One = View("Img_One");
    Emp_TakeCube = WidgetOf<engine::Button>(View("Emp_TakeCube"));
    add_button_listener("Emp_TakeCube", [this] { OnClick(); });
    Txt_SelectName = WidgetOf<engine::Text>(View("Txt_SelectName"));
    Txt_No = WidgetOf<engine::Text>(View("Txt_No"));
    if (engine::Text* t = Txt_No.Get()) t->text = Text(kTakeCubesText);
    if (engine::Text* t = Txt_SelectName.Get()) t->text = Text(kTakeCubesTitle);
  }
  OneAnim = gameObject().GetComponent<engine::Animator>();
  Emp_SelectGroup = WidgetOf<engine::ToggleGroup>(View("Emp_SelectGroup"));
  if (engine::GameObject* canvas = ui != nullptr ? ui->canvas.Get() : nullptr)
    Root = canvas->GetComponent<engine::RectTransform>();
  if (ui != nullptr) UICamera = ui->UICamera;
  Btn_Click = WidgetOf<engine::Button>(View("Btn_Click"));
  add_button_listener("Btn_Click", [this] { OnClick(); });
  Emp_Star = View("Emp_Star");
  // Inactive toggles are collected too. Their order here decides which star a number means in
  // ShowStar and ShowStarEff.
  if (engine::GameObject* stars = Emp_Star.Get())
    for (engine::Toggle* toggle : stars->GetComponentsInChildren<engine::Toggle>(true))
      StarToggles.emplace_back(toggle);
  // OutTwo leaves this listener in place, because rows come back through it whenever a list is
  // cleared.
  if (EventMgr* bus = scene.FindObjectOfType<EventMgr>(true))
    bus->AddListener(UIEventConst::UIEvent_SelectItemBackPool, this, &SelectUIOne_UICtrl::OnSelectBackPool);
}

std::vector<std::string> SelectUIOne_UICtrl::RequiredViews() const {
  // The landscape bubble's decoration and take-cubes button are looked up only in that layout.
  return {"Btn_Click", "Emp_SelectGroup", "Emp_Star"};
}

// --- opening ----------------------------------------------------------------------

void SelectUIOne_UICtrl::OnSetOne(engine::Vector3 position, const SelectData& request) {
  // A list still open belongs to the request being replaced: it ends here, listeners and all.
  if (!isHorOver) EndOpenList();
  if (isHor) {
    // A lift request has a single action in landscape, so the take-cubes button replaces the
    // bubble's decoration; any other request swaps them back.
    const bool lift = request.TypeID == SelectTwoType::TakeCube;
    SetActive(Img_Three, !lift);
    SetActive(Img_Two, !lift);
    SetActive(Img_One, !lift);
    if (engine::Button* take = Emp_TakeCube.Get()) take->gameObject().SetActive(lift);
    if (lift && QuestMgr::Instance().CheckOverQuest(1) < kTutorialQuests)
      ShowFinger(static_cast<int>(FingerType::ConfirmFinger));
  }
  if (engine::Button* button = Btn_Click.Get()) button->interactable = true;
  PlayAudio("UIShow");
  isOne = true;
  isClick = true;
  if (engine::Animator* anim = OneAnim.Get()) anim->SetBool("isHide", false);
  // The bubble can be set again without a Leave in between. The flag keeps the confirm listener
  // registered once, and Leave resets it together with the listener.
  if (!isAddCom) {
    Bus().AddListener(UIEventConst::UIEvent_Confirm, this, &SelectUIOne_UICtrl::OnConfirm);
    isAddCom = true;
  }
  ScenePos = position;
  // The panel works on its own copy, so a level raised through a row does not reach the caller's
  // request.
  auto copy = std::make_shared<SelectData>(request);
  // isHorOver is set only in portrait, while the last list is being hidden. A request arriving
  // then is parked for OnFrame to replay; a later one replaces it, and ScenePos already belongs to
  // the latest.
  if (isHorOver) {
    NextSelectData = std::move(copy);
  } else {
    selectData = std::move(copy);
  }
  if (request.mapCreator && QuestMgr::Instance().CheckOverQuest(1) < kTutorialQuests && isHor)
    ShowFinger(static_cast<int>(FingerType::ConfirmFinger));
  GetNewPos();
  // Portrait has no confirm step. ClearItem(true) empties the rows without starting another wait,
  // and isOne, set above, lets OnConfirm open the list at once.
  if (!isHor && !isHorOver) {
    ClearItem(true);
    OnConfirm(UIEventConst::UIEvent_Confirm, {});
  }
}

// Projects ScenePos to the screen and from there into the local space of Root. When the camera or
// Root is missing, or the conversion fails, `pos` keeps its last value and the bubble stays where
// it was.
void SelectUIOne_UICtrl::GetNewPos() {
  engine::RectTransform* root = Root.Get();
  // The main camera is found once (its search walks the whole scene), and again only once it is gone.
  if (!mainCamera_) mainCamera_ = engine::Camera::main();
  const engine::Camera* world = mainCamera_.Get();
  if (root == nullptr || world == nullptr) return;
  const engine::Vector3 screen = world->WorldToScreenPoint(ScenePos);
  engine::Vector2 local;
  if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, {screen.x, screen.y}, UICamera.Get(),
                                                                       local))
    pos = local;
}

void SelectUIOne_UICtrl::OnFrame() {
  // A ScenePos of exactly zero counts as not set. Otherwise the point is projected anew every
  // frame, so the bubble stays over it while the camera moves; z is kept from the transform.
  if (ScenePos != engine::Vector3::zero()) {
    GetNewPos();
    const engine::Vector3 now = transform().localPosition();
    const engine::Vector3 target(pos.x, pos.y, now.z);
    if (target != now) transform().SetLocalPosition(target);
  }
  if (!isHorOver) return;
  horTime += engine::Time::deltaTime();
  if (horTime < kHandOverTime) return;
  // The flag must fall before the replay, or OnSetOne would park the request again instead of
  // opening it.
  isHorOver = false;
  horTime = 0;
  if (NextSelectData) {
    // Copied out and emptied first, so the replay starts with nothing waiting and a request parked
    // during it is not wiped afterwards.
    const SelectData next = *NextSelectData;
    NextSelectData.reset();
    OnSetOne(ScenePos, next);
  }
}

// --- bubble -----------------------------------------------------------------------

void SelectUIOne_UICtrl::OnClick() {
  if (isClick) OnConfirm(UIEventConst::UIEvent_Confirm, {});
}

void SelectUIOne_UICtrl::OnConfirm(const std::string&, const std::any&) {
  // A refused confirm changes nothing and can simply be repeated. An accepted one clears both
  // flags, so further presses are ignored until OnCloseUI or a new request sets them again.
  if (!isOne || UI_manager::Instance().IsSelectUI || !selectData) return;
  isClick = false;
  isOne = false;
  ShowTwo();
}

void SelectUIOne_UICtrl::ShowTwo() {
  if (isHor) {
    if (engine::ToggleGroup* group = Emp_SelectGroup.Get()) group->gameObject().SetActive(true);
    Bus().Emit(UIEventConst::UIEvent_CtrlRoleStop);
    Bus().Emit(UIEventConst::UIEvent_IsSelectMode, true);
  }
  // Listeners and the stopped character are set up before CheckType, because a landscape cube
  // request ends inside it, and its Leave and OutTwo must find all they have to undo.
  InitTwoLister();
  // The stopped character is held as a handle: it may be gone by the time the list closes.
  if (engine::Component* who = selectData->Data.Get()) {
    // The character is stored only after its CrazyStop, so OutTwo calls CrazyContinue just for one
    // that was really stopped. A Data of another class is passed over.
    if (selectData->TypeID == SelectTwoType::CrazyTeacher) {
      if (auto* t = dynamic_cast<TeacherAi*>(who)) {
        t->CrazyStop();
        stopped_ = who;
      }
    } else if (selectData->TypeID == SelectTwoType::CrazyStudent) {
      if (auto* s = dynamic_cast<StudentAi*>(who)) {
        s->CrazyStop();
        stopped_ = who;
      }
    }
  }
  CheckType();
}

void SelectUIOne_UICtrl::InitTwoLister() {
  if (twoListening_) return;  // once per list, however often a list opens
  twoListening_ = true;
  Bus().AddListener(UIEventConst::UIEvent_ChangeSelect, this, &SelectUIOne_UICtrl::ChangeToggle);
  Bus().AddListener(UIEventConst::UIEvent_Cancel, this, &SelectUIOne_UICtrl::OnCloseUI);
  Bus().AddListener(UIEventConst::UIEvent_CloseUI, this, &SelectUIOne_UICtrl::OnCloseUI);
}

// --- the option table -------------------------------------------------------------

void SelectUIOne_UICtrl::CheckType() {
  const SelectData& request = *selectData;
  const itemPro* item = request.CurrItemPro;
  const int type = request.TypeID;
  // Landscape shows no list for the lift: confirming the bubble takes the cubes at once. Leave
  // already releases the listeners, so the OutTwo after it finds nothing more to do.
  if (type == SelectTwoType::TakeCube && isHor) {
    Bus().Emit(GameEventConst::GameEvent_TakeCube);
    Bus().Emit(UIEventConst::UIEvent_IsSelectMode, false);
    Leave();
    OutTwo();
    return;
  }
  MapMgr& map = MapMgr::Instance();
  MapCreator* slot = request.mapCreator.Get();
  switch (type) {
    case SelectTwoType::Goods:
      if (request.IsBuild) {
        if (slot != nullptr && !slot->IsFire) {
          CreateSelectItem(GameEventConst::GameEvent_UpdateBuild, "shengji", Text(10024),
                           item != nullptr ? Text(item->itemDes) : std::string(), true, true, false, item, false);
        } else {
          // On a burning slot, putting out this one fire comes first; from three fires on, the
          // floor-wide video option follows as a second row.
          CreateSelectItem(UIEventConst::UIEvent_Fire, "miehuo", Text(10036), Text(10037), false, true, false, nullptr,
                           false);
          if (map.CurrFireCount() >= kCrowdCount)
            CreateSelectItem(GameEventConst::GameEvent_ClearAllFire, "miehuo_all", Text(101110), Text(101110), false,
                             true, true, nullptr, false);
        }
      } else {
        CreateSelectItem(GameEventConst::GameEvent_BuildItem, "jianzao", Text(10042),
                         item != nullptr ? Text(item->itemName) : std::string(), true, true, false, item, true);
      }
      break;
    case SelectTwoType::Reception:
      if (ConfigMgr::Instance()._gdata.GetIsOver("isCanGetStudent") ||
          QuestMgr::Instance().CheckOverQuest(1) >= kRecruitQuests)
        CreateSelectItem(GameEventConst::GameEvent_RecuitStudent, "xueyuan", Text(10038), Text(10039), true, false,
                         false, nullptr, false);
      // Listed whether or not students can be recruited yet, so the reception opens with one row
      // early on and with two later.
      CreateSelectItem(GameEventConst::GameEvent_UpdateDroneCount, "wurenji", Text(10040), Text(10041), true, false,
                       false, nullptr, false);
      break;
    case SelectTwoType::Platform:
      // With a teacher in place the lectern offers training and standing in; without one, only
      // hiring.
      if (slot != nullptr && slot->is_have_teacher) {
        CreateSelectItem(GameEventConst::GameEvent_UpdateBuild, "peiyanglaoshi", Text(10045), Text(10046), true, true,
                         false, item, false);
        CreateSelectItem(GameEventConst::GameEvent_PlayTeacher, "tidailaoshi", Text(10047), Text(10048), false, true,
                         false, item, false);
      } else {
        CreateSelectItem(GameEventConst::GameEvent_RecuitTeacher, "guyong", Text(10044), " ", true, true, false, item,
                         true);
      }
      break;
    case SelectTwoType::TakeCube:  // portrait: the lift's one option
      CreateSelectItem(GameEventConst::GameEvent_TakeCube, "banyun", Text(10092), Text(10049), false, true, false,
                       nullptr, false);
      break;
    case SelectTwoType::OpenBox:
      CreateSelectItem(UIEventConst::UIEvent_ShowTreasureBoxKey, "dakaibaoxiang", Text(10050), Text(10050), false, true,
                       false, nullptr, false);
      break;
    case SelectTwoType::ChangeFloor:
      CreateSelectItem(UIEventConst::UIEvent_ChangeFloor, "shangxialou", Text(20002), Text(10052), false, true, false,
                       nullptr, false);
      break;
    case SelectTwoType::Research:
      CreateSelectItem(UIEventConst::UIEvent_ShowResearchUI, "yanfa", Text(100887), Text(100888), false, true, false,
                       nullptr, false);
      break;
    case SelectTwoType::CrazyTeacher:
      CreateSelectItem(UIEventConst::UIEvent_TeaCrazy, "fajiangjin", Text(10054), Text(10055), true, true, false,
                       nullptr, true);
      break;
    case SelectTwoType::CrazyStudent:
      CreateSelectItem(UIEventConst::UIEvent_StuCrazy, "jianxuefei", Text(10096), Text(10057), true, true, false,
                       nullptr, true);
      break;
    case SelectTwoType::Helicopter: {
      std::string extra = Text(10059);
      const std::string count = std::to_string(ConfigMgr::Instance()._gdata.VIPStudentCount);
      // Only the first placeholder is replaced, its three characters giving way to the number:
      // with a count of 4, "{0}" becomes "4". A text without it is shown unchanged.
      if (const auto at = extra.find("{0}"); at != std::string::npos) extra.replace(at, 3, count);
      CreateSelectItem(GameEventConst::GameEvent_VipStudent, "zhishengji", "VIP", Text(10058), false, true, true,
                       nullptr, false, extra);
      break;
    }
    case SelectTwoType::DroneBox:
      CreateSelectItem(GameEventConst::GameEvent_UpdateDroneCount, "wurenji", Text(10040), Text(10041), true, false,
                       false, nullptr, false);
      break;
    case SelectTwoType::TheKingOfFire:
      CreateSelectItem(UIEventConst::UIEvent_TheKingOfFire, "jianxuefei", Text(10106), Text(10107), true, true, false,
                       nullptr, true);
      break;
    case SelectTwoType::Ice:
      // The row for all students comes first here, unlike with fires, so from three frozen
      // students on the default first choice is the video option.
      if (map.CurrIceCount() >= kCrowdCount)
        CreateSelectItem(GameEventConst::GameEvent_ClearAllIce, "jiedong_all", Text(101109), Text(101109), false, true,
                         true, nullptr, false);
      CreateSelectItem(UIEventConst::UIEvent_Ice, "jiedong", Text(100429), Text(100430), false, true, false, nullptr,
                       false);
      break;
    case SelectTwoType::Cube:
      CreateSelectItem(GameEventConst::GameEvent_CreateCubeBuild, "jianzao", Text(10042), Text(100434), false, true,
                       false, nullptr, false);
      break;
    case SelectTwoType::TeacherAdvanced:
      CreateSelectItem(UIEventConst::UIEvent_ShowTeacherAdvancedUI, "chuansong", Text(100872), Text(100873), false,
                       true, false, nullptr, false);
      break;
    case SelectTwoType::MiniGameBallon:
      CreateSelectItem(UIEventConst::UIEvent_ShowMiniGameBallon, "xiaoyouxi", Text(100912), Text(100912), false, true,
                       false, nullptr, false);
      break;
    case SelectTwoType::NpcTalk:
      CreateSelectItem(UIEventConst::UIEvent_ShowBallonGirlTalk, "xiaoyouxi", Text(100912), Text(100912), false, true,
                       false, nullptr, false);
      break;
    default:  // 11 and unknown types list nothing
      break;
  }
  // isCloseOne decides whether closing the list may also end the bubble. Building uses its request
  // up, whereas a built slot keeps its bubble so that the next upgrade can be opened from it.
  // Types without a case leave the flag as it is.
  switch (type) {
    case SelectTwoType::Goods:
      isCloseOne = !request.IsBuild;
      break;
    case SelectTwoType::TakeCube:
    case SelectTwoType::OpenBox:
    case SelectTwoType::ChangeFloor:
    case SelectTwoType::CrazyTeacher:
    case SelectTwoType::CrazyStudent:
    case SelectTwoType::Helicopter:
    case SelectTwoType::Ice:
    case SelectTwoType::Cube:
    case SelectTwoType::TeacherAdvanced:
    case SelectTwoType::MiniGameBallon:
    case SelectTwoType::NpcTalk:
      isCloseOne = true;
      break;
    default:
      break;
  }

  // Set before the loop because ChangeSelectLinePos reads it. Sending each row to the end in turn
  // puts reused rows, which may sit anywhere among their siblings, into list order.
  SelectCount = static_cast<int>(ctrlLst.size());
  for (int i = 0; i < SelectCount; ++i) {
    if (Item_SelectItem_UICtrl* row = ctrlLst[static_cast<std::size_t>(i)].Get()) {
      row->transform().SetAsLastSibling();
      ChangeSelectLinePos(*row, i);
    }
  }
  // With no rows there is no toggle to switch on, and the index below would run past the end of
  // `toggles`.
  if (SelectCount < 1) return;
  // The remembered choice counts from 1. A stored 3 with only 2 rows falls back to 1, which is
  // index 0.
  int p = QuestMgr::Instance().GetQuestItemIndex("Select");
  if (p < 1 || p > SelectCount) p = 1;
  CurrToggleIndex = p - 1;
  if (engine::Toggle* toggle = toggles[static_cast<std::size_t>(CurrToggleIndex)].Get()) toggle->SetIsOn(true);
  if (!isHor)
    if (Item_SelectItem_UICtrl* row = ctrlLst[static_cast<std::size_t>(CurrToggleIndex)].Get()) row->CheckIsPlay();
}

void SelectUIOne_UICtrl::CreateSelectItem(const std::string& EventKey, const std::string& IcoName,
                                          const std::string& TypeName, const std::string& Tips, bool IsCost,
                                          bool IsClose, bool isAudio, const itemPro* item, bool one,
                                          std::optional<std::string> NoCloseTips) {
  // Each row gets its own option record, but all of them point at the same selectData. A row comes
  // from the pool if a living one is left there; otherwise UI_manager creates it.
  auto data = std::make_shared<SelectItemData>();
  data->SetData(EventKey, IcoName, TypeName, Tips, std::move(NoCloseTips), IsCost, IsClose, isAudio, one, item,
                selectData);
  Item_SelectItem_UICtrl* row = nullptr;
  while (row == nullptr && !SelectItemPool.empty()) {
    row = SelectItemPool.front().Get();  // a row destroyed with its parent is skipped
    SelectItemPool.pop_front();
  }
  if (row != nullptr) {
    row->gameObject().SetActive(true);
  } else {
    row = dynamic_cast<Item_SelectItem_UICtrl*>(UI_manager::Instance().ShowUIView("Item_SelectItem"));
    if (row == nullptr) return;  // the panel manager logged why
  }
  // Both lists grow together, and only once a row exists, so an index means the same row in each
  // even after a failed creation.
  toggles.emplace_back(row->Item_SelectItem);
  ctrlLst.emplace_back(row);
  if (engine::Toggle* toggle = row->Item_SelectItem.Get()) toggle->SetGroup(Emp_SelectGroup.Get());
  if (isHor) {
    if (engine::ToggleGroup* group = Emp_SelectGroup.Get()) row->transform().SetParent(&group->transform(), false);
  } else {
    // In portrait the row is not parented here but handed to the listeners of this event, before
    // it is filled.
    Bus().Emit(UIEventConst::UIEvent_ShowSelectItem, engine::Ref<Item_SelectItem_UICtrl>(row));
  }
  row->SetUIData(std::move(data));
}

// Fits a row's connecting line to the number of rows. Two rows tilt it by 25 and -25 degrees at
// 1.2 times the length, three tilt the outer ones by 45 and -45 at 1.7. For other counts angle 0
// and scale 1 are written back, since a pooled row may still carry the values of an earlier list.
void SelectUIOne_UICtrl::ChangeSelectLinePos(Item_SelectItem_UICtrl& row, int index) {
  float angle = 0;
  float scale = 1;
  bool change = true;
  if (SelectCount == 2) {
    angle = index == 0 ? 25.0f : -25.0f;
    scale = 1.2f;
  } else if (SelectCount == 3) {
    if (index == 1) change = false;
    angle = index == 0 ? 45.0f : -45.0f;
    scale = 1.7f;
  }
  if (!change) return;
  if (engine::GameObject* line = row.view.contains("Emp_ToggleLine") ? row.view.at("Emp_ToggleLine").Get() : nullptr)
    line->transform().SetLocalEulerAngles({0, 0, angle});
  if (engine::GameObject* image = row.view.contains("Img_ToggleLine") ? row.view.at("Img_ToggleLine").Get() : nullptr) {
    engine::Vector3 s = image->transform().localScale();
    s.x = scale;
    image->transform().SetLocalScale(s);
  }
}

// --- selection --------------------------------------------------------------------

void SelectUIOne_UICtrl::ChangeToggle(const std::string&, const std::any& udata) {
  if (SelectCount <= 1) return;  // one row, or none: nothing to move to
  if (isHor && QuestMgr::Instance().CheckDoingQuest("17", 1) != nullptr)
    ShowFinger(static_cast<int>(FingerType::ConfirmFinger));
  const engine::Vector2* direction = PayloadAs<engine::Vector2>(udata);
  const float y = direction != nullptr ? direction->y : 0.0f;
  // A positive y moves up the list and a negative one down, wrapping at both ends: with 3 rows, up
  // from index 0 gives 2, and down from 2 gives 0. A payload that is not a Vector2 reads as 0 and
  // keeps the row.
  if (y > 0) {
    CurrToggleIndex = CurrToggleIndex == 0 ? SelectCount - 1 : CurrToggleIndex - 1;
  } else if (y < 0) {
    CurrToggleIndex = CurrToggleIndex == SelectCount - 1 ? 0 : CurrToggleIndex + 1;
  }
  CurrToggleIndex = std::clamp(CurrToggleIndex, 0, SelectCount - 1);
  if (engine::Toggle* toggle = toggles[static_cast<std::size_t>(CurrToggleIndex)].Get()) toggle->SetIsOn(true);
  // Stored counting from 1, the form in which CheckType reads it back for the next list.
  QuestMgr::Instance().SetQuestItemIndex("Select", CurrToggleIndex + 1);
  // Moves add up across lists until Leave or a shown hint resets them, so the hint appears only
  // after kHintMoves moves at one bubble.
  if (++ChangeSelectCount < kHintMoves) return;
  const int shown = PrefsMgr::GetInt(kHintPref, -1);
  // The stored value goes from -1 to 0, 1 and 2 as the hint is shown, so it appears three times in
  // all and then stays away for good.
  if (shown > 1) return;
  PrefsMgr::SetInt(kHintPref, shown + 1);
  ChangeSelectCount = 0;
  ShowFinger(static_cast<int>(FingerType::CancelFinger));
  Bus().Emit(UIEventConst::UIEvent_ShowTips, Text(kHintText));
  SoundMgr::Instance().PlayDubbing1("54", false);
}

// --- closing ----------------------------------------------------------------------

void SelectUIOne_UICtrl::OnCloseUI(const std::string& key, const std::any&) {
  // The bubble may be confirmed again from here on, unless the Leave below removes it.
  isOne = true;
  bool leave = false;
  if (isCloseOne) {
    if (key == UIEventConst::UIEvent_CloseUI) {
      leave = true;
    } else if (key == UIEventConst::UIEvent_Cancel) {
      const Role* role = Role::Instance.Get();
      // A cancel near the spot only closes the list and the bubble stays for another try; beyond
      // kCancelReach the avatar has walked off and the bubble goes too. UIEvent_CloseUI ends it at
      // any distance.
      leave = role != nullptr && engine::Vector3::Distance(role->transform().position(), ScenePos) > kCancelReach;
    }
  }
  if (leave) {
    Leave();
  } else {
    isClick = true;
  }
  Bus().Emit(UIEventConst::UIEvent_IsSelectMode, false);
  if (engine::ToggleGroup* group = Emp_SelectGroup.Get()) group->gameObject().SetActive(false);
  // After a Leave the rows are already gone, and this pass finds empty lists.
  ClearItem(false);
  isCloseOne = false;
  OutTwo();
}

void SelectUIOne_UICtrl::ClearItem(bool isStart) {
  // Del hands each row back through the bus, which may touch the lists: walk a copy.
  const std::vector<engine::Ref<Item_SelectItem_UICtrl>> rows = ctrlLst;
  for (const auto& ref : rows)
    if (Item_SelectItem_UICtrl* row = ref.Get()) row->Del();
  ctrlLst.clear();
  toggles.clear();
  SelectCount = 0;
  // `isStart` marks a clear that makes room for a new list. Any other clear in portrait hides the
  // list and starts the wait during which OnSetOne parks requests.
  if (!isHor && !isStart) {
    Bus().Emit(UIEventConst::UIEvent_HideSelectItem);
    isHorOver = true;
  }
}

void SelectUIOne_UICtrl::OutTwo() {
  // The character moves on once, whichever way the list ended; one that is gone is skipped.
  if (engine::Component* who = stopped_.Get()) {
    if (auto* t = dynamic_cast<TeacherAi*>(who)) t->CrazyContinue();
    if (auto* s = dynamic_cast<StudentAi*>(who)) s->CrazyContinue();
  }
  // Emptied after the call, so a second OutTwo for the same list does not set the character going
  // twice.
  stopped_ = {};
  if (twoListening_) {
    Bus().RemoveListener(UIEventConst::UIEvent_ChangeSelect, this, &SelectUIOne_UICtrl::ChangeToggle);
    Bus().RemoveListener(UIEventConst::UIEvent_Cancel, this, &SelectUIOne_UICtrl::OnCloseUI);
    Bus().RemoveListener(UIEventConst::UIEvent_CloseUI, this, &SelectUIOne_UICtrl::OnCloseUI);
    twoListening_ = false;
  }
  // The rows are only forgotten here, not returned. ClearItem has to run first, or they would stay
  // visible and never reach the pool.
  toggles.clear();
  ctrlLst.clear();
}

void SelectUIOne_UICtrl::EndOpenList() {
  // Nothing is open: leave without sending events, since OnSetOne calls this for nearly every
  // request.
  if (!twoListening_ && ctrlLst.empty()) return;
  if (isHor) {
    Bus().Emit(UIEventConst::UIEvent_IsSelectMode, false);
    if (engine::ToggleGroup* group = Emp_SelectGroup.Get()) group->gameObject().SetActive(false);
  }
  // The bubble itself stays, because a new request takes it over at once; passing true also keeps
  // portrait from hiding the list and waiting in between.
  ClearItem(true);
  isCloseOne = false;
  OutTwo();
}

void SelectUIOne_UICtrl::Leave() {
  ChangeSelectCount = 0;
  if (selectData) {
    const itemPro* item = selectData->CurrItemPro;
    // The finger goes only while the slot that asked still exists and its item is that first
    // building.
    if (item != nullptr && selectData->mapCreator && item->id == kFirstBuild)
      Bus().Emit(UIEventConst::UIEvent_HideFinger, FingerType::LvUpFinger);
  }
  Bus().Emit(UIEventConst::UIEvent_CloseLightCube);
  // From here UIEvent_Confirm no longer reaches this panel; the next OnSetOne registers it again.
  if (isAddCom) Bus().RemoveListener(UIEventConst::UIEvent_Confirm, this, &SelectUIOne_UICtrl::OnConfirm);
  isAddCom = false;
  if (engine::Button* button = Btn_Click.Get()) button->interactable = false;
  if (engine::Animator* anim = OneAnim.Get()) anim->SetBool("isHide", true);
  SetActive(Emp_Star, false);
  if (isHor) {
    // Must be cleared before the cancel goes out: with it set and the avatar beyond kCancelReach,
    // OnCloseUI would call Leave, which would cancel again without end.
    isCloseOne = false;
    Bus().Emit(UIEventConst::UIEvent_Cancel);  // an open list closes through OnCloseUI, without a second leave
    if (engine::Button* take = Emp_TakeCube.Get()) take->gameObject().SetActive(false);
  } else {
    // Portrait sends no cancel, so the rows are handed back here directly.
    ClearItem(false);
  }
  // Whatever the layout, the list of this request is over: its listeners go, its character moves on.
  OutTwo();
}

// --- rows and stars ---------------------------------------------------------------

void SelectUIOne_UICtrl::OnSelectBackPool(const std::string&, const std::any& udata) {
  // Receives the rows that ClearItem lets go through Del. They are switched off and queued, and
  // CreateSelectItem takes them from the front; a payload without a living row is ignored.
  Item_SelectItem_UICtrl* row = PayloadRef<Item_SelectItem_UICtrl>(udata);
  if (row == nullptr) return;
  row->gameObject().SetActive(false);
  SelectItemPool.emplace_back(row);
}

void SelectUIOne_UICtrl::ShowStar(int count) {
  SetActive(Emp_Star, true);
  // Lights the first `count` stars and puts out the rest: a count of 2 sets indices 0 and 1 on and
  // index 2 off.
  for (std::size_t i = 0; i < StarToggles.size(); ++i)
    if (engine::Toggle* toggle = StarToggles[i].Get()) toggle->SetIsOn(static_cast<int>(i) < count);
  Bus().Emit(UIEventConst::UIEvent_ShowFloorProgress);
}

void SelectUIOne_UICtrl::ShowStarEff(engine::Ref<UIEff_Star_UICtrl> ctrl, int count) {
  UIEff_Star_UICtrl* star = ctrl.Get();
  // `count` starts at 1 and names the star to fly to, so 3 means index 2. Values outside the
  // collected toggles are dropped before they are used as an index.
  if (star == nullptr || count < 1 || count > static_cast<int>(StarToggles.size())) return;
  engine::Toggle* slot = StarToggles[static_cast<std::size_t>(count - 1)].Get();
  if (slot == nullptr) return;
  const engine::Vector3 at = slot->transform().position();
  // The target is flattened to z 0. The star is not lit here: that is left to the callback, which
  // goes through UI_manager with the number it is given.
  star->SetMove({at.x, at.y, 0}, count, [](int lit) { UI_manager::Instance().ShowStar(lit); });
}

void SelectUIOne_UICtrl::PlayAudio(const std::string& name) {
  // The name comes without folder or extension: "UIShow" plays "Sounds/UIShow.mp3".
  SoundMgr::Instance().play_one_shot("Sounds/" + name + ".mp3", false);
}

void SelectUIOne_UICtrl::ShowFinger(int finger) {
  // std::any keeps the exact type of its value, so the number is turned back into a FingerType,
  // the type Leave also sends when it hides a finger.
  Bus().Emit(UIEventConst::UIEvent_ShowFinger, static_cast<FingerType>(finger));
}

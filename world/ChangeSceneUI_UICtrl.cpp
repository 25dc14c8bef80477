/*
 * Drives the panel on which the player looks through the floors, pays to unlock the next one and
 * travels to an open one. A swipe sets a target that OnFrame eases towards, and the floor swiped
 * to becomes CurrFloor only on arrival. UpdataUI fills in the texts and stores a button state,
 * which a later press acts on. Travelling sets isGo and enteredFloor_, hands over to MapMgr and
 * waits for the change-over event, while OnFrame runs a watchdog. Closing goes through a delayed
 * routine that hands the panel back to UI_manager.
 */
#include "world/ChangeSceneUI_UICtrl.h"

#include <cmath>

#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/GData.h"
#include "data/floor.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "online/AnalyticsSDKInit.h"
#include "online/BuryingPoiMgr.h"
#include "progress/QuestMgr.h"
#include "rewards/TimeItemMgr.h"
#include "shell/EventMgr.h"
#include "shell/LanguageMgr.h"
#include "shell/Lister.h"
#include "shell/NumChange.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/MapMgr.h"
#include "world/PanelText.h"

REGISTER_COMPONENT(ChangeSceneUI_UICtrl)

using panel_text::Format;
using panel_text::WidgetOf;

namespace {

// Index 0 belongs to floor 1, so readers use the floor number minus one. InitData turns these
// strings into FloorColors.
constexpr std::array<const char*, ChangeSceneUI_UICtrl::kFloors> kFloorColours = {"FFBD10", "FF4556", "1BD0D1",
                                                                                  "45D7FF", "36CCBC", "070533"};
constexpr const char* kFirstHint = "Emp_First";
constexpr const char* kShowChangeFloor = "isShowChangeFloor";
constexpr const char* kMetColour = "FF9900";
constexpr const char* kUnmetColour = "FFFFFF";
constexpr int kMetMark = 100440;
constexpr int kUnmetMark = 100439;
constexpr int kUnlockAchievement = 301;
constexpr int kArrowLevel = 5;
const engine::Color kLockedPicture{0.392f, 0.392f, 0.392f, 1};

// language keys
constexpr int kTitleKey = 10004;
constexpr int kTipsKey = 100273;
constexpr int kStarTxtKey = 100916;
constexpr int kLockValueKey = 100230;
constexpr int kLevelKey = 10029;
constexpr int kBuildKey = 100231;
constexpr int kStudentKey = 100424;
constexpr int kStarsKey = 100915;
constexpr int kUnlockKey = 10007;
constexpr int kEnterKey = 10093;
constexpr int kOnlyNextKey = 10014;
// Indexed by BtnState, so the order must follow the state constants. OnClickLock reads it only for
// states above kUnlock.
constexpr std::array<int, 7> kStateToast = {0, 0, 10008, 100232, 100233, 100425, 100426};

GData& Record() { return ConfigMgr::Instance()._gdata; }
std::string Int(long long v) { return engine::NumberText::Int(v); }
std::string Say(int key) { return LanguageMgr::Instance().GetString(key); }

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* live = text.Get()) live->text = value;
}

void SetShown(const engine::Ref<engine::Text>& text, bool shown) {
  if (engine::Text* live = text.Get()) live->gameObject().SetActive(shown);
}

/// One requirement line: its values, then the mark, which also colours it.
void Requirement(const engine::Ref<engine::Text>& text, const std::string& pattern, std::vector<std::string> values,
                 bool met) {
  engine::Text* live = text.Get();
  if (live == nullptr) return;
  // The mark goes in last, so the pattern's highest placeholder must equal the number of values
  // passed. The level line passes three values for {0} to {2}, and the mark fills {3}.
  values.push_back(Say(met ? kMetMark : kUnmetMark));
  live->text = Format(pattern, values);
  live->color = ConfigMgr::C16CovRGBA(met ? kMetColour : kUnmetColour);
}

}  // namespace

// ---------------------------------------------------------------------------
// hooks

void ChangeSceneUI_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  animator = gameObject().GetComponent<engine::Animator>();
  Img_Base = WidgetOf<engine::Image>(View("Img_Base"));
  Img_Base2 = WidgetOf<engine::Image>(View("Img_Base2"));
  Img_Lock = View("Img_Lock");
  Txt_Tips = WidgetOf<engine::Text>(View("Txt_Tips"));
  _3dtext_1 = WidgetOf<engine::Label3D>(View("3dtext_1"));
  L_stairs = WidgetOf<engine::MeshFilter>(View("L_stairs"));
  Content = View("Content");
  floors.clear();
  if (engine::GameObject* content = Content.Get()) {
    // Content's own image can be among the results and is left out, because each entry of floors
    // has to stand for one floor.
    for (engine::Image* picture : content->GetComponentsInChildren<engine::Image>(true))
      if (&picture->gameObject() != content) floors.emplace_back(picture);
    // Reversed so that floors[0] stands for floor 1, which ColourPictures relies on when it
    // compares the index with the number of open floors.
    std::reverse(floors.begin(), floors.end());
  }
  Txt_value = WidgetOf<engine::Text>(View("Txt_value"));
  Txt_Gold = WidgetOf<engine::Text>(View("Txt_Gold"));
  Txt_Floor = WidgetOf<engine::Text>(View("Txt_Floor"));
  Txt_Title = WidgetOf<engine::Text>(View("Txt_Title"));
  Txt_IntoFloor = WidgetOf<engine::Text>(View("Txt_IntoFloor"));
  Txt_RoleLv = WidgetOf<engine::Text>(View("Txt_RoleLv"));
  Txt_BuildProgress = WidgetOf<engine::Text>(View("Txt_BuildProgress"));
  Txt_CurrProgress = WidgetOf<engine::Text>(View("Txt_CurrProgress"));
  Txt_LockValue = WidgetOf<engine::Text>(View("Txt_LockValue"));
  Txt_LvProgress = WidgetOf<engine::Text>(View("Txt_LvProgress"));
  Txt_StudentCount = WidgetOf<engine::Text>(View("Txt_StudentCount"));
  Txt_StarTxt = WidgetOf<engine::Text>(View("Txt_StarTxt"));
  Txt_StarNum = WidgetOf<engine::Text>(View("Txt_StarNum"));
  Emp_Gold = View("Emp_Gold");
  Btn_Lock = View("Btn_Lock");
  ScrollView = WidgetOf<engine::ScrollRect>(View("Scroll View"));
  heiren = View("heiren");
  Btn_Close = WidgetOf<engine::Button>(View("Btn_Close"));
  Btn_Lock2 = WidgetOf<engine::Button>(View("Btn_Lock2"));

  add_button_listener("Btn_Close", [this] { Close(); });
  add_button_listener("Btn_Lock2", [this] { OnClickLock(); });
  if (engine::GameObject* view = View("Scroll View")) {
    Lister& forwarder = view->AddComponent<Lister>();
    // The two halves of a swipe: the press stores its position, and the release gives OnSwipe the
    // end point to compare with it.
    forwarder.downAction = [this](const engine::PointerEventData& e) { DownPos = e.position; };
    forwarder.upAction = [this](const engine::PointerEventData& e) { OnSwipe(e); };
    lister = &forwarder;
  }
}

void ChangeSceneUI_UICtrl::OnInit() {
  // Comes before the listeners are added, so CurrFloor and the colours are set by the time an
  // event can cause a redraw.
  InitData();
  EventMgr& bus = EventMgr::Instance();
  bus.AddListener(UIEventConst::UIEvent_ChangeToFloorOver, this, &ChangeSceneUI_UICtrl::OnChangeToFloorOver);
  bus.Emit(UIEventConst::UIEvent_CloseUI);
  bus.AddListener(UIEventConst::UIEvent_SpecialLeaveQueue, this, &ChangeSceneUI_UICtrl::CheckUpdate);
  // Closing() hides this image, so a panel that is opened again has to show it.
  if (engine::Image* base = Img_Base.Get()) base->gameObject().SetActive(true);
  SetText(Txt_Title, Say(kTitleKey));
  SetText(Txt_Tips, Say(kTipsKey));
  SetText(Txt_StarTxt, Say(kStarTxtKey));
}

void ChangeSceneUI_UICtrl::OnClosed() {
  UI_ctrl::OnClosed();
  // Both routines work on this panel's views and must not resume once it is closed.
  StopRoutine(opening_);
  StopRoutine(closing_);
  CurrTime = 0;
  isGo = false;
  if (engine::Animator* anim = animator.Get()) {
    // Only the flag matching the orientation was set on opening. Clearing both avoids having to
    // know which one it was.
    anim->SetBool("isShow2", false);
    anim->SetBool("isShow1", false);
  }
  // Runs when the panel goes to its pool and again when it is destroyed: removing twice is harmless.
  EventMgr* bus = panel_text::Existing<EventMgr>();
  if (bus == nullptr) return;
  bus->RemoveListener(UIEventConst::UIEvent_ChangeToFloorOver, this, &ChangeSceneUI_UICtrl::OnChangeToFloorOver);
  bus->RemoveListener(UIEventConst::UIEvent_SpecialLeaveQueue, this, &ChangeSceneUI_UICtrl::CheckUpdate);
  if (gameObject().IsDestroying()) return;  // torn down with the scene: nobody waits for the queue
  // Sent after this panel's own listener is gone, so the closing panel does not redraw itself in
  // answer.
  bus->Emit(UIEventConst::UIEvent_SpecialLeaveQueue);
  UI_manager::Instance().EventIsMove = true;
}

void ChangeSceneUI_UICtrl::OnFrame() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  if (startMove) {
    const float t = kStripSpeed * dt;
    // Each frame covers the fraction t of the distance left, so the strip slows down towards the
    // target. With t = 0.1, a gap of 0.2 becomes 0.18 and then 0.162. As the gap only shrinks, the
    // 0.001 test below is what ends the move.
    tempPos = engine::Mathf::Lerp(tempPos, TargetPos, t);
    tempColor = engine::Color::Lerp(tempColor, FloorColors[static_cast<std::size_t>(TargetFloor - 1)], t);
    SetStrip(tempPos);
    // Only Img_Base follows the blend; Img_Base2 takes the new colour on arrival.
    if (engine::Image* base = Img_Base.Get()) base->color = tempColor;
    // On arrival the strip and colours snap to their exact values. CurrFloor changes only here, so
    // during a move it still names the floor being left, and CanTouch then lets the next swipe in.
    if (std::fabs(TargetPos - tempPos) <= 0.001f) {
      UpdataUI(TargetFloor);
      tempPos = TargetPos;
      SetStrip(TargetPos);
      SetBaseColours(FloorColors[static_cast<std::size_t>(TargetFloor - 1)]);
      CurrFloor = TargetFloor;
      startMove = false;
      CanTouch = true;
    }
  }
  if (isGo) {
    CurrTime += dt;
    // The clock runs only during a floor change: Enter starts it at 0, and TimedOut or OnClosed
    // stops it by clearing isGo.
    if (CurrTime >= kWatchdogSeconds) TimedOut();
  }
}

// Has to name the views that OnCreated looks up. kFirstHint is not cached there but fetched each
// time it is shown or hidden.
std::vector<std::string> ChangeSceneUI_UICtrl::RequiredViews() const {
  return {"Img_Base",    "Img_Base2",         "Img_Lock",         "Txt_Tips",      "3dtext_1",       "L_stairs",
          "Content",     "Txt_value",         "Txt_Gold",         "Txt_Floor",     "Txt_Title",      "Txt_IntoFloor",
          "Txt_RoleLv",  "Txt_BuildProgress", "Txt_CurrProgress", "Txt_LockValue", "Txt_LvProgress", "Txt_StudentCount",
          "Txt_StarTxt", "Txt_StarNum",       "Emp_Gold",         "Btn_Lock",      "Scroll View",    "heiren",
          "Btn_Close",   "Btn_Lock2",         kFirstHint};
}

// ---------------------------------------------------------------------------
// opening and showing

void ChangeSceneUI_UICtrl::InitData() {
  UI_manager& ui = UI_manager::Instance();
  if (engine::Animator* anim = animator.Get()) {
    anim->SetBool("isHide", false);
    // The show flag depends on the orientation; TimedOut makes the same choice when it brings the
    // panel back.
    anim->SetBool(ui.isHorizontal ? "isShow2" : "isShow1", true);
  }
  // a pooled panel may have been closed mid-move
  startMove = false;
  CanTouch = true;
  // Zero means that no change was started from this panel, and OnChangeToFloorOver then ignores
  // the event.
  enteredFloor_ = 0;
  GData& record = Record();
  CurrFloor = record.CurMapLayer;
  TargetFloor = CurrFloor;
  CurrFloorData = ConfigMgr::Instance().Get_floor(Int(CurrFloor));
  // Must be filled before SetBaseColours below and before a move starts, as both read FloorColors.
  for (std::size_t i = 0; i < FloorColors.size(); ++i) FloorColors[i] = ConfigMgr::C16CovRGBA(kFloorColours[i]);
  SetText(Txt_StarNum, Int(record.CheckAllMapStar()));
  // Spreads the floors evenly over 0 to 1. With six floors, floor 1 sits at 0, floor 3 at 2/5 =
  // 0.4 and floor 6 at 1. Without the cast the integer division would give 0 for each floor below
  // the top one.
  tempPos = static_cast<float>(CurrFloor - 1) / (kFloors - 1);
  TargetPos = tempPos;
  SetStrip(tempPos);
  UpdataUI(CurrFloor);
  SetBaseColours(FloorColors[static_cast<std::size_t>(CurrFloor - 1)]);
  ColourPictures();
  for (const auto& ref : floors)
    if (engine::Image* picture = ref.Get()) {
      // A picture for which no sprite is found keeps the one it has.
      if (auto sprite = ui.GetSprite("ChangeScene", "EN" + picture->gameObject().name()))
        picture->sprite = sprite->path;
    }
  // Keeps an intro left from an earlier opening from running beside the new one.
  StopRoutine(opening_);
  opening_ = StartRoutine(Opening());
}

// After the first wait it moves to the floor that is already current. If the strip has not been
// moved, there is no gap to cover, so the next OnFrame ends the move at once and redraws the
// floor. The hint is shown once per record, because its flag is set along with it. Close sets the
// same flag, so a player who leaves before the hint does not get it next time.
engine::Routine ChangeSceneUI_UICtrl::Opening() {
  co_await engine::WaitSeconds(kIntroDelay);
  MoveToTarget(CurrFloor);
  co_await engine::WaitSeconds(kHintDelay);
  GData& record = Record();
  if (!record.GetIsOver(kShowChangeFloor)) {
    panel_text::SetActive(View(kFirstHint), true);
    record.SetIsOver(kShowChangeFloor, true);
  }
}

// Redraws what depends on the floor shown and decides what the lock button will do. A number
// outside 1 to kFloors is refused before anything changes. A floor above MaxMapLayer counts as
// locked and shows its price and requirements; the others show their build progress and can be
// entered. It neither moves the strip nor sets CurrFloor, which is left to the callers.
void ChangeSceneUI_UICtrl::UpdataUI(int f) {
  if (f < 1 || f > kFloors) return;
  shownFloor_ = f;
  if (f == 2) panel_text::SetActive(View(kFirstHint), false);
  if (engine::Button* close = Btn_Close.Get()) close->interactable = true;
  ConfigMgr& config = ConfigMgr::Instance();
  GData& record = Record();
  CurrFloorData = config.Get_floor(Int(f));
  SetText(Txt_Floor, Format("F{0}", {Int(f)}));
  if (engine::Label3D* label = _3dtext_1.Get()) label->text = Int(f);
  if (f > record.MaxMapLayer) {
    SetShown(Txt_CurrProgress, false);
    panel_text::SetActive(Emp_Gold.Get(), true);
    panel_text::SetActive(Img_Lock.Get(), true);
    SetShown(Txt_IntoFloor, false);
    SetText(Txt_LockValue, Say(kLockValueKey));
    // Without a row the price and level fall back to 0. CheckBtnState uses the same fallback, so
    // the texts and the button agree.
    const double gold = CurrFloorData != nullptr ? CurrFloorData->unlockGold : 0;
    const int level = CurrFloorData != nullptr ? CurrFloorData->unlockLevel : 0;
    SetText(Txt_Gold, NumChange::ToLargeNum(gold));
    // For floor 3, below is 2: the progress is that of floor 2 and the students come from map[2].
    // CheckBtnState has to use the same index, or the marks would contradict the button.
    const int below = f - 1;
    const int progress = config.CheckBuildProgress(below);
    const int students = record.map[static_cast<std::size_t>(below)].GetStudentCount();
    const int stars = record.CheckAllMapStar();
    const int target = config.GetTargetLv(f);
    Requirement(Txt_RoleLv, "{0}: {1}/{2}({3})", {Say(kLevelKey), Int(record.CurrPlayerLevel), Int(level)},
                record.CurrPlayerLevel >= level);
    Requirement(Txt_BuildProgress, "{0}F {1}: {2}% / 100%({3})", {Int(below), Say(kBuildKey), Int(progress)},
                progress >= 100);
    // The 25 is plain text in the pattern while the test uses kStudentsNeeded, so a change to one
    // calls for a change to the other.
    Requirement(Txt_StudentCount, "{0}: {1}/25({2})", {Say(kStudentKey), Int(students)}, students >= kStudentsNeeded);
    Requirement(Txt_LvProgress, "{0}: {1} / {2}({3})", {Say(kStarsKey), Int(stars), Int(target)}, stars >= target);
    // Reads shownFloor_ and CurrFloorData, so it must come after both are set above.
    CheckBtnState();
    SetText(Txt_value, Say(kUnlockKey));
  } else {
    SetShown(Txt_CurrProgress, true);
    panel_text::SetActive(Img_Lock.Get(), false);
    BuildProgress = config.CheckBuildProgress(f);
    SetText(Txt_CurrProgress, Format("{0}%", {Int(BuildProgress)}));
    BtnState = kEnter;
    panel_text::SetActive(Emp_Gold.Get(), false);
    SetShown(Txt_IntoFloor, true);
    SetText(Txt_IntoFloor, Say(kEnterKey));
  }
  if (engine::MeshFilter* mesh = L_stairs.Get()) {
    // The stairs take the mesh named in the template of this floor's lift. Without a template, or
    // without a MeshFilter part whose mesh is a string, the previous mesh stays.
    if (const auto lift = ResMgr::Instance().GetAssetCache<engine::Template>("Charactors/Lift" + Int(f))) {
      for (const engine::TemplateComponent& part : lift->root.components)
        if (part.type == "MeshFilter" && part.fields.is_object() && part.fields.contains("mesh") &&
            part.fields["mesh"].is_string())
          mesh->SetSharedMesh(part.fields["mesh"].get<std::string>());
    }
  }
}

// The tests run in a fixed order and the first failure wins, since the button gives one reason at
// a time: with too little gold and too low a level, the state is kNoGold. The result holds until
// the next redraw and does not follow later changes in the record by itself.
void ChangeSceneUI_UICtrl::CheckBtnState() {
  GData& record = Record();
  ConfigMgr& config = ConfigMgr::Instance();
  const int f = shownFloor_;
  const struct floor* row = CurrFloorData;
  const double gold = row != nullptr ? row->unlockGold : 0;
  const int level = row != nullptr ? row->unlockLevel : 0;
  // the floor below, as the requirement lines show it
  if (record.GetCurrMoney() < gold) {
    BtnState = kNoGold;
  } else if (record.CurrPlayerLevel < level) {
    BtnState = kNoLevel;
  } else if (config.CheckBuildProgress(f - 1) < 100) {
    BtnState = kNoProgress;
  } else if (record.map[static_cast<std::size_t>(f - 1)].GetStudentCount() < kStudentsNeeded) {
    BtnState = kNoStudents;
  } else if (record.CheckAllMapStar() < config.GetTargetLv(f)) {
    BtnState = kNoStars;
  } else {
    BtnState = kUnlock;
  }
}

// Index i stands for floor i + 1. With two floors open, pictures 0 and 1 turn white and the rest
// are dimmed. It has to run again after MaxMapLayer changes, as Unlock does.
void ChangeSceneUI_UICtrl::ColourPictures() {
  const int unlocked = Record().MaxMapLayer;
  for (std::size_t i = 0; i < floors.size(); ++i)
    if (engine::Image* picture = floors[i].Get())
      picture->color = static_cast<int>(i) < unlocked ? engine::Color::white() : kLockedPicture;
}

void ChangeSceneUI_UICtrl::SetStrip(float position) {
  if (engine::ScrollRect* strip = ScrollView.Get()) strip->SetVerticalNormalizedPosition(position);
}

void ChangeSceneUI_UICtrl::SetBaseColours(engine::Color colour) {
  // OnFrame blends from tempColor, so without this the next move would start from an outdated
  // colour.
  tempColor = colour;
  if (engine::Image* base = Img_Base.Get()) base->color = colour;
  if (engine::Image* base = Img_Base2.Get()) base->color = colour;
}

// ---------------------------------------------------------------------------
// the strip

void ChangeSceneUI_UICtrl::OnSwipe(const engine::PointerEventData& eventData) {
  // While a change runs the floor shown is the floor being entered: it must not move.
  if (!CanTouch || isGo) return;
  // The sign gives the direction: a release at a lower y than the press goes one floor up, a
  // higher one goes one floor down. A swipe moves by one floor however long it is, and past the
  // first or last floor it starts no move.
  const float dy = eventData.position.y - DownPos.y;
  if (std::fabs(dy) <= kSwipeMin) {
    // Too short for a swipe, but the touch may have shifted the strip a little, so it is put back
    // on the current floor.
    MoveToTarget(CurrFloor);
  } else if (dy < 0) {
    if (CurrFloor < kFloors) MoveToTarget(CurrFloor + 1);
  } else if (CurrFloor > 1) {
    MoveToTarget(CurrFloor - 1);
  }
}

// Only sets the aim; OnFrame does the moving and gives CanTouch back on arrival. The ease starts
// from tempPos, the last position this panel set itself. The floor must lie within 1 to kFloors,
// because OnFrame uses it unchecked as an index into FloorColors.
void ChangeSceneUI_UICtrl::MoveToTarget(int f) {
  TargetFloor = f;
  TargetPos = static_cast<float>(f - 1) / (kFloors - 1);
  startMove = true;
  CanTouch = false;
}

// ---------------------------------------------------------------------------
// actions

void ChangeSceneUI_UICtrl::OnClickLock() {
  switch (BtnState) {
    case kEnter:
      Enter();
      return;
    case kUnlock:
      Unlock();
      return;
    default:
      // The bounds keep the index inside kStateToast, so a state without an entry shows no toast.
      if (BtnState > kUnlock && BtnState < static_cast<int>(kStateToast.size()))
        Toast(kStateToast[static_cast<std::size_t>(BtnState)]);
      return;
  }
}

void ChangeSceneUI_UICtrl::Enter() {
  // A second press during a change would overwrite PreFloor and enteredFloor_ and call ChangeFloor
  // again.
  if (isGo) return;
  GData& record = Record();
  // The player is already on this floor, so there is no change to run or wait for.
  if (CurrFloor == record.CurMapLayer) {
    Close();
    return;
  }
  if (engine::Button* close = Btn_Close.Get()) close->interactable = false;
  QuestMgr::Instance().RemoveSecurity();
  // Noted before ChangeFloor is called, because CurMapLayer may then no longer name the floor
  // being left, which ChangeFloorQuest needs later.
  PreFloor = record.CurMapLayer;
  // Set before the change begins, so that OnChangeToFloorOver accepts the event even if it comes
  // during the call to ChangeFloor.
  enteredFloor_ = CurrFloor;
  if (engine::Camera* camera = engine::Camera::main())
    camera->backgroundColor = FloorColors[static_cast<std::size_t>(CurrFloor - 1)];
  isGo = true;
  CurrTime = 0;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_LeaveCurrFloor);
  MapMgr::Instance().ChangeFloor(CurrFloor);
  BuryingPoiMgr::SetBuryingPoiMgr(Format("切换楼层{0}", {Int(CurrFloor)}), Format("ChangeFloor{0}", {Int(CurrFloor)}));
  // TimedOut reverses this flag, heiren and the disabled close button. Whatever else is switched
  // here for the change needs its counterpart there.
  if (engine::Animator* anim = animator.Get()) anim->SetBool("isHide", true);
  panel_text::SetActive(heiren.Get(), true);
}

void ChangeSceneUI_UICtrl::Unlock() {
  GData& record = Record();
  // Floors open strictly in order. With floor 2 the highest one open, floor 3 gives 1 and goes on,
  // while floor 4 gives 2 and gets the toast.
  if (CurrFloor - record.MaxMapLayer > 1) {
    Toast(kOnlyNextKey);
    return;
  }
  const struct floor* row = CurrFloorData;
  const double price = row != nullptr ? row->unlockGold : 0;
  // BtnState dates from the last redraw and money may have been spent since, so the price is
  // tested again before paying.
  if (record.GetCurrMoney() < price) return;
  record.ChangeMoney(-price, "解锁楼层");
  UI_manager::Instance().ShowNorEff();
  MapMgr::Instance().UnlockFloor();
  // Read after UnlockFloor, so the achievement check gets the value as it stands after the unlock.
  const int unlocked = record.MaxMapLayer;
  QuestMgr::Instance().UpdateInteractionQuest("UnLock", nullptr, CurrFloor);
  // Compares the floor with MaxMapLayer afresh, which turns the button from unlocking to entering
  // once the floor counts as open.
  UpdataUI(CurrFloor);
  ColourPictures();
  SoundMgr::Instance().play_one_shot("Sounds/updataStart.mp3", false);
  BuryingPoiMgr::SetBuryingPoiMgr(Format("解锁楼层_{0}", {Int(CurrFloor)}),
                                  Format("UnLockFloor_{0}", {Int(CurrFloor)}));
  AnalyticsSDKInit::TrackFloorUnlock(CurrFloor);
  ConfigMgr::Instance().CheckCurrAchievement(kUnlockAchievement, unlocked);
}

void ChangeSceneUI_UICtrl::Toast(int key) { EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowTips, Say(key)); }

void ChangeSceneUI_UICtrl::Close() {
  Record().SetIsOver(kShowChangeFloor, true);
  if (engine::Animator* anim = animator.Get()) anim->SetBool("isHide", true);
  // OnChangeToFloorOver makes the same test, so a closing routine already under way is not started
  // a second time.
  if (!closing_) closing_ = StartRoutine(Closing());
}

// Both callers set a hide flag on the animator first, and the delay gives it time to show.
// RemoveUIView comes last, because the panel may be pooled or destroyed from then on.
engine::Routine ChangeSceneUI_UICtrl::Closing() {
  co_await engine::WaitSeconds(kCloseDelay);
  EventMgr::Instance().RemoveListener(UIEventConst::UIEvent_ChangeToFloorOver, this,
                                      &ChangeSceneUI_UICtrl::OnChangeToFloorOver);
  if (engine::Image* base = Img_Base.Get()) base->gameObject().SetActive(false);
  UI_manager::Instance().RemoveUIView(this);
}

// Any floor but 2 clears the condition and removes the visitor. Floor 2 sets the condition only
// while no higher floor is open; otherwise it leaves the flag as it was.
void ChangeSceneUI_UICtrl::CheckBallonGirl(int f) {
  TimeItemMgr& visitor = TimeItemMgr::Instance();
  if (f != 2) {
    visitor.ShowBallonGirlConditionIsOK = false;
    visitor.DestroyNPC();
  } else if (Record().MaxMapLayer <= 2) {
    visitor.ShowBallonGirlConditionIsOK = true;
  }
}

// ---------------------------------------------------------------------------
// the floor change

void ChangeSceneUI_UICtrl::CheckUpdate(const std::string& /*key*/, const std::any& /*udata*/) { UpdataUI(CurrFloor); }

void ChangeSceneUI_UICtrl::OnChangeToFloorOver(const std::string& /*key*/, const std::any& /*udata*/) {
  // Only a change started here is finished here, and with the floor entered at the press.
  const int f = enteredFloor_;
  if (f == 0) return;
  // Cleared at once, so a repeated event does not run the quests and bus messages below again.
  enteredFloor_ = 0;
  if (engine::Animator* anim = animator.Get()) anim->SetBool("isHide2", true);
  panel_text::SetActive(heiren.Get(), false);
  EventMgr& bus = EventMgr::Instance();
  bus.Emit(UIEventConst::UIEvent_AddMan);
  bus.Emit(UIEventConst::UIEvent_ChangeToFloor);
  QuestMgr& quests = QuestMgr::Instance();
  quests.ChangeFloorQuest(PreFloor, f);
  bus.Emit(UIEventConst::UIEvent_HideArrow, std::vector<std::any>{kArrowLevel, f});
  const std::vector<std::string>& opening = ConfigMgr::Instance().ConfigData.FloorStartQuest;
  // The list starts with floor 2: floor 2 takes entry 0 and floor 3 entry 1. Floor 1, or a floor
  // beyond the end of the list, starts no quest here.
  if (f >= 2 && static_cast<std::size_t>(f - 2) < opening.size())
    quests.StartQuest1(opening[static_cast<std::size_t>(f - 2)], 1, true, true);
  CheckBallonGirl(f);
  if (!closing_) closing_ = StartRoutine(Closing());
}

// Reached from OnFrame when a change has run for kWatchdogSeconds. Clearing isGo allows swipes and
// another try at entering. enteredFloor_ stays set, so if the change does finish later,
// OnChangeToFloorOver still completes it.
void ChangeSceneUI_UICtrl::TimedOut() {
  isGo = false;
  CurrTime = 0;
  BuryingPoiMgr::SetBuryingPoiMgr(Format("切换楼层超时_{0}", {Int(CurrFloor)}),
                                  Format("ChangeFloorOutTime_{0}", {Int(CurrFloor)}));
  // Give the panel back rather than leave a black screen with no way out.
  panel_text::SetActive(heiren.Get(), false);
  if (engine::Button* close = Btn_Close.Get()) close->interactable = true;
  if (engine::Animator* anim = animator.Get()) {
    anim->SetBool("isHide", false);
    anim->SetBool(UI_manager::Instance().isHorizontal ? "isShow2" : "isShow1", true);
  }
}

#pragma once
// The floor-change panel ("ChangeSceneUI"): the six floors as a vertical
// strip. An unlocked floor shows its build progress and an enter button, a
// locked one its four requirements and an unlock button. Entering asks the map
// manager for the floor and closes the panel 0.5 s after the new floor's
// characters are in place.
//
// A change started here remembers the floor that was entered: swipes are
// ignored while it runs, and its completion moves the quests to that floor
// whatever the strip shows. A change that does not complete within the
// watchdog's 10 s gives the panel back (cover hidden, close button on);
// should it complete later, it is still finished properly.

#include <any>
#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Label3D;
class MeshFilter;
class ScrollRect;
class Text;
struct PointerEventData;
}  // namespace engine
class Lister;
struct floor;

class ChangeSceneUI_UICtrl : public UI_ctrl {
 public:
  /// What the action button does for the floor shown.
  enum BtnStates : int {
    kEnter = 0,       ///< the floor is unlocked
    kUnlock = 1,      ///< every requirement is met
    kNoGold = 2,      ///< money below unlockGold
    kNoLevel = 3,     ///< player level below unlockLevel
    kNoProgress = 4,  ///< the floor below is not fully built
    kNoStudents = 5,  ///< the floor below has too few students
    kNoStars = 6,     ///< all floors' stars below the floor's target
  };

  static constexpr int kFloors = 6;
  static constexpr int kStudentsNeeded = 25;  ///< students of the floor below
  static constexpr float kSwipeMin = 100;     ///< screen units a release must move to change floor
  static constexpr float kStripSpeed = 25;    ///< lerp factor per second of the strip and colour
  static constexpr float kWatchdogSeconds = 10;
  static constexpr float kCloseDelay = 0.5f;   ///< seconds from the close to the panel's return
  static constexpr float kIntroDelay = 0.75f;  ///< seconds from the opening to the strip's first move
  static constexpr float kHintDelay = 0.5f;    ///< seconds more to the first-time hint

  // widgets (looked up by child name when created)
  engine::Ref<engine::Animator> animator;  ///< the panel's own: "isHide", "isHide2", "isShow1", "isShow2"
  engine::Ref<engine::Image> Img_Base;
  engine::Ref<engine::Image> Img_Base2;
  engine::Ref<engine::GameObject> Img_Lock;  ///< lock sign with the requirement lines
  engine::Ref<engine::Text> Txt_Tips;
  engine::Ref<engine::Label3D> _3dtext_1;          ///< floor number on the lift model ("3dtext_1")
  engine::Ref<engine::MeshFilter> L_stairs;        ///< the lift model's mesh
  std::vector<engine::Ref<engine::Image>> floors;  ///< one picture per floor; index i is floor i + 1
  engine::Ref<engine::Text> Txt_value;
  engine::Ref<engine::Text> Txt_Gold;
  engine::Ref<engine::Text> Txt_Floor;
  engine::Ref<engine::Text> Txt_Title;
  engine::Ref<engine::Text> Txt_IntoFloor;
  engine::Ref<engine::Text> Txt_RoleLv;
  engine::Ref<engine::Text> Txt_BuildProgress;
  engine::Ref<engine::Text> Txt_CurrProgress;
  engine::Ref<engine::Text> Txt_LockValue;
  engine::Ref<engine::Text> Txt_LvProgress;
  engine::Ref<engine::Text> Txt_StudentCount;
  engine::Ref<engine::Text> Txt_StarTxt;
  engine::Ref<engine::Text> Txt_StarNum;
  engine::Ref<engine::GameObject> Emp_Gold;  ///< price group
  engine::Ref<engine::GameObject> Btn_Lock;  ///< the action button's object
  engine::Ref<engine::ScrollRect> ScrollView;
  engine::Ref<engine::GameObject> heiren;  ///< black cover while the floor changes
  engine::Ref<engine::GameObject> Content;
  engine::Ref<engine::Button> Btn_Close;
  engine::Ref<engine::Button> Btn_Lock2;  ///< the action button

  // state
  std::array<engine::Color, kFloors> FloorColors{};
  int CurrFloor = 1;                            ///< the floor shown, 1..6
  int TargetFloor = 1;                          ///< the floor the strip moves to
  float TargetPos = 0;                          ///< (TargetFloor - 1) / 5
  const struct floor* CurrFloorData = nullptr;  ///< row of the floor shown
  engine::Ref<Lister> lister;                   ///< pointer events of the scroll view
  engine::Vector2 DownPos;                      ///< where the last touch went down
  bool startMove = false;                       ///< the strip is moving
  int BuildProgress = 0;                        ///< percent, of the last unlocked floor shown
  int BtnState = kEnter;
  bool isGo = false;     ///< a floor change started here runs
  float CurrTime = 0;    ///< seconds of the running change (watchdog)
  int PreFloor = 1;      ///< the floor the change started from
  float tempPos = 0;     ///< the strip's position this frame
  bool CanTouch = true;  ///< swipes are accepted
  engine::Color tempColor;

  // hooks
  void OnCreated() override;
  void OnInit() override;
  void OnClosed() override;
  void OnFrame() override;  ///< strip movement and the watchdog
  std::vector<std::string> RequiredViews() const override;

  // showing
  void UpdataUI(int f);  ///< shows floor f: progress or requirements, the button's state
  void CheckBtnState();  ///< BtnState of the locked floor shown

  // actions
  void OnClickLock();  ///< the action button, by BtnState
  void Close();        ///< close button, or enter on the current floor
  void CheckBallonGirl(int f);

  // bus handlers
  void CheckUpdate(const std::string& key, const std::any& udata);          ///< "UIEvent_SpecialLeaveQueue"
  void OnChangeToFloorOver(const std::string& key, const std::any& udata);  ///< "UIEvent_ChangeToFloorOver"

 private:
  void InitData();
  void MoveToTarget(int f);
  void OnSwipe(const engine::PointerEventData& eventData);
  void ColourPictures();
  void SetStrip(float position);
  void SetBaseColours(engine::Color colour);
  void Unlock();
  void Enter();
  void Toast(int key);
  void TimedOut();
  engine::Routine Opening();
  engine::Routine Closing();

  int shownFloor_ = 1;    ///< the floor UpdataUI last showed
  int enteredFloor_ = 0;  ///< the floor entered at the press, until its change completes
  engine::RoutineHandle opening_;
  engine::RoutineHandle closing_;
};

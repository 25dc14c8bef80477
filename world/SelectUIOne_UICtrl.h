#pragma once
// The interaction popup ("SelectUIOne"): one world-anchored panel for the whole
// run, opened by UI_manager::ShowOne for the object the avatar walked up to.
// Landscape: a bubble waits for a confirmation, then lists the options as rows
// inside the popup; portrait: the list shows at once and the main screen
// places its rows. Rows (Item_SelectItem_UICtrl) are pooled here and never
// destroyed.
//
// Listeners: "UIEvent_SelectItemBackPool" from creation for good;
// "UIEvent_Confirm" while a bubble is shown; "UIEvent_ChangeSelect",
// "UIEvent_Cancel" and "UIEvent_CloseUI" while a list is open, added once per
// list. Every way a list ends (closing it, leaving, a new request replacing
// it) runs OutTwo, so the bus holds as many handlers after a popup closes as
// before it opened, and a berserk character stopped for the list moves on.

#include <any>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/UI_ctrl.h"
#include "world/SelectData.h"

namespace engine {
class Animator;
class Button;
class Camera;
class GameObject;
class RectTransform;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine
class Item_SelectItem_UICtrl;
class UIEff_Star_UICtrl;

class SelectUIOne_UICtrl : public UI_ctrl {
 public:
  static constexpr float kHandOverTime = 0.168f;  ///< seconds a closing portrait list holds the next request
  static constexpr float kCancelReach = 3;        ///< a cancel farther than this from the popup also leaves it
  static constexpr int kHintMoves = 3;            ///< joystick moves of one popup that show the selection hint

  // rows
  std::deque<engine::Ref<Item_SelectItem_UICtrl>> SelectItemPool;  ///< closed rows, oldest first
  std::vector<engine::Ref<engine::Toggle>> toggles;                ///< the rows' toggles, in list order
  std::vector<engine::Ref<Item_SelectItem_UICtrl>> ctrlLst;        ///< the rows, in list order
  int CurrToggleIndex = 0;                                         ///< the selected row
  int SelectCount = 0;                                             ///< rows of the list
  int ChangeSelectCount = 0;                                       ///< joystick moves in this popup
  // place
  engine::Vector3 ScenePos;                 ///< world position followed; zero: not followed
  engine::Vector2 pos;                      ///< last local position in Root
  engine::Ref<engine::RectTransform> Root;  ///< the root canvas
  engine::Ref<engine::Camera> UICamera;
  // request
  std::shared_ptr<SelectData> selectData;      ///< the current request
  std::shared_ptr<SelectData> NextSelectData;  ///< held while a portrait list closes; nullptr none
  // widgets
  engine::Ref<engine::Animator> OneAnim;  ///< bool "isHide"
  engine::Ref<engine::Button> Btn_Click;  ///< the bubble's button
  engine::Ref<engine::ToggleGroup> Emp_SelectGroup;
  engine::Ref<engine::GameObject> Emp_Star;  ///< the floor's star row
  std::vector<engine::Ref<engine::Toggle>> StarToggles;
  engine::Ref<engine::GameObject> Img_Three, Img_Two, Img_One;  ///< landscape bubble decoration
  engine::Ref<engine::Button> Emp_TakeCube;                     ///< landscape: the lift's take-cubes button
  engine::Ref<engine::Text> Txt_SelectName, Txt_No;             ///< landscape: its labels
  // stages
  bool isClick = true;      ///< the bubble accepts a confirmation
  bool isOne = true;        ///< prompt stage: no list open
  bool isCloseOne = false;  ///< closing the list also leaves the popup
  bool isAddCom = false;    ///< "UIEvent_Confirm" is heard
  bool isHor = true;        ///< landscape, from the panel manager at creation
  float horTime = 0;        ///< seconds since the portrait list closed
  bool isHorOver = false;   ///< a portrait list is closing; requests wait

  // hooks
  void OnCreated() override;
  void OnFrame() override;
  std::vector<std::string> RequiredViews() const override;

  // called by the panel manager
  /// Shows the popup at a world position for a request.
  void OnSetOne(engine::Vector3 pos, const SelectData& selectData);
  void Leave();                                                      ///< closes the popup
  void ShowStar(int count);                                          ///< lights the first `count` stars of the row
  void ShowStarEff(engine::Ref<UIEff_Star_UICtrl> ctrl, int count);  ///< sends the flying star to slot `count`

  // called by the rows
  engine::Vector3 GetPos() const { return ScenePos; }
  void OnSelectBackPool(const std::string& key, const std::any& udata);

  // bubble and list
  void OnClick();
  void OnConfirm(const std::string& key, const std::any& udata);
  void ShowTwo();
  void InitTwoLister();
  void CheckType();
  void CreateSelectItem(const std::string& EventKey, const std::string& IcoName, const std::string& TypeName,
                        const std::string& Tips, bool IsCost, bool IsClose, bool isAudio, const itemPro* item, bool one,
                        std::optional<std::string> NoCloseTips = std::nullopt);
  void ChangeSelectLinePos(Item_SelectItem_UICtrl& row, int index);
  void ChangeToggle(const std::string& key, const std::any& udata);
  void OnCloseUI(const std::string& key, const std::any& udata);
  void ClearItem(bool isStart);
  void OutTwo();
  void GetNewPos();

  /// The character stopped for the open list, until it moves on.
  engine::Ref<engine::Component> StoppedCharacter() const { return stopped_; }

 private:
  void PlayAudio(const std::string& name);
  void ShowFinger(int finger);
  /// A list that a new request replaces ends as a closed one does, but the bubble stays.
  void EndOpenList();

  bool twoListening_ = false;               ///< the list's three listeners are registered
  engine::Ref<engine::Camera> mainCamera_;  ///< the camera the popup's position is projected with
  engine::Ref<engine::Component> stopped_;
};

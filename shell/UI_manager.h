#pragma once
// The panel manager. Opens panels by name from their templates (or from a
// per-name pool of closed ones), attaches the controller "<name>_UICtrl" found
// by name in the component registry, and closes them again. Also the layout
// decided once at creation (landscape or portrait interface, tablet-shaped
// screen), the four canvas layers, the shared interaction popup, the camera
// flights that hide the interface and the interface-wide flags.
//
// Templates: <panel folder setting> + name + ".json"; in the portrait layout
// every name comes from "vertical/" + name + "_Ver"; in the landscape layout
// "MainUI" and "TeachingUI" come from "Ipad/" + name + "_Ipad" while isIpad().
// A name without a usable template or controller logs an error naming the
// panel and the path, and ShowUIView gives nullptr.
//
// Pooling: "FatherUI", "Item_Task", "UIEff_Buff" and "VideoUI" are destroyed
// on close and made anew on each open, without OnInit. Every other name goes
// back to its pool on close (inactive, keeping its state, parent and place)
// and the oldest one is handed out again, with OnInit, by the next open.
// Panels are held as handles: one destroyed while open or pooled is dropped,
// never handed out again.
//
// The launcher adds it to its own object once the scene holding "UI/Canvas",
// "UI/Canvas_Ver", "UICamera" and "FreeViewBox" exists.

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/SceneSingleton.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
struct Sprite;
}  // namespace engine

class SelectUIOne_UICtrl;
class UIEff_Star_UICtrl;
struct SelectData;

class UI_manager : public SceneSingleton<UI_manager> {
 public:
  // scene
  engine::Ref<engine::GameObject> canvas;        ///< root canvas: "UI/Canvas" (landscape) or "UI/Canvas_Ver"
  engine::Ref<engine::GameObject> rivacyPolicy;  ///< the privacy page, assigned by the scene
  engine::Ref<engine::Transform> ItemCanvas;     ///< layer of world-anchored labels (lowest)
  engine::Ref<engine::Transform> OneCanvas;      ///< layer of the main screen and ordinary panels
  engine::Ref<engine::Transform> TwoCanvas;      ///< layer of full-screen modes
  engine::Ref<engine::Transform> ThreeCanvas;    ///< top layer: rewards, toasts, effects, shop
  engine::Ref<engine::Camera> UICamera;          ///< camera of the scene object "UICamera"

  // interface-wide flags
  bool IsSelectUI = false;                     ///< the main screen is in selection mode
  bool isTaskNavChange = false;                ///< the quest list's navigation target changed
  bool IsLittleGameState = false;              ///< a mini-game is open
  engine::Ref<engine::Transform> FreeViewBox;  ///< bounds of the free camera ("FreeViewBox")
  bool IsSpecialIntoQueue = true;              ///< a special panel is showing; the next special event waits
  bool EventIsMove = true;                     ///< special and floor events may start (false while changing floor)
  bool isHorizontal = true;                    ///< landscape interface (false: portrait)

  // panels
  std::map<int, engine::Ref<UI_ctrl>> m_UIDic;  ///< open panels by their object's instance id
  std::map<std::string, std::deque<engine::Ref<UI_ctrl>>, std::less<>> m_UIPool;  ///< closed panels, oldest first
  engine::Ref<SelectUIOne_UICtrl> SelectUIOne;  ///< the interaction popup, opened on first use
  int InsID = 0;                                ///< instance id of the world object that last opened the popup
  std::map<int, std::array<engine::Vector3, 2>> freeBox;  ///< floor → {world position, scale} of its free-view box
  bool isMoveTarget = false;                              ///< a camera flight is running

  void OnCreated() override;

  // opening and closing
  /// Opens the panel `name`: open, active, under the root canvas (or where it
  /// was closed, when pooled); the caller places it. nullptr when it cannot be made.
  UI_ctrl* ShowUIView(const std::string& name);
  /// Closes an open panel; a panel that is not open (or absent) is ignored.
  void RemoveUIView(engine::Ref<UI_ctrl> ctrl);

  // sprites
  /// "GUI/UIRes/<typeName>/<IcoName>.png" from the resource cache; nullptr when missing.
  std::shared_ptr<const engine::Sprite> GetSprite(const std::string& typeName, const std::string& IcoName);
  /// "GUI/UIRes/<IcoName>.png".
  std::shared_ptr<const engine::Sprite> GetSprite(const std::string& IcoName);

  // interaction popup
  /// Shows the popup at the world position `pos` for `selectData`, owned by the world object `InsId`.
  void ShowOne(engine::Vector3 pos, const SelectData& selectData, int InsId);
  /// Closes the popup when `insId` owns it; "UIEvent_CloseStarEff" in every case.
  void OneLeave(int insId);
  void ShowStar(int count);
  void ShowStarEff(engine::Ref<UIEff_Star_UICtrl> ctrl, int count);

  // feedback and visibility
  /// Level-up sound and effect (on the top layer at the origin for 2.5 s).
  void ShowNorEff();
  /// Shows or hides (by scale) OneCanvas, ItemCanvas, ThreeCanvas when `isThree`
  /// and the popup; TwoCanvas is never touched.
  void CloseOrOpen(bool isOpen, bool isThree);
  /// Flies the follow camera to `value`, rests `time` seconds of game time, flies
  /// back; the interface is hidden meanwhile. Ignored while a flight runs.
  void CameraMove(engine::Ref<engine::Transform> value, float time);
  /// The free-view box of floor 1..6: {world position, scale}; zeros (and a warning) for another floor.
  std::array<engine::Vector3, 2> GetFreeBox(int floor) const;
  void ShowRivacyPolicy();

  // layout
  bool isIpad() const;          ///< tablet-shaped for the current layout
  bool IsIpadAndNoHor() const;  ///< portrait layout and isIpad()
  bool isLiuhai() const;        ///< notched screen
  /// Waits 0.2 s and ends; shows nothing. Started by the layout check on portrait-shaped screens.
  engine::Routine ShowSplashAd();

  // every panel
  void ShowAllUI();       ///< open panels to scale 1
  void HideAllUI();       ///< open panels to scale 0
  void RemoveAllViews();  ///< destroys every direct child of the root canvas; the maps stay as they are

 private:
  friend struct UI_managerTestAccess;  // tests finish a camera flight the stand-in camera never ends

  void CheckHorOrVer();
  void SetFreeBox();
  /// The template path of `name` in the current layout.
  std::string PanelPath(const std::string& name) const;
  /// A pooled panel, else a new one; then OnInit (not for the always-destroyed names).
  UI_ctrl* InstantiateObj(const std::string& path, const std::string& name);
  /// A new panel from its template with its controller attached, entered as open.
  UI_ctrl* GetUICtrl(const std::string& path, const std::string& name);
  void MoveOver();    ///< the rest at the flight's target is over: back to the avatar
  void ShowCanvas();  ///< the camera is back: the interface shows again
};

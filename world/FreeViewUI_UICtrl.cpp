/*
 * Lets the player pan the camera by dragging, within a box chosen for the current floor. Init
 * places the box, puts the camera under it and shows a first-time hint; each drag is rotated,
 * limited at the box's faces and passed to RoleCamera. Leave undoes the camera setup, reports the
 * quest step and removes the view.
 */
#include "world/FreeViewUI_UICtrl.h"

#include <cmath>
#include <numbers>

#include "data/ConfigMgr.h"
#include "data/GData.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "progress/QuestMgr.h"
#include "progress/TeachingUI_UICtrl.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/LanguageMgr.h"
#include "shell/Lister.h"
#include "shell/UI_manager.h"
#include "world/PanelText.h"
#include "world/RoleCamera.h"

REGISTER_COMPONENT(FreeViewUI_UICtrl)

using panel_text::WidgetOf;

namespace {
constexpr const char* kShowFreeView = "isShowFreeView";
constexpr const char* kFinger = "Img_Finger";
constexpr int kLeaveKey = 100103;
constexpr int kTeachingStep = 1;
constexpr float kFace = 0.5f;  ///< the box's faces in its local coordinates

GData& Record() { return ConfigMgr::Instance()._gdata; }
}  // namespace

void FreeViewUI_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  // This may find no camera yet; Init asks RoleCamera::Instance() in that case.
  roleCamera = panel_text::Existing<RoleCamera>();
  if (const UI_manager* ui = panel_text::Existing<UI_manager>()) UICamera = ui->UICamera;
  rockerRoot = View("Emp_RockerCtrl");
  Txt_Leave = WidgetOf<engine::Text>(View("Txt_Leave"));
  if (engine::Text* text = Txt_Leave.Get()) text->text = LanguageMgr::Instance().GetString(kLeaveKey);
  Btn_LeaveClass = WidgetOf<engine::Button>(View("Btn_LeaveClass"));
  add_button_listener("Btn_LeaveClass", [this] { Leave(); });
  Txt_Tips = WidgetOf<engine::Text>(View("Txt_Tips"));
  if (engine::GameObject* pad = rockerRoot.Get()) {
    // The touch area gets a Lister that passes presses and drags on to this view, whose pointer
    // the callbacks capture.
    Lister& forwarder = pad->AddComponent<Lister>();
    forwarder.downAction = [this](const engine::PointerEventData& e) { OnTouchDown(e); };
    forwarder.dragAction = [this](const engine::PointerEventData& e) { OnDrag(e); };
    RockerLister = &forwarder;
  }
}

std::vector<std::string> FreeViewUI_UICtrl::RequiredViews() const {
  return {"Emp_RockerCtrl", "Txt_Leave", "Btn_LeaveClass", "Txt_Tips", kFinger};
}

void FreeViewUI_UICtrl::Init(bool teacher) {
  UI_manager& ui = UI_manager::Instance();
  GData& record = Record();
  engine::Transform* box = ui.FreeViewBox.Get();
  if (roleCamera.Get() == nullptr) roleCamera = &RoleCamera::Instance();
  RoleCamera* camera = roleCamera.Get();
  if (box != nullptr) {
    // The box is placed and scaled before the camera goes under it. Moving it afterwards would
    // carry the camera along, and CheckMove measures the camera in this box's local coordinates.
    const auto [position, scale] = ui.GetFreeBox(record.CurMapLayer);
    box->SetPosition(position);
    box->SetLocalScale(scale);
    if (camera != nullptr) camera->transform().SetParent(box, true);
  }
  if (camera != nullptr) camera->isFreeView = true;
  isTeacher = teacher;
  engine::GameObject* finger = View(kFinger);
  // The hint depends on orientation: the finger image when not horizontal, otherwise the teaching
  // view. If that view is not obtained, the hint is skipped, yet the record is still marked below,
  // so it is not tried again.
  if (!record.GetIsOver(kShowFreeView)) {
    if (!ui.isHorizontal) {
      panel_text::SetActive(finger, true);
    } else if (auto* tips = dynamic_cast<TeachingUI_UICtrl*>(ui.ShowUIView("TeachingUI"))) {
      tips->Init(kTeachingStep);
      if (engine::Transform* layer = ui.TwoCanvas.Get()) tips->transform().SetParent(layer, false);
      tips->SetUISize();
    }
  } else {
    panel_text::SetActive(finger, false);
  }
  record.SetIsOver(kShowFreeView, true);
}

void FreeViewUI_UICtrl::Leave() {
  GData& record = Record();
  QuestMgr::Instance().UpdateInteractionQuest("PlayTeacher", nullptr, record.CurMapLayer);
  RoleCamera* camera = roleCamera.Get();
  if (camera != nullptr) camera->isFreeView = false;
  UI_manager::Instance().CloseOrOpen(true, true);
  // Only a visit that Init was told came from the teacher announces its end.
  if (isTeacher) EventMgr::Instance().Emit(GameEventConst::GameEvent_PlayTeacherEnd);
  if (camera != nullptr) camera->transform().SetParent(nullptr, true);
  // Removal comes last because the lines above still read this view's members.
  UI_manager::Instance().RemoveUIView(this);
}

void FreeViewUI_UICtrl::OnTouchDown(const engine::PointerEventData& eventData) {
  // With more than one finger down, neither a press nor a drag is handled.
  if (engine::Input::touchCount() > 1) return;
  OnClickDownPos = eventData.position;
  if (!UI_manager::Instance().isHorizontal) panel_text::SetActive(View(kFinger), false);
}

void FreeViewUI_UICtrl::OnDrag(const engine::PointerEventData& eventData) {
  if (engine::Input::touchCount() > 1) return;
  RoleCamera* camera = roleCamera.Get();
  // The start point moves along at the end of each drag event, so this is the movement since the
  // last event, not since the press.
  m_RockerDir = Turn(eventData.position - OnClickDownPos);
  if (camera != nullptr) {
    // The limit looks at the position before the step, so a step may end slightly beyond a face.
    // From there further outward movement is cut, while inward movement still passes.
    m_RockerDir = CheckMove(m_RockerDir, camera->transform().localPosition());
    const float step = static_cast<float>(engine::Time::deltaTime()) * kPanSpeed;
    camera->CtrlCamera(m_RockerDir.x * step, m_RockerDir.y * step);
  }
  OnClickDownPos = eventData.position;
}

engine::Vector2 FreeViewUI_UICtrl::Turn(engine::Vector2 drag) {
  // A plain rotation that keeps the drag's length; with an angle of 90 degrees, (1, 0) would
  // become (0, 1).
  const float angle = kDragAngle * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {drag.x * c - drag.y * s, drag.x * s + drag.y * c};
}

engine::Vector2 FreeViewUI_UICtrl::CheckMove(engine::Vector2 dir, engine::Vector3 local) {
  if (std::fabs(local.x) < kFace && std::fabs(local.z) < kFace) return dir;
  // The drag's y runs along the box's z axis. At local x 0.1 and z 0.6, a move of (3, 2) becomes
  // (3, 0), so the camera slides along the face, while (3, -2) passes unchanged.
  if ((local.z >= kFace && dir.y > 0) || (local.z <= -kFace && dir.y < 0)) dir.y = 0;
  if ((local.x >= kFace && dir.x > 0) || (local.x <= -kFace && dir.x < 0)) dir.x = 0;
  return dir;
}

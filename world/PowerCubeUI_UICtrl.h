#pragma once
// The energy-cube panel ("PowerCubeUI"): summons an energy cube on an empty
// energy-cube slot after a rewarded video. The opener binds the slot.
//
// The reward builds the slot the video was asked for, and only while the
// panel is still open and bound to it: a panel bound to another slot since
// builds nothing for the old video.

#include <string>
#include <vector>

#include "engine/Object.h"
#include "online/AdMgr.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class MapCreator;

class PowerCubeUI_UICtrl : public UI_ctrl {
 public:
  // widgets
  engine::Ref<MapCreator> mapCreator;  ///< the bound energy-cube slot
  engine::Ref<engine::Button> Btn_Close;
  engine::Ref<engine::Button> Btn_GetReward;
  engine::Ref<engine::Button> Img_Black;  ///< the dark backdrop
  engine::Ref<engine::Text> Txt_Gold;
  engine::Ref<engine::Text> Txt_GetValue;
  engine::Ref<engine::Text> Txt_EventName;

  void OnCreated() override;
  void OnInit() override;
  void OnClosed() override;
  std::vector<std::string> RequiredViews() const override;

  // set-up
  void SetInit(engine::Ref<MapCreator> slot);  ///< binds the energy-cube slot (or none) and loads its model

  // actions
  void BuildCube();                          ///< asks for the video (only with a bound slot)
  void Build(engine::Ref<MapCreator> slot);  ///< the video's reward for `slot`

 private:
  void Close();

  AdRequestId videoRequest_ = 0;  ///< the video whose reward is still due; 0 for none
};

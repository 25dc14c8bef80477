#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include "engine/Object.h"
#include "shell/UI_ctrl.h"

struct DClassRoom;
class Teacher;

class TeacherAdvancedUI_UICtrl : public UI_ctrl {
 public:
  // set-up
  /// Starts teacher advancement for that classroom
  void IniData(engine::Ref<Teacher> teacher, DClassRoom* dClassRoom);
};

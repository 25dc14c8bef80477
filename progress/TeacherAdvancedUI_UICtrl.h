#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include "engine/Component.h"
#include "engine/Object.h"

struct DClassRoom;
class Teacher;

class TeacherAdvancedUI_UICtrl : public engine::Component {
 public:
  // set-up
  /// Starts teacher advancement for that classroom
  void IniData(engine::Ref<Teacher> teacher, DClassRoom* dClassRoom);
};

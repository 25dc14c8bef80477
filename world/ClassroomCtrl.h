#pragma once
// Stand-in until the school world is built: the fields callers use so far.
// The scene component of one classroom of the loaded floor.

#include "engine/Component.h"

struct DClassRoom;

class ClassroomCtrl : public engine::Component {
 public:
  // record
  DClassRoom* CurrClassroom = nullptr;  ///< the classroom's record, held by its floor record; nullptr for none
};

#pragma once
// Stand-in until the school world is built: the fields callers use so far.

#include "engine/Component.h"
#include "engine/Object.h"

struct DClassRoom;
class Teacher;

class MapCreator : public engine::Component {
 public:
  // classroom
  engine::Ref<Teacher> teacher;     ///< the lectern's teacher figure
  DClassRoom* ClassRoom = nullptr;  ///< the slot's classroom record, held by its floor record
};

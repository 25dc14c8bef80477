#pragma once
// Stand-in until the school world is built: the fields callers use so far.

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

struct DClassRoom;
class Teacher;

class MapCreator : public engine::Component {
 public:
  // classroom
  engine::Ref<Teacher> teacher;     ///< the lectern's teacher figure
  DClassRoom* ClassRoom = nullptr;  ///< the slot's classroom record, held by its floor record

  /// The scene path of the slot's classroom, "Floor_{0}/_{0}_0{1}_001" (floor, classroom; the "0" is
  /// literal, so classroom 10 reads "_1_010_001"); empty while the slot has no classroom record.
  std::string GetClassPath() const;
};

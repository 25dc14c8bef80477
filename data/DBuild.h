#pragma once
// The save record of one construction site of a classroom, kept in the
// classroom's buildingItemList under its uid.

#include <string>

#include "engine/Fields.h"

struct DBuild {
  std::string uid;
  int num = 0;  ///< cubes still needed

  ENGINE_FIELDS(DBuild, uid, num)
};

#pragma once
// The save record of one built item of a classroom, kept in the classroom's
// buildItemList under its uid (the item slot's name, "_1_00_301").

#include <string>

#include "engine/Fields.h"

struct DItem {
  std::string uid;
  int lv = 1;
  int maxLv = 0;                ///< the item's "itemPro" maxLevel; 0 for an item without levels
  bool is_have_teacher = true;  ///< a lectern: its teacher is present
  bool is_fire = false;         ///< burning (fire event)
  int starCount = 0;            ///< the item's star 0..3, from its level row
  int itemTypeSec = 0;          ///< the item's "itemPro" itemTypeSec

  ENGINE_FIELDS(DItem, uid, lv, maxLv, is_have_teacher, is_fire, starCount, itemTypeSec)
};

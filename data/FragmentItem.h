#pragma once
// A skin-fragment prize of the turntable and the reward boxes. Not stored.

#include <string>

#include "engine/Fields.h"

struct FragmentItem {
  int GoodsId = 0;    ///< goods id of the skin
  std::string value;  ///< the skin's icon name

  ENGINE_FIELDS(FragmentItem, GoodsId, value)
};

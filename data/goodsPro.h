#pragma once
// Row of "goodsPro": the effects that owning a goods grants. The row with id
// n is element n - 1, so the ids run 1, 2, 3, ... in file order.

#include "engine/Fields.h"

struct goodsPro {
  int id = 0;
  int type1 = 0;     ///< first effect kind (a GoodsAddInfo value)
  int type1ver = 0;  ///< its value in percent
  int type2 = 0;     ///< second effect kind; 0 none
  int type2ver = 0;  ///< its value in percent

  ENGINE_FIELDS(goodsPro, id, type1, type1ver, type2, type2ver)
};

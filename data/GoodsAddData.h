#pragma once
// The summed effect of one goods-effect kind over the owned skins. Not stored:
// the configuration manager rebuilds its effects at every start.

#include "data/GoodsAddInfo.h"

struct GoodsAddData {
  GoodsAddInfo GoodsType{};  ///< left at 0: the dictionary holding the record is keyed by the kind
  int AddData = 0;           ///< percent

  void AddGoodsData(int n) { AddData += n; }
};

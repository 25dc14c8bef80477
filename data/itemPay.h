#pragma once
// Row of "itemPay": one level of a facility level curve. The pair
// {itemGoldType, itemLevel} is unique (the facility-level index's key).

#include "data/CsvText.h"
#include "engine/Fields.h"

struct itemPay {
  CsvText id;
  int itemGoldType = 0;    ///< the curve; an itemPro row names its curve the same way
  int itemLevel = 0;       ///< facility level the row describes
  double updateGold = 0;   ///< gold to upgrade to this level (row L + 1 prices L -> L + 1), before discounts
  double npcMakeGold = 0;  ///< gold per payout at this level, before the facility's npcMakeGoldX
  int starLevel = 0;       ///< stars shown at this level; also the star band key
  int tempA = 0;           ///< not read

  ENGINE_FIELDS(itemPay, id, itemGoldType, itemLevel, updateGold, npcMakeGold, starLevel, tempA)
};

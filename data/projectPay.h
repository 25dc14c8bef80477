#pragma once
// Row of "projectPay": one level of a research cost group. Within a group, in
// file order, the position is the research level - 1.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct projectPay {
  CsvText id;
  int payID = 0;           ///< cost group; a projectPro row names its group the same way
  int projectLevel = 0;    ///< research level the row describes
  double payGold = 0;      ///< gold to research this level; past the last row: its payGold x 1.3 per level beyond
  int increaseFactor = 0;  ///< percent this level adds; level L's effect is the sum of the first L rows / 100
  int searchTime = 0;      ///< base research time in seconds, before research-speed effects
  CsvText unlockLv;        ///< player level needed, as decimal text (parsed by the reader)

  ENGINE_FIELDS(projectPay, id, payID, projectLevel, payGold, increaseFactor, searchTime, unlockLv)
};

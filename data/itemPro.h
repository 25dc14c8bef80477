#pragma once
// Row of "itemPro": one buildable facility slot. The id is the slot object's
// name in the floor scene ("_1_00_301": floor, two-digit classroom, number;
// classroom 00 holds the slots outside the classrooms).

#include "data/CsvText.h"
#include "engine/Fields.h"

struct itemPro {
  // where it stands
  CsvText id;
  int floorID = 0;      ///< floor 1..6
  int classID = 0;      ///< classroom of the floor
  int itemType = 0;     ///< 1 fitting that pays per use, 2 decoration (extra classroom gold), 3 and 5 never built
  int itemTypeSec = 0;  ///< 1 study fitting, 6 teacher's lectern (levels from "teacher"), 2..5 further fittings

  // texts
  CsvText itemNameNote;  ///< annotation for the table's authors; not read
  CsvText itemDesNote;   ///< annotation; not read
  int itemName = 0;      ///< language id of the name
  int itemDes = 0;       ///< language id of the description

  // building
  double buildPay = 0;    ///< gold cost of building it, before discounts
  CsvText frontItem;      ///< id of the facility to build first; "0" none
  int buildBoxCount = 0;  ///< material cubes the construction needs
  int maxLevel = 0;       ///< highest level; 0 for a facility without levels
  CsvText colour1;        ///< first cube colour, hex text without '#' ("FFFFFF")
  CsvText colour2;        ///< second cube colour
  CsvText colour3;        ///< third cube colour (the cargo lift picks one of the three per cube)
  CsvText effectsName;    ///< effect shown at the facility on an upgrade

  // use
  int playerExType = 0;  ///< how the avatar and the popup treat the slot
  int npcExType = 0;     ///< how characters use the slot
  int npcExtime = 0;     ///< seconds between two payouts of one use (divided by the use animation's speed)
  int npcExCount = 0;    ///< payouts in one use

  // level curve
  int itemGoldType = 0;  ///< "itemPay" curve; 0 none
  int updateGoldX = 0;   ///< percent applied to the curve's updateGold (100 unchanged)
  int npcMakeGoldX = 0;  ///< percent applied to the curve's npcMakeGold (100 unchanged)

  ENGINE_FIELDS(itemPro, id, floorID, classID, itemType, itemTypeSec, itemNameNote, itemDesNote, itemName, itemDes,
                buildPay, frontItem, buildBoxCount, maxLevel, colour1, colour2, colour3, effectsName, playerExType,
                npcExType, npcExtime, npcExCount, itemGoldType, updateGoldX, npcMakeGoldX)
};

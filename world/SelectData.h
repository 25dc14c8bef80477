#pragma once
// A request to open the interaction popup: what asks, for which item, built or not.

#include "engine/Component.h"
#include "engine/Object.h"

struct itemPro;
class MapCreator;

struct SelectData {
  int TypeID = 0;                        ///< the request type
  const itemPro* CurrItemPro = nullptr;  ///< the slot's item; nullptr for none
  bool IsBuild = false;
  int CurrBuildLevel = -1;              ///< -1 when there is no item
  engine::Ref<MapCreator> mapCreator;   ///< the slot that asked, or none
  engine::Ref<engine::Component> Data;  ///< the character that asked (teacher or student), or none

  /// Stores the six values; a built item's playerExType picks the type (and some kinds drop the
  /// slot), an unbuilt energy cube asks for type 15. Without an item the type stays.
  void SetData(int typeId, const itemPro* item, bool isBuild, int buildLevel, engine::Ref<MapCreator> creator,
               engine::Ref<engine::Component> data);
};

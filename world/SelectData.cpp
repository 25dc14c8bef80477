/*
 * Fills a popup request and the options listed for it. A request starts with the caller's type,
 * which the item's playerExType and build state may then replace, so the popup has to go by the
 * stored type. An option takes its texts and flags as given and holds the request it belongs to.
 */
#include "world/SelectData.h"

#include <utility>

#include "data/itemPro.h"

namespace {
constexpr int kCubeOffer = 15;   ///< an unbuilt energy cube
constexpr int kEnergyCube = 10;  ///< playerExType of the energy cube
}  // namespace

void SelectData::SetData(int typeId, const itemPro* item, bool isBuild, int buildLevel, engine::Ref<MapCreator> creator,
                         engine::Ref<engine::Component> data) {
  TypeID = typeId;
  CurrItemPro = item;
  IsBuild = isBuild;
  CurrBuildLevel = buildLevel;
  mapCreator = creator;
  Data = data;
  if (item == nullptr) return;
  if (!isBuild) {
    if (item->playerExType == kEnergyCube) TypeID = kCubeOffer;
    return;
  }
  // {type, slot kept} by playerExType; 5, 7 and above 11 keep their own number.
  switch (item->playerExType) {
    // playerExType and the request types are separate numberings: a built item with 4 asks for
    // type 7, one with 10 for type 16. Every branch here overrides the caller's typeId.
    case 0:
    case 1:
      TypeID = 1;
      break;
    case 2:
      TypeID = 2;
      mapCreator = {};
      break;
    case 3:
      TypeID = 3;
      break;
    case 4:
      TypeID = 7;
      break;
    case 6:
      TypeID = 6;
      mapCreator = {};
      break;
    case 8:
      TypeID = 10;
      break;
    case 9:
      TypeID = 12;
      mapCreator = {};
      break;
    case 10:
      TypeID = 16;
      break;
    case 11:
      TypeID = 17;
      mapCreator = {};
      break;
    default:
      TypeID = item->playerExType;
      break;
  }
}

void SelectItemData::SetData(std::string eventKey, std::string icoName, std::string typeName, std::string tips,
                             std::optional<std::string> noCloseTips, bool isCost, bool isClose, bool audio, bool one,
                             const struct itemPro* item, std::shared_ptr<SelectData> request) {
  EventKey = std::move(eventKey);
  IcoName = std::move(icoName);
  TypeName = std::move(typeName);
  Tips = std::move(tips);
  NoCloseTips = std::move(noCloseTips);
  IsCost = isCost;
  IsClose = isClose;
  isAudio = audio;
  isOne = one;
  itemPro = item;
  // Only the pointer moves; the record is not copied, so a level changed through one row is seen
  // by the others.
  selectData = std::move(request);
}

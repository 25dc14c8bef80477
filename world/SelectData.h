#pragma once
// A request to open the interaction popup (what asks, for which item, built or
// not) and one option of its list. The popup copies a request into a shared
// record when it opens, and every option row of that list points at the same
// record, so an upgrade through a row raises the level the next list starts from.

#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

struct itemPro;
class MapCreator;

struct SelectData {
  int TypeID = 0;                        ///< the request type (SelectTwoType)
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

/// The request types and who asks for them.
struct SelectTwoType {
  static constexpr int Goods = 1;             ///< an item slot
  static constexpr int Reception = 2;         ///< a built reception
  static constexpr int Platform = 3;          ///< a built lectern
  static constexpr int TakeCube = 4;          ///< the floor's cargo lift
  static constexpr int OpenBox = 5;           ///< a gift box
  static constexpr int ChangeFloor = 6;       ///< a built lift
  static constexpr int Research = 7;          ///< a built research building
  static constexpr int CrazyTeacher = 8;      ///< a berserk teacher (Data)
  static constexpr int CrazyStudent = 9;      ///< a berserk student (Data)
  static constexpr int Helicopter = 10;       ///< a built VIP pad
  static constexpr int BuildFire = 11;        ///< nothing asks; no option
  static constexpr int DroneBox = 12;         ///< a built drone pad
  static constexpr int TheKingOfFire = 13;    ///< nothing asks
  static constexpr int Ice = 14;              ///< a frozen student (Data)
  static constexpr int Cube = 15;             ///< an unbuilt energy cube
  static constexpr int TeacherAdvanced = 16;  ///< a built energy cube
  static constexpr int MiniGameBallon = 17;   ///< a built balloon room
  static constexpr int NpcTalk = 18;          ///< the visiting balloon girl
};

/// One option of the popup's list, owned by its row.
struct SelectItemData {
  std::string EventKey;                     ///< the action key the row pays and acts by
  std::string IcoName;                      ///< sprite name in the folder "SelectTwo"
  std::string TypeName;                     ///< title
  std::string Tips;                         ///< description; counted options format {0} current, {1} maximum
  std::optional<std::string> NoCloseTips;   ///< an extra line above the description, or none
  bool IsCost = false;                      ///< costs gold
  bool IsClose = false;                     ///< confirming closes the list
  bool isAudio = false;                     ///< paid with a rewarded video
  bool isOne = false;                       ///< paid: one price (true) or counted against a maximum
  const struct itemPro* itemPro = nullptr;  ///< the item the option is about, or none
  std::shared_ptr<SelectData> selectData;   ///< the request the option belongs to

  void SetData(std::string eventKey, std::string icoName, std::string typeName, std::string tips,
               std::optional<std::string> noCloseTips, bool isCost, bool isClose, bool audio, bool one,
               const struct itemPro* item, std::shared_ptr<SelectData> request);
};

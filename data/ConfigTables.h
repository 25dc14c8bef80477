#pragma once
// The configuration tables loaded at start-up, in their fixed load order: the
// table name (also the file name under "Excels/") and the record type of its
// rows. The loader iterates this list; "BulletConfig" has a record but is
// never loaded, so it is not here.
//
//   ForEachConfigTable([&]<class Row>(ConfigTable<Row> table) { Load<Row>(table.name); });

#include <cstddef>
#include <string_view>
#include <tuple>

#include "data/FDdrones.h"
#include "data/FDstudent.h"
#include "data/achievements.h"
#include "data/acrewbox.h"
#include "data/babayy.h"
#include "data/floor.h"
#include "data/gameEvent.h"
#include "data/goodsPro.h"
#include "data/goodsShop.h"
#include "data/incomeRewards.h"
#include "data/itemPay.h"
#include "data/itemPro.h"
#include "data/language.h"
#include "data/mgBallLevel.h"
#include "data/mgBallReward.h"
#include "data/mgBallSpell.h"
#include "data/mgRating.h"
#include "data/playerLevel.h"
#include "data/projectPay.h"
#include "data/projectPro.h"
#include "data/quest.h"
#include "data/recruitTeacher.h"
#include "data/talkNote.h"
#include "data/teacher.h"

/// One loaded table: its name and, as the template argument, its row type.
template <class Row>
struct ConfigTable {
  using Record = Row;
  std::string_view name;
};

inline constexpr auto kConfigTables = std::make_tuple(
    ConfigTable<FDdrones>{"FDdrones"}, ConfigTable<FDstudent>{"FDstudent"}, ConfigTable<itemPay>{"itemPay"},
    ConfigTable<itemPro>{"itemPro"}, ConfigTable<projectPay>{"projectPay"}, ConfigTable<projectPro>{"projectPro"},
    ConfigTable<teacher>{"teacher"}, ConfigTable<quest>{"quest"}, ConfigTable<gameEvent>{"gameEvent"},
    ConfigTable<struct floor>{"floor"}, ConfigTable<babayy>{"babayy"}, ConfigTable<recruitTeacher>{"recruitTeacher"},
    ConfigTable<playerLevel>{"playerLevel"}, ConfigTable<language>{"language"}, ConfigTable<goodsShop>{"goodsShop"},
    ConfigTable<mgRating>{"mgRating"}, ConfigTable<talkNote>{"talkNote"}, ConfigTable<goodsPro>{"goodsPro"},
    ConfigTable<mgBallLevel>{"mgBallLevel"}, ConfigTable<mgBallSpell>{"mgBallSpell"},
    ConfigTable<achievements>{"achievements"}, ConfigTable<acrewbox>{"acrewbox"},
    ConfigTable<incomeRewards>{"incomeRewards"}, ConfigTable<mgBallReward>{"mgBallReward"});

inline constexpr std::size_t kConfigTableCount = std::tuple_size_v<decltype(kConfigTables)>;

/// Calls f(ConfigTable<Row>) for each loaded table, in load order.
template <class F>
constexpr void ForEachConfigTable(F&& f) {
  std::apply([&](const auto&... table) { (f(table), ...); }, kConfigTables);
}

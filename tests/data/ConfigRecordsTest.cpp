// <cmath> before the records on purpose: the row type `floor` must live beside
// the function ::floor (see data/floor.h).
#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "data/BulletConfig.h"
#include "data/ConfigTables.h"
#include "data/SystemConfigData.h"
#include "engine/Fields.h"

static_assert(std::is_class_v<struct floor>, "the row type is reached with its class key");
static_assert(std::is_same_v<decltype(floor(2.5)), double>, "a call of floor still rounds");

namespace {

// The record's own class name as the compiler spells it, to hold it against
// the table name it is listed under.
template <class T>
constexpr std::string_view ClassName() {
  std::string_view text = __PRETTY_FUNCTION__;  // "... [with T = itemPro; ...]" or "... [T = itemPro]"
  const auto start = text.find("T = ") + 4;
  const auto end = text.find_first_of(";]", start);
  return text.substr(start, end - start);
}

template <class Row>
std::vector<std::string_view> FieldNames() {
  return std::apply([](const auto&... field) { return std::vector<std::string_view>{field.name...}; }, Row::Fields());
}

template <class Row>
void CheckFieldNames(std::string_view record) {
  std::set<std::string_view> seen;
  for (const auto name : FieldNames<Row>()) {
    EXPECT_FALSE(name.empty()) << record;
    EXPECT_TRUE(seen.insert(name).second) << record << ": field '" << name << "' is listed twice";
  }
}

}  // namespace

TEST(ConfigRecordsTest, EveryRecordListsItsFieldsOnceAndTheTablesLoadInOrder) {
  constexpr std::array<std::string_view, 24> kLoadOrder = {
      "FDdrones",    "FDstudent",   "itemPay",      "itemPro",  "projectPay",    "projectPro",
      "teacher",     "quest",       "gameEvent",    "floor",    "babayy",        "recruitTeacher",
      "playerLevel", "language",    "goodsShop",    "mgRating", "talkNote",      "goodsPro",
      "mgBallLevel", "mgBallSpell", "achievements", "acrewbox", "incomeRewards", "mgBallReward"};
  static_assert(kConfigTableCount == kLoadOrder.size());

  std::vector<std::string_view> names;
  ForEachConfigTable([&]<class Row>(ConfigTable<Row> table) {
    names.push_back(table.name);
    EXPECT_EQ(ClassName<Row>(), table.name) << "the record of a table is named as the table";
    CheckFieldNames<Row>(table.name);
    // The loader files each row under its key column.
    const auto fields = FieldNames<Row>();
    EXPECT_TRUE(std::find(fields.begin(), fields.end(), "id") != fields.end() ||
                std::find(fields.begin(), fields.end(), "key") != fields.end())
        << table.name << " has no key column";
  });
  CheckFieldNames<BulletConfig>("BulletConfig");
  CheckFieldNames<SystemConfigData>("SystemConfigData");

  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size()) << "a table is listed twice";
  EXPECT_TRUE(std::equal(names.begin(), names.end(), kLoadOrder.begin(), kLoadOrder.end()))
      << "the tables are not in their load order";
}

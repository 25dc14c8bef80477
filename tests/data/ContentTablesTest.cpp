// The shipped tables under assets/AssetsPackage/Excels (written by
// tools/gen_content.py): every loaded table binds onto its record, and the
// rows that point at other rows find them.
#include <cmath>  // before the records: the row type `floor` lives beside ::floor
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/BulletConfig.h"
#include "data/ConfigTables.h"
#include "data/CsvBinder.h"
#include "data/CsvReaderByString.h"
#include "data/SystemConfigData.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "support/TestWorld.h"

namespace {

std::string IdText(const std::string& id) { return id; }
std::string IdText(int id) { return engine::NumberText::Int(id); }

std::optional<std::string> TableText(std::string_view table) {
  return engine::Resources::LoadText("AssetsPackage/Excels/" + std::string(table));
}

/// The bound records of table T, one store per record type.
template <class T>
CsvRecords<T>& Store() {
  static CsvRecords<T> store;
  return store;
}

/// Binds a shipped table; an empty string on success, else why it failed.
template <class T>
std::string Bind(std::string_view table) {
  Store<T>() = CsvRecords<T>{};
  const auto text = TableText(table);
  if (!text) return "missing";
  try {
    const CsvReaderByString reader(*text);
    if (const auto failure = BindCsvRecords(reader, Store<T>())) {
      return "line " + engine::NumberText::Int(failure->line) + ", column " + failure->columnName + ": " +
             failure->message;
    }
  } catch (const std::exception& error) {
    return error.what();
  }
  return Store<T>().rows.empty() ? "no records" : "";
}

template <class T>
const std::vector<const T*>& Rows() {
  return Store<T>().rows;
}

template <class T>
std::set<std::string> Ids() {
  std::set<std::string> ids;
  for (const T* row : Rows<T>()) ids.insert(IdText(row->id));
  return ids;
}

class ContentTables : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    ForEachConfigTable([&]<class Row>(ConfigTable<Row> table) {
      const std::string failure = Bind<Row>(table.name);
      EXPECT_EQ(failure, "") << table.name;
    });
  }
};

TEST_F(ContentTables, EveryLoadedTableBindsOntoItsRecord) {
  std::size_t bound = 0;
  ForEachConfigTable([&]<class Row>(ConfigTable<Row>) { bound += Rows<Row>().empty() ? 0 : 1; });
  EXPECT_EQ(bound, kConfigTableCount);
  // the never-loaded table still ships small and well-formed
  EXPECT_EQ(Bind<BulletConfig>("BulletConfig"), "");
  EXPECT_LE(Rows<BulletConfig>().size(), 5u);
}

TEST_F(ContentTables, SystemConfigurationStartsANewPlayerWith50Gold) {
  const auto text = engine::Resources::LoadText("AssetsPackage/Excels/SystemConfigData");
  ASSERT_TRUE(text);
  SystemConfigData config;
  ASSERT_TRUE(SystemConfigData::Load(*text, "SystemConfigData.txt", config));
  EXPECT_EQ(config.InitGold, 50.0);
  ASSERT_EQ(config.FloorStartQuest.size(), 5u);
  ASSERT_EQ(config.SpecialCDTime.size(), 2u);
  ASSERT_EQ(config.BossCDTime.size(), 2u);
  ASSERT_EQ(config.GuaranteedAmount.size(), 6u);
  // the tutorial's first build is affordable from the start
  ASSERT_FALSE(Rows<itemPro>().empty());
  const itemPro* first = Rows<itemPro>().front();
  EXPECT_EQ(first->floorID, 1);
  EXPECT_EQ(first->frontItem, "0");
  EXPECT_LE(first->buildPay, config.InitGold);
  const auto quests = Ids<quest>();
  for (const auto& id : config.FloorStartQuest) EXPECT_TRUE(quests.count(id)) << "floor start quest " << id;
}

// Tables read by position: floor n is row n - 1, goods effect n is row n - 1,
// income milestones rise row by row.
TEST_F(ContentTables, PositionalTablesAreInTheirOrder) {
  const auto& floors = Rows<struct floor>();
  ASSERT_EQ(floors.size(), 6u);
  for (std::size_t i = 0; i < floors.size(); ++i) EXPECT_EQ(floors[i]->id, IdText(int(i + 1))) << "floor row " << i;
  const auto& effects = Rows<goodsPro>();
  for (std::size_t i = 0; i < effects.size(); ++i) EXPECT_EQ(effects[i]->id, int(i + 1)) << "goodsPro row " << i;
  const auto& milestones = Rows<incomeRewards>();
  for (std::size_t i = 1; i < milestones.size(); ++i)
    EXPECT_GT(milestones[i]->incomeNeeds, milestones[i - 1]->incomeNeeds) << "milestone " << i;
  EXPECT_FALSE(Rows<mgBallSpell>().empty());
}

// A floor opens with 25 students: every floor prices at least 25, and its
// capacity research (function 1) lifts the starting cap of 10 that far.
TEST_F(ContentTables, EveryFloorCanHoldTheStudentsItsUnlockNeeds) {
  for (int floor = 1; floor <= 6; ++floor) {
    int students = 0;
    for (const FDstudent* row : Rows<FDstudent>()) students += row->floorID == floor ? 1 : 0;
    EXPECT_GE(students, 25) << "floor " << floor;
    const projectPro* capacity = nullptr;
    for (const projectPro* row : Rows<projectPro>())
      if (row->floorID == floor && row->projectFunction == 1) capacity = row;
    ASSERT_NE(capacity, nullptr) << "floor " << floor;
    int cap = 10;
    int level = 0;
    for (const projectPay* row : Rows<projectPay>())
      if (row->payID == capacity->payID && level++ < capacity->maxLevel) cap += row->increaseFactor / 100;
    EXPECT_GE(cap, 25) << "floor " << floor;
  }
}

}  // namespace

// The shipped tables under assets/AssetsPackage/Excels (written by
// tools/gen_content.py): every loaded table binds onto its record, and the
// rows that point at other rows find them.
#include <gtest/gtest.h>
#include <cmath>  // before the records: the row type `floor` lives beside ::floor

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/BulletConfig.h"
#include "data/ConfigTables.h"
#include "data/CsvBinder.h"
#include "data/CsvReaderByString.h"
#include "data/SystemConfigData.h"
#include "engine/Fields.h"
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

/// A record's column as its table text ("7", "2.5", "_1_00_301"); nothing when it has no such column.
template <class T>
std::optional<std::string> Column(const T& row, std::string_view column) {
  std::optional<std::string> text;
  engine::ForEachField(row, [&](std::string_view name, const auto& value) {
    if (name != column) return;
    using V = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, CsvText>)
      text = std::string(value);
    else if constexpr (std::is_same_v<V, double>)
      text = engine::NumberText::Double(value);
    else
      text = engine::NumberText::Int(value);
  });
  return text;
}

nlohmann::json Fixture(const char* name) {
  std::ifstream in(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/data/fixtures" / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, false);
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

// A floor unlocks at a total of stars over all floors (10, 10, 80, 200, 360,
// 600 for floors 1..6), counted as the game counts them: a built item shows the
// starLevel of its level's "itemPay" row, 0 to 3, and a floor's star maximum is
// 3 for every slot with levels. Each levelled slot must reach those 3 stars (else
// the maximum promises stars no item shows, and the slot holds its classroom's
// star down), and the floors below each floor, fully levelled, reach its target.
TEST_F(ContentTables, FloorsBelowReachEachStarTarget) {
  constexpr int kStarTargets[] = {10, 10, 80, 200, 360, 600};
  std::map<int, int> curveStars;
  for (const itemPay* row : Rows<itemPay>()) {
    EXPECT_TRUE(row->starLevel >= 0 && row->starLevel <= 3) << "itemPay " << row->id << ": " << row->starLevel;
    curveStars[row->itemGoldType] = std::max(curveStars[row->itemGoldType], row->starLevel);
  }
  for (const teacher* row : Rows<teacher>())
    EXPECT_TRUE(row->starLevel >= 0 && row->starLevel <= 3) << "teacher " << row->id << ": " << row->starLevel;
  int floorStars[7] = {};
  for (const itemPro* row : Rows<itemPro>()) {
    if (row->maxLevel == 0 || row->floorID < 1 || row->floorID > 6) continue;
    const auto curve = curveStars.find(row->itemGoldType);
    EXPECT_TRUE(row->itemGoldType != 0 && curve != curveStars.end() && curve->second == 3)
        << row->id << " has levels but never shows 3 stars";
    if (curve != curveStars.end()) floorStars[row->floorID] += curve->second;
  }
  int below = 0;
  for (int floor = 2; floor <= 6; ++floor) {
    below += floorStars[floor - 1];
    EXPECT_GE(below, kStarTargets[floor - 1]) << "floor " << floor;
  }
}

// A slot is offered, built and used as its kind codes say. Each floor's first row
// always counts for its build progress, so it is a build the player is offered;
// each floor has one reception (students and drones), research building and
// lift; slots that stand from the start take no cubes and have no levels; a slot
// with levels has a popup that offers the upgrade; a lectern is found by its
// interaction kind 3.
TEST_F(ContentTables, EveryFloorOffersItsFacilitiesAsTheirKindsSay) {
  constexpr int kNoBuildOffer = 2;                   // npcExType
  const std::set<int> fromStart = {4, 6, 8, 9, 11};  // playerExType
  const std::set<int> offersUpgrade = {1, 3};        // playerExType
  struct OnePerFloor {
    int playerExType;
    const char* what;
  };
  constexpr OnePerFloor kOnePerFloor[] = {{2, "reception"}, {4, "research building"}, {6, "lift"}};

  std::map<int, std::vector<const itemPro*>> floors;
  for (const itemPro* row : Rows<itemPro>()) floors[row->floorID].push_back(row);
  ASSERT_EQ(floors.size(), 6u);
  for (const auto& [floor, rows] : floors) {
    const itemPro& first = *rows.front();
    EXPECT_TRUE(first.frontItem == "0" && first.buildBoxCount > 0 && first.npcExType != kNoBuildOffer &&
                !fromStart.count(first.playerExType))
        << "floor " << floor << " starts with " << first.id;
    for (const auto& [kind, what] : kOnePerFloor) {
      const auto count =
          std::count_if(rows.begin(), rows.end(), [&](const itemPro* row) { return row->playerExType == kind; });
      EXPECT_EQ(count, 1) << "floor " << floor << ": " << what;
    }
  }
  for (const itemPro* row : Rows<itemPro>()) {
    if (fromStart.count(row->playerExType)) {
      EXPECT_TRUE(row->buildBoxCount == 0 && row->maxLevel == 0) << row->id << " stands from the start";
    }
    if (row->maxLevel > 0) {
      EXPECT_TRUE(offersUpgrade.count(row->playerExType)) << row->id << " has levels never offered";
    }
    EXPECT_EQ(row->itemTypeSec == 6, row->playerExType == 3) << row->id;
  }
}

// The ids the game's code names itself, each with the meaning the code gives it.
TEST_F(ContentTables, EveryIdTheCodeNamesExistsWithItsMeaning) {
  const nlohmann::json fixture = Fixture("required_ids.json");
  ASSERT_TRUE(fixture.is_object());
  const nlohmann::json& wanted = fixture["rows"];
  std::size_t tablesSeen = 0;
  ForEachConfigTable([&]<class Row>(ConfigTable<Row> table) {
    const auto entry = wanted.find(std::string(table.name));
    if (entry == wanted.end()) return;
    ++tablesSeen;
    for (const auto& [id, columns] : entry->items()) {
      const Row* found = Store<Row>().byId.Find(id);
      if (found == nullptr) {
        ADD_FAILURE() << table.name << " has no row " << id;
        continue;
      }
      for (const auto& [column, value] : columns.items()) {
        EXPECT_EQ(Column(*found, column), value.template get<std::string>())
            << table.name << " " << id << "." << column;
      }
    }
  });
  EXPECT_EQ(tablesSeen, wanted.size()) << "a fixture table is not a loaded table";

  std::set<std::string> unlocks;
  for (const quest* row : Rows<quest>()) unlocks.insert(row->systemOpen);
  for (const auto& key : fixture["unlockKeys"]) EXPECT_TRUE(unlocks.count(key.get<std::string>())) << "unlock " << key;
}

// The rows behind the features the code picks by kind or by position: each floor's hall
// has one slot of each hall kind (helicopter parking, VIP pad); the special roll's first
// three candidates are the crazy teacher, the crazy student and the fire, the floor
// roll's two the fire and the ice boss; every achievement line the callers report has
// its levels.
TEST_F(ContentTables, EveryFeatureFindsTheRowsItPicks) {
  const nlohmann::json fixture = Fixture("required_ids.json");
  for (int floor = 1; floor <= 6; ++floor) {
    for (const auto& kind : fixture["hallKinds"]) {
      const auto count = std::count_if(Rows<itemPro>().begin(), Rows<itemPro>().end(), [&](const itemPro* row) {
        return row->floorID == floor && row->classID == 0 && row->playerExType == kind.get<int>();
      });
      EXPECT_EQ(count, 1) << "floor " << floor << " hall, playerExType " << kind;
    }
  }
  const auto firstOfType = [](int type, std::size_t n) {
    std::vector<std::string> ids;
    for (const gameEvent* row : Rows<gameEvent>())
      if (row->eventType == type && ids.size() < n) ids.push_back(row->id);
    return ids;
  };
  const auto roles = [&](const char* name) { return fixture["eventRoles"][name].get<std::vector<std::string>>(); };
  EXPECT_EQ(firstOfType(2, roles("special").size()), roles("special")) << "special events by position";
  EXPECT_EQ(firstOfType(3, roles("floor").size()), roles("floor")) << "floor events by position";
  std::set<int> lines;
  for (const achievements* row : Rows<achievements>()) lines.insert(row->guid);
  for (const auto& guid : fixture["achievementLines"])
    EXPECT_TRUE(lines.count(guid.get<int>())) << "achievement line " << guid;
}

int Placeholders(const std::string& text) {
  int count = 0;
  while (text.find("{" + engine::NumberText::Int(count) + "}") != std::string::npos) ++count;
  return count;
}

/// The indexes of the placeholders in a text: "{0}", and "{1:d2}" or "{2,5}" with a format.
std::set<int> PlaceholderIndexes(const std::string& text) {
  std::set<int> indexes;
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    std::size_t end = open + 1;
    int index = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') index = index * 10 + (text[end++] - '0');
    if (end == open + 1 || end == text.size()) continue;
    if (text[end] == ':' || text[end] == ',') end = text.find('}', end);
    if (end != std::string::npos && text[end] == '}') indexes.insert(index);
  }
  return indexes;
}

// Every text the code shows and every text id a row names is in the language
// table, in every read language, with the placeholders its use fills.
TEST_F(ContentTables, EveryTextIdResolvesWithItsPlaceholders) {
  std::map<int, const language*> texts;
  for (const language* row : Rows<language>())
    EXPECT_TRUE(texts.emplace(row->LanguageID, row).second) << row->LanguageID;

  std::map<int, int> wanted;  // id -> placeholders
  const nlohmann::json fixture = Fixture("required_ids.json");
  for (const auto& id : fixture["texts"]) wanted.emplace(id.get<int>(), 0);
  for (const auto& [id, count] : fixture["placeholders"].items()) wanted[std::stoi(id)] = count.get<int>();
  const auto use = [&](int id, int placeholders, const char* where) {
    const auto [it, added] = wanted.emplace(id, placeholders);
    if (!added && it->second < placeholders) it->second = placeholders;
    EXPECT_NE(id, 0) << where;
  };
  for (const itemPro* row : Rows<itemPro>()) use(row->itemName, 0, "itemPro"), use(row->itemDes, 0, "itemPro");
  for (const projectPro* row : Rows<projectPro>())
    use(row->projectName, 0, "projectPro"), use(row->projectInt, 1, "projectPro");
  for (const quest* row : Rows<quest>()) use(row->questText, 0, "quest");
  for (const gameEvent* row : Rows<gameEvent>())
    use(row->eventName, 0, "gameEvent"), use(row->btnText, 0, "gameEvent"), use(row->btn2Text, 0, "gameEvent");
  for (const babayy* row : Rows<babayy>()) use(row->cnText, 0, "babayy");
  for (const talkNote* row : Rows<talkNote>()) use(row->talkText, 0, "talkNote");
  for (const achievements* row : Rows<achievements>())
    use(row->acName, 0, "achievements"), use(row->acDes, 0, "achievements");
  for (const mgBallReward* row : Rows<mgBallReward>())
    use(row->RewName, 0, "mgBallReward"), use(row->RewDes, 0, "mgBallReward");
  for (const goodsShop* row : Rows<goodsShop>()) {
    use(std::stoi(row->goodsName), 0, "goodsShop");
    if (row->goodsDes != "0") use(std::stoi(row->goodsDes), 0, "goodsShop");
  }

  for (const auto& [id, placeholders] : wanted) {
    const auto found = texts.find(id);
    if (found == texts.end()) {
      ADD_FAILURE() << "no text " << id;
      continue;
    }
    for (const CsvText* text : {&found->second->zn, &found->second->en, &found->second->tw}) {
      EXPECT_FALSE(text->empty()) << "text " << id;
      EXPECT_EQ(Placeholders(*text), placeholders) << "text " << id << ": " << *text;
    }
  }
}

// A text is formatted with the same values whatever the player's language: each
// language of a row holds the same placeholders.
TEST_F(ContentTables, EveryLanguageOfATextHoldsTheSamePlaceholders) {
  for (const language* row : Rows<language>()) {
    const std::set<int> english = PlaceholderIndexes(row->en);
    EXPECT_EQ(PlaceholderIndexes(row->zn), english)
        << "text " << row->LanguageID << ": " << row->zn << " / " << row->en;
    EXPECT_EQ(PlaceholderIndexes(row->tw), english)
        << "text " << row->LanguageID << ": " << row->tw << " / " << row->en;
  }
}

// Every row that points at another row finds it.
TEST_F(ContentTables, EveryCrossReferenceResolves) {
  const auto items = Ids<itemPro>();
  std::set<int> curves;
  for (const itemPay* row : Rows<itemPay>()) curves.insert(row->itemGoldType);
  std::set<std::string> classrooms;
  for (const itemPro* row : Rows<itemPro>()) {
    EXPECT_TRUE(row->frontItem == "0" || items.count(row->frontItem)) << row->id << " front " << row->frontItem;
    EXPECT_TRUE(row->itemGoldType == 0 || curves.count(row->itemGoldType)) << row->id << " curve " << row->itemGoldType;
    if (row->itemTypeSec == 6) classrooms.insert(IdText(row->floorID) + "_" + IdText(row->classID));
  }
  // a lectern's levels, hire and advancement come from its classroom's rows
  std::set<std::string> taught, hired;
  for (const teacher* row : Rows<teacher>()) taught.insert(IdText(row->floorID) + "_" + IdText(row->classID));
  for (const recruitTeacher* row : Rows<recruitTeacher>()) {
    EXPECT_TRUE(items.count(row->lecternID)) << "recruitTeacher " << row->id;
    hired.insert(row->lecternID);
  }
  for (const itemPro* row : Rows<itemPro>()) {
    EXPECT_TRUE(row->itemTypeSec != 6 || hired.count(row->id)) << "no hire for lectern " << row->id;
  }
  EXPECT_EQ(taught, classrooms);

  std::set<int> payGroups;
  for (const projectPay* row : Rows<projectPay>()) payGroups.insert(row->payID);
  for (const projectPro* row : Rows<projectPro>()) EXPECT_TRUE(payGroups.count(row->payID)) << "research " << row->id;

  const auto quests = Ids<quest>();
  const auto lines = Ids<babayy>();
  const auto events = Ids<gameEvent>();
  for (const quest* row : Rows<quest>()) {
    const std::string next = IdText(row->nextQuest);
    EXPECT_TRUE(row->nextQuest == 0 || quests.count(next)) << "quest " << row->id << " next " << next;
    EXPECT_TRUE(row->PointingItemID == "0" || items.count(row->PointingItemID)) << "quest " << row->id;
    EXPECT_TRUE(row->startYY == 0 || lines.count(IdText(row->startYY))) << "quest " << row->id;
    EXPECT_TRUE(row->endYY == 0 || lines.count(IdText(row->endYY))) << "quest " << row->id;
    EXPECT_TRUE(row->nextEvent == 0 || events.count(IdText(row->nextEvent))) << "quest " << row->id;
  }
  for (const gameEvent* row : Rows<gameEvent>())
    EXPECT_TRUE(row->questID == 0 || quests.count(IdText(row->questID))) << "event " << row->id;

  std::map<int, const goodsShop*> goods;
  for (const goodsShop* row : Rows<goodsShop>())
    if (row->international == 2) goods.emplace(row->goodsID, row);
  const int effects = int(Rows<goodsPro>().size());
  for (const goodsShop* row : Rows<goodsShop>()) {
    EXPECT_TRUE(row->goodsPro >= 0 && row->goodsPro <= effects) << "goods " << row->id;
    std::stringstream parts(row->pbItem);
    for (std::string part; std::getline(parts, part, '_');)
      EXPECT_TRUE(part == "0" || goods.count(std::stoi(part))) << "bundle " << row->id << " holds " << part;
  }
  for (const mgBallReward* row : Rows<mgBallReward>()) {
    const auto skin = goods.find(row->rewEg);
    EXPECT_TRUE(skin != goods.end() && skin->second->goodsType == 1) << "balloon reward " << row->id;
  }
}

// Every sprite, voice line, effect and object template a row names is in the
// resource manifest; the effects and templates also load.
TEST_F(ContentTables, EveryAssetARowNamesIsListed) {
  std::vector<std::string> wanted;
  const auto sprite = [&](std::string_view atlas, const std::string& name) {
    wanted.push_back("AssetsPackage/GUI/UIRes/" + std::string(atlas) + "/" + name);
  };
  const auto voice = [&](const std::string& name) {
    for (const char* language : {"cn", "en"})
      wanted.push_back("AssetsPackage/Sounds/Dubbing/" + std::string(language) + "/" + name);
  };
  for (const projectPro* row : Rows<projectPro>()) sprite("Research", row->iconName);
  for (const gameEvent* row : Rows<gameEvent>()) sprite("Special", row->eventImg);
  for (const babayy* row : Rows<babayy>()) sprite("Father", row->npcImg), voice(row->soundFile);
  for (const talkNote* row : Rows<talkNote>()) sprite("Expression", row->talkExpre), voice(IdText(row->talkFile));
  for (const mgBallReward* row : Rows<mgBallReward>()) sprite("GoodsIcon", row->rewIcon);
  for (const achievements* row : Rows<achievements>()) sprite("Achievement", "Achievement_" + IdText(row->guid));
  for (const goodsShop* row : Rows<goodsShop>()) {
    sprite("GoodsIcon", row->littleIconName);
    sprite(row->goodsType == 1 ? "SkinShop" : "GoodsIcon", row->iconName);
    if (!row->skinName.empty()) sprite("GoodsIcon", row->skinName);
  }
  const nlohmann::json fixture = Fixture("required_ids.json");
  for (const auto& name : fixture["voices"]) voice(name.get<std::string>());
  for (const auto& path : wanted) EXPECT_NE(engine::Resources::FindAsset(path), nullptr) << path;

  // an item's upgrade flash and built model, and each floor's ground ("Maps/Level<n>/_<n>_00_001")
  std::vector<std::string> templates;
  for (const itemPro* row : Rows<itemPro>()) {
    templates.push_back("AssetsPackage/Effect/" + row->effectsName);
    templates.push_back("AssetsPackage/Maps/Level" + IdText(row->floorID) + "/" + row->id);
  }
  for (const struct floor* row : Rows<struct floor>())
    templates.push_back("AssetsPackage/Maps/Level" + row->id + "/_" + row->id + "_00_001");
  for (const auto& path : templates) {
    EXPECT_NE(engine::Resources::FindAsset(path, "template"), nullptr) << path;
    EXPECT_NE(engine::Resources::LoadTemplate(path), nullptr) << path;
  }
}

}  // namespace

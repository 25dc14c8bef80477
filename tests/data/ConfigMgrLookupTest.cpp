// The indexes over the fixture tables and the lookups that read them.
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ConfigLoadWorld.h"
#include "shell/LanguageMgr.h"

namespace {

// Every test of this fixture starts after a finished load, so the indexes are filled and the tests
// can query them at once.
class ConfigLookups : public ConfigLoadWorld {
 protected:
  void SetUp() override {
    ConfigLoadWorld::SetUp();
    RunLoad();
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no lookup is tried
    // on half-built indexes.
    ASSERT_EQ(startFrames.size(), 1u);
  }
};

TEST_F(ConfigLookups, ByIdFindTheRowOrLogTheTableAndTheKey) {
  struct Case {
    const char* table;
    // The getters return pointers to different row types. const void* lets them share one list,
    // since only null or not null matters here.
    std::function<const void*(ConfigMgr&, const std::string&)> get;
    const char* presentKey;
  };
  const Case cases[] = {
      {"itemPro", [](ConfigMgr& c, const std::string& k) { return c.Get_itemPro(k); }, "_1_01_002"},
      {"floor", [](ConfigMgr& c, const std::string& k) { return c.Get_floor(k); }, "3"},
      {"babayy", [](ConfigMgr& c, const std::string& k) { return c.Get_babayy(k); }, "1"},
      {"playerLevel", [](ConfigMgr& c, const std::string& k) { return c.Get_playerLevel(k); }, "2"},
      {"FDdrones", [](ConfigMgr& c, const std::string& k) { return c.Get_FDdrones(k); }, "d2"},
      {"FDstudent", [](ConfigMgr& c, const std::string& k) { return c.Get_FDstudent(k); }, "s1"},
      {"itemPay", [](ConfigMgr& c, const std::string& k) { return c.Get_itemPay(k); }, "p3"},
      {"projectPay", [](ConfigMgr& c, const std::string& k) { return c.Get_projectPay(k); }, "r2"},
      {"projectPro", [](ConfigMgr& c, const std::string& k) { return c.Get_projectPro(k); }, "pr1"},
      {"teacher", [](ConfigMgr& c, const std::string& k) { return c.Get_teacher(k); }, "t2"},
      {"quest", [](ConfigMgr& c, const std::string& k) { return c.Get_quest(k); }, "2"},
      {"gameEvent", [](ConfigMgr& c, const std::string& k) { return c.Get_gameEvent(k); }, "201"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(c.get(config(), c.presentKey), nullptr) << c.table << " " << c.presentKey;
    // Key "7" is absent from all twelve tables, so one key serves every case. The expectation is
    // set just before the lookup that logs it.
    ExpectError(std::string(c.table) + " no key:7: no this config");
    EXPECT_EQ(c.get(config(), "7"), nullptr) << c.table;
  }
  EXPECT_EQ(config().Get_floor("3")->requireStudent, 30);
  // Ids register under their exact text.
  ExpectError("playerLevel no key:02");
  // "02" must not be taken for the number 2: the loop above found playerLevel "2", so a numeric
  // comparison would return a row here.
  EXPECT_EQ(config().Get_playerLevel("02"), nullptr);
  EXPECT_EQ(config().TotalDataLstNum, 24) << "a failed lookup of a loaded table starts no load";
}

TEST_F(ConfigLookups, FacilityCountsTakeEveryFloorsFirstRowAndLaterRowsWithCubes) {
  // Floor 1: classroom 1 rows (cubes 0, max 5), (cubes 2, max 10), (cubes 0, max 3); classroom 12 (cubes 4, max 0).
  // Floor 2: one row (cubes 0, max 0).
  const ConfigMgr& c = config();
  // Floor 1 counts three rows: classroom 1's first, although it has no cubes, its second, and the
  // row of classroom 12. Classroom 1's third has no cubes and is skipped. The levels add up the
  // same way, 5 + 10 + 0 = 15, without the skipped row's 3.
  EXPECT_EQ(c.buildMaxCount, (std::map<int, int>{{1, 3}, {2, 1}}));
  EXPECT_EQ(c.FloorMaxLv, (std::map<int, int>{{1, 15}, {2, 0}}));
  EXPECT_EQ(c.MaxStarEachFloor, (std::map<int, int>{{1, 9}}));
  EXPECT_EQ(c.GetClassroomMaxCount("101"), 2);
  EXPECT_EQ(c.GetClassroomMaxLv("101"), 15);
  EXPECT_EQ(c.GetClassroomMaxCount("112"), 1);
  EXPECT_EQ(c.GetClassroomMaxLv("112"), 0);
  EXPECT_EQ(c.GetClassroomMaxCount("201"), 1);
  EXPECT_EQ(c.GetClassroomMaxCount("999"), 0);
  EXPECT_EQ(c.GetFloorMaxStar(1), 9);
  // Floor 2 has no entry in MaxStarEachFloor. The lookup answers 0 for it, as GetClassroomMaxCount
  // does for the unknown key "999".
  EXPECT_EQ(c.GetFloorMaxStar(2), 0);
  // The key is the floor followed by the classroom padded to two digits, so classroom 3 gives
  // "103" and classroom 12 gives "112".
  EXPECT_EQ(ConfigMgr::ClassroomKey(1, 3), "103");
  EXPECT_EQ(ConfigMgr::ClassroomKey(1, 12), "112");
}

TEST_F(ConfigLookups, LevelCurvesAndStarBands) {
  const ConfigMgr& c = config();
  ASSERT_NE(ConfigMgr::GetItemPay(2, 1), nullptr);
  EXPECT_EQ(ConfigMgr::GetItemPay(2, 1)->id, "p2") << "GetItemPay takes the level first, then the curve";
  // The same numbers 2 and 1 reach p2 through GetItemPay and p6 through GetItemInfo, so the
  // arguments of one call cannot be carried over to the other.
  EXPECT_EQ(c.GetItemInfo({2, 1})->id, "p6");
  EXPECT_EQ(c.GetItemInfo({2, 2}), nullptr);
  // Curve 1, band 1 holds levels 3, 4, 5.
  EXPECT_EQ(c.GetStarPro(1, 1, 3), std::make_pair(0, 3));
  // The pair is the position inside the band, counted from 0, and the band's size: level 5 is the
  // third of 3, 4, 5 and gives (2, 3).
  EXPECT_EQ(c.GetStarPro(1, 1, 5), std::make_pair(2, 3));
  // Level 9 gives the same pair as level 3, the band's first, so a position of 0 does not prove
  // that the level belongs to the band. Only a size of 0 tells that the band is missing.
  EXPECT_EQ(c.GetStarPro(1, 1, 9), std::make_pair(0, 3)) << "a level outside the band";
  EXPECT_EQ(c.GetStarPro(1, 7, 3), std::make_pair(0, 0)) << "no such band";
  // Without a level, GetStarPro returns the band's first row, or null when there is no such band.
  EXPECT_EQ(c.GetStarPro(1, 1)->itemLevel, 3);
  EXPECT_EQ(c.GetStarPro(3, 0), nullptr);
  // Classroom 112's teacher: levels 1 (band 0), 2 and 3 (band 1).
  EXPECT_EQ(c.GetTeacherStarPro("112", 1, 3), std::make_pair(1, 2));
  EXPECT_EQ(c.GetTeacherMaxLevel(1, 12), 3);
  EXPECT_EQ(c.GetTeacherMaxLevel(1, 3), 1);
  EXPECT_EQ(c.GetTeacherMaxLevel(4, 1), 0);
  ASSERT_NE(c.GetTeacher("112"), nullptr);
  EXPECT_EQ(c.GetTeacher("112")->at(1)->id, "t2") << "position = teacher level - 1";
  // Advancement asks for the next level, capped at 5.
  for (const auto& [lv, expected] : std::vector<std::pair<int, int>>{{0, 1}, {3, 4}, {4, 5}, {5, 5}, {9, 5}}) {
    // The row asked for is min(lv + 1, 5): lv 3 gives 4, while lv 9 would give 10 and is cut to 5.
    const mgRating* row = c.GetTeacherAdvanced(1, 12, lv);
    ASSERT_NE(row, nullptr) << "lv " << lv;
    EXPECT_EQ(row->teacherLevel, expected) << "lv " << lv;
  }
  EXPECT_EQ(c.GetTeacherAdvanced(2, 12, 1), nullptr);
}

TEST_F(ConfigLookups, DronesAndStudentsPricedOnTheCurrentFloor) {
  ConfigMgr& c = config();
  // The floor is not an argument of these lookups. They read CurMapLayer at each call, so changing
  // it is enough to switch the rows.
  c._gdata.CurMapLayer = 1;  // drones 1..3 at 100, 200, 400
  struct Case {
    int n;
    double price;
  } const drones[] = {{0, 0}, {1, 100}, {2, 200}, {3, 400}, {9, 400}};
  // A number past the last row keeps the last price, so drone 9 costs 400 like drone 3, while 0
  // costs nothing.
  for (const Case& d : drones) EXPECT_EQ(c.GetDronesUpGold(d.n), d.price) << "drone " << d.n;
  EXPECT_EQ(c.GetDronesItem(2)->id, "d2");
  // GetDronesItem treats 0 differently from the price lookup above: it falls back to the last row
  // instead of answering with nothing.
  EXPECT_EQ(c.GetDronesItem(0)->id, "d3") << "no match gives the floor's last row";
  EXPECT_EQ(c.GetStudentsItem(2), 20);
  EXPECT_EQ(c.GetStudentsItem(5), 30);
  c._gdata.CurMapLayer = 2;
  EXPECT_EQ(c.GetDronesUpGold(1), 1000);
  EXPECT_EQ(c.GetStudentsItem(1), 300) << "one row: n 1 is past the end and takes the last";
  c._gdata.CurMapLayer = 3;  // no rows
  // A floor without rows has no last row to fall back on, so the prices become 0 and the row
  // lookup null.
  EXPECT_EQ(c.GetDronesUpGold(1), 0);
  EXPECT_EQ(c.GetDronesItem(1), nullptr);
  EXPECT_EQ(c.GetStudentsItem(1), 0);
}

TEST_F(ConfigLookups, ShopSkinsFragmentsAndTheirOrder) {
  ConfigMgr& c = config();
  std::vector<std::string> skins;
  for (const goodsShop* row : c.skinLst) skins.push_back(row->id);
  // skinLst keeps both rows of goods 7, g3 and g5, while goodsShopDic holds one row for each goods
  // id.
  EXPECT_EQ(skins, (std::vector<std::string>{"g1", "g3", "g4", "g5", "g6"})) << "rows with international 2";
  EXPECT_EQ(c.goodsShopDic.at(7)->id, "g5") << "a later row of a goods id replaces the earlier";
  ASSERT_EQ(c.FragmentsLst.size(), 1u);
  // FragmentsLst follows goodsShopDic, so g3 is not considered for goods 7, and g4 is the only
  // entry left.
  EXPECT_EQ(c.FragmentsLst[0]->id, "g4") << "goods 7's entry is the later row, paid in videos";
  EXPECT_EQ(c.GetShopItem(7)->id, "g3");
  // GetShopItem searches skinLst from the front at the time of the call. Once the list is
  // reversed, g5 comes before g3 and becomes the answer for goods 7.
  std::reverse(c.skinLst.begin(), c.skinLst.end());  // as the shop panel re-sorts it
  EXPECT_EQ(c.GetShopItem(7)->id, "g5") << "the first row in the list's current order";
  EXPECT_EQ(c.GetShopItem(5), nullptr) << "international 1 is not sold";
}

TEST_F(ConfigLookups, TalkResearchAchievementsBoxesAndLecterns) {
  ConfigMgr& c = config();
  const auto* talk = c.GetTalkNotes(1, 2, 3);
  ASSERT_NE(talk, nullptr);
  ASSERT_EQ(talk->size(), 2u);
  // Notes are read by position from 0, so at(1) is the second of the two.
  EXPECT_EQ(talk->at(1)->talkExpre, "Face_Sad");
  EXPECT_EQ(c.GetTalkNotes(3, 2, 1), nullptr);

  EXPECT_EQ(c.GetProjectProData("14")->id, "pr1") << "a common research is keyed by its function alone";
  EXPECT_EQ(c.GetProjectProData("2_1")->id, "pr3");
  EXPECT_EQ(c.GetProjectProData("3_1"), nullptr);
  ASSERT_NE(c.GetProjectPays(1), nullptr);
  EXPECT_EQ(c.GetProjectPays(1)->size(), 3u);
  EXPECT_EQ(c.GetProjectPays(3), nullptr);

  EXPECT_EQ(c.GetAchievements(301, 1)->id, 2);
  // Positions count from 0, so 1 gives the row with id 2, and 3 lies past the end. GetAcrewbox
  // below has no such fallback: position 2 of a two-row list gives null.
  EXPECT_EQ(c.GetAchievements(301, 3)->id, 3) << "past the end: the line's last row";
  EXPECT_EQ(c.GetAchievements(501, 0), nullptr);
  EXPECT_EQ(c.GetAcrewbox(1, 1)->id, 2);
  EXPECT_EQ(c.GetAcrewbox(1, 2), nullptr);
  EXPECT_EQ(c.GetAcrewbox(3, 0), nullptr);

  EXPECT_EQ(c.Get_recruitTeacher("_1_12_001")->id, "h1") << "the first row of the lectern";
  EXPECT_EQ(c.Get_recruitTeacher("_9_00_000"), nullptr);
}

// No fixture is needed, because C16CovRGBA is static and reads no table.
TEST(ConfigColours, HexTextsAndTextsThatAreNoColour) {
  struct Case {
    const char* text;
    engine::Color colour;
  } const cases[] = {
      {"FF0000", {1, 0, 0, 1}},
      {"00ff0080", {0, 1, 0, 128.0f / 255.0f}},
      {"336699", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}},
      {"", engine::Color::clear()},
      {"FF00", engine::Color::clear()},
      {"#FF0000", engine::Color::clear()},
      {"GG0000", engine::Color::clear()},
  };
  // Six digits get alpha 1 and eight carry their own: the final 80 is 128, so alpha is 128/255.
  // Any other length, a leading # or a letter beyond F gives the clear colour.
  for (const Case& c : cases) EXPECT_EQ(ConfigMgr::C16CovRGBA(c.text), c.colour) << "\"" << c.text << "\"";
}

// Built on ConfigLoadWorld and not on ConfigLookups, whose SetUp would finish the load before the
// test could choose a language.
class ConfigLanguages : public ConfigLoadWorld,
                        public ::testing::WithParamInterface<std::pair<ZelLanguage, const char*>> {};

TEST_P(ConfigLanguages, TakeTheColumnOfTheRunsLanguage) {
  // The language has to be set before the load, because languageDic is filled from one column
  // during it.
  LanguageMgr::Instance().SetLanguageForTest(GetParam().first);
  RunLoad();
  const std::string* text = config().GetLanguageValue(1002);
  // A null text in the parameter stands for a language without a column in the fixture. The
  // dictionary then stays empty and no other language takes its place.
  if (GetParam().second == nullptr) {
    EXPECT_EQ(text, nullptr);
    EXPECT_TRUE(config().languageDic.empty());
  } else {
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, GetParam().second);
  }
  EXPECT_EQ(config().GetLanguageValue(5), nullptr);
}

// The three texts each contain a comma, so they also show that a quoted cell is not split at it.
INSTANTIATE_TEST_SUITE_P(Columns, ConfigLanguages,
                         ::testing::Values(std::make_pair(ZelLanguage::Chinese, "金币, 很多"),
                                           std::make_pair(ZelLanguage::English, "Gold, plenty"),
                                           std::make_pair(ZelLanguage::TraditionalChinese, "金幣, 很多"),
                                           std::make_pair(ZelLanguage::Japanese, nullptr)));

}  // namespace

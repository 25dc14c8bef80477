// The configuration load frame by frame, and what stops it.
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ConfigLoadWorld.h"
#include "data/ConfigTables.h"
#include "data/GameConfigDataBase.h"

namespace {

using engine::LogType;

// Names come in the order in which ForEachConfigTable visits the tables. The missing-table test
// relies on that when it compares them with the order of the error lines. The lambda is a template
// because each table is typed by its own Row.
std::vector<std::string> TableNames() {
  std::vector<std::string> names;
  ForEachConfigTable([&]<class Row>(ConfigTable<Row> table) { names.emplace_back(table.name); });
  return names;
}

class ConfigLoad : public ConfigLoadWorld {};

// Each stage is compared with an expected true or false on every frame, so an index that appears
// too early fails just as one that comes late does.
TEST_F(ConfigLoad, RunsTablesThenOneInitStepAFrameThenStartsTheGameOnFrame16) {
  // Each index is built by one step of InitDataOver; step s runs on frame 1 + s.
  struct Stage {
    // The expected frame is 1 + max(step, 0). Step -1, the arrival of the tables, and step 0
    // therefore share frame 1, step 2 gives frame 3, and step 15 gives frame 16, which is
    // kLoadFrames.
    int step;
    const char* what;
    std::function<bool(const ConfigMgr&)> done;
  };
  const std::vector<Stage> stages = {
      {-1, "all 24 tables stored", [](const ConfigMgr& c) { return c.CurrDataLstNum == 24 && !c._floor.empty(); }},
      {0, "system configuration", [](const ConfigMgr& c) { return c.ConfigData.InitGold == 120; }},
      {0, "TalkDic", [](const ConfigMgr& c) { return !c.TalkDic.empty(); }},
      {1, "buildMaxCount", [](const ConfigMgr& c) { return !c.buildMaxCount.empty(); }},
      {2, "itemDict", [](const ConfigMgr& c) { return !c.itemDict.empty(); }},
      {3, "teacherDic", [](const ConfigMgr& c) { return !c.teacherDic.empty(); }},
      {4, "fDstudentDic", [](const ConfigMgr& c) { return !c.fDstudentDic.empty(); }},
      {5, "fDdronesDic", [](const ConfigMgr& c) { return !c.fDdronesDic.empty(); }},
      {6, "languageDic", [](const ConfigMgr& c) { return !c.languageDic.empty(); }},
      {7, "skinLst", [](const ConfigMgr& c) { return !c.skinLst.empty(); }},
      {8, "FragmentsLst", [](const ConfigMgr& c) { return !c.FragmentsLst.empty(); }},
      {9, "ResearchDataDic", [](const ConfigMgr& c) { return !c.ResearchDataDic.empty(); }},
      {10, "mgRatingDic", [](const ConfigMgr& c) { return !c.mgRatingDic.empty(); }},
      {11, "ResearchPayDic", [](const ConfigMgr& c) { return !c.ResearchPayDic.empty(); }},
      {12, "teacherTypeDic", [](const ConfigMgr& c) { return !c.teacherTypeDic.empty(); }},
      {13, "AcrewboxDic", [](const ConfigMgr& c) { return !c.AcrewboxDic.empty(); }},
      {14, "AchievementsDic", [](const ConfigMgr& c) { return !c.AchievementsDic.empty(); }},
      {15, "progress loaded", [](const ConfigMgr& c) { return c._gdata.CurrGetPowerMax == 10; }},
  };

  StartLoad();
  // Frame 0: every table is requested and counted, none has arrived.
  EXPECT_EQ(config().TotalDataLstNum, 24);
  EXPECT_EQ(config().CurrDataLstNum, 0);
  for (const auto& name : TableNames()) EXPECT_FALSE(GameConfigDataBase::HasConfigTable(name)) << name;

  // Frame 0 is checked before any Step(), because StartLoad() has already run the start of Init.
  // The loop goes two frames past kLoadFrames so that a second start event right behind the first
  // would land in startFrames.
  for (int frame = 0; frame <= kLoadFrames + 2; ++frame) {
    if (frame > 0) Step();
    for (const Stage& stage : stages) {
      EXPECT_EQ(stage.done(config()), frame >= 1 + std::max(stage.step, 0))
          << stage.what << " on frame " << frame << " (expected from frame " << 1 + std::max(stage.step, 0) << ")";
    }
  }
  EXPECT_EQ(startFrames, std::vector<int>{kLoadFrames}) << "GameEvent_StartToGame comes 15 frames after the tables";
  EXPECT_EQ(config().TotalDataLstNum, 24);
  EXPECT_EQ(config().CurrDataLstNum, 24);
}

TEST_F(ConfigLoad, ALookupBeforeInitLoadsItsTableButTheGameStartsOnceAfterTheWholeLoad) {
  // Before Init the table is not there yet: the lookup fails, and asks for it.
  ExpectError("floor no key:3");
  EXPECT_EQ(config().Get_floor("3"), nullptr);
  Step();
  EXPECT_NE(config().Get_floor("3"), nullptr) << "the lookup's table has come";
  // TalkDic is filled by step 0 of InitDataOver, so an empty one shows that the arrival of this
  // single table did not set the steps going.
  EXPECT_TRUE(config().TalkDic.empty()) << "the initialisation started on one table";
  StartLoad();
  // The one Step() above puts Init on frame 1, so the start is due on frame 1 + 16 = 17. The 20
  // extra frames leave room for a wrong second start, and the count of 24 shows that the early
  // floor table is not counted twice.
  Step(kLoadFrames + 20);
  EXPECT_EQ(startFrames, std::vector<int>{1 + kLoadFrames}) << "once, 16 frames after Init";
  EXPECT_EQ(config().CurrDataLstNum, 24);
}

TEST_F(ConfigLoad, RequestsTheTablesInTheFixedOrderAndAMissingOneStopsTheLoad) {
  // With no table at all, each request ends with its error on frame 1, in the order of the requests.
  engine::Resources::SetRoot(tempDir());
  // All the expected errors are announced before the load starts, since they arrive together
  // within the next Step().
  for (const auto& name : TableNames()) ExpectError("Table " + name + " is missing");
  StartLoad();
  Step();
  std::vector<std::string> missing;
  for (const auto& entry : logs()) {
    if (entry.type != LogType::Error) continue;
    const auto end = entry.text.find(" is missing");
    // rfind with position 0 tests for the prefix only. "Table " is 6 characters long, so in "Table
    // quest is missing" the suffix is found at 11 and substr(6, 5) yields "quest".
    if (entry.text.rfind("Table ", 0) == 0 && end != std::string::npos)
      missing.push_back(entry.text.substr(6, end - 6));
  }
  EXPECT_EQ(missing, TableNames());
  Step(kLoadFrames + 10);
  // Requests are counted when they are made, arrivals when a table is stored. A total failure
  // therefore leaves 24 against 0, and the start event stays away for 26 more frames.
  EXPECT_EQ(config().TotalDataLstNum, 24);
  EXPECT_EQ(config().CurrDataLstNum, 0);
  EXPECT_TRUE(startFrames.empty());
}

// A bad value that the load reports and then gets past, unlike a StopCase, which ends the load.
struct BadRowCase {
  const char* name;
  const char* file;  ///< under Excels/
  const char* text;
  const char* error;  ///< the one error line
};

// The first case gives two amounts where six floors need one each. The second gives row g4, with
// payType 4, a payGold that is a word. The line of x cells below the CSV header is not read as
// data: x stands in number columns here and in the stop cases without being reported.
const BadRowCase kBadRowCases[] = {
    {"ShortGuaranteedAmount", "SystemConfigData.txt", R"({"InitGold": 120, "GuaranteedAmount": [1000, 2000]})",
     "GuaranteedAmount has 2 values for 6 floors"},
    {"FragmentCountNotAWholeNumber", "goodsShop.csv",
     "id,goodsID,tag,sort,goodsType,goodsNameNote,goodsDesNote,goodsName,goodsDes,littleIconName,iconName,skinName,"
     "international,payType,payGold,pbItem,goodsPro\n"
     "x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x,x\n"
     "g1,1,0,1,1,standard,,8001,0,Little_1,Skin_Nor,Character_Nor,2,1,0,,0\n"
     "g4,8,0,4,1,fragment skin,,8004,0,Little_8,Skin_8,Character_8,2,4,thirty,,2\n",
     "goodsShop g4: payGold \"thirty\" is no fragment count"},
};

class ConfigBadRow : public ConfigLoadWorld, public ::testing::WithParamInterface<BadRowCase> {};

// Each error reaches the error-log server: one line at load, not one per reward.
TEST_P(ConfigBadRow, IsReportedOnceAtLoadAndNotAtEveryReward) {
  const BadRowCase& c = GetParam();
  // UseFixtureCopy() also moves the resource root, so it has to run before RunLoad(). Just one
  // file is overwritten; the other tables stay as in the fixture.
  WriteFile(UseFixtureCopy() / c.file, c.text);
  ExpectError(c.error);
  RunLoad();
  ASSERT_EQ(startFrames.size(), 1u) << "a bad row must not stop the load";
  EXPECT_EQ(CountLogs(LogType::Error, c.error), 1) << "at load";
  config()._gdata.MaxMapLayer = 5;
  // Five rounds of both reward calls, so a check made per reward instead of at load would raise
  // the error count above 1.
  for (int reward = 0; reward < 5; ++reward) {
    config().CheckGold();
    config().RollFragments();
  }
  EXPECT_EQ(CountLogs(LogType::Error, ""), 1) << "the rewards logged the bad row again";
  // Floor 5 lies past the end of the list [1000, 2000], so that case expects 2000. The goodsShop
  // case keeps the fixture's own system configuration and its larger amount. Wrapping the literal
  // in std::string makes this a comparison of text, not of pointers.
  EXPECT_EQ(config().CheckGold(), c.file == std::string("goodsShop.csv") ? 325000000.0 : 2000.0)
      << "a short list gives the higher floors its last value";
}

// GoogleTest accepts only letters, digits and underscores in such names, and they must be unique,
// so each case carries its own name field.
INSTANTIATE_TEST_SUITE_P(Rows, ConfigBadRow, ::testing::ValuesIn(kBadRowCases),
                         [](const ::testing::TestParamInfo<BadRowCase>& info) { return std::string(info.param.name); });

// A fault that ends the load. The last two fields tell how far it got before that.
struct StopCase {
  const char* name;
  const char* file;                 ///< under Excels/
  std::optional<std::string> text;  ///< its new text; nothing: deleted
  std::vector<std::string> errors;  ///< the log lines name the cause
  int storedTables;                 ///< CurrDataLstNum afterwards
  bool indexesBuilt;                ///< InitDataOver got past step 0
};

// The cases fall into three groups. A table that is missing or unreadable leaves 23 stored, and
// InitDataOver does not begin. A bad SystemConfigData leaves 24, as it is not one of the tables,
// but fails in step 0. Repeated keys and the missing player level are found in later steps, when
// buildMaxCount from step 1 already exists.
const StopCase kStopCases[] = {
    {"MissingTable", "quest.csv", std::nullopt, {"Table quest is missing"}, 23, false},
    {"UnreadableCell", "playerLevel.csv", "id,levelXp\nx,x\n1,ten\n", {"Table playerLevel failed at line 3"}, 23, false},
    {"BrokenQuoting", "babayy.csv", "id,cnText\nx,x\n\"1,2\n", {"Table babayy failed"}, 23, false},
    {"MissingSystemConfiguration",
     "SystemConfigData.txt",
     std::nullopt,
     {"SystemConfigData: Excels/SystemConfigData.txt is missing"},
     24,
     false},
    {"UnreadableSystemConfiguration",
     "SystemConfigData.txt",
     "{\"InitGold\": ",
     {"SystemConfigData: cannot read"},
     24,
     false},
    {"RepeatedFacilityLevel",
     "itemPay.csv",
     "id,itemGoldType,itemLevel,starLevel\nx,x,x,x\np1,1,2,0\np2,1,2,1\n",
     {"itemPay: itemGoldType 1 lists itemLevel 2 twice"},
     24,
     true},
    {"RepeatedTextId",
     "language.csv",
     "id,LanguageID,en\nx,x,x\n1,7,a\n2,7,b\n",
     {"language: LanguageID 7 is listed twice"},
     24,
     true},
    {"RepeatedTeacherAdvancement",
     "mgRating.csv",
     "id,floorID,classID,teacherLevel\nx,x,x,x\nm1,1,2,3\nm2,1,2,3\n",
     {"mgRating: 1_2_3 is listed twice"},
     24,
     true},
    {"NoRowForThePlayersLevel",
     "playerLevel.csv",
     "id,levelXp\nx,x\n2,20\n",
     {"playerLevel no key:1", "no row for the player's level 1"},
     24,
     true},
};

class ConfigLoadStops : public ConfigLoadWorld, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ConfigLoadStops, AndLogsWhy) {
  const StopCase& c = GetParam();
  const auto excels = UseFixtureCopy();
  if (c.text) {
    WriteFile(excels / c.file, *c.text);
  } else {
    // An empty optional means that the file itself is taken away; an optional holding text, even
    // broken text, replaces its content.
    std::filesystem::remove(excels / c.file);
  }
  for (const auto& error : c.errors) ExpectError(error);
  RunLoad();
  // Ten frames beyond the normal length, so a load that was merely delayed would still be caught
  // raising the event.
  Step(10);
  EXPECT_TRUE(startFrames.empty()) << "the load must not finish";
  EXPECT_EQ(config().CurrDataLstNum, c.storedTables);
  // buildMaxCount is the product of step 1, which makes it the sign that step 0 succeeded.
  EXPECT_EQ(!config().buildMaxCount.empty(), c.indexesBuilt);
}

INSTANTIATE_TEST_SUITE_P(Causes, ConfigLoadStops, ::testing::ValuesIn(kStopCases),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace

// The save store: the stored texts of the player's progress byte for byte, a
// save that survives closing and reopening the store, and a damaged value that
// costs nothing but its own key.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include <functional>
#include <string>
#include <vector>

#include "data/GData.h"
#include "data/GameData.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "shell/PrefsMgr.h"
#include "support/TestWorld.h"

namespace {

using engine::LogType;

/// A record whose every stored field differs from a new record's.
GData sampleRecord() {
  // The values sit on the edges of the text formats: doubles in plain and exponent form, a
  // negative int, a whole number one past the 32-bit signed limit, and events both empty and
  // filled.
  GData r;
  r.CurrPlayerLevel = 7;
  r.CurrGetPower = 12;
  r.PowerIndex = 31;
  r.CurrAddGoldTime = 45;
  r.saveTime = 2147483648;  // after January 2038
  r.CurrSkin = 3;
  r.CurrSecRevenue = 1234.5;
  r.PreRevenue = 0.0001;
  r.CurrminRevenue = 1.5e16;
  r.CurMapLayer = 3;
  r.MaxMapLayer = 4;
  r.Money = 987654321.25;
  r.MoneyAccumulate = 1e21;
  r.CurrBallonSurplusTime = 600;
  r.CurrTurntablePrizeTime = -1;
  r.CurrTurntablePrize = 2;
  r.CurrTurntablePrizeGoods = 14;
  r.isCanAddGold = 1;
  r.VIPStudentCount = 8;
  r.BigGoldIndex = 9;
  r.BalloonFragment = 33;
  r.BalloonAttLevel = 2;
  r.BalloonSpAttLevel = 3;
  r.BalloonLevel = 4;
  r.buffDatas = {BuffData{"k1", "UIInsert_CrazyGoods", 12.5f, 60, "疯狂商品", "疯狂"}};
  r.CommonResearchDic[11] = DProjectPay{11, 2, 0.15f, 3, 10, 20, true, 5, 0.05f};
  r.CurrGetBalloonReward = {1, 3};
  r.isOverDic = {{"isDelResearch", true}, {"isShowVIP", false}};
  // Keys 1 and 12 are integers here but member names in the stored text, from which they must be
  // parsed back.
  r.CurrSkinDic[1] = DSkinData{1, "Skin_Nor", "Character_Nor", 0};
  r.CurrSkinDic[12] = DSkinData{12, "Skin_12", "Mat_12", 4};
  r.CurrAdSkinDic[12] = 2;
  r.CurrFragmentsSkinDic[7] = 5;
  r.boss = DBoss{1, 1, 1.5f, 0, -2.25f, 3};
  r.AchievementDataDic = {{301, 2}, {401, 1}};
  r.AchievementBoxID = 2;
  r.operationRevenueRequireIndex = 6;
  // Slot 0 is skipped, as in readRecord, since floors count from 1. Many values are built from the
  // floor number, so two floors mixed up by their key prefix would show as a difference.
  for (int floor = 1; floor < GData::kFloorSlots; ++floor) {
    DMap& m = r.map[static_cast<std::size_t>(floor)];
    m.CurrFloor = floor;
    m.droneCount = floor;
    // Kept above 25, and studentMaxCount above 10, because reading lifts smaller stored values to
    // these minimums. A 3 here would come back as 25 and break the round trip.
    m.droneMaxCount = 30 + floor;
    m.studentCount = 4 * floor;
    m.studentMaxCount = 12 + floor;
    m.studentSpecialMaxCount = 1;
    // Even floors have no special event, which is stored as null; odd ones hold an id, such as
    // 2003 on floor 3. One record thus covers both forms.
    m.CurrSpecialEvent = floor % 2 == 0 ? "" : "200" + std::to_string(floor);
    m.CurrFloorEvent = "300" + std::to_string(floor);
    m.WaitSpecialEvent = {"2007", "2008"};
    m.CurrNoPickPower = {PowerData{1, 0, 2, 5}};
    m.CurrNoPickBigGold = {PowerData{-1.5f, 0, 0.25f, 7}};
    m.StudentList = {DStudent{.State = 1, .PostX = 1.5f, .Islearn = true, .roomId = 2, .sex = 3}};
    m.ClassRoom = 2;
    m.CurrDroneChargingTime = 17;
    DClassRoom room;
    room.id = 2;
    room.floor = floor;
    room.teacherStar = 1;
    room.CurrTeaacherStarAddGoldDic[1] = 2.5;
    room.AddBuild(DItem{"_" + std::to_string(floor) + "_02_301", 4, 10, true, false, 1, 3});
    room.AddBuilding(DBuild{"_" + std::to_string(floor) + "_02_302", 5});
    m.roomList[2] = room;
    // The site's uid is listed here as well as in its classroom, the same pairing that setBuilding
    // stores.
    m.buildingNameList = {"_" + std::to_string(floor) + "_02_302"};
    m.questlst = {DQuest{"87", 1, false, "Build", 2, "_1_00_301"}};
    m.questOverlst = {DQuest{"84", 3, true, "", 1, ""}};
    m.StopQuestLst = {DQuest{"90", 0, true, "", 0, ""}};
    m.WaitQuestLst = {"91"};
    m.VipNum = 2;
    m.AverageGold = 55.5 * floor;
    m.VipNum_1 = 1;
    m.CurrResearchDic[floor] = DProjectPay{floor, 1, 0.1f, 1, 0, 30, false, 8, 0.1f};
  }
  return r;
}

/// What a start reads back: a new record with every stored key laid over it.
GData readRecord() {
  // Starts from defaults, so a field whose key is missing or unreadable shows the value of a new
  // record and not one left from an earlier read.
  GData r;
  for (const GlobalSaveKey& entry : GameData::GlobalKeys()) entry.Read(r);
  for (int floor = 1; floor < GData::kFloorSlots; ++floor) {
    DMap& m = r.map[static_cast<std::size_t>(floor)];
    m.CurrFloor = floor;
    for (const FloorSaveKey& entry : GameData::FloorKeys()) entry.Read(floor, m);
  }
  return r;
}

using SaveStoreTest = TestWorld;

// These texts are the save format: a change in number form, member order or escaping shows up
// here. Each row alters a new record, saves the whole of it and checks one key.
TEST_F(SaveStoreTest, StoredTextsAreByteExact) {
  struct Case {
    const char* name;
    std::function<void(GData&)> set;
    const char* key;
    std::string text;
  };
  // Doubles carry at most 15 significant digits. In 123456789012345678 the 16th digit, 6, rounds
  // the 5 before it up, which gives 1.23456789012346E+17. Exponents have a sign and at least two
  // digits, as in 1E-05.
  const std::vector<Case> cases = {
      {"a whole double has no point", [](GData& r) { r.Money = 50; }, "GameData_Money", "50"},
      {"a fraction", [](GData& r) { r.Money = 1234.5; }, "GameData_Money", "1234.5"},
      {"exponent form from 1E+15", [](GData& r) { r.CurrminRevenue = 1.5e16; }, "GameData_CurrminRevenue", "1.5E+16"},
      {"exponent form from 1E-05", [](GData& r) { r.PreRevenue = 0.00001; }, "GameData_PreRevenue", "1E-05"},
      {"0.0001 stays plain", [](GData& r) { r.PreRevenue = 0.0001; }, "GameData_PreRevenue", "0.0001"},
      {"rounded to 15 digits", [](GData& r) { r.MoneyAccumulate = 123456789012345678.0; }, "GameData_MoneyAccumulate",
       "1.23456789012346E+17"},
      {"a long past 2038", [](GData& r) { r.saveTime = 2147483648; }, "GameData_saveTime", "2147483648"},
      {"a negative int", [](GData& r) { r.CurrTurntablePrizeTime = -1; }, "GameData_CurrTurntablePrizeTime", "-1"},
      {"a new record's boss", [](GData&) {}, "GameData_Boss",
       R"({"State":0,"Type":0,"PostX":0,"PostY":0,"PostZ":0,"floor":0})"},
      {"the boss under its own key", [](GData& r) { r.boss = DBoss{1, 1, 1.5f, 0, -2.25f, 3}; }, "GameData_Boss",
       R"({"State":1,"Type":1,"PostX":1.5,"PostY":0,"PostZ":-2.25,"floor":3})"},
      {"integer keys as decimal member names",
       [](GData& r) {
         r.CurrSkinDic[1] = DSkinData{1, "Skin_Nor", "Character_Nor", 0};
       },
       "GameData_CurrSkinDic",
       R"({"1":{"SkinId":1,"SkinTemplate":"Skin_Nor","SkinMaterial":"Character_Nor","GoodsPreId":0}})"},
      {"Chinese text as it is",
       [](GData& r) {
         r.buffDatas = {BuffData{"k1", "UIInsert_CrazyGoods", 12.5f, 60, "疯狂商品", "疯狂"}};
       },
       "GameData_buffDatas",
       R"([{"BuffKey":"k1","BuffName":"UIInsert_CrazyGoods","SurplusTime":12.5,"TotalTime":60,"Tips":"疯狂商品","BuffNameLanguage":"疯狂"}])"},
      {"research floats in their shortest form",
       [](GData& r) { r.CommonResearchDic[11] = DProjectPay{11, 2, 0.15f, 3, 10, 20, true, 5, 0.05f}; },
       "GameData_CommonResearchDic",
       R"({"11":{"TypeIndex":11,"Level":2,"AddValue":0.15,"payID":3,"currTime":10,"targetTime":20,"isDoing":true,"NameIndex":5,"IncreaseFactor":0.05}})"},
      {"flags",
       [](GData& r) {
         r.isOverDic = {{"isDelResearch", true}};
       },
       "GameData_isOverDic", R"({"isDelResearch":true})"},
      {"the crazy teacher under its own floor key", [](GData& r) { r.map[3].ClassRoom = 2; }, "3_GameData_crazyTeacher",
       "2"},
      {"no event is null", [](GData& r) { r.map[2].CurrSpecialEvent = ""; }, "2_GameData_CurrSpecialEvent", "null"},
      {"an event is a JSON string", [](GData& r) { r.map[2].CurrFloorEvent = "3001"; }, "2_GameData_CurrFloorEvent",
       R"("3001")"},
      {"a floor double in exponent form", [](GData& r) { r.map[5].AverageGold = 1e21; }, "5_GameData_AverageGold",
       "1E+21"},
      {"students with every field in order",
       [](GData& r) {
         // Fields without a designator keep their defaults and are still written, which is why the
         // text holds queueNum 999 and the zeros.
         r.map[4].StudentList = {
             DStudent{.State = 1, .PostX = 1.5f, .PostZ = -3, .Islearn = true, .actType = 1, .roomId = 2, .sex = 3}};
       },
       "4_GameData_StudentList",
       R"([{"State":1,"PostX":1.5,"PostY":0,"PostZ":-3,"time":0,"allTime":0,"actTimes":0,"sleepTime":0,"Islearn":true,"SeekPostX":0,"SeekPostY":0,"SeekPostZ":0,"actType":1,"roomId":2,"queueNum":999,"sex":3}])"},
      {"classrooms with their items and sites",
       [](GData& r) {
         // AddBuild and AddBuilding file the item and the site by uid, in buildItemList and
         // buildingItemList. The empty ExtraGoldDic is written as an empty object and not left
         // out.
         DClassRoom room;
         room.id = 2;
         room.floor = 1;
         room.isHaveTeacher = true;
         room.teacherStar = 1;
         room.CurrteacherStarExp = 40;
         room.CurrTeaacherStarAddGoldDic[1] = 2.5;
         room.AddBuild(DItem{"_1_02_301", 4, 10, true, false, 1, 3});
         room.AddBuilding(DBuild{"_1_02_302", 5});
         r.map[1].roomList[2] = room;
       },
       "1_GameData_roomList",
       R"({"2":{"id":2,"floor":1,"isHaveTeacher":true,"isHaveCubeBuild":false,"teacherLv":0,"teacherStar":1,)"
       R"("CurrteacherStarExp":40,"CurrTeacherUpCount":0,"CurrClassroomStar":0,"CurrTeaacherStarAddGoldDic":{"1":2.5},)"
       R"("teacherAddGold":0,"buildItemList":{"_1_02_301":{"uid":"_1_02_301","lv":4,"maxLv":10,"is_have_teacher":true,)"
       R"("is_fire":false,"starCount":1,"itemTypeSec":3}},"buildingItemList":{"_1_02_302":{"uid":"_1_02_302","num":5}},)"
       R"("ExtraGoldDic":{},"ExtraGold":0,"ProAddGold":0}})"},
      {"gold pickups",
       [](GData& r) {
         r.map[6].CurrNoPickBigGold = {PowerData{-1.5f, 0, 0.25f, 7}};
       },
       "6_GameData_CurrNoPickBigGold", R"([{"x":-1.5,"y":0,"z":0.25,"PowerIndex":7}])"},
  };
  for (const Case& c : cases) {
    // Several rows share a key, such as GameData_Money, so a text left by an earlier row could
    // pass for this one.
    engine::Prefs::DeleteAll();
    GData record;
    c.set(record);
    GameData::Instance().SaveRecord(record);
    EXPECT_EQ(PrefsMgr::GetString(c.key), c.text) << c.name << ": the text of " << c.key;
  }
}

TEST_F(SaveStoreTest, ASaveWrittenAndReopenedReadsBackEqual) {
  const auto file = tempDir() / "prefs.sqlite";
  ASSERT_TRUE(engine::Prefs::Open(file));
  const GData saved = sampleRecord();
  GameData::Instance().SaveRecord(saved);
  engine::Prefs::Close();

  ASSERT_TRUE(engine::Prefs::Open(file));
  // Comparing the JSON of both records covers their written fields in one step and shows readable
  // texts on failure.
  EXPECT_EQ(engine::ToJson(readRecord()), engine::ToJson(saved)) << "a field did not survive the store";
  engine::Prefs::Close();
}

TEST_F(SaveStoreTest, ACorruptValueCostsOnlyItsKeyAndItsTextIsKeptOnce) {
  struct Case {
    const char* key;
    const char* bad;
    std::function<void(GData&)> backToDefault;  ///< what the one damaged field reads as
  };
  // The texts fail in different ways: trailing letters, a number beyond 64 bits, a fraction where
  // an int belongs, JSON cut short, an array where an object belongs, and a bare number where an
  // event must be a JSON string. The damaged field then reads as in a new record, for example
  // level 1 or a studentMaxCount of 10.
  const std::vector<Case> cases = {
      {"GameData_Money", "12abc", [](GData& r) { r.Money = GData{}.Money; }},
      {"GameData_saveTime", "99999999999999999999", [](GData& r) { r.saveTime = 0; }},
      {"GameData_CurrPlayerLevel", "7.0", [](GData& r) { r.CurrPlayerLevel = 1; }},
      {"GameData_CurrSkinDic", R"({"1":)", [](GData& r) { r.CurrSkinDic.clear(); }},
      {"GameData_Boss", "[1,2]", [](GData& r) { r.boss = DBoss{}; }},
      {"3_GameData_roomList", R"({"2":{"id":2,)", [](GData& r) { r.map[3].roomList.clear(); }},
      {"5_GameData_CurrFloorEvent", "3005", [](GData& r) { r.map[5].CurrFloorEvent.clear(); }},
      {"1_GameData_studentMaxCount", "ten", [](GData& r) { r.map[1].studentMaxCount = 10; }},
  };
  const GData saved = sampleRecord();
  for (const Case& c : cases) {
    engine::Prefs::DeleteAll();
    GameData::Instance().SaveRecord(saved);
    // Damages one key of a sound save, so the rest of the record must still read back as saved.
    PrefsMgr::SetString(c.key, c.bad);
    // Taken just before the read, so that the comparison below counts the warnings of this read
    // alone.
    const int warningsBefore = CountLogs(LogType::Warning, c.key);

    GData expected = saved;
    c.backToDefault(expected);
    EXPECT_EQ(engine::ToJson(readRecord()), engine::ToJson(expected))
        << c.key << ": more than the damaged key was lost, or it did not fall back";
    EXPECT_EQ(CountLogs(LogType::Warning, c.key), warningsBefore + 1) << c.key << ": not logged with its key";
    // The bad text is copied under a second key and also stays under its own, so a read destroys
    // nothing.
    EXPECT_EQ(PrefsMgr::GetString(GameData::UnreadableKey(c.key)), c.bad) << c.key << ": the text was not kept";
    EXPECT_EQ(PrefsMgr::GetString(c.key), c.bad) << c.key << ": the read changed the stored text";

    // The copy is written once. A second failing text must leave the first one there, or repeated
    // starts could replace the value that was originally lost.
    PrefsMgr::SetString(c.key, "still bad");
    readRecord();
    EXPECT_EQ(PrefsMgr::GetString(GameData::UnreadableKey(c.key)), c.bad)
        << c.key << ": a later failure overwrote the first unreadable text";
  }
}

TEST_F(SaveStoreTest, AbsentEmptyAndNullEntriesAndPartialRecords) {
  GameData& store = GameData::Instance();
  PrefsMgr::SetString("GameData_Money", "");
  EXPECT_EQ(store.getDoubleData("GameData_Money", 77), 77) << "an empty entry is absent";
  EXPECT_EQ(store.getDoubleData("GameData_MoneyAccumulate", 78), 78) << "an absent entry";

  // The default passed in has nonzero fields so that it can be told from DBoss{}. A stored null
  // counts as a value that was read, so the default is not used.
  PrefsMgr::SetString("GameData_Boss", "null");
  EXPECT_EQ(engine::ToJson(store.getOtherData("GameData_Boss", DBoss{1, 1, 2, 3, 4, 5})), engine::ToJson(DBoss{}))
      << "null is no saved boss, not the default";

  // The floor becomes 2 and the unknown member is ignored without failing the read. State, Type
  // and the position become 0, not the 1, 1, 2, 3, 4 of the default passed in.
  PrefsMgr::SetString("GameData_Boss", R"({"floor":2,"unknown":1})");
  EXPECT_EQ(engine::ToJson(store.getOtherData("GameData_Boss", DBoss{1, 1, 2, 3, 4, 5})),
            engine::ToJson(DBoss{.floor = 2}))
      << "members the text lacks take the record's own defaults";

  PrefsMgr::SetString(GameData::MapKey(4, "GameData_StudentList"), R"([{"sex":3}])");
  const auto read = store.getMapOtherData(4, "GameData_StudentList", std::vector<DStudent>{});
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].queueNum, 999) << "a student read without queueNum keeps its default";

  // Both stored limits lie under their minimums: 3 reads as 25 and 4 as 10.
  PrefsMgr::SetString("2_GameData_droneMaxCount", "3");
  PrefsMgr::SetString("2_GameData_studentMaxCount", "4");
  EXPECT_EQ(readRecord().map[2].droneMaxCount, 25);
  EXPECT_EQ(readRecord().map[2].studentMaxCount, 10);
}

TEST_F(SaveStoreTest, ADamagedStoreFileCostsOnlyTheDamagedKey) {
  struct Case {
    const char* what;
    const char* key;
    const char* row;  ///< SQL "type = ..., value = ..." laid on the key's row of a sound store
    std::string bad;  ///< what "<key>.unreadable" holds
    std::function<void(GData&)> backToDefault;
  };
  // 1e999 is far beyond the largest double, about 1.8E+308. The CAST stores raw bytes as text, so
  // the invalid byte reaches the JSON reader. The literal of the blob row is split because a 7
  // directly after the hex escape would become part of it, and its length 3 is given because the
  // leading zero byte would otherwise end the text.
  const std::vector<Case> cases = {
      {"a number beyond a double", "GameData_Money", "type = 2, value = '1e999'", "1e999",
       [](GData& r) { r.Money = GData{}.Money; }},
      {"invalid UTF-8 inside JSON", "GameData_buffDatas", "type = 2, value = CAST(X'5B22FF225D' AS TEXT)",
       std::string("[\"\xFF\"]"), [](GData& r) { r.buffDatas.clear(); }},
      {"a text row holding a number", "GameData_Boss", "type = 2, value = 1.5", "1.5",
       [](GData& r) { r.boss = DBoss{}; }},
      {"a row that says float over text", "1_GameData_studentMaxCount", "type = 1, value = 'ten'", "ten",
       [](GData& r) { r.map[1].studentMaxCount = 10; }},
      {"a blob", "GameData_CurrPlayerLevel", "type = 2, value = X'00FF37'",
       std::string("\0\xFF"
                   "7",
                   3),
       [](GData& r) { r.CurrPlayerLevel = 1; }},
  };
  const auto file = tempDir() / "prefs.sqlite";
  const GData saved = sampleRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new file for each row keeps out the damage of the previous one. The store was closed at
    // the end of the last round, before its file goes.
    std::filesystem::remove(file);
    ASSERT_TRUE(engine::Prefs::Open(file));
    GameData::Instance().SaveRecord(saved);
    // Closed so that the direct connection below does not work beside an open store.
    engine::Prefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Type 2 marks a text row and type 1 a float row, so plain SQL can give a row a type that its
    // value does not have.
    const std::string sql = std::string("UPDATE prefs SET ") + c.row + " WHERE key = '" + c.key + "'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // An UPDATE that matches no row also returns SQLITE_OK. The count proves that the key was
    // there and was damaged.
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);

    ASSERT_TRUE(engine::Prefs::Open(file));
    const int warningsBefore = CountLogs(LogType::Warning, c.key);
    GData expected = saved;
    c.backToDefault(expected);
    EXPECT_EQ(engine::ToJson(readRecord()), engine::ToJson(expected)) << "more than the damaged key was lost";
    EXPECT_EQ(CountLogs(LogType::Warning, c.key), warningsBefore + 1) << "not one warning naming the key";
    // std::string compares over its full length, so the bytes after a zero byte count too.
    EXPECT_TRUE(PrefsMgr::GetString(GameData::UnreadableKey(c.key)) == c.bad) << "the bad text was not kept";
    engine::Prefs::Close();
  }
}

}  // namespace

// The progress side of the load: player id, new, legacy and returning
// players, the research reset, nothing stored during the load frames, and
// the autosave once the floors' records are read.
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ConfigLoadWorld.h"
#include "data/DayMgr.h"
#include "data/GameData.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/NumberText.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "shell/GameSettings.h"
#include "world/MapMgr.h"

namespace {

using engine::Prefs;

/// Every committed row of a store file, one text.
std::string StoreRows(const std::filesystem::path& file) {
  // A connection of its own, separate from the one Prefs uses, sees committed rows only. That is
  // what lets the tests tell stored values from pending ones.
  sqlite3* db = nullptr;
  std::string rows;
  // Opening read-only creates no file, so a missing store gives an empty text. SQLite usually
  // hands out a handle even when opening fails, which is why sqlite3_close runs on every path; it
  // accepts null as well.
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    // The fixed order by key makes two snapshots comparable as plain text.
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &query, nullptr) == SQLITE_OK) {
      while (sqlite3_step(query) == SQLITE_ROW) {
        for (int column = 0; column < 3; ++column) {
          const auto* text = sqlite3_column_text(query, column);
          // A NULL column comes back as a null pointer, which must not be appended to a string. A
          // complete row reads like "GameData_Money|2|900", the form the tests below search for.
          rows += text == nullptr ? "(null)" : reinterpret_cast<const char*>(text);
          rows += column < 2 ? "|" : "\n";
        }
      }
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return rows;
}

class ConfigProgress : public ConfigLoadWorld {
 protected:
  // A test may have opened the store on a file in its own folder, so the store is closed before
  // the base class takes its world down.
  void TearDown() override {
    Prefs::Close();
    ConfigLoadWorld::TearDown();
  }
  /// Stores on a file of this test, so that a run can be reopened.
  void UseStoreFile() {
    storeFile = tempDir() / "prefs.sqlite";
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes on.
    ASSERT_TRUE(Prefs::Open(storeFile));
  }
  /// A returning player's store: "newSave" and the given keys.
  static void SetReturning(const std::map<std::string, std::string>& keys) {
    // "newSave" is the mark that sends the load down the returning player's branch. The other
    // values are stored as text, numbers and lists included, as the load expects to parse them.
    Prefs::SetInt("newSave", 1);
    for (const auto& [key, text] : keys) Prefs::SetString(key, text);
  }
  GData& record() { return config()._gdata; }

  // Empty until UseStoreFile() runs. It is kept so that a test can reopen the file or read it with
  // StoreRows().
  std::filesystem::path storeFile;
};

TEST_F(ConfigProgress, ANewPlayerStartsWithInitGoldAndTheFloorCapacitiesStored) {
  RunLoad();
  EXPECT_EQ(CountLogs(engine::LogType::Log, "全新用户"), 1);
  EXPECT_EQ(Prefs::GetInt("newSave", -1), 1);
  EXPECT_EQ(record().Money, 120) << "InitGold of the fixture's system configuration";
  EXPECT_FALSE(Prefs::HasKey("GameData_Money")) << "the money is stored with its first change";
  EXPECT_EQ(record().CurrGetPowerMax, 10);
  const char* drones[] = {"25", "3", "2", "25", "25", "25", "25"};  // floor 1 has 3 drone rows, floor 2 has 2
  // A new game writes slot 0 as well, so all seven slots are checked. Slots 0 and 3 to 6 have no
  // drone rows in the fixture and keep 25.
  for (int slot = 0; slot <= 6; ++slot) {
    const std::string prefix = engine::NumberText::Int(slot) + "_";
    EXPECT_EQ(Prefs::GetString(prefix + "GameData_droneMaxCount"), drones[slot]) << "slot " << slot;
    EXPECT_EQ(Prefs::GetString(prefix + "GameData_studentMaxCount"), "10") << "slot " << slot;
    EXPECT_EQ(record().map[static_cast<std::size_t>(slot)].CurrFloor, slot);
  }
}

TEST_F(ConfigProgress, AReturningPlayerGetsTheStoredKeysOverAFreshRecord) {
  SetReturning({{"GameData_Money", "777.5"},
                {"GameData_CurrPlayerLevel", "2"},
                {"GameData_MaxMapLayer", "3"},
                {"GameData_saveTime", "3000000000"},
                {"GameData_CurrGetBalloonReward", "[1,2]"}});
  // A value that is in neither the store nor the defaults: if the load only filled in fields,
  // traces of the old record could survive.
  record().Money = 1;  // the load replaces the record
  RunLoad();
  EXPECT_EQ(CountLogs(engine::LogType::Log, "全新旧用户"), 1);
  EXPECT_EQ(record().Money, 777.5);
  EXPECT_EQ(record().CurrPlayerLevel, 2);
  EXPECT_EQ(record().CurrGetPowerMax, 20) << "levelXp of the loaded level";
  EXPECT_EQ(record().MaxMapLayer, 3);
  // 3000000000 is above the 32-bit limit of 2147483647, so a time read as int would not come back
  // unchanged.
  EXPECT_EQ(record().saveTime, 3000000000LL);
  EXPECT_EQ(record().CurrGetBalloonReward, (std::vector<int>{1, 2}));
  EXPECT_EQ(record().VIPStudentCount, 5) << "a key never stored keeps the new record's value";
  EXPECT_FALSE(Prefs::HasKey("1_GameData_droneMaxCount")) << "no new-game defaults for a returning player";
}

TEST_F(ConfigProgress, ABadKeyCostsOnlyItselfAndNeverTheNewGameDefaults) {
  // Bad and good keys are mixed, so that a reader giving up at the first failure would lose
  // MaxMapLayer, the box id and the index. A bad key leaves its field at the new record's default.
  SetReturning({{"GameData_CurrGetPower", "many"},
                {"GameData_Money", "lots"},
                {"GameData_MaxMapLayer", "3"},
                {"GameData_CurrSkinDic", "{broken"},
                {"GameData_AchievementBoxID", "4"},
                {"GameData_operationRevenueRequireIndex", "2"}});
  RunLoad();
  ASSERT_EQ(startFrames.size(), 1u);
  EXPECT_EQ(record().CurrGetPower, 0);
  EXPECT_EQ(record().Money, 50) << "the record's default, not InitGold";
  EXPECT_EQ(record().MaxMapLayer, 3) << "keys after a bad one are read";
  EXPECT_TRUE(record().CurrSkinDic.empty());
  EXPECT_EQ(record().AchievementBoxID, 4);
  EXPECT_EQ(record().operationRevenueRequireIndex, 2);
  EXPECT_FALSE(Prefs::HasKey("1_GameData_droneMaxCount")) << "InitMapData must not run once newSave exists";
}

TEST_F(ConfigProgress, ALegacyRecordIsMigratedToThePerFieldKeysAndReadableAtTheNextStart) {
  UseStoreFile();
  // The old format keeps the whole record as one JSON text under "game_data". No "newSave" is set
  // here, which is what leads the load to the migration.
  GData legacy;
  legacy.Money = 5000.25;
  legacy.CurrPlayerLevel = 3;
  legacy.saveTime = 3000000000LL;
  legacy.MaxMapLayer = 2;
  // With this flag set, the common research below survives the next start; without it the
  // returning branch would empty it, as the reset test shows.
  legacy.isOverDic["isDelResearch"] = true;
  legacy.CommonResearchDic[14].Level = 2;
  legacy.boss.floor = 2;
  legacy.map[2].studentCount = 7;
  legacy.map[2].ClassRoom = 4;
  legacy.map[2].AverageGold = 12.5;
  legacy.map[3].WaitQuestLst = {"158"};
  Prefs::SetString("game_data", engine::ToJson(legacy));

  RunLoad();
  EXPECT_EQ(CountLogs(engine::LogType::Log, "旧用户"), 1);
  EXPECT_TRUE(config().isOld);
  EXPECT_EQ(record().Money, 5000.25);
  EXPECT_EQ(record().CurrGetPowerMax, 30);
  EXPECT_EQ(Prefs::GetString("1_GameData_droneMaxCount"), "25")
      << "the migrated floor's own capacity; the new-game default of the fixture would be 3";

  // The next start: the store as it reached the disk, read by the returning branch.
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(storeFile));
  EXPECT_EQ(Prefs::GetInt("newSave", -1), 1);
  // The expected texts show the stored forms: numbers plain, structures as JSON, and floor fields
  // with the slot number as prefix. The ClassRoom value 4 of floor 2 is found under the key
  // "crazyTeacher".
  struct Stored {
    const char* key;
    std::string text;
  } const stored[] = {
      {"GameData_Money", "5000.25"},
      {"GameData_CurrPlayerLevel", "3"},
      {"GameData_saveTime", "3000000000"},
      {"GameData_VIPStudentCount", "5"},
      {"GameData_Boss", engine::ToJson(legacy.boss)},
      {"GameData_CommonResearchDic", engine::ToJson(legacy.CommonResearchDic)},
      {"2_GameData_studentCount", "7"},
      {"2_GameData_crazyTeacher", "4"},
      {"2_GameData_AverageGold", "12.5"},
      {"3_GameData_WaitQuestLst", "[\"158\"]"},
      {"6_GameData_droneMaxCount", "25"},
      {"6_GameData_roomList", "{}"},
  };
  for (const Stored& s : stored) EXPECT_EQ(Prefs::GetString(s.key), s.text) << s.key;
  EXPECT_FALSE(Prefs::HasKey("0_GameData_studentCount")) << "slot 0 is not a floor";

  // The record is emptied first, because the values from the migration are still in it and would
  // make the checks pass without any reading.
  config()._gdata = GData{};
  // LoadGameData() is called directly: the tables are still loaded from the first run, so the load
  // frames need not be repeated.
  EXPECT_TRUE(config().LoadGameData());
  EXPECT_EQ(CountLogs(engine::LogType::Log, "全新旧用户"), 1);
  EXPECT_EQ(record().Money, 5000.25);
  EXPECT_EQ(record().CurrPlayerLevel, 3);
  EXPECT_EQ(record().MaxMapLayer, 2);
  EXPECT_EQ(record().boss.floor, 2);
  EXPECT_EQ(record().CommonResearchDic.at(14).Level, 2);
}

TEST_F(ConfigProgress, AnUnreadableLegacyRecordStartsAsANewGameAndIsTriedAgainNextTime) {
  Prefs::SetString("game_data", "{\"Money\": ");
  RunLoad();
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "读取存档失败！！！"), 1);
  // Without "newSave" the next start finds "game_data" again and takes the legacy branch once
  // more. Setting the mark here would give up the old record for good.
  EXPECT_FALSE(Prefs::HasKey("newSave"));
  EXPECT_EQ(record().Money, 120);
  EXPECT_EQ(Prefs::GetString("1_GameData_droneMaxCount"), "3");
  ASSERT_EQ(startFrames.size(), 1u);
}

TEST_F(ConfigProgress, ALegacyRecordListingFewerFloorsGetsAllSix) {
  // The record names slots 0 and 1 but says that the player is on floor 5, so the missing slots
  // must be added before getCurMap() can return that floor.
  Prefs::SetString("game_data", "{\"CurMapLayer\":5,\"map\":[{},{\"studentCount\":3}]}");
  RunLoad();
  // Seven entries are slot 0, which is no floor, and floors 1 to 6.
  ASSERT_EQ(record().map.size(), 7u);
  EXPECT_EQ(record().getCurMap().studentMaxCount, 10);
  EXPECT_EQ(Prefs::GetString("1_GameData_studentCount"), "3");
  EXPECT_EQ(Prefs::GetString("5_GameData_studentCount"), "0");
}

// The load empties the research while the flag is absent or false and stores the flag as false. It
// does not set it to true itself, so the same reset would happen at the next load.
TEST_F(ConfigProgress, TheCommonResearchIsResetOnceUntilTheFlagIsSet) {
  std::map<int, DProjectPay> research;
  research[14].Level = 3;
  const std::string researchText = engine::ToJson(research);
  struct Case {
    const char* name;
    const char* flags;  ///< "GameData_isOverDic"; nullptr: absent
    std::size_t kept;   ///< research entries afterwards
    const char* storedFlags;
  } const cases[] = {
      {"no flag yet", nullptr, 0, "{\"isDelResearch\":false}"},
      {"flag false", "{\"isDelResearch\":false}", 0, "{\"isDelResearch\":false}"},
      {"flag set", "{\"isDelResearch\":true}", 1, "{\"isDelResearch\":true}"},
  };
  for (const Case& c : cases) {
    // The three cases share one store, so each has to start without the keys of the case before.
    // SetReturning() then puts "newSave" back.
    Prefs::DeleteAll();
    SetReturning({{"GameData_CommonResearchDic", researchText}});
    if (c.flags != nullptr) Prefs::SetString("GameData_isOverDic", c.flags);
    config().LoadGameData();
    EXPECT_EQ(record().CommonResearchDic.size(), c.kept) << c.name;
    // The reset reaches the store as well as the record: an emptied research is stored as "{}", a
    // kept one stays the same text.
    EXPECT_EQ(Prefs::GetString("GameData_CommonResearchDic"), c.kept == 0 ? "{}" : researchText) << c.name;
    EXPECT_EQ(Prefs::GetString("GameData_isOverDic"), c.storedFlags) << c.name;
  }
}

// The parameter chooses the player: true is a returning one, false a new one with an empty store.
class ConfigProgressWrites : public ConfigProgress, public ::testing::WithParamInterface<bool> {};

TEST_P(ConfigProgressWrites, NothingIsStoredBeforeTheLastLoadStep) {
  UseStoreFile();
  if (GetParam()) SetReturning({{"GameData_Money", "99"}});
  // The prepared keys must be on disk before the snapshot. Otherwise their own commit would change
  // the file during the load and look like an early write.
  Prefs::Commit();
  const std::string before = StoreRows(storeFile);
  StartLoad();
  // Frames 1 to 15 must leave the file untouched. Frame 16, stepped after the loop, is the one
  // that may change it.
  for (int frame = 1; frame < kLoadFrames; ++frame) {
    Step();
    ASSERT_EQ(StoreRows(storeFile), before) << "frame " << frame;
  }
  Step();
  EXPECT_NE(StoreRows(storeFile), before) << "the last step stores the progress choice";
  ASSERT_EQ(startFrames, std::vector<int>{kLoadFrames});
}

INSTANTIATE_TEST_SUITE_P(Players, ConfigProgressWrites, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Returning" : "New");
                         });

TEST_F(ConfigProgress, TheAutosaveRunsEveryFiveSecondsOnceTheFloorsAreRead) {
  SetReturning({{"GameData_CurMapLayer", "2"}});
  RunLoad();
  // Twenty seconds would hold four autosaves, so a timer that ignored the floors' state would be
  // caught.
  RunFor(20);
  EXPECT_FALSE(Prefs::HasKey("GameData_saveTime")) << "no autosave before the floors' records are read";
  EXPECT_FALSE(Prefs::HasKey("2_GameData_StudentList"));

  // mIsDataInited is true once checke_map has run for all six floors, and the autosave waits for
  // that.
  for (int floorId = 1; floorId <= 6; ++floorId) MapMgr::Instance().checke_map(floorId);
  ASSERT_TRUE(config().mIsDataInited);
  // One student makes the stored list differ from an empty one, and the clock set below gives the
  // save a known time.
  record().map[2].StudentList.resize(1);
  clock().SetUnix(3000000000LL);

  // 300 steps make up the 5 seconds, so 299 stop one frame short and the next step has to save.
  Step(299);
  EXPECT_FALSE(Prefs::HasKey("GameData_saveTime")) << "just before 5 s";
  Step();
  EXPECT_EQ(Prefs::GetString("GameData_saveTime"), engine::NumberText::Int(engine::Time::UnixNow()));
  EXPECT_EQ(Prefs::GetString("2_GameData_StudentList"), engine::ToJson(record().map[2].StudentList));
  EXPECT_EQ(Prefs::GetString("2_GameData_roomList"), "{}");
  EXPECT_FALSE(Prefs::HasKey("1_GameData_StudentList")) << "only the current floor";

  const std::string first = Prefs::GetString("GameData_saveTime");
  // The interval starts again with the save, so another 299 steps change nothing. The stored time
  // then differs because the clock has moved on by 5 seconds.
  Step(299);
  EXPECT_EQ(Prefs::GetString("GameData_saveTime"), first);
  Step();
  EXPECT_NE(Prefs::GetString("GameData_saveTime"), first) << "the next save 5 s later";

  // At time scale 0 frames still run but game time stands still, so the autosave's wait does not
  // move on.
  engine::Time::SetTimeScale(0);
  const std::string paused = Prefs::GetString("GameData_saveTime");
  RunFor(20);
  EXPECT_EQ(Prefs::GetString("GameData_saveTime"), paused) << "time at scale 0 does not count";
}

TEST_F(ConfigProgress, ThePlayerIdIsMadeOnceAndItsActionsCarryIt) {
  GameSettings settings = GameSettings::Get();
  settings.logServer.host = "logs.test";  // the actions go out as posts
  GameSettings::Set(settings);
  LauncherOwned::Add<DayMgr>(engine::CreateObject("DayHost"));
  clock().SetUnix(1700000000);
  // The scripted draw of 0.0 fixes the random part of the id: the time 1700000000 is followed by
  // 1000, which gives "17000000001000".
  engine::Random::Script({0.0});

  const std::string id = config().InitRoleID();
  EXPECT_EQ(id, "17000000001000");
  EXPECT_EQ(Prefs::GetString("RoleID"), id);
  // With the later time a newly made id would begin with 1800000000, so an unchanged result proves
  // that the stored one was read.
  clock().SetUnix(1800000000);
  EXPECT_EQ(config().InitRoleID(), id) << "read, never made again";
  EXPECT_EQ(config().GetRoleID(), id);

  std::vector<std::string> actions;
  for (const engine::HttpRequest& request : engine::Http::scripted()->requests()) {
    ASSERT_NE(request.body.find("\"role_id\":" + id), std::string::npos) << request.body;
    // The opening text "msg":" is 7 characters long, quotes included, so start is the first
    // character of the message, which then runs to the next quote.
    const auto start = request.body.find("\"msg\":\"") + 7;
    actions.push_back(request.body.substr(start, request.body.find('"', start) - start));
  }
  // The first InitRoleID() posts a registration and a login, the second a login alone. GetRoleID()
  // posts nothing.
  EXPECT_EQ(actions, (std::vector<std::string>{"用户注册", "用户登录", "用户登录"}));
  EXPECT_EQ(CountLogs(engine::LogType::Log, "roleID" + id), 2);
}

/// The actions posted so far, by their message.
std::vector<std::string> PostedActions() {
  // Cuts the message out of each body as the test above does, in the order the requests were made,
  // without checking the player id.
  std::vector<std::string> actions;
  for (const engine::HttpRequest& request : engine::Http::scripted()->requests()) {
    const auto start = request.body.find("\"msg\":\"") + 7;
    actions.push_back(request.body.substr(start, request.body.find('"', start) - start));
  }
  return actions;
}

TEST_F(ConfigProgress, AReturningPlayerWhoseStoreWillNotOpenForWritingIsPlayedAndSavedLater) {
  GameSettings settings = GameSettings::Get();
  settings.logServer.host = "logs.test";
  GameSettings::Set(settings);
  LauncherOwned::Add<DayMgr>(engine::CreateObject("DayHost"));
  UseStoreFile();
  SetReturning({{"GameData_Money", "777.5"}, {"RoleID", "17000000004321"}});
  // Closing puts the player's keys into the file before the fault is set, so there is something to
  // read when writing fails.
  Prefs::Close();

  // Opening for writing now fails while reading still works, so Prefs::Open() below returns true
  // and the stored player is loaded.
  Prefs::InjectOpenFault(SQLITE_FULL);  // "database or disk is full"
  // With an interval of 0 the next Commit() may try to reopen the store at once, so the test need
  // not wait.
  Prefs::SetReopenInterval(std::chrono::milliseconds(0));
  ExpectError("for writing");
  ASSERT_TRUE(Prefs::Open(storeFile));
  RunLoad();
  EXPECT_EQ(CountLogs(engine::LogType::Log, "全新旧用户"), 1) << "not played as the returning player";
  EXPECT_EQ(record().Money, 777.5);
  EXPECT_EQ(config().InitRoleID(), "17000000004321");
  EXPECT_EQ(PostedActions(), (std::vector<std::string>{"用户登录"})) << "a new player was registered";

  // The posts stay unanswered: the store's frame end is enough from here.
  GameData::Instance().saveData("GameData_Money", "900");
  Prefs::Commit();
  // Read from the file itself: the new amount is held back in memory as long as the store cannot
  // be written.
  EXPECT_EQ(StoreRows(storeFile).find("GameData_Money|2|900"), std::string::npos) << "written while unwritable";
  Prefs::InjectOpenFault(0);
  // With the fault lifted, this commit reopens the file for writing and stores the pending amount,
  // without a second saveData(). The player id must still be there beside it.
  Prefs::Commit();
  EXPECT_TRUE(Prefs::IsWritable());
  EXPECT_NE(StoreRows(storeFile).find("GameData_Money|2|900"), std::string::npos) << StoreRows(storeFile);
  EXPECT_NE(StoreRows(storeFile).find("RoleID|2|17000000004321"), std::string::npos);
  // Both settings are static in Prefs and would outlast this test, so they are put back for the
  // tests that follow.
  Prefs::InjectOpenFault(0);
  Prefs::SetReopenInterval(std::chrono::seconds(3));
}

TEST_F(ConfigProgress, AStoreFileThatCannotBeReadRegistersNoNewPlayer) {
  GameSettings settings = GameSettings::Get();
  settings.logServer.host = "logs.test";
  GameSettings::Set(settings);
  LauncherOwned::Add<DayMgr>(engine::CreateObject("DayHost"));
  UseStoreFile();
  SetReturning({{"RoleID", "17000000004321"}});
  Prefs::Close();

  // The second argument makes reading fail too, so unlike in the test before, Prefs::Open()
  // returns false and no stored key can be seen.
  Prefs::InjectOpenFault(SQLITE_IOERR, true);
  ExpectError("nor read it");
  EXPECT_FALSE(Prefs::Open(storeFile));
  Prefs::InjectOpenFault(0);
  // No id can be read at this point, yet a login is posted and no registration: a store that
  // failed to open is not taken for a new player's empty one.
  config().InitRoleID();
  EXPECT_EQ(PostedActions(), (std::vector<std::string>{"用户登录"}));
  // The store is closed before the file is read directly, so that anything it might still write
  // would show up in the check.
  Prefs::Close();
  EXPECT_NE(StoreRows(storeFile).find("RoleID|2|17000000004321"), std::string::npos)
      << "the stored player was replaced";
}

}  // namespace

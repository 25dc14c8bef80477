/*
 * Checks how SystemConfigData is read from JSON text and written back. Whole records are compared
 * through their engine::ToJson text, so one comparison covers whatever the writer emits. A
 * readable document overlays the defaults member by member, while a malformed one makes Load
 * return false and leaves a default record behind. In both cases the target holds other values
 * before the call, which shows that Load resets it.
 */
#include "data/SystemConfigData.h"

#include <functional>
#include <string>

#include "engine/Json.h"
#include "support/TestWorld.h"

namespace {

// A record far from the defaults, so that a load which fails to reset its
// output shows up in every comparison.
SystemConfigData Scrambled() {
  SystemConfigData data;
  data.AutoAddGoldTime = 0.25f;
  data.InitGold = 123456.789;
  data.DroneGetGoldTime = 7;
  data.FloorStartQuest = {"1"};
  data.ClassroomStarRevenue2 = 9.5f;
  data.Energyprobability = 0.5f;
  data.SpecialCDTime = {1, 2, 3};
  data.BossCDTime.clear();
  // This record is also written and read back below, so 0.1, which has no exact binary form, and
  // the large 2.5e15 must survive the trip through text.
  data.GuaranteedAmount = {0.1, 2.5e15};
  data.OfflineRevenue = 0.7f;
  data.BallonReleaseConditions = -3;
  return data;
}

struct LoadCase {
  const char* name;
  const char* text;
  std::function<void(SystemConfigData&)> expect;  ///< turns the defaults into the expected record
};

}  // namespace

using SystemConfigDataTest = TestWorld;

TEST_F(SystemConfigDataTest, MissingMembersKeepTheDefaults) {
  const LoadCase cases[] = {
      {"empty object", "{}", [](SystemConfigData&) {}},
      {"null reads as absent", "null", [](SystemConfigData&) {}},
      {"only InitGold", R"({"InitGold":100})", [](SystemConfigData& d) { d.InitGold = 100; }},
      {"a shorter list is kept as it is", R"({"GuaranteedAmount":[5,6,7]})",
       [](SystemConfigData& d) {
         d.GuaranteedAmount = {5, 6, 7};
       }},
      {"names match exactly, unknown ones are ignored", R"({"initgold":7,"Bonus":1,"BossCDTime":[1,2]})",
       [](SystemConfigData& d) {
         d.BossCDTime = {1, 2};
       }},
      {"a member of the wrong type keeps its default", R"({"InitGold":"lots","DroneGetGoldTime":30})",
       [](SystemConfigData& d) { d.DroneGetGoldTime = 30; }},
      {"partial document", R"({"FloorStartQuest":["84","155"],"Energyprobability":0.3,"SpecialCDTime":[10,20]})",
       [](SystemConfigData& d) {
         d.FloorStartQuest = {"84", "155"};
         d.Energyprobability = 0.3f;
         d.SpecialCDTime = {10, 20};
       }},
  };
  for (const auto& c : cases) {
    // The expected record is a fresh default that the case edits, so a case names just the members
    // its document changes.
    SystemConfigData expected;
    c.expect(expected);
    SystemConfigData loaded = Scrambled();
    // Load reports success even for null, for unknown names and for a member of the wrong type;
    // such a member does not spoil its neighbours.
    EXPECT_TRUE(SystemConfigData::Load(c.text, "Excels/SystemConfigData.txt", loaded)) << c.name;
    EXPECT_EQ(engine::ToJson(loaded), engine::ToJson(expected)) << c.name;
  }
}

TEST_F(SystemConfigDataTest, WrittenRecordReadsBackWhole) {
  for (const SystemConfigData& original : {SystemConfigData{}, Scrambled()}) {
    const std::string text = engine::ToJson(original);
    SystemConfigData loaded;
    // Without this the target would already equal the default original, and a Load that wrote
    // nothing would pass the first round.
    loaded.InitGold = -1;
    ASSERT_TRUE(SystemConfigData::Load(text, "round trip", loaded)) << text;
    EXPECT_EQ(engine::ToJson(loaded), text);
  }
}

TEST_F(SystemConfigDataTest, MalformedTextLogsFileAndPositionAndKeepsTheDefaults) {
  struct MalformedCase {
    const char* name;
    const char* text;
    const char* fault;  ///< what the error must say besides the file
  };
  // Byte positions count from 1. The cut-off text has 16 bytes, so its fault lies at 17, just past
  // the end. With the colon missing, the number fills bytes 13 to 15 and the fault is placed at
  // its last byte.
  const MalformedCase cases[] = {
      {"cut off", R"({"InitGold":100,)", "at byte 17:"},
      {"missing colon", R"({"InitGold" 100})", "at byte 15:"},
      {"not JSON at all", "InitGold=100", "at byte 1:"},
      {"empty text", "", "at byte 1:"},
      {"a list instead of an object", "[1,2]", "expected an object"},
  };
  const std::string file = "Excels/SystemConfigData.txt";
  ExpectError("'" + file + "'");
  const std::string defaults = engine::ToJson(SystemConfigData{});
  for (const auto& c : cases) {
    // Log lines pile up over the cases, so each case measures its own increase.
    const int before = CountLogs(engine::LogType::Error, "'" + file + "'");
    SystemConfigData loaded = Scrambled();
    EXPECT_FALSE(SystemConfigData::Load(c.text, file, loaded)) << c.name;
    EXPECT_EQ(engine::ToJson(loaded), defaults) << c.name;
    EXPECT_EQ(CountLogs(engine::LogType::Error, "'" + file + "'"), before + 1) << c.name << ": one error per load";
    // Calling back() on an empty list is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(logs().empty()) << c.name;
    EXPECT_NE(logs().back().text.find(c.fault), std::string::npos)
        << c.name << ": the error should say " << c.fault << ", it is: " << logs().back().text;
  }
}

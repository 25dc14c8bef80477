// The player record: money changes store at once and raise their events last.
#include <gtest/gtest.h>

#include <map>

#include <any>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "engine/Attribution.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "shell/EventMgr.h"
#include "shell/LauncherOwned.h"
#include "shell/PrefsMgr.h"
#include "shell/UIEventConst.h"
#include "support/Calls.h"
#include "support/TestWorld.h"

namespace {

// Records the two gold events in the order they are raised, each with its payload and the money
// the store held at that moment. Comparing these lines checks order, payload and storing before
// raising in one step.
class PlayerRecordTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // The manager must exist before Instance() is used to add the listeners.
    LauncherOwned::Add<EventMgr>(engine::CreateObject("GameLanch"));
    EventMgr& bus = EventMgr::Instance();
    for (const char* key : {UIEventConst::UIEvent_ShowAddGetGold, UIEventConst::UIEvent_AddGold})
      bus.AddListener(key, [this](const std::string& raised, const std::any& udata) {
        // The pointer form of any_cast gives null instead of throwing, so an event without a
        // string payload is recorded with empty parentheses.
        const auto* text = std::any_cast<std::string>(&udata);
        // What the store holds when the event comes: the change must be stored before it.
        events_.push_back(raised + "(" + (text != nullptr ? *text : "") +
                          ") money=" + PrefsMgr::GetString("GameData_Money"));
      });
  }

  std::vector<std::string> events_;  ///< "key(payload) money=<stored money>"
};

/// The money reports sent to analytics, as "change, money after, reason".
std::vector<std::string> CurrencyReports() {
  std::vector<std::string> out;
  for (const auto& event : engine::Attribution::trackedEvents()) {
    std::map<std::string, std::string> p;
    for (const auto& parameter : event.callbackParameters()) p[parameter.key] = parameter.value;
    // operator[] yields an empty string for a missing parameter, so an event without an eventId is
    // skipped here.
    if (p["eventId"] != "currency_get" && p["eventId"] != "currency_cost") continue;
    out.push_back(p["change"] + ", " + p["currencyleft"] + ", " + p["method"]);
  }
  return out;
}

TEST_F(PlayerRecordTest, ChangeMoneyStoresAtOnceReportsItsReasonAndRaisesTheGoldEventsLast) {
  struct Case {
    const char* name;
    double value;
    const char* reason;
    const char* money;        ///< "GameData_Money" afterwards
    const char* accumulated;  ///< "GameData_MoneyAccumulate" afterwards, "" when never stored
    std::vector<std::string> events;
    std::vector<std::string> analytics;
  };
  // A new record holds 50. 50 + 1234.5 = 1284.5, and the gain also counts as accumulated. 50 - 30
  // = 20 leaves that key unwritten, and the empty reason sends no report. A change of 0 writes,
  // raises and reports nothing. 50 - 80 = -30 is stored as it is, because ChangeMoney sets no
  // lower limit.
  const std::vector<Case> cases = {
      {"a gain with a reason",
       1234.5,
       "场景金币",
       "1284.5",
       "1234.5",
       {"UIEvent_ShowAddGetGold(+1.2K) money=1284.5", "UIEvent_AddGold() money=1284.5"},
       {"1234.5, 1284.5, 场景金币"}},
      {"a spending without a reason",
       -30,
       "",
       "20",
       "",
       {"UIEvent_ShowAddGetGold(-30) money=20", "UIEvent_AddGold() money=20"},
       {}},
      {"no change at all", 0, "建造", "", "", {}, {}},
      {"spending below zero is the caller's check",
       -80,
       "建造",
       "-30",
       "",
       {"UIEvent_ShowAddGetGold(-80) money=-30", "UIEvent_AddGold() money=-30"},
       {"-80, -30, 建造"}},
  };
  for (const Case& c : cases) {
    // Store, events, reports and record are reset together, so an empty text afterwards means that
    // this case did not write the key, and the money starts from 50 again.
    engine::Prefs::DeleteAll();
    events_.clear();
    engine::Attribution::Reset();
    GData& record = ConfigMgr::Instance()._gdata;
    record = GData{};

    record.ChangeMoney(c.value, c.reason);

    EXPECT_EQ(PrefsMgr::GetString("GameData_Money"), c.money) << c.name;
    EXPECT_EQ(PrefsMgr::GetString("GameData_MoneyAccumulate"), c.accumulated) << c.name;
    EXPECT_EQ(events_, c.events) << c.name;
    EXPECT_EQ(CurrencyReports(), c.analytics) << c.name;
  }
}

TEST_F(PlayerRecordTest, BuffTimesAreStoredAfterTheEffectsAndTheirListenersHaveRun) {
  struct Case {
    const char* name;
    void (GData::*change)(const std::string&, float);
    float expected;  ///< the buff's seconds afterwards, from 100
  };
  // With an argument of 30 against 100 seconds left, setting replaces the time with 30 and adding
  // gives 130.
  const Case cases[] = {{"set", &GData::SetBuffTime, 30.0f}, {"add", &GData::AddBuffTime, 130.0f}};
  for (const Case& c : cases) {
    engine::Prefs::DeleteAll();
    GData& record = ConfigMgr::Instance()._gdata;
    record = GData{};
    BuffData students;
    students.BuffName = UIEventConst::UIInsert_CrazyStudent;  // no effect of its own to run
    students.SurplusTime = 100.0f;
    record.buffDatas.push_back(students);
    // A listener of the revenue event that changes the list without storing it, as the effects' managers may.
    BuffData drones;
    drones.BuffName = UIEventConst::UIInsert_CrazyDrones;
    // The listener appends to the list while the change is still running. push_back may move the
    // entries, so a pointer or reference to a buff taken before the event must not be used after
    // it.
    const auto token = EventMgr::Instance().AddListener(UIEventConst::UIEvent_AddRevenueData,
                                                        [&record, drones](const std::string&, const std::any&) {
                                                          // Keeps the list at two entries even if the event
                                                          // comes more than once.
                                                          if (record.GetBuffData1(drones.BuffName) == nullptr)
                                                            record.buffDatas.push_back(drones);
                                                        });

    (record.*c.change)(UIEventConst::UIInsert_CrazyStudent, 30.0f);

    EventMgr::Instance().RemoveListener(token);
    std::vector<BuffData> stored;
    // Parses the stored text, not the record in memory. Had the list been stored before the event,
    // it would hold one entry.
    ASSERT_TRUE(engine::ParseJson(PrefsMgr::GetString("GameData_buffDatas"), stored, nullptr)) << c.name;
    ASSERT_EQ(stored.size(), 2u) << c.name << ": the store missed the buff added by a listener";
    EXPECT_EQ(stored[0].SurplusTime, c.expected) << c.name;
    EXPECT_EQ(stored[1].BuffName, UIEventConst::UIInsert_CrazyDrones) << c.name;
  }
}

}  // namespace

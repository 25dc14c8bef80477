/*
 * Builds a test's quest world from CSV text and turns the events raised on the event bus into
 * short strings, so that a test can compare a whole run of them as one ordered list. A derived
 * test calls SetUpQuests from its own SetUp, after TestWorld::SetUp. That fills the ConfigMgr
 * tables first and registers the listeners last, so nothing raised by the setup is heard. The
 * static helpers reach the same singletons that the quest code uses, which lets a test change a
 * floor record, run the manager and then check memory, store and events.
 */
#pragma once
// A small world for the quest chain: the launcher with its managers (landscape), floor
// records that know their numbers, a tiny quest table of the test's own, mentor lines
// for the dialogues it names, and a log of the quest events as the main screen hears them:
//   "AddTask 101", "UpdateTask 101 1", "SubTask 101", "Reward 10", "Father 1 11",
//   "Special 5 131", "Function Btn_Shop", "ShowFinger 9", "HideFinger 9", "Research 2".
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/GameConfigDataBase.h"
#include "data/babayy.h"
#include "data/gameEvent.h"
#include "data/quest.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/NumberText.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/UiWidgets.h"
#include "progress/FatherUI_UICtrl.h"
#include "progress/FingerType.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "support/Calls.h"
#include "support/Launcher.h"
#include "support/TestWorld.h"

namespace quest_fixture {

// Rows are appended straight after this text, so it must end with a line break and each row must
// follow its 19 columns. In "201,2,,0,2,0,TeacherStar,0,1,_2_01_101,150,0,0,0,14,0,0,," the 1 is
// questReqCount, the 150 PointingY and the 14 startYY, which is why starting 201 is heard as
// "Father 1 14".
inline constexpr const char* kQuestHeader =
    "id,floorID,questTextNote,questText,questType,isRepeat,UIType,UISelect,questReqCount,PointingItemID,PointingY,"
    "questRew,nextEvent,nextQuest,startYY,endYY,systemOpen,tempTextStartYY,tempTextEndYY\n"
    "column,,,,,,,,,,,,,,,,,,\n";

// Mentor lines 11..19 (ids from 9 up send no tutorial log).
inline constexpr const char* kMentorLines =
    "id,cnTextNote,cnText,npcImg,soundFile,textPos\n"
    "note,,,,,\n"
    "11,a,6011,npcImg1,3,0\n12,b,6011,npcImg1,3,0\n13,c,6011,npcImg1,3,0\n14,d,6011,npcImg1,3,0\n";

// The single row is event 5, with eventType 2, eventRewCount 100, btn2RewX 2 and questID 0.
inline constexpr const char* kEvents =
    "id,eventNameNote,eventName,eventWeight,eventType,eventTarget,eventImg,eventRewType,eventRewCount,btnTextNote,"
    "btnText,btn2TextNote,btn2Text,btn2RewX,isAD,questID\n"
    "note,,,,,,,,,,,,,,,\n"
    "5,offer,0,0,2,0,img,1,100,,0,,0,2,0,0\n";

}  // namespace quest_fixture

class QuestFixture : public TestWorld {
 protected:
  /// `rows`: quest rows after the header, one a line.
  void SetUpQuests(const std::string& rows) {
    engine::Screen::SetResolution(1920, 1080);
    testing_world::MakeLauncher();
    // Floor numbers are used directly as indexes, so slot 0 is left alone.
    for (int floor = 1; floor < GData::kFloorSlots; ++floor)
      Record().map[static_cast<std::size_t>(floor)].CurrFloor = floor;
    ConfigMgr& config = ConfigMgr::Instance();
    const auto* quests =
        GameConfigDataBase::LoadConfigTable<quest>("quest", std::string(quest_fixture::kQuestHeader) + rows);
    // A failed ASSERT leaves only SetUpQuests, and the rest of the caller's SetUp still runs, here
    // without listeners. gtest then skips the test body, provided the call came from SetUp.
    ASSERT_NE(quests, nullptr);
    config._quest = *quests;
    // Only loaded and checked; unlike the quest and event tables, it is not assigned to a
    // ConfigMgr member here.
    ASSERT_NE(GameConfigDataBase::LoadConfigTable<babayy>("babayy", std::string(quest_fixture::kMentorLines)), nullptr);
    const auto* events =
        GameConfigDataBase::LoadConfigTable<gameEvent>("gameEvent", std::string(quest_fixture::kEvents));
    ASSERT_NE(events, nullptr);
    config._gameEvent = *events;
    // All the mentor lines share text number 6011, so one language entry serves them all.
    config.languageDic[6011] = "Well done";
    // Call once per test: a second call would record each event twice.
    Listen();
    // Drops the calls logged during setup, so counts in a test start from zero.
    Calls::Clear();
  }

  static GData& Record() { return ConfigMgr::Instance()._gdata; }
  // No range check is made here; stay within 1 to GData::kFloorSlots - 1, the floors numbered by
  // SetUpQuests.
  static DMap& Floor(int floor) { return Record().map[static_cast<std::size_t>(floor)]; }
  static QuestMgr& Quests() { return QuestMgr::Instance(); }

  static std::vector<std::string> Ids(const std::vector<DQuest>& list) {
    std::vector<std::string> out;
    for (const DQuest& q : list) out.push_back(q.uid);
    return out;
  }
  /// The ids of a stored list of DQuest ("1_GameData_questlst").
  static std::vector<std::string> StoredIds(int floor, const std::string& key) {
    std::vector<DQuest> list;
    // Floor 2 with "GameData_StopQuestLst" reads the key "2_GameData_StopQuestLst". The parse
    // result is ignored, so an empty answer does not by itself prove that an empty list was
    // stored; compare the raw text with "[]" for that.
    engine::ParseJson(engine::Prefs::GetString(std::to_string(floor) + "_" + key), list, nullptr);
    return Ids(list);
  }

  /// The open mentor dialogue, or nullptr.
  static FatherUI_UICtrl* Dialogue() { return engine::Scene::Get().FindObjectOfType<FatherUI_UICtrl>(); }
  /// Closes the open dialogue by its button, as a player does; false when none is open.
  bool CloseDialogue() {
    FatherUI_UICtrl* dialogue = Dialogue();
    if (dialogue == nullptr) return false;
    // Asking count before at avoids an exception when the view has no such entry. A missing button
    // or Button component also ends in false.
    engine::GameObject* button = dialogue->view.count("Btn_Close") ? dialogue->view.at("Btn_Close").Get() : nullptr;
    if (button == nullptr || button->GetComponent<engine::Button>() == nullptr) return false;
    button->GetComponent<engine::Button>()->Press();
    Step();  // the closed panel goes at the end of the frame
    return true;
  }

  // Nothing in this class empties it, so clear it before a step whose events are to be checked
  // alone.
  std::vector<std::string> heard;  ///< the quest events, in order

 private:
  void Listen() {
    EventMgr& bus = EventMgr::Instance();
    // The listener keeps its own copy of the formatter, because the parameter is gone once this
    // call returns.
    const auto on = [&bus, this](const char* key, std::function<std::string(const std::any&)> text) {
      bus.AddListener(key, [this, text](const std::string&, const std::any& udata) { heard.push_back(text(udata)); });
    };
    // Holds no state and is captured by value below, since the listeners outlive Listen. A missing
    // element, or one that is neither text nor integer, reads as "?".
    const auto textAt = [](const std::any& u, std::size_t i) {
      const std::any* e = PayloadElement(u, i);
      return e != nullptr ? PayloadTextOrInt(*e).value_or("?") : std::string("?");
    };
    on(UIEventConst::UIEvent_AddTask, [](const std::any& u) {
      const quest* const* row = PayloadAt<const quest*>(u, 0);
      return "AddTask " + (row != nullptr && *row != nullptr ? std::string((*row)->id) : std::string("?"));
    });
    on(UIEventConst::UIEvent_UpdateTask,
       [textAt](const std::any& u) { return "UpdateTask " + textAt(u, 0) + " " + textAt(u, 1); });
    on(UIEventConst::UIEvent_SubTask, [](const std::any& u) { return "SubTask " + PayloadText(u).value_or("?"); });
    // NumberText keeps whole amounts short: 5.0 is heard as "Reward 5", where std::to_string would
    // give "5.000000".
    on(UIEventConst::UIEvent_ShowTaskReward, [](const std::any& u) {
      const double* r = PayloadAs<double>(u);
      return "Reward " + (r != nullptr ? engine::NumberText::Double(*r) : std::string("?"));
    });
    // The state is logged as its enum number, with -1 when the payload holds none.
    on(UIEventConst::UIEvent_ShowFatherUI, [textAt](const std::any& u) {
      const QuestState* s = PayloadAt<QuestState>(u, 0);
      return "Father " + std::to_string(s != nullptr ? static_cast<int>(*s) : -1) + " " + textAt(u, 1);
    });
    on(UIEventConst::UIEvent_ShowSpecialEvent, [textAt](const std::any& u) {
      const gameEvent* const* row = PayloadAt<const gameEvent*>(u, 0);
      return "Special " + (row != nullptr && *row != nullptr ? std::string((*row)->id) : std::string("?")) + " " +
             textAt(u, 1);
    });
    on(UIEventConst::UIEvent_ShowFunctionButton,
       [](const std::any& u) { return "Function " + PayloadText(u).value_or("?"); });
    // Shared by the show and hide events; -1 marks a payload that is not a FingerType.
    const auto finger = [](const std::any& u) {
      const FingerType* f = PayloadAs<FingerType>(u);
      return std::to_string(f != nullptr ? static_cast<int>(*f) : -1);
    };
    on(UIEventConst::UIEvent_ShowFinger, [finger](const std::any& u) { return "ShowFinger " + finger(u); });
    on(UIEventConst::UIEvent_HideFinger, [finger](const std::any& u) { return "HideFinger " + finger(u); });
    on(UIEventConst::UIEvent_UpdateResearchItem, [](const std::any& u) {
      const int* t = PayloadAs<int>(u);
      return "Research " + std::to_string(t != nullptr ? *t : -1);
    });
    on(UIEventConst::UIEvent_ClearTask, [](const std::any&) { return std::string("ClearTask"); });
  }
};

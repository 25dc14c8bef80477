#pragma once
// A small world for the quest manager's event targets, guard and research timer: the
// launcher with its managers, floor records that know their floor numbers, and a
// recorder of the bus keys these parts raise.
//   class MyTest : public QuestEventsFixture {};
//   engine::GameObject& root = FloorRoot(2);
//   Listen(UIEventConst::UIEvent_CloseResearchTime);

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "support/Calls.h"
#include "support/Launcher.h"
#include "support/TestWorld.h"

class QuestEventsFixture : public TestWorld {
 protected:
  struct Heard {
    std::string key;
    std::any payload;
  };

  void SetUp() override {
    TestWorld::SetUp();
    testing_world::MakeLauncher();
    for (int floor = 1; floor < GData::kFloorSlots; ++floor)
      Record().map[static_cast<std::size_t>(floor)].CurrFloor = floor;
    Calls::Clear();
  }

  GData& Record() { return ConfigMgr::Instance()._gdata; }
  DMap& FloorRecord(int floor) { return Record().map[static_cast<std::size_t>(floor)]; }
  QuestMgr& Quests() { return QuestMgr::Instance(); }

  /// A floor's root object, as the floor build names it.
  engine::GameObject& FloorRoot(int floor) { return engine::CreateObject("Floor_" + std::to_string(floor)); }

  /// Records every raise of `key` from now on, in order with the other keys listened to.
  void Listen(const std::string& key) {
    EventMgr::Instance().AddListener(key, [this](const std::string& k, const std::any& payload) {
      heard_.push_back({k, payload});
    });
  }
  /// The keys heard so far, in order.
  std::vector<std::string> HeardKeys() const {
    std::vector<std::string> keys;
    for (const Heard& h : heard_) keys.push_back(h.key);
    return keys;
  }
  int HeardCount(const std::string& key) const {
    int n = 0;
    for (const Heard& h : heard_) n += h.key == key ? 1 : 0;
    return n;
  }
  const std::vector<Heard>& heard() const { return heard_; }
  void ForgetHeard() { heard_.clear(); }

 private:
  std::vector<Heard> heard_;
};

#pragma once
// A small world for the characters' tests: the launcher with its managers, floor records
// that know their floor numbers,
// and a floor is loaded by giving AiMgr a root object, as the floor build does.
//   class MyTest : public CharactersFixture {};
//   FloorAi& floor = LoadFloor(2);
//   StudentAi& s = Walker<StudentAi>(floor, "s0");

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "data/ConfigMgr.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "support/Calls.h"
#include "support/Launcher.h"
#include "support/TestWorld.h"

class CharactersFixture : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    testing_world::MakeLauncher();
    for (int floor = 1; floor < GData::kFloorSlots; ++floor)
      Record().map[static_cast<std::size_t>(floor)].CurrFloor = floor;
    Calls::Clear();
  }

  GData& Record() { return ConfigMgr::Instance()._gdata; }
  DMap& FloorRecord(int floor) { return Record().map[static_cast<std::size_t>(floor)]; }

  /// Loads a floor as the floor build does: its root object and its coordinator.
  FloorAi& LoadFloor(int floor) {
    engine::GameObject& root = engine::CreateObject("Floor_" + std::to_string(floor));
    root.transform().SetPosition({600.0f * static_cast<float>(floor - 1), 0, 0});
    AiMgr::Instance().InitFloor(floor, root);
    return *AiMgr::Instance().GetFloor(floor);
  }

  /// Unloads it as the floor change does: unregistered, then its root destroyed.
  void UnloadFloor(int floor) {
    engine::GameObject* root = engine::Scene::Get().Find("Floor_" + std::to_string(floor));
    AiMgr::Instance().DeleteFloor(floor);
    if (root != nullptr) engine::Destroy(*root);
  }

  /// A walker of kind T under the floor's root, at `position`.
  template <class T>
  T& Walker(FloorAi& floor, const std::string& name, engine::Vector3 position = {}) {
    engine::GameObject& object = engine::CreateObject(name);
    object.transform().SetParent(&floor.transform());
    object.transform().SetPosition(position);
    return object.AddComponent<T>();
  }

  /// The ground's "CrazyPost" child with one post at each point, read by the coordinator as
  /// the floor build does.
  void AddCrazyPosts(FloorAi& floor, engine::GameObject& ground, const std::vector<engine::Vector3>& posts) {
    engine::GameObject& group = engine::CreateObject("CrazyPost", &ground.transform());
    for (std::size_t i = 0; i < posts.size(); ++i)
      engine::CreateObject("post" + std::to_string(i), &group.transform()).transform().SetPosition(posts[i]);
    floor.AddCrazyPost(&ground);
  }

  /// Walkers of kind T under any floor root.
  template <class T>
  int CountOf() {
    int n = 0;
    for (int floor = 1; floor < GData::kFloorSlots; ++floor)
      if (engine::GameObject* root = engine::Scene::Get().Find("Floor_" + std::to_string(floor)))
        n += static_cast<int>(root->GetComponentsInChildren<T>(true).size());
    return n;
  }
};

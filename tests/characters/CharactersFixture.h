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
#include "characters/Inflationary.h"
#include "data/ConfigMgr.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Scene.h"
#include "support/Calls.h"
#include "support/Launcher.h"
#include "support/TestWorld.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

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
  /// A fixture floor's walkable ground: a 40 x 40 square around `centre`, under the floor's root.
  engine::GameObject& WalkableGround(FloorAi& floor, engine::Vector3 centre) {
    engine::GameObject& ground = engine::CreateObject("Ground", &floor.transform());
    ground.transform().SetPosition(centre);
    ground.transform().SetLocalScale({40, 1, 40});
    ground.AddComponent<engine::NavMeshSource>();
    return ground;
  }

  /// The floor's start pose, as the floor build registers it.
  void StartPose(int floor, engine::Vector3 start) {
    MapMgr& map = MapMgr::Instance();
    if (map.PostList.size() < static_cast<std::size_t>(floor)) map.PostList.resize(static_cast<std::size_t>(floor));
    map.PostList[static_cast<std::size_t>(floor - 1)] = start;
  }

  /// The floor's start pose and its reception, as the floor build registers them.
  void StartAndReception(int floor, engine::Vector3 start, engine::Vector3 reception) {
    StartPose(floor, start);
    AiMgr::Instance().AddReception(floor, reception);
  }

  /// The floor record's classroom `room`, with its teacher.
  void TaughtClassroom(int floor, int room) {
    DClassRoom classroom;
    classroom.id = room;
    classroom.isHaveTeacher = true;
    FloorRecord(floor).roomList[room] = classroom;
  }

  /// A facility under the floor's root with its model child: activity type `type` (1 is a
  /// seat of classroom `room`), `cycles` payouts a visit, `gap` seconds apart.
  MapCreator& Facility(FloorAi& floor, const std::string& name, int type, int room, int cycles, float gap) {
    MapCreator& item = engine::CreateObject(name, &floor.transform()).AddComponent<MapCreator>();
    item.classRoom = type == 1 ? room : 0;
    item.npcExType = type;
    item.npcExtime = cycles;
    item.AddGoldTime = gap;
    item.child = &engine::CreateObject(name + "_model", &item.transform());
    return item;
  }

  /// A place of the facility: where the walker stands, and its interact post half a unit aside.
  Inflationary Place(MapCreator& item, engine::Vector3 seek) {
    engine::GameObject& post = engine::CreateObject("Interact", &item.transform());
    post.transform().SetPosition(seek + engine::Vector3{0.5f, 0, 0});
    return Inflationary{seek, &post.transform(), &item};
  }
};

#pragma once
// A small school for the world's tests: floor 1 with classroom 1 holding three
// item slots (a study seat, a decoration that needs the seat first, an energy
// cube) and one slot object the tables do not know, their level curves and teacher rows, and a recording cargo lift that
// holds cubes. The store root is a folder of this test's own whose Maps/ holds
// the fixture's ground and models; every other asset folder is the build's.
//   class MyTest : public WorldFixture {};
//   BuildFloor();            // the map manager builds floor 1 to its end
//   MapCreator& seat = Slot(kSeat);
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "data/ConfigMgr.h"
#include "data/GameConfigDataBase.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "shell/EventMgr.h"
#include "shell/LauncherOwned.h"
#include "support/Calls.h"
#include "support/Launcher.h"
#include "support/TestWorld.h"
#include "world/CargoLift.h"
#include "world/CargoLiftMgr.h"
#include "world/DroneMgr.h"
#include "world/DronesController.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace world_fixture {

inline constexpr const char* kSeat = "_1_01_101";        ///< study seat, 10 cubes, curve 1
inline constexpr const char* kDecoration = "_1_01_102";  ///< needs the seat; curve 2 at 30 %
inline constexpr const char* kCube = "_1_01_401";        ///< energy cube, built at once
inline constexpr const char* kLectern = "_1_01_301";     ///< a row only: tests make its object themselves
inline constexpr const char* kStray = "_1_01_999";       ///< a slot object of the ground without a row

// Columns the fixture sets; every other column keeps its default.
inline constexpr const char* kItemPro =
    "id,floorID,classID,itemType,itemTypeSec,buildBoxCount,maxLevel,frontItem,playerExType,npcExType,npcExtime,"
    "npcExCount,itemGoldType,npcMakeGoldX,itemName\n"
    "note,,,,,,,,,,,,,,\n"
    "_1_00_001,1,0,3,0,0,0,0,0,0,0,0,0,100,1\n"
    "_1_01_101,1,1,1,1,10,4,0,1,1,5,3,1,100,11\n"
    "_1_01_102,1,1,2,0,4,4,_1_01_101,1,0,0,0,2,30,12\n"
    "_1_01_301,1,1,1,6,2,3,0,3,0,0,0,3,100,13\n"
    "_1_01_401,1,1,5,0,0,0,0,10,0,0,0,0,100,14\n";

inline constexpr const char* kItemPay =
    "id,itemGoldType,itemLevel,updateGold,npcMakeGold,starLevel\n"
    "note,,,,,\n"
    "1_1,1,1,0,10.5,0\n"
    "1_2,1,2,100,20,1\n"
    "1_3,1,3,150,30,1\n"
    "1_4,1,4,200,40,2\n"
    "2_1,2,1,0,7,0\n"
    "2_2,2,2,50,9,1\n"
    "2_3,2,3,60,11,1\n"
    "2_4,2,4,70,13,2\n"
    "3_1,3,1,0,1,0\n"
    "3_2,3,2,10,1,1\n"
    "3_3,3,3,10,1,1\n"
    "3_4,3,4,10,1,2\n";

inline constexpr const char* kTeacher =
    "id,floorID,classID,teacherLevel,starLevel,MakeGoldBonus\n"
    "note,,,,,\n"
    "101_1,1,1,1,0,5\n"
    "101_2,1,1,2,1,8\n"
    "101_3,1,1,3,1,12\n";

/// A slot object of the ground: its trigger's anchors as children.
inline std::string SlotJson(const std::string& id, float x) {
  return R"({"name": ")" + id + R"(", "transform": {"position": [)" + std::to_string(x) +
         R"(, 0, 2]}, "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 2, 1]}},
      {"type": "Animator", "fields": {"controller": {"states": [{"name": "idle", "length": 1}, {"name": "tips_2", "length": 1}],
        "parameters": [{"name": "tipsLeave"}]}}},
      {"type": "MapCreator"}], "children": [
      {"name": "tips_position", "transform": {"position": [0, 2, 0]}},
      {"name": "Finding", "transform": {"position": [0, 0, -1]}},
      {"name": "progress_positon", "transform": {"position": [0, 3, 0]}}]})";
}

inline std::string GroundJson() {
  return R"({"name": "_1_00_001", "children": [
    {"name": "_1_01_001", "components": [{"type": "ClassroomCtrl", "fields": {"floor": 1, "classId": 1,
      "mapCreators": ["_1_01_101", "_1_01_102", "_1_01_401"]}}],
     "children": [)" +
         SlotJson(kSeat, 1) + ", " + SlotJson(kDecoration, 3) + ", " + SlotJson(kCube, 5) + ", " + SlotJson(kStray, 7) +
         "]}]}";
}

/// The seat's model: the seated figure with its clips, its seat point and carving boxes.
inline constexpr const char* kSeatModel = R"({"name": "_1_01_101", "children": [
    {"name": "student", "components": [{"type": "Animator", "fields": {"controller": {
       "states": [{"name": "idle", "length": 1}, {"name": "success", "length": 2}, {"name": "fail", "length": 1.5}],
       "parameters": [{"name": "character"}, {"name": "fail"}, {"name": "build"}]}}}],
     "children": [{"name": "Character_01"}]},
    {"name": "seek", "transform": {"position": [0, 0, 1]}},
    {"name": "Nav", "active": false, "children": [{"name": "box1"}, {"name": "box2"}]}]})";

inline std::string PlainModel(const std::string& id) { return R"({"name": ")" + id + R"("})"; }

class WorldFixture : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    MakeStoreRoot();
    launcher_ = &testing_world::MakeLauncher();
    LauncherOwned::Add<CargoLiftMgr>(*launcher_);
    LauncherOwned::Add<DroneMgr>(*launcher_);
    ConfigMgr& config = ConfigMgr::Instance();
    config._itemPro = *Load<itemPro>("itemPro", ItemProTable());
    config._itemPay = *Load<itemPay>("itemPay", kItemPay);
    config._teacher = *Load<teacher>("teacher", TeacherTable());
    config.InitItemPro();
    config.InitItemPay();
    config.InitTeacher();
    for (int floor = 1; floor < GData::kFloorSlots; ++floor)
      config._gdata.map[static_cast<std::size_t>(floor)].CurrFloor = floor;
    MakeLift(3);
    // The floor's end closes the loading screen, which dresses the avatar in the worn skin.
    static const goodsShop standardSkin{};
    config.goodsShopDic[1] = &standardSkin;
    Calls::Clear();
  }

  /// The "itemPro" and "teacher" texts SetUp loads; a test class with more columns gives its own.
  virtual const char* ItemProTable() const { return kItemPro; }
  virtual const char* TeacherTable() const { return kTeacher; }

  GData& Record() { return ConfigMgr::Instance()._gdata; }
  DMap& Floor1() { return Record().map[1]; }

  /// The recording lift of floor 1, holding `cubes` cubes.
  CargoLift& MakeLift(int cubes) {
    CargoLift& lift = engine::CreateObject("Lift").AddComponent<CargoLift>();
    for (int i = 0; i < cubes; ++i) lift.CubeList.emplace_back(&engine::CreateObject("Cube"));
    CargoLiftMgr::Instance().AddCargoLift(1, &lift);
    return lift;
  }

  /// A bare drone pad of `floor` (no children), registered under its floor; hidden while the floor owns no drone.
  DronesController& MakePad(int floor) {
    return engine::CreateObject("DronePad_" + std::to_string(floor)).AddComponent<DronesController>();
  }

  /// Floor 1's build from the start of the game to its end (frame 50 and the spawn).
  void BuildFloor() {
    MapMgr::Instance().InitMap();
    MapMgr::Instance().ChangeFloor(Record().CurMapLayer);
    Step(60);
  }

  /// The built floor's slot of that id (not its model, which carries the same name); nullptr none.
  MapCreator* Slot(const std::string& id) {
    engine::GameObject* root = MapMgr::Instance().GetMapRoot(1);
    if (root == nullptr) return nullptr;
    for (MapCreator* slot : root->GetComponentsInChildren<MapCreator>(true))
      if (slot->gameObject().name() == id) return slot;
    return nullptr;
  }

  /// A slot made on its own (no floor built), on a fresh object named by its id.
  MapCreator& LoneSlot(const std::string& id) { return engine::CreateObject(id).AddComponent<MapCreator>(); }

 private:
  template <class T>
  static const std::vector<const T*>* Load(const char* table, const char* text) {
    const auto* rows = GameConfigDataBase::LoadConfigTable<T>(table, std::string(text));
    EXPECT_NE(rows, nullptr) << table;
    return rows;
  }

  void Write(const std::filesystem::path& rel, const std::string& text) {
    const std::filesystem::path file = tempDir() / "store" / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  void MakeStoreRoot() {
    namespace fs = std::filesystem;
    const fs::path store = tempDir() / "store";
    fs::copy(engine::Resources::DefaultRoot(), store, fs::copy_options::recursive);
    fs::remove_all(store / "AssetsPackage" / "Maps");
    // What the build's content does not have yet: the fire effects.
    Write("AssetsPackage/Effect/effects_8.json", R"({"name": "effects_8"})");
    Write("AssetsPackage/Effect/effects_1.json", R"({"name": "effects_1"})");
    Write("AssetsPackage/Maps/Level1/_1_00_001.json", GroundJson());
    Write("AssetsPackage/Maps/Level1/_1_01_101.json", kSeatModel);
    Write("AssetsPackage/Maps/Level1/_1_01_102.json", PlainModel(kDecoration));
    Write("AssetsPackage/Maps/Level1/_1_01_401.json", PlainModel(kCube));
    Write("AssetsPackage/Maps/Level1/_1_01_301.json", PlainModel(kLectern));
    for (int floor = 2; floor <= 6; ++floor) {
      const std::string n = std::to_string(floor);
      Write("AssetsPackage/Maps/Level" + n + "/_" + n + "_00_001.json", R"({"name": "_)" + n + R"(_00_001"})");
    }
    engine::Resources::SetRoot(store);
  }

  engine::GameObject* launcher_ = nullptr;
};

}  // namespace world_fixture

using world_fixture::WorldFixture;

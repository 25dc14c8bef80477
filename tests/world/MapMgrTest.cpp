// The map manager: the floors' records, the build's frames, restore after a
// reload, floor changes and teardown, the floor star-up and the registries.
#include <any>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/Prefs.h"
#include "hud/Item_Progress_UICtrl.h"
#include "shell/GameEventConst.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/Assetsmgr.h"
#include "world/BigGold.h"
#include "world/Role.h"
#include "world/WorldFixture.h"

namespace {

using namespace world_fixture;

class MapMgrTest : public WorldFixture {
 protected:
  MapMgr& Map() { return MapMgr::Instance(); }

  /// Frames stepped until the stand-in call `name` is first recorded; -1 within `limit`.
  int FramesUntil(const char* name, int limit = 80) {
    // The check comes before the step, so 0 means the call was already recorded on entry, and 80
    // means it appeared after the eightieth step.
    for (int frame = 0; frame <= limit; ++frame) {
      if (Calls::Count(name) > 0) return frame;
      Step();
    }
    return -1;
  }

  /// Frames stepped until `done` holds; -1 within `limit`.
  template <class Done>
  int FramesUntilTrue(Done done, int limit = 80) {
    for (int frame = 0; frame <= limit; ++frame) {
      if (done()) return frame;
      Step();
    }
    // A missed condition gives -1, which cannot match the frame numbers the build test expects, so
    // a timeout shows up as a failed comparison there.
    return -1;
  }
};

// --- records --------------------------------------------------------------------

struct MinimumCase {
  const char* key;
  const char* saved;
  // The value the record must hold after loading: a saved 10 or 3 is raised to the minimum of 25
  // or 10, while a saved 40 is above its minimum and stays.
  int expected;
};

TEST_F(MapMgrTest, FloorRecordsReadTheirKeysWithTheirMinimumsAndTheResearchResetRunsOncePerSave) {
  for (const MinimumCase& c :
       {MinimumCase{"2_GameData_droneMaxCount", "10", 25}, MinimumCase{"2_GameData_studentMaxCount", "3", 10},
        MinimumCase{"3_GameData_studentMaxCount", "40", 40}})
    engine::Prefs::SetString(c.key, c.saved);
  // Floors 1 and 2 both get one research entry, so the test can tell a reset of floor 1 alone from
  // one that wipes each floor.
  engine::Prefs::SetString("1_GameData_CurrResearchDic", R"({"2":{"TypeIndex":2,"Level":3,"AddValue":0.5}})");
  engine::Prefs::SetString("2_GameData_CurrResearchDic", R"({"2":{"TypeIndex":2,"Level":1,"AddValue":0.1}})");
  // The stored room carries neither an id nor a floor; loading has to fill them in from the key 7
  // and from the floor the record belongs to, 4.
  engine::Prefs::SetString("4_GameData_roomList", R"({"7":{"teacherLv":2}})");

  for (int floor = 1; floor <= 6; ++floor) Map().checke_map(floor);
  EXPECT_EQ(Record().map[2].droneMaxCount, 25);
  EXPECT_EQ(Record().map[2].studentMaxCount, 10);
  EXPECT_EQ(Record().map[3].studentMaxCount, 40);
  EXPECT_TRUE(Record().map[1].CurrResearchDic.empty()) << "floor 1's research is emptied once";
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_CurrResearchDic"), "{}");
  EXPECT_EQ(Record().map[2].CurrResearchDic.size(), 1u) << "other floors keep theirs";
  EXPECT_EQ(Record().map[4].roomList[7].id, 7);
  EXPECT_EQ(Record().map[4].roomList[7].floor, 4);
  EXPECT_TRUE(ConfigMgr::Instance().mIsDataInited);

  // The next start of this save: the flag is stored, so floor 1's research stays.
  engine::Prefs::SetString("1_GameData_CurrResearchDic", R"({"2":{"TypeIndex":2,"Level":4,"AddValue":0.6}})");
  // Emptying the record while the store keeps its strings imitates a restart: whatever is in the
  // record afterwards was read back from the store.
  Record() = GData{};
  ConfigMgr::Instance().check_data(Record());
  Map().checke_map(1);
  EXPECT_EQ(Record().map[1].CurrResearchDic.size(), 1u) << "the reset ran again on a returning player";
}

// --- the build ------------------------------------------------------------------

TEST_F(MapMgrTest, ANewFloorIsBuiltAtFramesZeroTenFortyAndFifty) {
  // The 7 is the number of cubes the site still needs; the lift must later account for the same 7.
  Floor1().setBuilding(1, DBuild{kSeat, 7});
  // The first three numbers are the position and the 9 is the pickup's index, both compared once
  // the gold is back in the scene.
  Floor1().CurrNoPickBigGold.push_back(PowerData{1, 0, 2, 9});
  Floor1().droneCount = 1;
  // The row for floor 1 with one drone matches the droneCount set above, and its 300 is the amount
  // expected on the restored pickup.
  GameConfigDataBase::LoadConfigTable<FDdrones>("FDdrones",
                                                std::string("id,floorID,dronesCount,restExgold\nn,,,\nd1,1,1,300\n"));
  ConfigMgr::Instance()._FDdrones = *GameConfigDataBase::GetConfigRows<FDdrones>("FDdrones");
  ConfigMgr::Instance().InitDrone();
  engine::Prefs::SetString("1_GameData_StudentList", "[]");  // a returning player's floor: restored

  Map().InitMap();
  ASSERT_NE(Map().GetMapRoot(1), nullptr) << "frame 0: root and ground at once";
  EXPECT_NE(engine::Scene::Get().Find("Floor_1/_1_00_001/_1_01_001/_1_01_101"), nullptr);
  Map().ChangeFloor(1);
  CargoLift* lift = CargoLiftMgr::Instance().GetCargo(1);
  ASSERT_NE(lift, nullptr);
  // The lift receiving its building serves as the visible sign that the restore step has run.
  const int restore = FramesUntilTrue([lift] { return lift->Building.Get() != nullptr; });
  // FramesUntil counts from its own call, so the frames already spent are added: 10 for the
  // restore plus 30 more gives 40.
  const int characters = restore + FramesUntil("AiMgr::InitData");
  int gold = characters;
  const BigGold* restored = nullptr;
  // Continues the same count from 40 and looks for the pickup before each step, so the expected 50
  // means ten further frames. The search result stays in restored for the checks below.
  for (; gold <= characters + 80 && (restored = engine::Scene::Get().FindObjectOfType<BigGold>()) == nullptr; ++gold)
    Step();
  // Frames counted from the one after the start call, as the loop runs them.
  EXPECT_EQ(restore, 10);
  EXPECT_EQ(characters, 40);
  EXPECT_EQ(gold, 50);
  ASSERT_NE(lift->Building.Get(), nullptr);
  EXPECT_EQ(lift->Building.Get()->name(), kSeat) << "the lift brings the cubes the site still needs";
  // Only the sum is fixed, because the lift has had some forty frames to work since it got the
  // building and the split between the two numbers may have moved.
  EXPECT_EQ(lift->NowNum + lift->LeftNum, 7);
  ASSERT_NE(restored, nullptr) << "the unpicked gold is put back";
  EXPECT_EQ(restored->transform().position(), (engine::Vector3{1, 0, 2}));
  EXPECT_EQ(restored->index, 9);
  EXPECT_EQ(restored->floor, 1);
  EXPECT_EQ(restored->addGold, 300);
  EXPECT_FALSE(restored->isGo) << "a restored pickup lies still";
  EXPECT_EQ(Calls::Args("Role::ChangeTransfrom").size(), 0u) << "no avatar in this scene";
  EXPECT_NE(Map().GetClassroomCtrl(1, 1), nullptr) << "the classroom registered in its start hook";
}

// Unlike the test before it, this one stores no student list, so the restoring call must not
// happen; with no students to spawn either, the end event must still be sent exactly once.
TEST_F(MapMgrTest, ANewGamesFloorTakesTheSpawnPathWithNoStudentsAndStillEnds) {
  int over = 0;
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ChangeToFloorOver,
                                   [&over](const std::string&, const std::any&) { ++over; });
  BuildFloor();
  EXPECT_EQ(Calls::Count("AiMgr::InitData"), 0);
  EXPECT_EQ(Calls::Count("AiMgr::AddStudent"), 0);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(Calls::Count("QuestMgr::ShowDoingQuest"), 1);
}

TEST_F(MapMgrTest, AMismatchedStudentListIsSpawnedAnewAndTheLoadingScreenStillEnds) {
  // The stored list is empty while the record says 2 students. That disagreement rules out a
  // restore, so two students are added and InitData is not called.
  engine::Prefs::SetString("1_GameData_StudentList", "[]");
  Floor1().studentCount = 2;
  // Makes sure that the classroom record 0 found after the build was created by the build and not
  // left there by the setup.
  ASSERT_TRUE(Floor1().roomList.empty());
  int over = 0;
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ChangeToFloorOver,
                                   [&over](const std::string&, const std::any&) { ++over; });
  BuildFloor();
  EXPECT_EQ(Calls::Count("AiMgr::AddStudent"), 2);
  EXPECT_EQ(Calls::Count("AiMgr::InitData"), 0);
  EXPECT_EQ(over, 1);
  EXPECT_TRUE(AiMgr::Instance().GetFloor(1)->is_ready);
  EXPECT_EQ(Floor1().roomList.count(0), 1u) << "classroom record 0 for a floor without any";
  EXPECT_NE(engine::Prefs::GetString("1_GameData_roomList").find(R"("0":{"id":0,"floor":1)"), std::string::npos);
}

TEST_F(MapMgrTest, ARestoreAfterReloadPutsSitesBackAndDropsTheOnesWithoutRowOrObject) {
  // As the store holds them after a reload: one real site, one whose id has no row (its slot
  // object is inert) but names a classroom, one without row or object, and one marked dropped
  // whose id names no classroom at all.
  Floor1().setBuilding(1, DBuild{kSeat, 6});
  Floor1().setBuilding(1, DBuild{kStray, 2});
  Floor1().setBuilding(1, DBuild{"_1_01_998", 2});
  Floor1().getBuildingNameList().push_back("oldSite");
  engine::Prefs::SetString("1_oldSite", "1");
  // Pushing a name straight into the list does not write it to the store, so the list is saved by
  // hand before the record is emptied; otherwise the reload would not see oldSite.
  GameData::Instance().saveMapData(1, "GameData_buildingNameList", GameData::Text(Floor1().buildingNameList));
  Record() = GData{};

  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(seat->GetBuildState(), 2);
  // The site was stored with 6 cubes missing and comes back with 4 delivered, so the two add up to
  // 10.
  EXPECT_EQ(seat->CreateNum, 4);
  EXPECT_EQ(Floor1().buildingNameList, (std::vector<std::string>{kSeat}));
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_buildingNameList"), R"(["_1_01_101"])");
  EXPECT_EQ(Floor1().getBuilding(1, kStray), nullptr);
  EXPECT_EQ(Floor1().getBuilding(1, "_1_01_998"), nullptr);
  EXPECT_EQ(Floor1().getBuildingNum(), 1) << "only the real site counts as open";
  // One warning each for the stray slot, _1_01_998 and oldSite; the seat has its row and is kept.
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "has no itemPro row; dropped"), 3);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "no itemPro row for \"_1_01_999\""), 1) << "the stray slot stays inert";
  EXPECT_NE(Map().GetMapRoot(1), nullptr) << "the floor still loads";
}

// --- floor changes ------------------------------------------------------------

TEST_F(MapMgrTest, AFloorChangeEmptiesTheRegistriesAndCancelsTheRunningBuild) {
  Floor1().setBuild(1, DItem{kSeat, 1, 4, true, true, 0, 1});  // a burning seat
  BuildFloor();
  ASSERT_EQ(Map().CurrFireCount(), 1);
  ASSERT_EQ(Map().GetClassRoomCtrl().size(), 1u);
  std::vector<int> drones;
  EventMgr::Instance().AddListener(GameEventConst::GameEvent_UpdateDroneCount,
                                   [&drones](const std::string&, const std::any& udata) {
                                     // The pointer form of any_cast gives null for a payload of
                                     // another type, so such an event is skipped instead of
                                     // throwing inside the listener.
                                     if (const int* f = std::any_cast<int>(&udata)) drones.push_back(*f);
                                   });
  MakePad(1);
  ASSERT_NE(CargoLiftMgr::Instance().GetCargo(1), nullptr);
  // Drops the calls of the first build, so the sequence below holds just those of the change: the
  // old floor is deleted before the new one is set up.
  Calls::Clear();
  Map().ChangeFloor(2);
  EXPECT_EQ(CargoLiftMgr::Instance().GetCargo(1), nullptr) << "the lift registry forgets the floor";
  EXPECT_EQ(DroneMgr::Instance().GetPad(1), nullptr) << "so does the pad registry";
  EXPECT_TRUE(Map().GetClassRoomCtrl().empty());
  EXPECT_EQ(Map().CurrFireCount(), 0);
  EXPECT_EQ(Map().GetMapRoot(1), nullptr);
  EXPECT_EQ(Calls::Sequence(), (std::vector<std::string>{"AiMgr::DeleteFloor(1)", "AiMgr::InitFloor(2, Floor_2)",
                                                         "FloorAi::AddCrazyPost(_2_00_001)"}));
  EXPECT_EQ(Record().CurMapLayer, 2);
  EXPECT_EQ(engine::Prefs::GetString("GameData_CurMapLayer"), "2");
  // Five frames end before the restore at frame 10, so floor 2's build is still under way when the
  // floor changes back. The next 70 frames outlast floor 1's whole build, and a surviving floor 2
  // build would add a second entry to drones.
  Step(5);
  Map().ChangeFloor(1);  // before floor 2's characters
  Step(70);
  EXPECT_EQ(drones, (std::vector<int>{1})) << "floor 2's build went on after its teardown";
  EXPECT_EQ(Map().GetMapRoot(2), nullptr);
  EXPECT_EQ(Map().mapList.size(), 1u);
  EXPECT_EQ(engine::Scene::Get().Find("Floor_2"), nullptr);
  EXPECT_EQ(Map().CurrFireCount(), 1) << "floor 1's burning seat is back";
}

TEST_F(MapMgrTest, ATeardownEndsTheStudentSpawnOfTheOldFloor) {
  Floor1().studentCount = 6;
  Map().InitMap();
  Map().ChangeFloor(1);
  // Characters start at frame 40, so frame 43 falls in the middle of a spawn spread over several
  // frames. The two assertions below confirm that some, but not all six, students exist.
  Step(43);
  const int spawned = Calls::Count("AiMgr::AddStudent");
  ASSERT_GT(spawned, 0);
  ASSERT_LT(spawned, 6);
  Map().ChangeFloor(2);
  Step(30);
  EXPECT_EQ(Calls::Count("AiMgr::AddStudent"), spawned) << "students spawned for a floor that is gone";
}

TEST_F(MapMgrTest, ATeardownClosesTheProgressBarOfAnOpenSite) {
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  seat->state = 1;
  seat->CreateItem();
  // Keeps its own reference to the bar, because the slot goes away with its floor and seat must
  // not be used after the change.
  engine::Ref<Item_Progress_UICtrl> bar = seat->ProgressUI;
  ASSERT_NE(bar.Get(), nullptr);
  ASSERT_TRUE(bar.Get()->gameObject().activeSelf());
  Map().ChangeFloor(2);
  Step();
  ASSERT_NE(bar.Get(), nullptr) << "pooled, not destroyed";
  EXPECT_FALSE(bar.Get()->gameObject().activeSelf()) << "the bar of a destroyed floor stays on screen";
  // A pooled bar still exists, so its removal from the open UI table has to be checked separately
  // from its being hidden.
  EXPECT_EQ(UI_manager::Instance().m_UIDic.count(bar.Get()->gameObject().GetInstanceID()), 0u);
}

TEST_F(MapMgrTest, ChangingToTheCurrentFloorEmptiesTheRegistriesWithoutRebuilding) {
  BuildFloor();
  engine::GameObject* root = Map().GetMapRoot(1);
  Calls::Clear();
  Map().ChangeFloor(1);
  EXPECT_TRUE(Map().GetClassRoomCtrl().empty());
  // The same root pointer as before shows that the floor object was kept and not replaced by a new
  // one.
  EXPECT_EQ(Map().GetMapRoot(1), root);
  EXPECT_EQ(Calls::Count("AiMgr::InitFloor"), 0);
  EXPECT_EQ(engine::Prefs::GetString("GameData_CurMapLayer"), "1");
}

TEST_F(MapMgrTest, ATeardownCancelsARunningStarUp) {
  Floor1().setBuild(1, DItem{kSeat, 1, 4, true, false, 0, 1});
  BuildFloor();
  double gold = 0;
  // This call works out the candidates and writes their total price into gold; the star-up itself
  // begins only when the queues are passed to UpCurrFloorStar.
  auto queues = Map().UpCurrFloorStarGold(gold);
  ASSERT_EQ(queues.size(), 1u);
  EXPECT_EQ(gold, 100);
  std::vector<std::string> tips;
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowTips, [&tips](const std::string&, const std::any& udata) {
    if (const auto* t = std::any_cast<std::string>(&udata)) tips.push_back(*t);
  });
  Map().UpCurrFloorStar(queues);
  EXPECT_FALSE(Map().CanChangeFloor);
  // Called directly although the flag is false: the teardown must still go through, stop the
  // star-up and set the flag back to true.
  Map().ChangeFloor(2);
  EXPECT_TRUE(Map().CanChangeFloor);
  // Gives a star-up that was not cancelled time to send its tip, which would then turn up in tips.
  RunFor(2);
  EXPECT_TRUE(tips.empty()) << "the star-up went on over a destroyed floor";
}

TEST_F(MapMgrTest, AFloorStarUpWithoutCandidatesEndsAtOnce) {
  std::vector<std::string> tips;
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowTips, [&tips](const std::string&, const std::any& udata) {
    if (const auto* t = std::any_cast<std::string>(&udata)) tips.push_back(*t);
  });
  // With nothing queued, the closing tip arrives within the call itself; no frame is stepped
  // before the checks.
  Map().UpCurrFloorStar({});
  EXPECT_TRUE(Map().CanChangeFloor);
  EXPECT_EQ(tips, (std::vector<std::string>{"UpStarOver"}));
}

TEST_F(MapMgrTest, StartPosesFollowTheFloorTable) {
  struct Pose {
    int floor;
    engine::Vector3 position, rotation;
  };
  // Floor 7 stands for a floor with no start pose: both lookups answer with zero vectors.
  for (const Pose& p :
       {Pose{1, {-24.4f, 1.45f, -0.1f}, {0, 92.35f, 0}}, Pose{2, {582.0987f, 1.335169f, -21.14f}, {0, -6.340149f, 0}},
        Pose{6, {2958, 2, 9}, {0, 0, 0}}, Pose{7, {0, 0, 0}, {0, 0, 0}}}) {
    EXPECT_EQ(Map().GetStartPostion(p.floor), p.position) << p.floor;
    EXPECT_EQ(Map().GetStartArg(p.floor), p.rotation) << p.floor;
  }
}

TEST_F(MapMgrTest, TheResearchAnimationPlaysOnceAndFollowsANewAnimator) {
  Map();  // lives from the start of the game: its listeners are in place
  auto& first = engine::CreateObject("Research").AddComponent<engine::Animator>();
  EventMgr::Instance().Emit(GameEventConst::GameEvent_SetResearchAnim, engine::Ref<engine::Animator>(&first));
  Map().SetResearchAnimPlay("PlayResearch");
  // Repeating the same request must leave the state at 1 and not count it up or switch it back.
  Map().SetResearchAnimPlay("PlayResearch");
  EXPECT_EQ(Map().ResearchAnimState, 1);
  auto& second = engine::CreateObject("Research2").AddComponent<engine::Animator>();
  // The new animator arrives while the state is still 1; it has to replace the first one, and the
  // stop request after it must bring the state back to 0.
  EventMgr::Instance().Emit(GameEventConst::GameEvent_SetResearchAnim, engine::Ref<engine::Animator>(&second));
  EXPECT_EQ(Map().ResearchAnim.Get(), &second);
  Map().SetResearchAnimPlay("StopResearch");
  EXPECT_EQ(Map().ResearchAnimState, 0);
}

}  // namespace

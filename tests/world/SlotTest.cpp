// Item slots through their build states: offer, construction in parts,
// completion, restore, levels and the mends of the slot.
#include <any>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/Attribution.h"
#include "engine/Nav.h"
#include "engine/NumberText.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "progress/BuffData.h"
#include "shell/GameEventConst.h"
#include "shell/UIEventConst.h"
#include "world/MapCreatorTrigger.h"
#include "world/WorldFixture.h"

namespace {

using namespace world_fixture;

/// The world's events as "key" or "key value" texts, in order.
class SlotTest : public WorldFixture {
 protected:
  // Turns the listed events into texts in heard, so a test can compare a whole sequence at once. A
  // list holding 1 and 5 sent with UIEvent_ArrowToFloor becomes "UIEvent_ArrowToFloor 1 5".
  void SetUp() override {
    WorldFixture::SetUp();
    EventMgr& bus = EventMgr::Instance();
    for (const char* key : {GameEventConst::GameEvent_CreateCube, UIEventConst::UIEvent_ArrowToFloor,
                            UIEventConst::UIEvent_ShowFinger, UIEventConst::UIEvent_CheckTaskItem,
                            UIEventConst::UIEvent_AddRevenueData, UIEventConst::UIEvent_ShowFloorProgress,
                            UIEventConst::UIEvent_HideArrow, UIEventConst::UIEvent_ShowBuildLevel}) {
      bus.AddListener(key, [this](const std::string& k, const std::any& udata) {
        std::string text = k;
        // The number goes through NumberText, so a whole double such as 10.0 is written as 10.
        if (const auto* d = std::any_cast<double>(&udata)) text += " " + engine::NumberText::Double(*d);
        // List parts that are not int are left out of the text, so a value sent with another type
        // shows up as a missing number.
        if (const auto* list = std::any_cast<std::vector<std::any>>(&udata)) {
          for (const std::any& part : *list)
            if (const auto* n = std::any_cast<int>(&part)) text += " " + std::to_string(*n);
        }
        heard.push_back(text);
      });
    }
  }

  /// The analytics events of that id, as "<parameter>=<value>" texts after the id.
  static std::vector<std::string> Events(const char* eventId) {
    // The first callback parameter carries the event id, which is used to filter and is then left
    // out of the text.
    std::vector<std::string> out;
    for (const auto& e : engine::Attribution::trackedEvents()) {
      const auto& p = e.callbackParameters();
      // The empty check comes first because front() on an empty list is undefined.
      if (p.empty() || p.front().value != eventId) continue;
      std::string text;
      for (std::size_t i = 1; i < p.size(); ++i) text += (i > 1 ? " " : "") + p[i].key + "=" + p[i].value;
      out.push_back(text);
    }
    return out;
  }

  // Filled in the order of arrival and never cleared by the listeners, so a test clears it before
  // the step it wants to look at.
  std::vector<std::string> heard;
};

// The seat needs 10 cubes, delivered as 4 and then 6. The build states seen here are 1 for
// offered, 2 for under construction and 3 for built.
TEST_F(SlotTest, AConstructionDeliveredInTwoPartsCompletesStoresAndRegistersInOrder) {
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  seat->showUI();
  ASSERT_EQ(seat->GetBuildState(), 1);
  seat->UICallBack(GameEventConst::GameEvent_BuildItem);
  EXPECT_EQ(seat->GetBuildState(), 2);
  // The site is saved as soon as construction starts, before any cube has arrived.
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_buildingNameList"), R"(["_1_01_101"])");
  // Drops what the offer and the start of construction have recorded, so that the lists below hold
  // only the first delivery.
  heard.clear();
  Calls::Clear();

  seat->DonwCubeComplete(4, false);
  EXPECT_EQ(seat->GetBuildState(), 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"UIEvent_ArrowToFloor 1 5"})) << "hand delivery, the lift holds cubes";
  // The record counts what is still missing, 10 - 4 = 6, while the progress display gets what has
  // been delivered, 4 of 10.
  EXPECT_EQ(Floor1().getBuilding(kSeat)->num, 6);
  EXPECT_EQ(Calls::Args("Item_Progress_UICtrl::SetProgress").back(), "(1, 3, 2), 4, 10, false, none");

  heard.clear();
  Calls::Clear();
  seat->DonwCubeComplete(6, false);
  EXPECT_EQ(seat->GetBuildState(), 3);
  EXPECT_EQ(heard, (std::vector<std::string>{"UIEvent_CheckTaskItem", "UIEvent_AddRevenueData 10",
                                             "UIEvent_ShowFloorProgress", "UIEvent_HideArrow 5 1"}));
  // The comparison covers order as well as content: progress is shown in full first, then the
  // quest is updated, and then the new seat and its place are registered.
  EXPECT_EQ(Calls::Sequence(),
            (std::vector<std::string>{"Item_Progress_UICtrl::SetProgress((1, 3, 2), 10, 10, false, none)",
                                      "QuestMgr::UpdateBuildQuest(_1_01_101)", "AiMgr::AddCreator(1, _1_01_101)",
                                      "AiMgr::AddLearnInflationary(1, (0, 0, 1), seek, _1_01_101)"}));
  // On completion the id moves from the list of open sites to the saved rooms, where it starts at
  // level 1.
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_buildingNameList"), "[]");
  EXPECT_NE(engine::Prefs::GetString("1_GameData_roomList").find(R"("_1_01_101":{"uid":"_1_01_101","lv":1)"),
            std::string::npos);
  EXPECT_EQ(engine::Prefs::GetString(kSeat), "1") << "the level under the id";
  EXPECT_EQ(Events("build_room"), (std::vector<std::string>{"roomID=11 material_num=10"}));
  // Extra cubes must not start the completion again, so the state stays at 3.
  seat->DonwCubeComplete(3, false);
  EXPECT_EQ(seat->GetBuildState(), 3) << "cubes after completion only sound";
}

TEST_F(SlotTest, ADroneFinishingWhileAnotherSiteIsOpenLeavesTheLiftArrow) {
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  seat->showUI();
  seat->CreateItem();
  // A second site with 3 cubes still missing is put straight into the floor's record; no slot is
  // made for it.
  DBuild other{"_1_00_999", 3};
  Floor1().setBuilding(0, other);
  heard.clear();
  // The whole price arrives at once, and true marks it as a drone's delivery, in contrast to the
  // false of the hand deliveries.
  seat->DonwCubeComplete(10, true);
  // Counts one exact text, so other events from the completion are allowed. The arrow has to stay
  // because the other site still needs cubes.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "UIEvent_HideArrow 5 1"), 0);
  Floor1().delteBuilding(0, "_1_00_999");
}

// The decoration needs the seat. The test first asks without it and then writes it into the record
// of floor 1, without constructing it through its slot.
TEST_F(SlotTest, APrerequisiteCountsInTheSlotsOwnFloorRecord) {
  BuildFloor();
  MapCreator* decoration = Slot(kDecoration);
  ASSERT_NE(decoration, nullptr);
  EXPECT_FALSE(decoration->CheckCanBuild()) << "the seat is not built";
  // With the prerequisite missing, showUI makes no offer and the slot stays at 0.
  decoration->showUI();
  EXPECT_EQ(decoration->GetBuildState(), 0);
  Floor1().setBuild(1, DItem{kSeat, 1, 4, true, false, 0, 1});
  // Mid floor change: the current floor is still another one while this floor's slots ask.
  Record().CurMapLayer = 2;
  // The current floor is now 2, so a lookup through it would miss the seat that was written to
  // floor 1.
  EXPECT_TRUE(decoration->CheckCanBuild());
  decoration->showUI();
  EXPECT_EQ(decoration->GetBuildState(), 1);
}

// The cube goes from nothing to state 3 in a single call, with no offer and no deliveries.
TEST_F(SlotTest, AnEnergyCubeBuildsAtOnceAndOnlyOnce) {
  BuildFloor();
  MapCreator* cube = Slot(kCube);
  ASSERT_NE(cube, nullptr);
  cube->CreateItem();
  EXPECT_EQ(cube->GetBuildState(), 3);
  // The saved rooms are kept for comparison, because a second build could change them without
  // making a recorded call.
  const std::string saved = engine::Prefs::GetString("1_GameData_roomList");
  Calls::Clear();
  cube->CreateItem();
  EXPECT_TRUE(Calls::Sequence().empty()) << "a built cube did it all again";
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_roomList"), saved);
}

// Calls the slot's entry points one after another although it has no data row; each must return
// without an effect.
TEST_F(SlotTest, ASlotWithoutARowLogsAndStaysInert) {
  MapCreator& stray = LoneSlot("_1_07_777");
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "no itemPro row for \"_1_07_777\""), 1);
  stray.showUI();
  stray.CreateItem();
  stray.DonwCubeComplete(3, false);
  stray.UpdateBuild(true);
  stray.playSkillAnimator({}, "", {}, 1, 2);
  // A long run of frames gives delayed work the chance to show itself before the state and the
  // events are checked.
  Step(400);
  EXPECT_EQ(stray.GetBuildState(), 0);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(stray.CheckCanUpStar(), 0);
}

// An obstacle that carves the navigation mesh under a standing avatar would cut away its ground,
// so setup waits until touchNum is back at 0.
TEST_F(SlotTest, NavigationIsSetUpOnceTheAvatarHasLeftTheNewItem) {
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  engine::GameObject& avatar = engine::CreateObject("Role");
  avatar.SetTag("Player");
  avatar.transform().SetPosition(seat->transform().position());
  avatar.AddComponent<engine::SphereCollider>().radius = 0.3f;
  avatar.AddComponent<engine::Rigidbody>().isKinematic = true;
  Step(3);
  ASSERT_EQ(seat->touchNum, 1);
  // Sets the offered state directly, so that construction can begin without going through showUI.
  seat->state = 1;
  seat->CreateItem();
  seat->DonwCubeComplete(10, false);
  ASSERT_EQ(seat->GetBuildState(), 3);
  engine::Transform* box = seat->child.Get()->transform().Find("Nav/box1");
  ASSERT_NE(box, nullptr);
  // The item is complete, but the avatar is still inside, so no obstacle may exist yet.
  EXPECT_EQ(box->gameObject().GetComponent<engine::NavMeshObstacle>(), nullptr) << "carved under the avatar";
  avatar.transform().SetPosition({40, 0, 40});
  Step(3);
  EXPECT_EQ(seat->touchNum, 0);
  auto* obstacle = box->gameObject().GetComponent<engine::NavMeshObstacle>();
  ASSERT_NE(obstacle, nullptr);
  EXPECT_TRUE(obstacle->carving);
  EXPECT_TRUE(box->gameObject().activeInHierarchy());
  // Entering and leaving once more brings touchNum back to 0 a second time, which must not add a
  // second obstacle.
  avatar.transform().SetPosition(seat->transform().position());
  Step(3);
  avatar.transform().SetPosition({40, 0, 40});
  Step(3);
  EXPECT_EQ(box->gameObject().GetComponents<engine::NavMeshObstacle>().size(), 1u) << "set up once";
}

// The area is moved from one slot to the next, so the first must hide its marker on exit and the
// second must decide on entry.
TEST_F(SlotTest, AreaMarkerTriggersShowTheMarkerOfAnOfferableSlot) {
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  MapCreator* decoration = Slot(kDecoration);
  ASSERT_TRUE(seat != nullptr && decoration != nullptr);
  engine::GameObject& area = engine::CreateObject("Area");
  area.transform().SetPosition(seat->transform().position());
  area.AddComponent<engine::SphereCollider>().radius = 0.5f;
  area.AddComponent<engine::Rigidbody>().isKinematic = true;
  area.AddComponent<MapCreatorTrigger>();
  Step(3);
  // Despite its name, the bool is true while the area is over the slot.
  EXPECT_TRUE(seat->selfanimator.Get()->GetBool("tipsLeave"));
  // A single jump makes the area leave the seat and enter the decoration.
  area.transform().SetPosition(decoration->transform().position());
  Step(3);
  EXPECT_FALSE(seat->selfanimator.Get()->GetBool("tipsLeave"));
  EXPECT_FALSE(decoration->selfanimator.Get()->GetBool("tipsLeave")) << "its prerequisite is not built";
}

TEST_F(SlotTest, ABurningItemIsRestoredBurningAndTheFloorWideClearPutsItOut) {
  // Written before BuildFloor, so the slot is restored from this record; the second true marks it
  // as burning.
  Floor1().setBuild(1, DItem{kSeat, 1, 4, true, true, 0, 1});
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  EXPECT_TRUE(seat->IsFire);
  EXPECT_EQ(MapMgr::Instance().CurrFireCount(), 1);
  EXPECT_EQ(Calls::Count("AiMgr::AddLearnInflationary"), 0) << "a burning seat offers no place";
  Calls::Clear();
  // The seat is reached through the event alone, and the fire must go out in the slot, in the
  // map's count and in the saved record.
  EventMgr::Instance().Emit(GameEventConst::GameEvent_ClearAllFire);
  EXPECT_FALSE(seat->IsFire);
  EXPECT_EQ(MapMgr::Instance().CurrFireCount(), 0);
  EXPECT_FALSE(Floor1().getBuild(kSeat)->is_fire);
  EXPECT_EQ(Calls::Args("QuestMgr::UpdateQuest"), (std::vector<std::string>{"10003, 1, 1"}));
  EXPECT_EQ(Calls::Count("AiMgr::AddLearnInflationary"), 1) << "its place comes back";
  // The fire is already out, so a second end must not count towards the quest again; the total
  // stays at 1.
  seat->BuildFireEnd(true);
  EXPECT_EQ(Calls::Count("QuestMgr::UpdateQuest"), 1) << "not burning: nothing";
}

TEST_F(SlotTest, PopupActionsGoByTheirEventKey) {
  // A popup key and the recorded calls it must lead to, in order. An empty list means that no call
  // is recorded, not that nothing happens.
  struct Case {
    const char* key;
    std::vector<std::string> calls;
  };
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  DronesController& pad = MakePad(1);
  BuffData crazy;
  // With this buff in the record, the drone speed-up has an effect that can be read from the pad.
  crazy.SetData(UIEventConst::UIInsert_CrazyDrones, 60, 60, "", "");
  Record().buffDatas.push_back(crazy);
  for (const Case& c : {Case{GameEventConst::GameEvent_DroneSpeedUp, {}},
                        Case{GameEventConst::GameEvent_TeacherRestSpeedUp, {"AiMgr::SetTeacherSpeed(1)"}},
                        Case{GameEventConst::GameEvent_VipStudent, {"AiMgr::CreatePlane(1, 5)"}},
                        Case{GameEventConst::GameEvent_StudentSpeedUp, {}}, Case{"GameEvent_Unknown", {}}}) {
    Calls::Clear();
    seat->UICallBack(c.key);
    EXPECT_EQ(Calls::Sequence(), c.calls) << c.key;
    // The key is a plain C string, so it is compared through std::string to match the text and not
    // the pointer.
    if (c.key == std::string(GameEventConst::GameEvent_DroneSpeedUp)) {
      EXPECT_FLOAT_EQ(pad.checktime, 0.35f) << "the floor's pad took the crazy-drones speed";
    }
  }
  heard.clear();
  seat->UICallBack(GameEventConst::GameEvent_UpdateBuild);
  // The seat was never brought to state 4, so the key is received but its level stays at 1.
  EXPECT_EQ(seat->GetLevel(), 1) << "an upgrade needs the action offer (state 4)";
}

TEST_F(SlotTest, TheClassroomPathWritesTwoDigits) {
  struct Case {
    int floor, room;
    const char* path;
  };
  // Room 3 is padded to 03 while 12 stays as it is.
  for (const Case& c : {Case{1, 3, "Floor_1/_1_03_001"}, Case{3, 12, "Floor_3/_3_12_001"}}) {
    DClassRoom record;
    record.floor = c.floor;
    record.id = c.room;
    // Both slots carry the same seat id, so the differing paths must come from the class room
    // record.
    MapCreator& slot = LoneSlot(kSeat);
    slot.ClassRoom = &record;
    EXPECT_EQ(slot.GetClassPath(), c.path);
    // The record ends with this pass of the loop while the slot lives on, so the pointer is
    // cleared first.
    slot.ClassRoom = nullptr;
  }
}

// One level change of the lectern and the estimate it must raise, if any.
struct LecternCase {
  const char* name;
  int from;       ///< level before
  int to;         ///< UpdateBuild not normal to this level
  bool estimate;  ///< an estimate is raised
  double change;  ///< its value: (new - old MakeGoldBonus) x 9 at the defaults
  friend void PrintTo(const LecternCase& c, std::ostream* os) { *os << c.name; }
};

// Adds the case parameter to the slot fixture, so these tests record events in heard as well.
class LecternLevelTest : public SlotTest, public ::testing::WithParamInterface<LecternCase> {};

TEST_P(LecternLevelTest, ComparesWithTheRowOfTheLevelBeforeTheChange) {
  const LecternCase& c = GetParam();
  // The lectern is restored from the record at its old level, so no construction is needed to
  // reach state 3.
  Floor1().setBuild(1, DItem{kLectern, c.from, 3, true, false, 0, 6});
  MapCreator& lectern = LoneSlot(kLectern);
  Step();
  ASSERT_EQ(lectern.GetBuildState(), 3);
  heard.clear();
  lectern.UpdateBuild(false, c.to);
  EXPECT_EQ(lectern.GetLevel(), c.to);
  // When there is an estimate it must come before the task check; without one the check is still
  // sent.
  const std::vector<std::string> expected =
      c.estimate ? std::vector<std::string>{"UIEvent_AddRevenueData " + engine::NumberText::Double(c.change),
                                            "UIEvent_CheckTaskItem"}
                 : std::vector<std::string>{"UIEvent_CheckTaskItem"};
  EXPECT_EQ(heard, expected);
  // A level without a row still takes effect, but leaves one warning in place of the estimate.
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "no income estimate"), c.estimate ? 0 : 1);
}

// The bonuses of levels 1 to 3 are 5, 8 and 12, so the first row expects 27. The jump expects (12
// - 5) x 9 = 63; measured from level 2 it would be 36.
INSTANTIATE_TEST_SUITE_P(Table, LecternLevelTest,
                         ::testing::Values(LecternCase{"oneStep", 1, 2, true, (8 - 5) * 9.0},
                                           LecternCase{"aJumpOfTwoLevels", 1, 3, true, (12 - 5) * 9.0},
                                           LecternCase{"noRowForTheNewLevel", 3, 4, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Star 1 begins at level 2 and star 2 at level 4, so a target is turned into the first level of
// its band.
TEST_F(SlotTest, StarTargetsRaiseToTheBandsFirstLevelAndPriceTheWay) {
  Floor1().setBuild(1, DItem{kSeat, 1, 4, true, false, 0, 1});
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(seat->CheckCanUpStar(), 100) << "star 1 begins at level 2";
  // Goes from level 1 straight to 4, passing the band of star 1.
  seat->UpToTargetStar(2);
  EXPECT_EQ(seat->GetLevel(), 4);
  EXPECT_EQ(seat->GetCurrStar(), 2);
  // The target's first level, 2, is below the present 4, so the call must change nothing.
  seat->UpToTargetStar(1);
  EXPECT_EQ(seat->GetLevel(), 4) << "never lowered";
  EXPECT_EQ(seat->CheckCanUpStar(), 0) << "at its top level";
}

}  // namespace

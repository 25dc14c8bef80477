// The floor coordinator's happenings on a small floor (reception, one taught classroom with
// two seats, two activity fittings): fire during a visit and on the way, boss targets, the
// choice of a crazy teacher, the lessons' broadcasts and the pool of energy orbs.

#include <algorithm>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/StudentAi.h"
#include "characters/TeacherAi.h"
#include "characters/VipAi.h"
#include "characters/VipAi_1.h"
#include "data/DClassRoom.h"
#include "engine/Nav.h"
#include "engine/Random.h"
#include "progress/PowerData.h"
#include "world/EnergyObj.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace {

constexpr int kFloor = 2;
constexpr int kRoom = 1;
// Students are created here, on the ground laid round x 600; the seats and activity places below
// all lie within a few units of it, so a walk to them is short.
const engine::Vector3 kStart{600, 0, 10};

// Every test starts from the same state: placeA and placeB free in TargetList, two seats under
// RoomList[kRoom], and three facilities to draw from. With just two activity places, taking one
// leaves a single possible answer for where a turned walker goes, and taking both leaves none.
class HappeningsTest : public CharactersFixture {
 protected:
  FloorAi* floor = nullptr;
  MapCreator* classroom = nullptr;
  MapCreator* fitA = nullptr;
  MapCreator* fitB = nullptr;
  Inflationary placeA, placeB;

  void SetUp() override {
    CharactersFixture::SetUp();
    // The floor comes first: the ground, the facilities and the walkers are all attached to it,
    // and the tests reach its lists through this pointer.
    floor = &LoadFloor(kFloor);
    WalkableGround(*floor, {600, 0, 0});
    StartAndReception(kFloor, kStart, {600, 0, -10});
    TaughtClassroom(kFloor, kRoom);
    classroom = &Facility("classroom", 1);
    // The seats stand at x 596 and 598. They are lent through the classroom's own list, not
    // through TargetList, so a walker looking for an activity place is not sent to them.
    for (int i = 0; i < 2; ++i)
      AiMgr::Instance().AddLearnInflationary(kFloor, Place(*classroom, {596.0f + 2.0f * static_cast<float>(i), 0, -2}));
    fitA = &Facility("fitA", 12);
    fitB = &Facility("fitB", 13);
    placeA = Place(*fitA, {606, 0, 2});
    placeB = Place(*fitB, {606, 0, 6});
    AiMgr::Instance().AddInflationary(kFloor, placeA);
    AiMgr::Instance().AddInflationary(kFloor, placeB);
  }

  /// A built facility: in the floor's pool of fire and boss targets, with its model.
  MapCreator& Facility(const std::string& name, int type) {
    // The qualified name is needed because this method hides the base's of the same name. Every
    // facility gets kRoom as its classroom; a test wanting another room changes classRoom
    // afterwards.
    MapCreator& item = CharactersFixture::Facility(*floor, name, type, kRoom, 50, 1.5f);
    AiMgr::Instance().AddCreator(kFloor, &item);
    return item;
  }

  StudentAi& Student(const std::string& name) {
    // One record entry is added for each walker made, so the floor's saved list grows in step with
    // its students.
    FloorRecord(kFloor).StudentList.push_back(DStudent{});
    engine::GameObject& object = engine::CreateObject(name, &floor->transform());
    // The position is set before the agent is added, so the agent starts out on the floor's ground
    // and not at the origin.
    object.transform().SetPosition(kStart);
    object.AddComponent<engine::NavMeshAgent>();
    StudentAi& student = object.AddComponent<StudentAi>();
    student.Init(kFloor, DStudent{});
    floor->DeleteQueue(&student);
    return student;
  }

  /// A student walking to `place` (taken off the free list), or visiting it once arrived.
  StudentAi& With(const std::string& name, const Inflationary& place, bool arrived) {
    StudentAi& s = Student(name);
    // The place leaves the free list before the student holds it; otherwise a second walker turned
    // away from a fire could be given the same one.
    AiMgr::Instance().DeleteInflationary(kFloor, place);
    s.SetInflationary(place);
    // Allows at most 1800 steps, 30 seconds at 60 frames each, for the walk. With `arrived` false
    // the loop never steps, so the student is still on its way when returned.
    for (int frame = 0; arrived && frame < 60 * 30 && s.GetState() != StudentAi::AtSlot; ++frame) Step();
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_EQ(s.GetState(), arrived ? StudentAi::AtSlot : StudentAi::ToSlot);
    return s;
  }

  /// The facility catches fire (its own side is the world's: a bare one here is marked by hand).
  void Burn(MapCreator& item) {
    // The flag goes up before the call because Fire clears places by the facilities' flags, not
    // just by the one passed in: a classroom already burning loses its seats when fitA is raised.
    item.IsFire = true;
    floor->Fire(&item, false);
  }

  // Looks through the activity places only; a classroom seat would come back as not free even
  // while it is on its room's list.
  bool Free(const Inflationary& place) const {
    for (const Inflationary& p : floor->TargetList)
      if (p == place) return true;
    return false;
  }
};

// --- fire -----------------------------------------------------------------------------

TEST_F(HappeningsTest, AFireEndsTheVisitsAndWalksToItsPlacesOnlyAndTellsEveryWalker) {
  StudentAi& visiting = With("visiting", placeA, true);
  StudentAi& bystander = With("bystander", placeB, true);
  floor->VipStudentActList.push_back(&Walker<VipAi>(*floor, "vip"));
  floor->VipStudentActList_1.push_back(&Walker<VipAi_1>(*floor, "vip_1"));
  TeacherAi& teacher = Walker<TeacherAi>(*floor, "teacher");
  teacher.State = TeacherAi::Teaching;
  floor->TeacherActList.push_back(&teacher);
  // Drops whatever the setup logged, so the counts below are the fire's alone.
  Calls::Clear();
  Burn(*fitA);
  EXPECT_EQ(Calls::Count("VipAi::BuildFire") + Calls::Count("VipAi_1::BuildFire"), 2);
  EXPECT_EQ(teacher.State, TeacherAi::Teaching) << "a teacher holds no place a fire could end";
  Step();  // the visit ends at the next step
  EXPECT_EQ(visiting.GetState(), StudentAi::Leaving) << "no other place is free";
  EXPECT_EQ(visiting.inflationary.Item.Get(), nullptr);
  EXPECT_FALSE(Free(placeA)) << "a burning place is never given back";
  EXPECT_EQ(bystander.GetState(), StudentAi::AtSlot) << "a walker whose place does not burn goes on";
  EXPECT_TRUE(bystander.inflationary == placeB);
}

TEST_F(HappeningsTest, AFireOnTheWayTurnsTheWalkerToAnotherPlace) {
  StudentAi& s = With("walker", placeA, false);
  // No step follows: a walker still on its way is turned inside the call itself, unlike a visitor,
  // whose visit ends at the next step.
  Burn(*fitA);
  EXPECT_EQ(s.GetState(), StudentAi::ToSlot);
  EXPECT_TRUE(s.inflationary == placeB);
  EXPECT_TRUE(floor->TargetList.empty()) << "neither the burning place nor the one taken";
}

TEST_F(HappeningsTest, EveryBurningFacilitysPlacesLeaveTheFreeListsEvenWhenItBurnsAlready) {
  // Both burning before the fire is raised: the fire finds them on the lists all the same.
  fitA->IsFire = true;
  classroom->IsFire = true;
  // The list is now A, B, A. A removal that stopped at the first match would leave two entries
  // instead of the one expected.
  floor->TargetList.push_back(placeA);  // twice: both go
  floor->Fire(fitA, false);
  EXPECT_TRUE(fitA->IsFire) << "unchanged";
  ASSERT_EQ(floor->TargetList.size(), 1u);
  EXPECT_TRUE(floor->TargetList[0] == placeB);
  EXPECT_TRUE(floor->RoomList[kRoom].empty());
}

TEST_F(HappeningsTest, TheFireEventDrawsAnyBuiltFacilityBurningOrNot) {
  classroom->IsFire = true;
  std::vector<const engine::GameObject*> drawn;
  // Forty draws among three facilities: if each is equally likely, the chance of missing one is
  // about 3 × (2/3)^40, under one in a million. Drawing a facility doesn't take it out of the
  // pool.
  for (int i = 0; i < 40; ++i) {
    const engine::GameObject* burning = floor->BuildFire().Get();
    ASSERT_NE(burning, nullptr);
    if (std::find(drawn.begin(), drawn.end(), burning) == drawn.end()) drawn.push_back(burning);
  }
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_TRUE(floor->RoomList[kRoom].empty()) << "the burning classroom's seats left the list";

  floor->BuildList.clear();
  EXPECT_EQ(floor->BuildFire().Get(), nullptr) << "nothing built: no fire";
}

TEST_F(HappeningsTest, BossTargetsAreBuiltFacilitiesAndTheIceBossGoesWhereStudentsAre) {
  EXPECT_EQ(floor->GetIceBossTarget().Get(), nullptr) << "nobody at a place";
  With("visitor", placeA, true);
  With("walker", placeB, false);  // on the way is not at a place
  // Repeated because the choice may be random: were fitB wrongly in the draw at even odds, ten
  // draws would miss it about once in 1024 runs. The target is the facility's child object, not
  // the facility itself.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(floor->GetIceBossTarget().Get(), fitA->child.Get());
  const engine::GameObject* target = floor->GetBossTarget().Get();
  EXPECT_TRUE(target == classroom->child.Get() || target == fitA->child.Get() || target == fitB->child.Get());

  engine::Destroy(classroom->gameObject());
  engine::Destroy(fitA->gameObject());
  engine::Destroy(fitB->gameObject());
  // The step lets the destruction take effect. BuildList isn't cleared here, so the null result
  // comes from passing over entries whose facility is gone.
  Step();
  EXPECT_EQ(floor->GetBossTarget().Get(), nullptr) << "a facility gone since it was built is no target";
}

// --- crazy teachers -------------------------------------------------------------------

TEST_F(HappeningsTest, ACrazyTeacherIsDrawnAmongTeachingOrPosingTeachers) {
  struct Case {
    int floorNo;
    int classrooms;
    std::vector<int> states;
    bool crazy;
  };
  // The states are raw TeacherAi values: 1 and 3 can be drawn, 0, 2 and 4 can't. In the last row
  // only the walker in state 3 qualifies, so it must be the one chosen.
  const Case cases[] = {
      {1, 1, {1}, false},        // floor 1 with a single classroom
      {1, 2, {1}, true},         // floor 1 with two
      {2, 1, {0, 2, 4}, false},  // nobody teaching or at a slot
      {2, 1, {0, 3}, true},
  };
  FloorAi& first = LoadFloor(1);
  for (const Case& c : cases) {
    SCOPED_TRACE("floor " + std::to_string(c.floorNo) + ", " + std::to_string(c.classrooms) + " classrooms");
    FloorAi& f = c.floorNo == kFloor ? *floor : first;
    f.RoomList.clear();
    // Indexing the map creates an empty entry, so each room counts as a classroom without having
    // any seats.
    for (int room = 1; room <= c.classrooms; ++room) f.RoomList[room];
    f.TeacherActList.clear();
    for (const int state : c.states) {
      TeacherAi& teacher = Walker<TeacherAi>(f, "teacher" + std::to_string(state));
      teacher.State = state;
      f.TeacherActList.push_back(&teacher);
    }
    Calls::Clear();
    const engine::GameObject* chosen = f.CrazyTeacher().Get();
    EXPECT_EQ(chosen != nullptr, c.crazy);
    int crazy = 0;
    for (const engine::Ref<TeacherAi>& walker : f.TeacherActList) crazy += walker->State == TeacherAi::Crazy ? 1 : 0;
    EXPECT_EQ(crazy, c.crazy ? 1 : 0);
    if (chosen != nullptr) {
      EXPECT_EQ(chosen->GetComponent<TeacherAi>()->State, TeacherAi::Crazy);
      // The name keeps the starting state, which Crazy has overwritten by now.
      EXPECT_TRUE(chosen->name() == "teacher1" || chosen->name() == "teacher3") << chosen->name();
    }
  }
}

// This overload draws nobody: it goes by the room of each teacher's lectern. The lecterns here are
// of rooms 1, 2 and 1, so the first and third teachers turn crazy, even from Idle.
TEST_F(HappeningsTest, AtLoadTheSavedClassroomsTeachersAreCrazyAgain) {
  MapCreator& other = Facility("otherLectern", 0);
  other.classRoom = 2;
  for (MapCreator* lectern : {classroom, &other, classroom}) {
    TeacherAi& teacher = Walker<TeacherAi>(*floor, "teacher");
    teacher.TeachInflationary = Inflationary{{}, {}, lectern};
    floor->TeacherActList.push_back(&teacher);
  }
  floor->CrazyTeacher(kRoom);
  std::vector<int> states;
  for (const engine::Ref<TeacherAi>& walker : floor->TeacherActList) states.push_back(walker->State);
  EXPECT_EQ(states, (std::vector<int>{TeacherAi::Crazy, TeacherAi::Idle, TeacherAi::Crazy}));
}

// --- teaching broadcasts --------------------------------------------------------------

TEST_F(HappeningsTest, LessonsAreBroadcastToTeachersAndTheirEndSendsSeatedWalkersOn) {
  // Both walkers hear every broadcast; only the one of the classroom reacts.
  MapCreator& otherLectern = Facility("otherLectern", 0);
  // Facility gave it kRoom; without this both teachers would answer to the same broadcasts.
  otherLectern.classRoom = kRoom + 1;
  std::vector<TeacherAi*> teachers;
  for (MapCreator* lectern : {classroom, &otherLectern}) {
    TeacherAi& t = Walker<TeacherAi>(*floor, "t" + std::to_string(teachers.size()));
    t.gameObject().AddComponent<engine::NavMeshAgent>();
    t.Init(kFloor, {}, Inflationary{{}, {}, lectern});
    floor->TeacherActList.push_back(&t);
    teachers.push_back(&t);
  }
  floor->VipStudentActList.push_back(&Walker<VipAi>(*floor, "vip"));
  floor->VipStudentActList_1.push_back(&Walker<VipAi_1>(*floor, "vip_1"));
  // Reads the states afresh at each call, so one lambda serves after every broadcast.
  const auto states = [&] { return std::vector<int>{teachers[0]->State, teachers[1]->State}; };
  floor->StartTeach(kRoom);
  EXPECT_EQ(states(), (std::vector<int>{TeacherAi::Teaching, TeacherAi::Idle}));
  floor->PlayTeacher(kRoom);
  EXPECT_EQ(floor->classroom, kRoom);
  EXPECT_EQ(states(), (std::vector<int>{TeacherAi::StandingBy, TeacherAi::Idle}));
  floor->PlayTeacherEnd(kRoom);
  EXPECT_EQ(floor->classroom, -1);
  EXPECT_EQ(states(), (std::vector<int>{TeacherAi::Teaching, TeacherAi::Idle}));
  // Set to 1 first, so that a speed of 4 can only come from SetTeacherSpeed, which reaches both
  // teachers whatever their room.
  for (TeacherAi* t : teachers) t->gameObject().GetComponent<engine::NavMeshAgent>()->speed = 1;
  floor->SetTeacherSpeed();
  for (TeacherAi* t : teachers) EXPECT_EQ(t->gameObject().GetComponent<engine::NavMeshAgent>()->speed, 4);

  StudentAi& seated = Student("seated");
  // The student holds a seat but hasn't walked to it, as no step runs. Its state is ToSlot before
  // and after the lesson ends, so the change of place is what shows it was turned.
  seated.SetInflationary(floor->FindLearnTarget(kRoom));
  // Takes placeA off the list, leaving placeB as the only place the other student can be sent to.
  StudentAi& atPlace = With("atPlace", placeA, false);
  floor->OverTeach(kRoom);
  EXPECT_EQ(Calls::Args("VipAi::OverLearn"), (std::vector<std::string>{"vip, 1"}));
  EXPECT_EQ(Calls::Args("VipAi_1::OverLearn"), (std::vector<std::string>{"vip_1, 1"}));
  EXPECT_EQ(seated.GetState(), StudentAi::ToSlot);
  EXPECT_TRUE(seated.inflationary == placeB) << "on its way to the classroom: turned to a free place";
  EXPECT_TRUE(atPlace.inflationary == placeA) << "not that classroom's: unchanged";
}

// --- energy orbs ----------------------------------------------------------------------

TEST_F(HappeningsTest, TheFloorShowsAtMostTwentyOrbsAndRecordsOnlyThoseShown) {
  // The orbs are a fixed pool made with the floor: all twenty exist from the start, inactive, and
  // showing one activates the first that is free.
  const engine::Transform* group = floor->transform().Find("EnergyObjs");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->children().size(), 20u);
  for (const engine::Transform* orb : group->children()) EXPECT_FALSE(orb->gameObject().activeSelf());

  floor->ShowEnergy({601, 0, 1}, 7);  // a saved orb keeps its index and is not recorded again
  EXPECT_EQ(Calls::Count("LevelMgr::ShowEnergy"), 0);
  const EnergyObj* first = group->children()[0]->gameObject().GetComponent<EnergyObj>();
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(first->PowerIndex, 7);
  EXPECT_EQ(first->floor, kFloor);
  // An index of -1 means a new orb, which is recorded. These 19 and the saved one above fill the
  // pool of 20.
  for (int i = 1; i < 20; ++i) floor->ShowEnergy({602, 0, 2}, -1);
  EXPECT_EQ(Calls::Count("LevelMgr::ShowEnergy"), 19);
  floor->ShowEnergy({603, 0, 3}, -1);  // all twenty out
  EXPECT_EQ(Calls::Count("LevelMgr::ShowEnergy"), 19) << "neither shown nor saved";
  for (const engine::Transform* orb : group->children()) EXPECT_TRUE(orb->gameObject().activeSelf());
}

TEST_F(HappeningsTest, AFloorShowsItsSavedOrbsAgainWhenItLoads) {
  // The record is filled before the floor is loaded, since loading is what reads it.
  std::vector<PowerData>& saved = FloorRecord(3).CurrNoPickPower;
  for (int i = 0; i < 3; ++i) {
    PowerData orb;
    orb.PowerIndex = 10 + i;
    orb.x = 1200.0f + static_cast<float>(i);
    saved.push_back(orb);
  }
  FloorAi& loaded = LoadFloor(3);
  const engine::Transform* group = loaded.transform().Find("EnergyObjs");
  ASSERT_NE(group, nullptr);
  std::vector<int> shown;
  for (const engine::Transform* orb : group->children())
    if (orb->gameObject().activeSelf()) shown.push_back(orb->gameObject().GetComponent<EnergyObj>()->PowerIndex);
  // The order matters too: the saved orbs take the pool's children from the first on, each with
  // its own index.
  EXPECT_EQ(shown, (std::vector<int>{10, 11, 12}));
  // Recording them again would double the saved list at each load.
  EXPECT_EQ(Calls::Count("LevelMgr::ShowEnergy"), 0);
}

}  // namespace

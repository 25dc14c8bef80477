/*
 * Runs one floor's walkers: it keeps queues and active lists for students and two kinds of VIP,
 * steps their members each frame, and hands out free activity places and classroom seats. Walkers
 * join a queue, are laid out along its line, and once a second the head of one queue may be moved
 * to the active list with a seat. A place lent out leaves TargetList or RoomList, so that the
 * lists hold the free ones. Init and AddCrazyPost must run before the queues are used, in that
 * order, as the second builds names from the floor number.
 */
#include "characters/FloorAi.h"

#include <algorithm>
#include <string>

#include "characters/AiMgr.h"
#include "characters/StudentAi.h"
#include "characters/TeacherAi.h"
#include "characters/VipAi.h"
#include "characters/VipAi_1.h"
#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "progress/LevelMgr.h"
#include "shell/EventMgr.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "world/BigGoldMgr.h"
#include "world/MapCreator.h"

REGISTER_COMPONENT(FloorAi)

namespace {

constexpr float kVipQueueDis = 1.5f;         ///< spacing of both VIP queues
constexpr float kArrivedSqr = 0.1f;          ///< squared distance to the first slot that counts as arrived
constexpr float kCrazyGoodsMultiple = 0.1f;  ///< a free place's share of a normal payout
constexpr int kCrazyGoodsTalkSex = 2;
constexpr int kCrazyGoodsGoldType = 1;
constexpr float kStudentGoldTurn = 90.0f;  ///< degrees either side of the floor's forward
constexpr int kStudentGoldMul = 2;
constexpr int kStudentGoldReach = 15;

ConfigMgr& Config() { return ConfigMgr::Instance(); }

// Index 0 is not a floor: with four records, floors 1 to 3 are found. The pointer goes into the
// vector, so it must not be kept across anything that may resize it.
DMap* FloorRecord(int floor) {
  std::vector<DMap>& floors = Config()._gdata.map;
  if (floor < 1 || static_cast<std::size_t>(floor) >= floors.size()) return nullptr;
  return &floors[static_cast<std::size_t>(floor)];
}

/// Reads "firstTrans" and "lastTrans" of a queue line: its first point and the unit
/// direction from the last point to the first. False when the line or a point is missing.
bool ReadLine(const engine::Transform& ground, const std::string& name, engine::Vector3& start,
              engine::Vector3& forward) {
  // The outputs are written only when both points exist, so a missing line leaves the caller's
  // earlier values. The direction points towards the head of the queue, which is why the slots
  // subtract it.
  const engine::Transform* line = ground.Find(name);
  const engine::Transform* first = line == nullptr ? nullptr : line->Find("firstTrans");
  const engine::Transform* last = line == nullptr ? nullptr : line->Find("lastTrans");
  if (first == nullptr || last == nullptr) return false;
  start = first->position();
  forward = (first->position() - last->position()).normalized();
  return true;
}

/// Steps every walker of a list by index, re-reading its length each time: a walker that
/// changes lists during the pass may be stepped twice or skipped this frame, never lost.
/// A walker whose object is gone is dropped from the list.
template <class T>
void StepList(std::vector<engine::Ref<T>>& list) {
  // If the walker at index 2 leaves the list during its step, the next one slides into 2 while i
  // goes on to 3, and it waits for the next frame.
  for (std::size_t i = 0; i < list.size();) {
    const engine::Ref<T> walker = list[i];  // a copy: the step may grow or shrink the list
    if (T* live = walker.Get()) {
      live->OnUpdate();
      ++i;
    } else {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

template <class T>
bool RemoveFirst(std::vector<engine::Ref<T>>& list, const engine::Ref<T>& ai) {
  const auto it = std::find(list.begin(), list.end(), ai);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

template <class T>
Inflationary TakeRandom(std::vector<T>& list) {
  // The list must not be empty; Range leaves out its upper end, so four entries give 0 to 3.
  // Erasing the entry keeps the place from being lent twice.
  const int index = engine::Random::Range(0, static_cast<int>(list.size()));
  Inflationary taken = list[static_cast<std::size_t>(index)];
  list.erase(list.begin() + index);
  return taken;
}

}  // namespace

// --- set-up -------------------------------------------------------------------------

void FloorAi::Init(int floor) {
  Floor = floor;
  buildEnergyPool();
  // The floor's unpicked orbs come back at their saved points.
  for (const PowerData& orb : LevelMgr::Instance().GetPowerDataLst(floor)) ShowEnergy(orb.GetVector3(), orb.PowerIndex);
  item_time = Config().ConfigData.AutoAddGoldTime;
}

void FloorAi::AddCrazyPost(engine::Ref<engine::GameObject> ground) {
  // Recorded as well: the world's floor-build tests read this call.
  StandInCalls::Record("FloorAi::AddCrazyPost", StandInArgs(ground));
  const engine::GameObject* object = ground.Get();
  if (object == nullptr) return;
  const engine::Transform& root = object->transform();
  CrazyPostList.clear();
  if (const engine::Transform* posts = root.Find("CrazyPost")) {
    for (const engine::Transform* post : posts->children()) CrazyPostList.push_back(post->position());
  }
  // On floor 3 the lines are "_3_00_300" and "_3_00_3000"; Floor must already be set by Init.
  const std::string prefix = "_" + std::to_string(Floor);
  ReadLine(root, prefix + "_00_300", queueStart, queueForward);
  ReadLine(root, prefix + "_00_3000", VipQueueStart_1, VipQueueForward_1);
}

void FloorAi::SetReception(engine::Vector3 post) { reception = post; }

void FloorAi::AddLearn(Inflationary seat) {
  const MapCreator* item = seat.Item.Get();
  if (item == nullptr) return;  // a seat whose facility is gone lends nothing
  RoomList[item->classRoom].push_back(seat);
}

// --- lists --------------------------------------------------------------------------

void FloorAi::AddQueue(engine::Ref<StudentAi> ai) {
  StudentList.push_back(ai);
  layOutStudents();
}

void FloorAi::AddVipQueue(engine::Ref<VipAi> ai) {
  VipStudentList.push_back(ai);
  layOutVips();
}

void FloorAi::AddVipQueue_1(engine::Ref<VipAi_1> ai) {
  VipStudentList_1.push_back(ai);
  layOutVips_1();
}

// The append does not depend on the removal, so this must be called once for a student leaving the
// queue: a second call would list it twice and step it twice a frame.
void FloorAi::DeleteQueue(engine::Ref<StudentAi> ai) {
  RemoveFirst(StudentList, ai);
  StudentActList.push_back(ai);
  layOutStudents();
}

void FloorAi::DeleteQueue(engine::Ref<VipAi> ai) {
  RemoveFirst(VipStudentList, ai);
  VipStudentActList.push_back(ai);
  layOutVips();
}

void FloorAi::DeleteQueue(engine::Ref<VipAi_1> ai) {
  RemoveFirst(VipStudentList_1, ai);
  VipStudentActList_1.push_back(ai);
  layOutVips_1();
}

void FloorAi::AddAction(engine::Ref<StudentAi> ai) { StudentActList.push_back(ai); }
void FloorAi::AddAction(engine::Ref<VipAi> ai) { VipStudentActList.push_back(ai); }
void FloorAi::AddAction(engine::Ref<VipAi_1> ai) { VipStudentActList_1.push_back(ai); }

void FloorAi::DeleteAction(engine::Ref<StudentAi> ai) {
  RemoveFirst(StudentActList, ai);
  AddQueue(ai);
}

// Slot 0 is the reception, slot 1 the start of the line, and slot 2 lies queueDis behind it.
// Students beyond MaxQueueNum get no slot until others leave. The size is tested again on each
// pass because Enter may shorten the queue.
void FloorAi::layOutStudents() {
  const int n = std::min(static_cast<int>(StudentList.size()), MaxQueueNum);
  for (int i = 0; i < n && i < static_cast<int>(StudentList.size()); ++i) {
    const engine::Vector3 slot =
        i == 0 ? reception : queueStart - queueForward * (queueDis * static_cast<float>(i - 1));
    const engine::Ref<StudentAi> walker = StudentList[static_cast<std::size_t>(i)];  // Enter may change the queue
    if (StudentAi* live = walker.Get()) live->Enter(slot, i);
  }
}

void FloorAi::layOutVips() {
  const int n = std::min(static_cast<int>(VipStudentList.size()), MaxQueueNum);
  for (int i = 0; i < n && i < static_cast<int>(VipStudentList.size()); ++i) {
    const engine::Ref<VipAi> walker = VipStudentList[static_cast<std::size_t>(i)];
    if (VipAi* live = walker.Get())
      live->Enter(VipQueueStart - VipQueueForward * (kVipQueueDis * static_cast<float>(i)), i);
  }
}

void FloorAi::layOutVips_1() {
  const int n = std::min(static_cast<int>(VipStudentList_1.size()), MaxQueueNum);
  for (int i = 0; i < n && i < static_cast<int>(VipStudentList_1.size()); ++i) {
    const engine::Ref<VipAi_1> walker = VipStudentList_1[static_cast<std::size_t>(i)];
    if (VipAi_1* live = walker.Get())
      live->Enter(VipQueueStart_1 - VipQueueForward_1 * (kVipQueueDis * static_cast<float>(i)), i);
  }
}

// --- places -------------------------------------------------------------------------

bool FloorAi::HaveTarget() const { return !TargetList.empty(); }

Inflationary FloorAi::FindTarget() {
  if (TargetList.empty()) return {};  // callers test HaveTarget; an empty place holds nothing
  return TakeRandom(TargetList);
}

// Returns a random room that has a teacher and a free seat, or 0 for none, so a usable room number
// must be above 0. Two calls may give different rooms.
int FloorAi::HaveLearnTarget() {
  DMap* record = FloorRecord(Floor);
  if (record == nullptr) return 0;
  std::vector<int> open;
  for (const auto& [roomId, seats] : RoomList) {
    const DClassRoom* room = record->getRoom(roomId);
    if (room != nullptr && room->isHaveTeacher && !seats.empty()) open.push_back(roomId);
  }
  if (open.empty()) return 0;
  return open[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
}

Inflationary FloorAi::FindLearnTarget(int roomId) {
  const auto it = RoomList.find(roomId);
  if (it == RoomList.end() || it->second.empty()) return {};
  return TakeRandom(it->second);
}

// Gives a student the free seat whose position matches. When the room has no teacher the seat
// stays free and the student moves on through HaveNext; when no free seat matches, nothing is
// changed.
void FloorAi::DataLearn(engine::Ref<StudentAi> ai, engine::Vector3 post, int roomId) {
  const auto it = RoomList.find(roomId);
  if (it == RoomList.end()) return;
  std::vector<Inflationary>& seats = it->second;
  for (std::size_t i = 0; i < seats.size(); ++i) {
    if (!(seats[i].SeekPost == post)) continue;
    DMap* record = FloorRecord(Floor);
    const DClassRoom* room = record == nullptr ? nullptr : record->getRoom(roomId);
    StudentAi* live = ai.Get();
    if (room != nullptr && room->isHaveTeacher) {
      const Inflationary seat = seats[i];
      seats.erase(seats.begin() + static_cast<std::ptrdiff_t>(i));
      if (live != nullptr) live->SetInflationary(seat);
    } else if (live != nullptr) {
      live->HaveNext();
    }
    return;
  }
}

void FloorAi::DataTarget(engine::Ref<StudentAi> ai, engine::Vector3 post) {
  for (std::size_t i = 0; i < TargetList.size(); ++i) {
    if (!(TargetList[i].SeekPost == post)) continue;
    const Inflationary place = TargetList[i];
    TargetList.erase(TargetList.begin() + static_cast<std::ptrdiff_t>(i));
    if (StudentAi* live = ai.Get()) live->SetInflationary(place);
    return;
  }
}

void FloorAi::CheckStudentSpeed(float tempValue) {
  // Walkers still in a queue keep their speed.
  for (const auto& ai : StudentActList)
    if (StudentAi* live = ai.Get()) live->SetSpeed(tempValue);
  for (const auto& ai : VipStudentActList)
    if (VipAi* live = ai.Get()) live->SetSpeed(tempValue);
  for (const auto& ai : VipStudentActList_1)
    if (VipAi_1* live = ai.Get()) live->SetSpeed(tempValue);
}

// OnFrame looks at this flag, not at the buff, so the call is needed both when the buff starts and
// when it ends.
void FloorAi::ItemUncontroll() {
  is_uncontroll = Config()._gdata.GetBuffData(UIEventConst::UIInsert_CrazyGoods) != nullptr;
}

// --- step ---------------------------------------------------------------------------

void FloorAi::OnFrame() {
  const float dt = engine::Time::deltaTime();
  time -= dt;
  item_time -= dt;
  if (time <= 0) {
    // is_ready holds seating back until the floor's saved students have been restored. The timer
    // restarts from 1 whatever the outcome, so at most one walker a second is seated this way.
    if (HaveLearnTarget() > 0 && is_ready) seatQueueHead();
    time = 1;
  }
  if (item_time <= 0) {
    if (is_uncontroll) payFreePlaces();
    item_time = Config().ConfigData.AutoAddGoldTime;
  }
  // The active lists come before the queues: a student whose step sends it back through
  // DeleteAction lands in StudentList and is stepped a second time this frame.
  StepList(StudentActList);
  StepList(VipStudentActList);
  StepList(VipStudentList);
  StepList(VipStudentActList_1);
  StepList(VipStudentList_1);
  StepList(StudentList);
  StepList(TeacherActList);
}

// A head standing on the same point at two tests counts as arrived, even short of the slot, so a
// blocked one does not hold up the queue. Otherwise the squared distance decides: 0.3 away gives
// 0.09 and passes, 0.4 gives 0.16 and fails. The one LastPost serves all three queues.
bool FloorAi::headArrived(engine::Vector3 p, engine::Vector3 first) {
  if (p == LastPost) return true;  // has not moved since the last test
  LastPost = p;
  return (p - first).sqrMagnitude() < kArrivedSqr;
}

void FloorAi::seatQueueHead() {
  // Exactly one queue is tested a second: reward VIPs first, then helicopter VIPs, then students.
  if (!VipStudentList_1.empty()) {
    // While a reward VIP is queued, the other two queues get no seat, even if it is still walking
    // up.
    const engine::Ref<VipAi_1> head = VipStudentList_1.front();
    VipAi_1* live = head.Get();
    if (live == nullptr) {
      VipStudentList_1.erase(VipStudentList_1.begin());
      return;
    }
    if (!headArrived(live->transform().position(), VipQueueStart_1)) return;
    // The seat is taken first, then DeleteQueue closes the queue up behind the head; that calls
    // Enter on other walkers, so the head is looked up again before it gets the seat.
    const Inflationary seat = FindLearnTarget(HaveLearnTarget());
    DeleteQueue(head);
    if (VipAi_1* still = head.Get()) still->SetInflationary(seat);
    return;
  }
  if (!VipStudentList.empty()) {
    const engine::Ref<VipAi> head = VipStudentList.front();
    VipAi* live = head.Get();
    if (live == nullptr) {
      VipStudentList.erase(VipStudentList.begin());
      return;
    }
    if (!headArrived(live->transform().position(), VipQueueStart)) return;
    const Inflationary seat = FindLearnTarget(HaveLearnTarget());
    DeleteQueue(head);
    if (VipAi* still = head.Get()) still->SetInflationary(seat);
    return;
  }
  if (StudentList.empty()) return;
  const engine::Ref<StudentAi> head = StudentList.front();
  StudentAi* live = head.Get();
  if (live == nullptr) {
    StudentList.erase(StudentList.begin());
    return;
  }
  if (!headArrived(live->transform().position(), reception)) {
    // Unlike the VIPs, a student not yet there is sent to the reception again at each test.
    live->Enter(reception, 0);
    return;
  }
  // Done before DeleteQueue, while the student is still the head of the queue. The direction is
  // drawn from up to 90 degrees either side of the floor's forward.
  if (Config().GetGoodsAddData(GoodsAddInfo::StudentIntoGold) != nullptr) {
    BigGoldMgr& gold = BigGoldMgr::Instance();
    const engine::Vector3 dir = gold.GetRandomPos(transform().forward(), -kStudentGoldTurn, kStudentGoldTurn);
    gold.CreateAddGold(&live->transform(), dir, Floor, 0.0, kStudentGoldMul, kStudentGoldReach);
  }
  const Inflationary seat = FindLearnTarget(HaveLearnTarget());
  DeleteQueue(head);
  if (StudentAi* still = head.Get()) still->SetInflationary(seat);
}

void FloorAi::payFreePlaces() {
  // A copy of each list: a payout may hand places around.
  const std::vector<Inflationary> places = TargetList;
  for (const Inflationary& place : places) {
    MapCreator* item = place.Item.Get();
    const engine::Transform* post = place.Post.Get();
    if (item != nullptr && post != nullptr)
      item->StartLoopAddGold({}, post->position(), kCrazyGoodsMultiple, kCrazyGoodsTalkSex, kCrazyGoodsGoldType);
  }
  // Free seats pay whether or not their room has a teacher, unlike HaveLearnTarget, which needs
  // one.
  const std::map<int, std::vector<Inflationary>> rooms = RoomList;
  for (const auto& [roomId, seats] : rooms) {
    for (const Inflationary& seat : seats) {
      MapCreator* item = seat.Item.Get();
      const engine::Transform* post = seat.Post.Get();
      if (item != nullptr && post != nullptr)
        item->StartLoopAddGold({}, post->position(), kCrazyGoodsMultiple, kCrazyGoodsTalkSex, kCrazyGoodsGoldType);
    }
  }
}

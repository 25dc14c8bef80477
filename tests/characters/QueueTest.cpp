// The three queues of a floor: where each waiting walker is sent, from the floor's
// queue lines (the ground's children) and the helicopter pad's route.

#include <functional>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/StudentAi.h"
#include "characters/VipAi.h"
#include "characters/VipAi_1.h"
#include "engine/Transform.h"
#include "shell/StandInArgs.h"

namespace {

// Ground spells this floor number out in its object names, so the two must change together.
constexpr int kFloor = 2;
const engine::Vector3 kReception{1190, 0, 4};

struct QueueCase {
  const char* name;
  const char* enter;  ///< the kind's recorded Enter
  // Adds ten walkers to one of the floor's queues, creating them under the given object.
  std::function<void(FloorAi&, engine::GameObject&)> add;
  // Index i serves both as the number in the walker's name and as the slot number expected in its
  // Enter call.
  std::vector<engine::Vector3> slots;  ///< expected slots of the first eight

  friend void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }
};

// Floor 2's ground: the student line runs from z 0 toward z -3 (forward +z),
// the reward-VIP line from x 1205 toward x 1209 (forward -x).
engine::GameObject& Ground(FloorAi& floor) {
  // The ground must be complete when it is handed to AddCrazyPost, so the lines and the posts are
  // all created here first.
  engine::GameObject& ground = engine::CreateObject("_2_00_001", &floor.transform());
  auto point = [](engine::GameObject& line, const char* name, engine::Vector3 at) {
    engine::CreateObject(name, &line.transform()).transform().SetPosition(at);
  };
  engine::GameObject& students = engine::CreateObject("_2_00_300", &ground.transform());
  point(students, "firstTrans", {1190, 0, 0});
  point(students, "lastTrans", {1190, 0, -3});
  engine::GameObject& rewards = engine::CreateObject("_2_00_3000", &ground.transform());
  point(rewards, "firstTrans", {1205, 0, 6});
  point(rewards, "lastTrans", {1209, 0, 6});
  engine::GameObject& posts = engine::CreateObject("CrazyPost", &ground.transform());
  point(posts, "p0", {1195, 0, 1});
  point(posts, "p1", {1196, 0, 2});
  return ground;
}

// The member pointer picks the queue. Walkers join one at a time, and their names w0 to w9 record
// the order of arrival.
template <class T>
void AddTen(FloorAi& floor, void (FloorAi::*add)(engine::Ref<T>), engine::GameObject& under) {
  for (int i = 0; i < 10; ++i) {
    engine::GameObject& object = engine::CreateObject("w" + std::to_string(i), &under.transform());
    (floor.*add)(&object.AddComponent<T>());
  }
}

// Slot i lies at first - step * (i + from), where step is the line's forward direction times the
// 1.5 spacing, so the queue grows backwards. For the reward line, slot 7 is 1205 + 7 * 1.5 =
// 1215.5, beyond lastTrans at 1209: the end point gives the direction and does not cap the length.
std::vector<engine::Vector3> Line(engine::Vector3 first, engine::Vector3 step, int n, int from = 0) {
  std::vector<engine::Vector3> out;
  for (int i = 0; i < n; ++i) out.push_back(first - step * static_cast<float>(i + from));
  return out;
}

// The first student stands at the reception itself, so the line's own first point goes to w1 and
// w7 ends up at z -9.
std::vector<engine::Vector3> StudentSlots() {
  std::vector<engine::Vector3> out{kReception};
  for (const engine::Vector3& p : Line({1190, 0, 0}, {0, 0, 1.5f}, 7)) out.push_back(p);
  return out;
}

class QueueSlotTest : public CharactersFixture, public ::testing::WithParamInterface<QueueCase> {};

}  // namespace

// All three lines are set up before any walker joins, because joining already lays out the queue.
TEST_P(QueueSlotTest, TheFirstEightOfTenGetTheirSlotsInOrderAndTheLastTwoAreLeftAlone) {
  const QueueCase& c = GetParam();
  FloorAi& floor = LoadFloor(kFloor);
  floor.AddCrazyPost(&Ground(floor));
  floor.SetReception(kReception);
  floor.AddPlane({}, {}, {1180, 0, 8}, {1180, 0, 12}, {1170, 0, 8});  // the pad's line: forward -z
  Calls::Clear();

  c.add(floor, engine::CreateObject("walkers", &floor.transform()));

  // The last walker's arrival lays out the whole queue once more: read that last pass.
  std::vector<std::string> calls = Calls::Args(c.enter);
  // This has to be an ASSERT: with fewer than eight calls, end() - 8 below would point before the
  // start.
  ASSERT_GE(calls.size(), 8u);
  const std::vector<std::string> last(calls.end() - 8, calls.end());
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < c.slots.size(); ++i)
    expected.push_back(StandInArgs("w" + std::to_string(i), c.slots[i], static_cast<int>(i)));
  EXPECT_EQ(last, expected) << "slot i of the queue is wrong";
  // Every recorded pass is searched, since a call for w8 or w9 in an earlier pass would not show
  // among the last eight.
  for (const std::string& call : calls) {
    EXPECT_EQ(call.find("w8,"), std::string::npos) << "the ninth walker was sent into the queue";
    EXPECT_EQ(call.find("w9,"), std::string::npos) << "the tenth walker was sent into the queue";
  }
  // Matches the two children of CrazyPost; the end points of the queue lines must not be counted.
  EXPECT_EQ(floor.CrazyPostList.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Queues, QueueSlotTest,
    ::testing::Values(
        QueueCase{"students", "StudentAi::Enter",
                  [](FloorAi& f, engine::GameObject& under) { AddTen<StudentAi>(f, &FloorAi::AddQueue, under); },
                  StudentSlots()},
        QueueCase{"helicopterVips", "VipAi::Enter",
                  [](FloorAi& f, engine::GameObject& under) { AddTen<VipAi>(f, &FloorAi::AddVipQueue, under); },
                  Line({1180, 0, 8}, {0, 0, -1.5f}, 8)},
        QueueCase{"rewardVips", "VipAi_1::Enter",
                  [](FloorAi& f, engine::GameObject& under) { AddTen<VipAi_1>(f, &FloorAi::AddVipQueue_1, under); },
                  Line({1205, 0, 6}, {-1.5f, 0, 0}, 8)}),
    [](const auto& info) { return std::string(info.param.name); });

// The waiting list goes from a, b to b, then b, c, and DeleteAction puts a back at the end.
TEST_F(CharactersFixture, AStudentLeavingTheActiveListQueuesBehindTheWaitingOnes) {
  FloorAi& floor = LoadFloor(kFloor);
  StudentAi& a = Walker<StudentAi>(floor, "a");
  StudentAi& b = Walker<StudentAi>(floor, "b");
  StudentAi& c = Walker<StudentAi>(floor, "c");
  floor.AddQueue(&a);
  floor.AddQueue(&b);
  floor.DeleteQueue(&a);
  // c joins while a is away, which shows that a loses its old place even to a later arrival.
  floor.AddQueue(&c);
  floor.DeleteAction(&a);
  EXPECT_EQ(floor.StudentList, (std::vector<engine::Ref<StudentAi>>{&b, &c, &a}));
  EXPECT_TRUE(floor.StudentActList.empty());
}

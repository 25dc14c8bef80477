// Every floor of the build's content builds headless, from a new game and
// from a save in which every item of the floor is built, without an error in
// the log (the test world fails on one). Built in full, each floor is walked:
// from the avatar's start pose every place a walker is sent to is reached on a
// complete path that stays on the mesh, within a minute at the slowest pace;
// and the avatar itself walks there to every slot and to the lift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "data/ConfigMgr.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/PrefsConst.h"
#include "support/RealGame.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"
#include "world/Role.h"

namespace {

/// A place a walker is sent to: what it is, and where.
struct Place {
  std::string what;
  engine::Vector3 at;
};

constexpr float kSlowestWalker = 4.0f;    ///< students' and teachers' base speed, before any speed bonus
constexpr float kLongestWalk = 60.0f;     ///< seconds from the start pose to any place
constexpr float kAlongStep = 0.5f;        ///< how finely a path is checked for leaving the mesh
constexpr float kUpperLevelFrom = 3.0f;   ///< floor 1's upper level: farther above its start than this
constexpr float kAvatarTestPace = 40.0f;  ///< five times the avatar's pace: the same walks in fewer frames
constexpr int kAvatarFrames = 600;        ///< ten seconds: every walk at that pace ends well within it
/// A carving box at least this wide keeps its centre a cell beyond the mesh's reach (radius 0.5 around it).
constexpr float kSurelyCarvedWidth =
    2.0f * (engine::NavMesh::kHorizontalReach + engine::NavMesh::kCellSize - engine::NavMesh::kAgentRadius);

float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string Named(const engine::Transform& t) {
  std::string path = t.gameObject().name();
  for (const engine::Transform* p = t.parent(); p != nullptr && p->parent() != nullptr; p = p->parent())
    path = p->gameObject().name() + "/" + path;
  return path;
}

void AddChildren(std::vector<Place>& out, const engine::Transform* group) {
  for (int i = 0; group != nullptr && i < group->childCount(); ++i)
    out.push_back({Named(*group->GetChild(i)), group->GetChild(i)->position()});
}

void AddNamed(std::vector<Place>& out, const engine::Transform& under, const char* path) {
  if (const engine::Transform* t = under.Find(path)) {
    out.push_back({Named(*t), t->position()});
  } else {
    ADD_FAILURE() << "no " << path << " under " << Named(under);
  }
}

/// Every place of a built floor a walker or the avatar is sent to: the slots'
/// "Finding", the seats, the activity places' "Seek" points, the reception's
/// "seekPos", the teachers' "StandPost", the queue lines (a slot every unit from
/// "firstTrans" to "lastTrans"), the crazy posts, the lift's "Finding" and
/// "Emp_Security"; on floor 1 the stair's points.
std::vector<Place> PlacesOf(int floor, const engine::GameObject& root) {
  std::vector<Place> out;
  const std::string f = std::to_string(floor);
  const engine::Transform* ground = root.transform().Find("_" + f + "_00_001");
  if (ground == nullptr) {
    ADD_FAILURE() << "floor " << floor << " has no ground";
    return out;
  }
  for (const MapCreator* slot : ground->gameObject().GetComponentsInChildren<MapCreator>(true))
    AddNamed(out, slot->transform(), "Finding");
  for (int i = 0; i < root.transform().childCount(); ++i) {
    const engine::Transform& model = *root.transform().GetChild(i);
    if (&model == ground) continue;
    for (const char* point : {"seek", "seekPos"})
      if (const engine::Transform* t = model.Find(point)) out.push_back({Named(*t), t->position()});
    AddChildren(out, model.Find("Seek"));
    for (int c = 0; c < model.childCount(); ++c)
      if (const engine::Transform* stand = model.GetChild(c)->Find("StandPost"))
        out.push_back({Named(*stand), stand->position()});
  }
  for (const std::string& line : {"_" + f + "_00_300", "_" + f + "_00_3000"}) {
    const engine::Transform* first = ground->Find(line + "/firstTrans");
    const engine::Transform* last = ground->Find(line + "/lastTrans");
    if (first == nullptr || last == nullptr) {
      ADD_FAILURE() << "floor " << floor << ": no queue line " << line;
      continue;
    }
    const engine::Vector3 a = first->position(), b = last->position();
    const int slots = static_cast<int>(FlatDistance(a, b));
    for (int k = 0; k <= slots; ++k) {
      const float t = slots == 0 ? 0.0f : static_cast<float>(k) / static_cast<float>(slots);
      out.push_back({line + " slot " + std::to_string(k), a + (b - a) * t});
    }
  }
  const std::size_t posts = out.size();
  AddChildren(out, ground->Find("CrazyPost"));
  EXPECT_GT(out.size(), posts) << "floor " << floor << ": no crazy posts";
  AddNamed(out, *ground, "Lift/Finding");
  AddNamed(out, *ground, "Emp_Security");
  if (floor == 1) {
    AddNamed(out, *ground, "1_00_005");
    AddNamed(out, *ground, "1_00_006");
  }
  return out;
}

/// Whether the straight walk from a to b stays on the mesh, checked every kAlongStep.
bool StaysOnMesh(engine::Vector3 a, engine::Vector3 b, engine::Vector3& off) {
  const int steps = 1 + static_cast<int>(FlatDistance(a, b) / kAlongStep);
  for (int k = 0; k <= steps; ++k) {
    off = a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
    if (!engine::NavMesh::IsWalkable(off)) return false;
  }
  return true;
}

/// What walking from `start` to `place` would be: a complete path on the mesh,
/// ending at the place, short enough; floor 1's upper level reached by the stair.
void ExpectReached(int floor, engine::Vector3 start, const Place& place) {
  SCOPED_TRACE("floor " + std::to_string(floor) + ": " + place.what);
  EXPECT_TRUE(engine::NavMesh::IsWalkable(place.at)) << "the place is off the mesh";
  std::vector<engine::Vector3> corners;
  ASSERT_EQ(engine::detail::CalculatePath(start, place.at, corners), engine::NavMeshPathStatus::Complete);
  ASSERT_FALSE(corners.empty());
  EXPECT_LE(FlatDistance(corners.back(), place.at), engine::NavMesh::kHorizontalReach);
  float length = 0;
  bool onStair = false;
  for (std::size_t i = 1; i < corners.size(); ++i) {
    length += FlatDistance(corners[i - 1], corners[i]);
    engine::Vector3 off;
    EXPECT_TRUE(StaysOnMesh(corners[i - 1], corners[i], off))
        << "leaves the mesh at " << off.x << ", " << off.y << ", " << off.z;
    const float rise = corners[i].y - corners[i - 1].y;
    onStair = onStair || rise > 0.5f;
  }
  EXPECT_LE(length / kSlowestWalker, kLongestWalk) << "a walk of " << length << " units";
  if (floor == 1 && place.at.y - start.y > kUpperLevelFrom) {
    // the only way up is the stair by the point the avatar detours through
    EXPECT_TRUE(onStair) << "reached the upper level without climbing";
    const engine::GameObject* stairFoot = engine::Scene::Get().Find("1_00_005");
    ASSERT_NE(stairFoot, nullptr);
    bool byTheStair = false;
    for (const engine::Vector3& c : corners)
      byTheStair = byTheStair || FlatDistance(c, stairFoot->transform().position()) < 12.0f;
    EXPECT_TRUE(byTheStair) << "went up elsewhere than by the stair";
  }
}

/// Every model of the built floor carves its "Nav" boxes, or walks on its "f1_01_3".
void ExpectCarved(const engine::GameObject& root) {
  int carved = 0;
  for (int i = 0; i < root.transform().childCount(); ++i) {
    const engine::Transform& model = *root.transform().GetChild(i);
    for (const engine::Transform* nav : {model.Find("Nav"), model.Find("f1_01_3")}) {
      if (nav == nullptr) continue;
      SCOPED_TRACE(Named(*nav));
      EXPECT_TRUE(nav->gameObject().activeInHierarchy());
      if (nav->gameObject().name() == "f1_01_3") {
        EXPECT_NE(nav->gameObject().GetComponent<engine::NavMeshSource>(), nullptr);
        ++carved;
        continue;
      }
      for (int b = 0; b < nav->childCount(); ++b) {
        const engine::Transform& box = *nav->GetChild(b);
        const auto* obstacle = box.gameObject().GetComponent<engine::NavMeshObstacle>();
        EXPECT_TRUE(obstacle != nullptr && obstacle->carving) << box.gameObject().name();
        // a box wide enough that its centre lies beyond the mesh's reach once carved
        const engine::Vector3 scale = box.lossyScale();
        if (std::min(scale.x, scale.z) >= kSurelyCarvedWidth) {
          const engine::Vector3 centre = box.position();
          EXPECT_FALSE(engine::NavMesh::IsWalkable({centre.x, model.position().y, centre.z})) << "not carved";
        }
        ++carved;
      }
    }
  }
  EXPECT_GT(carved, 0);
}

/// The avatar itself walks from the start pose to every slot's walk-to point and to
/// the lift; on floor 1 a place on the other level goes by the stair point, and the
/// walk goes on from there after its pause.
void ExpectAvatarReaches(int floor, engine::Vector3 start, const engine::GameObject& root,
                         const std::function<void()>& step) {
  Role* avatar = Role::Instance.Get();
  ASSERT_NE(avatar, nullptr) << "the game made no avatar";
  engine::NavMeshAgent* agent = avatar->nav.Get();
  ASSERT_NE(agent, nullptr);
  ASSERT_TRUE(agent->enabled());
  agent->speed = kAvatarTestPace;
  // Only reach counts here: the slots passed on the way open no popups.
  if (auto* body = avatar->gameObject().GetComponent<engine::CapsuleCollider>()) body->SetEnabled(false);
  std::vector<const engine::Transform*> targets;
  for (const MapCreator* slot : root.GetComponentsInChildren<MapCreator>(true))
    if (const engine::Transform* finding = slot->transform().Find("Finding")) targets.push_back(finding);
  const engine::Transform* lift = root.transform().Find("_" + std::to_string(floor) + "_00_001/Lift/Finding");
  ASSERT_NE(lift, nullptr);
  targets.push_back(lift);
  for (const engine::Transform* target : targets) {
    SCOPED_TRACE("floor " + std::to_string(floor) + ": the avatar to " + Named(*target));
    avatar->StopNav(false);
    ASSERT_TRUE(agent->Warp(start));
    avatar->SetNav(const_cast<engine::Transform*>(target));
    const bool otherLevel = std::fabs(target->position().y - start.y) > 3.0f;
    EXPECT_EQ(avatar->isDownUp, floor == 1 && otherLevel) << "the stair rule";
    if (avatar->isDownUp) {
      EXPECT_EQ(avatar->NavTarget.Get()->gameObject().name(), "1_00_005");
    }
    const auto walking = [avatar] { return avatar->state != 0 || avatar->enumerator.IsRunning(); };
    int frames = 0;
    while (walking() && frames++ < kAvatarFrames) step();
    EXPECT_FALSE(walking()) << "still walking after " << kAvatarFrames << " frames";
    EXPECT_LT(engine::Vector3::Distance(avatar->transform().position(), target->position()), Role::kArriveDistance);
  }
}

class RealFloorsTest : public RealGameWorld {
 protected:
  /// The content asks for nothing it does not hold: no slot, model or animator complains.
  void ExpectNoContentWarnings(int floor) {
    for (const char* about : {"MapCreator", "Animator", "MapMgr", "template"})
      EXPECT_EQ(CountLogs(engine::LogType::Warning, about), 0) << "floor " << floor << ": " << about;
  }

  /// The mesh point under a start pose (the avatar's pivot stands above its feet).
  static engine::Vector3 NavMeshHitCheck(engine::Vector3 pose, int floor) {
    engine::NavMeshHit hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition(pose, 2.5f, hit))
        << "floor " << floor << ": no ground under the start pose";
    EXPECT_LE(FlatDistance(hit.position, pose), engine::NavMesh::kHorizontalReach) << "floor " << floor;
    return hit.position;
  }

  /// Every item id of the floor's rows in the build's item table, by classroom.
  static std::map<int, std::vector<std::string>> ItemsOf(int floor) {
    std::map<int, std::vector<std::string>> out;
    const std::optional<std::string> text = engine::Resources::LoadText("AssetsPackage/Excels/itemPro");
    EXPECT_TRUE(text.has_value());
    std::istringstream lines(text.value_or(""));
    const std::string prefix = "_" + std::to_string(floor) + "_";
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(prefix, 0) != 0) continue;
      const std::string id = line.substr(0, line.find(','));
      out[std::stoi(id.substr(prefix.size(), 2))].push_back(id);
    }
    return out;
  }

  /// A returning player standing on `floor`, with every item of that floor built.
  static void FullyBuiltSave(int floor) {
    engine::Prefs::SetInt(PrefsConst::PPConst_newSave, 1);
    engine::Prefs::SetString("GameData_CurMapLayer", std::to_string(floor));
    engine::Prefs::SetString("GameData_MaxMapLayer", "6");
    std::string rooms = "{";
    for (const auto& [classroom, ids] : ItemsOf(floor)) {
      rooms += (rooms.size() > 1 ? "," : "") + ("\"" + std::to_string(classroom) + "\":{\"buildItemList\":{");
      for (std::size_t i = 0; i < ids.size(); ++i)
        rooms += (i > 0 ? "," : "") + ("\"" + ids[i] + "\":{\"uid\":\"" + ids[i] + "\",\"lv\":1}");
      rooms += "}}";
    }
    rooms += "}";
    engine::Prefs::SetString(std::to_string(floor) + "_GameData_roomList", rooms);
  }
};

TEST_F(RealFloorsTest, ANewGameBuildsEveryFloorInTurn) {
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started)) << "the new game never left its loading screen";
  for (int floor = 2; floor <= 6; ++floor) {
    MapMgr::Instance().ChangeFloor(floor);
    Step(60);
    engine::GameObject* root = MapMgr::Instance().GetMapRoot(floor);
    ASSERT_NE(root, nullptr) << floor;
    EXPECT_EQ(MapMgr::Instance().mapList.size(), 1u) << floor;
    // the ground holds a slot for every item of the floor, and nothing is built yet
    std::size_t items = 0;
    for (const auto& [classroom, ids] : ItemsOf(floor)) items += ids.size();
    EXPECT_EQ(root->GetComponentsInChildren<MapCreator>(true).size(), items) << floor;
    EXPECT_EQ(ConfigMgr::Instance().GetCurrBuildCount(floor), 0) << floor;
    // the start pose stands on the floor's ground
    NavMeshHitCheck(MapMgr::Instance().GetStartPostion(floor), floor);
    ExpectNoContentWarnings(floor);
  }
}

class FullyBuiltFloorTest : public RealFloorsTest, public ::testing::WithParamInterface<int> {};

TEST_P(FullyBuiltFloorTest, BuildsFromAFullyBuiltSave) {
  const int floor = GetParam();
  FullyBuiltSave(floor);
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started)) << "floor " << floor << " never finished its build";
  Step(60);
  EXPECT_EQ(ConfigMgr::Instance()._gdata.CurMapLayer, floor);
  const engine::GameObject* root = MapMgr::Instance().GetMapRoot(floor);
  ASSERT_NE(root, nullptr);
  EXPECT_GT(ConfigMgr::Instance().GetCurrBuildCount(floor), 0);
  EXPECT_EQ(ConfigMgr::Instance().CheckBuildProgress(floor), 100);
  ExpectCarved(*root);
  ExpectNoContentWarnings(floor);

  // One build of the floor serves the walks too: from the start pose to every place.
  const engine::Vector3 start = NavMeshHitCheck(MapMgr::Instance().GetStartPostion(floor), floor);
  const std::vector<Place> places = PlacesOf(floor, *root);
  EXPECT_GT(places.size(), 20u);
  int upper = 0;
  for (const Place& place : places) {
    ExpectReached(floor, start, place);
    upper += place.at.y - start.y > kUpperLevelFrom ? 1 : 0;
  }
  if (floor == 1) {
    EXPECT_GT(upper, 0) << "nothing stands on floor 1's upper level";
  }
  ExpectAvatarReaches(floor, start, *root, [this] { Step(); });
}

// The content holds what a burning facility and the helicopter parking ask for:
// the fire on the model, the puff where it went out, the parking lights' bool.
TEST_P(FullyBuiltFloorTest, FireAndParkingFindTheirContent) {
  const int floor = GetParam();
  FullyBuiltSave(floor);
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started)) << "floor " << floor << " never finished its build";
  MapCreator* burning = nullptr;
  int parkings = 0;
  for (MapCreator* slot : MapMgr::Instance().GetMapRoot(floor)->GetComponentsInChildren<MapCreator>(true)) {
    if (burning == nullptr && slot->npcExType == 1 && slot->child.Get() != nullptr) burning = slot;
    if (slot->playerExType != 7) continue;
    ++parkings;
    const engine::Animator* lights = slot->animator.Get();
    ASSERT_NE(lights, nullptr) << "the parking's model has no animator";
    EXPECT_TRUE(lights->HasParameter("paomadeng"));
  }
  EXPECT_GT(parkings, 0);
  ASSERT_NE(burning, nullptr);
  burning->BuildFire(false);
  const engine::GameObject* fire = burning->fireEffect.Get();
  ASSERT_NE(fire, nullptr) << "no fire on the model";
  EXPECT_NE(fire->GetComponent<engine::ParticleSystem>(), nullptr);
  Step(30);
  burning->BuildFireEnd(false);
  Step(60);
  EXPECT_EQ(burning->fireEffect.Get(), nullptr);
  EXPECT_EQ(CountLogs(engine::LogType::Error, "effects_"), 0);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "effects_"), 0);
}

INSTANTIATE_TEST_SUITE_P(Floors, FullyBuiltFloorTest, ::testing::Range(1, 7));

// The VIP pad of every floor, registered by the floor build: from its VIP start point a
// helicopter VIP reaches every slot of its queue, every seat and activity place of the
// floor, and the helicopter's exit and the floor start; the parking's lights answer.
TEST_P(FullyBuiltFloorTest, VipsReachEverySeatPlaceAndExitFromThePad) {
  const int floor = GetParam();
  FullyBuiltSave(floor);
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started)) << "floor " << floor << " never finished its build";
  Step(60);
  const FloorAi* coordinator = AiMgr::Instance().GetFloor(floor);
  ASSERT_NE(coordinator, nullptr);
  ASSERT_NE(coordinator->PlanPoint.Get(), nullptr) << "floor " << floor << ": no VIP pad";
  ASSERT_NE(coordinator->VipStartPoint.Get(), nullptr);
  const engine::Animator* lights = coordinator->planeParkingAnimator.Get();
  ASSERT_NE(lights, nullptr) << "floor " << floor << ": no helicopter parking";
  EXPECT_TRUE(lights->HasParameter("paomadeng"));

  // Every place of the built floor (the seats and activity places among them), whether a
  // student holds it now or not.
  std::vector<Place> places = PlacesOf(floor, *MapMgr::Instance().GetMapRoot(floor));
  for (int i = 0; i < coordinator->MaxQueueNum; ++i) {
    const float back = 1.5f * static_cast<float>(i);
    places.push_back(
        {"VIP queue slot " + std::to_string(i), coordinator->VipQueueStart - coordinator->VipQueueForward * back});
    places.push_back({"reward-VIP queue slot " + std::to_string(i),
                      coordinator->VipQueueStart_1 - coordinator->VipQueueForward_1 * back});
  }
  places.push_back({"the helicopter's exit", coordinator->VipEndPoint});
  places.push_back({"the floor start", MapMgr::Instance().GetStartPostion(floor)});
  const engine::Vector3 start = NavMeshHitCheck(coordinator->VipStartPoint.Get()->position(), floor);
  for (const Place& place : places) ExpectReached(floor, start, place);
}

}  // namespace

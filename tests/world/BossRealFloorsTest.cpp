// A boss reaches every facility of each shipped floor, built in full: from the floor's
// start pose each facility's "Seek" points (or the facility's model where it has none)
// lie at the end of a complete path on the mesh, within the boss's arrival distance, so
// that its snap on arrival keeps it on the walkable area. And a boss of each kind, made as
// the floor event makes one, walks to a target and attacks it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "characters/AiMgr.h"
#include "characters/BossAi.h"
#include "characters/FloorAi.h"
#include "data/ConfigMgr.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/PrefsConst.h"
#include "support/RealGame.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace {

constexpr float kArrived = 0.5f;  ///< the boss's arrival distance

float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class BossRealFloorsTest : public RealGameWorld, public ::testing::WithParamInterface<int> {
 protected:
  /// A returning player standing on `floor`, with every item of that floor built.
  static void FullyBuiltSave(int floor) {
    std::map<int, std::vector<std::string>> items;
    const std::optional<std::string> text = engine::Resources::LoadText("AssetsPackage/Excels/itemPro");
    ASSERT_TRUE(text.has_value());
    std::istringstream lines(*text);
    const std::string prefix = "_" + std::to_string(floor) + "_";
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(prefix, 0) != 0) continue;
      const std::string id = line.substr(0, line.find(','));
      items[std::stoi(id.substr(prefix.size(), 2))].push_back(id);
    }
    engine::Prefs::SetInt(PrefsConst::PPConst_newSave, 1);
    engine::Prefs::SetString("GameData_CurMapLayer", std::to_string(floor));
    engine::Prefs::SetString("GameData_MaxMapLayer", "6");
    std::string rooms = "{";
    for (const auto& [classroom, ids] : items) {
      rooms += (rooms.size() > 1 ? "," : "") + ("\"" + std::to_string(classroom) + "\":{\"buildItemList\":{");
      for (std::size_t i = 0; i < ids.size(); ++i)
        rooms += (i > 0 ? "," : "") + ("\"" + ids[i] + "\":{\"uid\":\"" + ids[i] + "\",\"lv\":1}");
      rooms += "}}";
    }
    rooms += "}";
    engine::Prefs::SetString(std::to_string(floor) + "_GameData_roomList", rooms);
    engine::Prefs::SetString(std::to_string(floor) + "_GameData_studentCount", "10");  // the ice boss's targets
  }
};

TEST_P(BossRealFloorsTest, ABossReachesEveryFacilityAndEachOfItsSeekPoints) {
  const int floor = GetParam();
  FullyBuiltSave(floor);
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started)) << "floor " << floor << " never finished its build";
  Step(60);
  FloorAi* coordinator = AiMgr::Instance().GetFloor(floor);
  ASSERT_NE(coordinator, nullptr);
  engine::NavMeshHit hit;
  ASSERT_TRUE(engine::NavMesh::SamplePosition(MapMgr::Instance().GetStartPostion(floor), 2.5f, hit));
  const engine::Vector3 start = hit.position;
  int targets = 0;
  for (const engine::Ref<MapCreator>& ref : coordinator->BuildList) {
    const MapCreator* item = ref.Get();
    if (item == nullptr || item->child.Get() == nullptr) continue;
    const engine::Transform& model = item->child.Get()->transform();
    std::vector<const engine::Transform*> points;
    if (const engine::Transform* seek = model.Find("Seek"); seek != nullptr && seek->childCount() > 0) {
      for (int i = 0; i < seek->childCount(); ++i) points.push_back(seek->GetChild(i));
    } else {
      points.push_back(&model);
    }
    for (const engine::Transform* point : points) {
      SCOPED_TRACE("floor " + std::to_string(floor) + ": " + item->gameObject().name() + " / " +
                   point->gameObject().name());
      ++targets;
      std::vector<engine::Vector3> corners;
      ASSERT_EQ(engine::detail::CalculatePath(start, point->position(), corners), engine::NavMeshPathStatus::Complete);
      ASSERT_FALSE(corners.empty());
      EXPECT_LT(FlatDistance(corners.back(), point->position()), kArrived) << "the walk ends short of it";
      EXPECT_TRUE(engine::NavMesh::IsWalkable(point->position())) << "the snap on arrival puts it off the mesh";
    }
  }
  EXPECT_GT(targets, 10) << "floor " << floor;

  // A boss of each kind, made as the floor event makes one, walks and attacks after "fight".
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind == 0 ? "fire boss" : "ice boss");
    DBoss record;
    record.Type = kind;
    const engine::Ref<engine::GameObject> object = AiMgr::Instance().CreateBossAi(floor, record, true);
    ASSERT_NE(object.Get(), nullptr);
    object.Get()->transform().SetPosition(start);
    const engine::Ref<BossAi> boss(object.Get()->GetComponent<BossAi>());
    EventMgr::Instance().Emit(GameEventConst::GameEvent_AttackBoss, false);
    bool attacked = false;
    for (int frame = 0; frame < 60 * 70 && !attacked; ++frame) {
      Step();
      attacked = boss.Get() != nullptr && boss.Get()->GetState() == BossAi::BossState::Attack;
    }
    EXPECT_TRUE(attacked) << "never attacked; students " << coordinator->StudentActList.size() << " records "
                          << ConfigMgr::Instance()._gdata.map[static_cast<std::size_t>(floor)].StudentList.size();
    if (BossAi* live = boss.Get()) {
      EXPECT_TRUE(engine::NavMesh::IsWalkable(live->transform().position())) << "attacks off the mesh";
      live->DeleteHp(true);
    }
    Step(60 * 5);
    EXPECT_EQ(boss.Get(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Floors, BossRealFloorsTest, ::testing::Range(1, 7));

}  // namespace

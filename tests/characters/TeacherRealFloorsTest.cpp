// The walking teachers on every shipped floor, built in full from a save whose classroom 1
// had a crazy teacher: every lectern's walker teaches hidden, the saved one is crazy again,
// every crazy walker runs on the mesh, and once calmed each walks back to its lectern and
// teaches before the walking limit would put it there.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/TeacherAi.h"
#include "data/ConfigMgr.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "shell/PrefsConst.h"
#include "shell/UI_manager.h"
#include "support/RealGame.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"
#include "world/Role.h"
#include "world/SelectData.h"
#include "world/SelectUIOne_UICtrl.h"

namespace {

constexpr int kSavedCrazy = 1;  ///< the classroom saved as crazy
constexpr int kWalkLimitFrames = 60 * 60;

/// A returning player on `floor` with every item of it built (lecterns with their teachers).
void FullyBuiltSave(int floor) {
  engine::Prefs::SetInt(PrefsConst::PPConst_newSave, 1);
  engine::Prefs::SetString("GameData_CurMapLayer", std::to_string(floor));
  engine::Prefs::SetString("GameData_MaxMapLayer", "6");
  const std::optional<std::string> text = engine::Resources::LoadText("AssetsPackage/Excels/itemPro");
  ASSERT_TRUE(text.has_value());
  std::istringstream lines(*text);
  const std::string prefix = "_" + std::to_string(floor) + "_";
  std::string rooms = "{";
  int open = -1;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string id = line.substr(0, line.find(','));
    const int classroom = std::stoi(id.substr(prefix.size(), 2));
    rooms +=
        classroom == open ? "," : (open < 0 ? "\"" : "}},\"") + std::to_string(classroom) + "\":{\"buildItemList\":{";
    open = classroom;
    rooms += "\"" + id + "\":{\"uid\":\"" + id + "\",\"lv\":1}";
  }
  rooms += open < 0 ? "}" : "}}}";
  engine::Prefs::SetString(std::to_string(floor) + "_GameData_roomList", rooms);
}

int ClassroomOf(const TeacherAi& t) {
  const MapCreator* lectern = t.TeachInflationary.Item.Get();
  return lectern == nullptr ? 0 : lectern->classRoom;
}

class TeacherRealFloorsTest : public RealGameWorld, public ::testing::WithParamInterface<int> {};

TEST_P(TeacherRealFloorsTest, TeachersTeachTheSavedOneIsCrazyAgainAndEveryCalmedOneWalksBack) {
  const int floor = GetParam();
  FullyBuiltSave(floor);
  // The floor's students are restored (none), as a returning player's are; then the saved
  // classroom's teacher turns crazy again.
  const std::string key = std::to_string(floor) + "_GameData_";
  engine::Prefs::SetString(key + "studentCount", "0");
  engine::Prefs::SetString(key + "studentSpecialMaxCount", "0");
  engine::Prefs::SetString(key + "StudentList", "[]");
  engine::Prefs::SetString(key + "crazyTeacher", std::to_string(kSavedCrazy));
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started)) << "floor " << floor << " never finished its build";
  FloorAi* coordinator = AiMgr::Instance().GetFloor(floor);
  ASSERT_NE(coordinator, nullptr);
  ASSERT_TRUE(StepUntil([coordinator] { return coordinator->is_ready; }));

  std::vector<TeacherAi*> teachers;
  for (const engine::Ref<TeacherAi>& walker : coordinator->TeacherActList) teachers.push_back(walker.Get());
  ASSERT_FALSE(teachers.empty());
  int lecterns = 0;
  for (const MapCreator* slot : MapMgr::Instance().GetMapRoot(floor)->GetComponentsInChildren<MapCreator>(true))
    lecterns += slot->teacher.Get() != nullptr ? 1 : 0;
  EXPECT_EQ(static_cast<int>(teachers.size()), lecterns) << "one walker per lectern";
  for (TeacherAi* t : teachers) {
    SCOPED_TRACE("classroom " + std::to_string(ClassroomOf(*t)));
    if (ClassroomOf(*t) == kSavedCrazy) {
      EXPECT_EQ(t->State, TeacherAi::Crazy) << "crazy again at load";
    } else {
      EXPECT_EQ(t->State, TeacherAi::Teaching);
      EXPECT_FALSE(t->gameObject().activeSelf()) << "hidden while teaching";
      t->StartCrazy();
    }
  }

  // Every crazy walker runs on the mesh.
  std::vector<engine::Vector3> from;
  for (TeacherAi* t : teachers) from.push_back(t->transform().position());
  Step(180);
  for (std::size_t i = 0; i < teachers.size(); ++i) {
    SCOPED_TRACE("classroom " + std::to_string(ClassroomOf(*teachers[i])));
    EXPECT_TRUE(teachers[i]->gameObject().GetComponent<engine::NavMeshAgent>()->isOnNavMesh());
    EXPECT_GT(engine::Vector3::Distance(teachers[i]->transform().position(), from[i]), 1.0f) << "it runs";
  }

  // The avatar walking into a crazy walker opens its popup, which stops it.
  Role* avatar = Role::Instance.Get();
  ASSERT_NE(avatar, nullptr);
  TeacherAi& touched = *teachers.front();
  avatar->nav->Warp(touched.transform().position());
  Step(2);
  SelectUIOne_UICtrl* popup = UI_manager::Instance().SelectUIOne.Get();
  ASSERT_NE(popup, nullptr) << "no popup";
  ASSERT_NE(popup->selectData, nullptr);
  EXPECT_EQ(popup->selectData->TypeID, SelectTwoType::CrazyTeacher);
  EXPECT_EQ(popup->selectData->Data.Get(), &touched);

  // Calmed, each walks back and teaches, every walk ending by arrival.
  for (TeacherAi* t : teachers) t->CrazyEnd();
  EXPECT_EQ(ConfigMgr::Instance()._gdata.map[static_cast<std::size_t>(floor)].ClassRoom, 0);
  const auto allTeach = [&teachers] {
    for (const TeacherAi* t : teachers)
      if (t->State != TeacherAi::Teaching) return false;
    return true;
  };
  float longest = 0;
  for (int frame = 0; frame < kWalkLimitFrames && !allTeach(); ++frame) {
    Step();
    for (const TeacherAi* t : teachers) longest = std::max(longest, t->SeekTime);
  }
  for (TeacherAi* t : teachers) EXPECT_EQ(t->State, TeacherAi::Teaching) << "classroom " << ClassroomOf(*t);
  EXPECT_LT(longest, 30.0f) << "a walk back took half the limit";
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "not on the navigation mesh"), 0);
}

INSTANTIATE_TEST_SUITE_P(Floors, TeacherRealFloorsTest, ::testing::Range(1, 7));

}  // namespace

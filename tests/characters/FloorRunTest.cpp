// Each floor of the build's content, fully built and at its student capacity, runs
// headless for ten minutes of game time: every seat and activity place is used, no walk
// ends by the time limit, no walker is recovered off the mesh, and the floor rebuilt
// from a save taken mid-run restores the same students. One floor a test, so that the
// suite runs them side by side.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/StartUp.h"
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/StudentAi.h"
#include "data/ConfigMgr.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "shell/GameDataConst.h"
#include "support/FloorSave.h"
#include "support/RealGame.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace {

constexpr int kSeconds = 600;  ///< game time of a run
constexpr int kSaveAt = 300;   ///< the mid-run save
constexpr int kFramesPerSecond = 60;
constexpr int kRestoreFrames = 3600;

/// A place by its facility and walk-to point.
using PlaceKey = std::tuple<std::string, float, float, float>;

PlaceKey KeyOf(const Inflationary& place) {
  const MapCreator* item = place.Item.Get();
  return {item == nullptr ? std::string() : item->gameObject().name(), place.SeekPost.x, place.SeekPost.y,
          place.SeekPost.z};
}

std::string Describe(const PlaceKey& key) {
  return std::get<0>(key) + " at " + std::to_string(std::get<1>(key)) + ", " + std::to_string(std::get<2>(key)) + ", " +
         std::to_string(std::get<3>(key));
}

/// What a saved student is: its state and the place it holds (none outside states 2 and
/// 3). Taking a saved place again starts the walk to it, so 3 comes back as 2.
using Saved = std::tuple<int, int, float, float, float>;

Saved SavedOf(const DStudent& s) {
  const bool holds = s.State == StudentAi::ToSlot || s.State == StudentAi::AtSlot;
  return holds ? Saved{StudentAi::ToSlot, s.actType, s.SeekPostX, s.SeekPostY, s.SeekPostZ}
               : Saved{s.State, 0, 0, 0, 0};
}

Saved LiveOf(const StudentAi& s) {
  const int state = s.GetState();
  const MapCreator* item = s.inflationary.Item.Get();
  if ((state != StudentAi::ToSlot && state != StudentAi::AtSlot) || item == nullptr) return {state, 0, 0, 0, 0};
  return {StudentAi::ToSlot, item->npcExType, s.inflationary.SeekPost.x, s.inflationary.SeekPost.y,
          s.inflationary.SeekPost.z};
}

class FloorRunTest : public RealGameWorld, public ::testing::WithParamInterface<int> {
 protected:
  FloorAi* Coordinator() { return AiMgr::Instance().GetFloor(GetParam()); }
  bool Ready() {
    const FloorAi* coordinator = Coordinator();
    return coordinator != nullptr && coordinator->is_ready;
  }

  /// Every place the floor lends, free at the start of the run.
  std::set<PlaceKey> FreePlaces() {
    std::set<PlaceKey> places;
    FloorAi* coordinator = Coordinator();
    for (const Inflationary& place : coordinator->TargetList) places.insert(KeyOf(place));
    for (const auto& [room, seats] : coordinator->RoomList)
      for (const Inflationary& seat : seats) places.insert(KeyOf(seat));
    return places;
  }

  /// The places students are at this frame.
  void MarkUsed(std::set<PlaceKey>& used) {
    for (const engine::Ref<StudentAi>& ref : Coordinator()->StudentActList)
      if (const StudentAi* s = ref.Get(); s != nullptr && s->GetState() == StudentAi::AtSlot)
        used.insert(KeyOf(s->inflationary));
  }

  int Students() {
    const FloorAi* coordinator = Coordinator();
    return static_cast<int>(coordinator->StudentList.size() + coordinator->StudentActList.size());
  }
};

TEST_P(FloorRunTest, TenMinutesUseEveryPlaceWithoutALimitAndASaveRestoresTheStudents) {
  const int floor = GetParam();
  const int capacity = floor_save::StudentCapacity(floor);
  ASSERT_GT(capacity, 0);
  floor_save::SaveFloorAtCapacity(floor);
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil([this] { return Started() && Ready(); })) << "floor " << floor << " never got ready";
  EXPECT_EQ(Students(), capacity);

  const std::set<PlaceKey> places = FreePlaces();
  ASSERT_FALSE(places.empty());
  std::set<PlaceKey> used;
  for (int second = 0; second < kSeconds; ++second) {
    for (int frame = 0; frame < kFramesPerSecond; ++frame) {
      Step();
      MarkUsed(used);
    }
    if (second != kSaveAt) continue;

    // The autosave of the current floor, then the floor rebuilt from what the store holds.
    ConfigMgr::Instance().SaveGameData();
    const std::string stored = engine::Prefs::GetString(GameData::MapKey(floor, GameDataConst::GameData_StudentList));
    std::multiset<Saved> saved;
    for (const DStudent& s : ConfigMgr::Instance()._gdata.map[static_cast<std::size_t>(floor)].StudentList)
      saved.insert(SavedOf(s));
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(capacity));
    // Away to another floor and back, as a player goes, reading the floor's students from the store.
    const int other = floor % 6 + 1;
    MapMgr::Instance().ChangeFloor(other);
    ASSERT_TRUE(StepUntil([other] {
      const FloorAi* away = AiMgr::Instance().GetFloor(other);
      return away != nullptr && away->is_ready;
    })) << "floor "
        << other << " never got ready";
    DMap& record = ConfigMgr::Instance()._gdata.map[static_cast<std::size_t>(floor)];
    record.StudentList.clear();
    for (const FloorSaveKey& entry : GameData::FloorKeys())
      if (std::string(entry.key) == GameDataConst::GameData_StudentList) entry.Read(floor, record);
    ASSERT_EQ(GameData::Text(record.StudentList), stored);
    MapMgr::Instance().ChangeFloor(floor);

    // Each student as it comes back, in the frame it is made: the saved state and place.
    std::multiset<Saved> restored;
    std::set<int> seen;
    for (int frame = 0; frame < kRestoreFrames && !Ready(); ++frame) {
      Step();
      if (Coordinator() == nullptr) continue;
      for (const auto& list : {Coordinator()->StudentList, Coordinator()->StudentActList})
        for (const engine::Ref<StudentAi>& ref : list)
          if (const StudentAi* s = ref.Get(); s != nullptr && seen.insert(s->GetInstanceID()).second)
            restored.insert(LiveOf(*s));
    }
    ASSERT_TRUE(Ready()) << "the floor's students never came back";
    EXPECT_EQ(restored, saved) << "the students restored are not those saved";
    EXPECT_EQ(Students(), capacity);
  }

  const AiMgr::WalkFaults faults = AiMgr::Instance().GetWalkFaults(floor);
  EXPECT_EQ(faults.timeOuts, 0) << "walks ended by the time limit";
  EXPECT_EQ(faults.offMesh, 0) << "walkers recovered off the mesh";
  for (const PlaceKey& place : places)
    if (!used.contains(place)) ADD_FAILURE() << "floor " << floor << ": never used: " << Describe(place);
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorRunTest, ::testing::Range(1, 7));

}  // namespace

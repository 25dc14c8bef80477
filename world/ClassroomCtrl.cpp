#include "world/ClassroomCtrl.h"

#include "data/ConfigMgr.h"
#include "data/DClassRoom.h"
#include "data/DMap.h"
#include "data/GameData.h"
#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

REGISTER_COMPONENT(ClassroomCtrl)

void ClassroomCtrl::OnStarted() {
  currClassId = DClassRoom::Key(floor, classId);
  GameData::Instance().saveBuildMarker(floor, classId);
  std::vector<DMap>& floors = ConfigMgr::Instance()._gdata.map;
  if (floor >= 1 && static_cast<std::size_t>(floor) < floors.size()) {
    currMap = &floors[static_cast<std::size_t>(floor)];
    CurrClassroom = currMap->getRoom(classId);
  }
  if (classId != 0) ShowStar(false);
  MapMgr::Instance().SetClassroomCtrl(this);
}

void ClassroomCtrl::ShowStar(bool isReward) {
  StandInCalls::Record("ClassroomCtrl::ShowStar", StandInArgs(currClassId, isReward));
}

std::deque<engine::Ref<MapCreator>> ClassroomCtrl::GetClassroomUpStarBuild() {
  UpStarTargetGold = 0;
  std::deque<engine::Ref<MapCreator>> queue;
  for (const engine::Ref<MapCreator>& slot : mapCreators) {
    MapCreator* live = slot.Get();
    if (live == nullptr) continue;
    const double gold = live->CheckCanUpStar();
    if (gold <= 0) continue;
    queue.push_back(slot);
    UpStarTargetGold += gold;
  }
  return queue;
}

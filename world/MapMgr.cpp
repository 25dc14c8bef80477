#include "world/MapMgr.h"

#include "data/ConfigMgr.h"
#include "engine/Registry.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/UIEventConst.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(MapMgr)

void MapMgr::InitMap() {
  StandInCalls::Record("MapMgr::InitMap");
  for (int floor = 1; floor <= 6; ++floor) checke_map(floor);
}

void MapMgr::ChangeFloor(int floor) {
  StandInCalls::Record("MapMgr::ChangeFloor", StandInArgs(floor));
  StartRoutine(BuildFloor(floor));
}

engine::Routine MapMgr::BuildFloor(int /*floor*/) {
  co_await engine::WaitFrames{kFloorBuildFrames};
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeToFloorOver);
  QuestMgr::Instance().ShowDoingQuest();
}

engine::Vector3 MapMgr::GetStartPostion(int floor) {
  StandInCalls::Record("MapMgr::GetStartPostion", StandInArgs(floor));
  return {};
}

engine::Vector3 MapMgr::GetStartArg(int floor) {
  StandInCalls::Record("MapMgr::GetStartArg", StandInArgs(floor));
  return {};
}

void MapMgr::SubIceStudent(engine::Ref<StudentAi> student) {
  StandInCalls::Record("MapMgr::SubIceStudent", StandInArgs(student));
}

const std::map<std::string, engine::Ref<ClassroomCtrl>>& MapMgr::GetClassRoomCtrl() {
  StandInCalls::Record("MapMgr::GetClassRoomCtrl");
  return ClassroomCtrlList;
}

void MapMgr::UpClassroomStar(const std::string& key) {
  StandInCalls::Record("MapMgr::UpClassroomStar", StandInArgs(key));
}

void MapMgr::checke_map(int floor) {
  StandInCalls::Record("MapMgr::checke_map", StandInArgs(floor));
  if (floor == 6) ConfigMgr::Instance().mIsDataInited = true;
}

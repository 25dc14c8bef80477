#include "characters/AiMgr.h"

#include <utility>

#include "characters/FloorAi.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"

REGISTER_COMPONENT(AiMgr)

namespace {
constexpr int kSetUpFrames = 10;  ///< end-of-frame waits before the first student
constexpr int kStudentType = 1;   ///< CreateAi's type for a plain student
}  // namespace

void AiMgr::InitFloor(int floor, engine::GameObject& root) {
  StandInCalls::Record("AiMgr::InitFloor", StandInArgs(floor, root.name()));
  floors_[floor] = &root.AddComponent<FloorAi>();
}

void AiMgr::DeleteFloor(int floor) {
  StandInCalls::Record("AiMgr::DeleteFloor", StandInArgs(floor));
  floors_.erase(floor);
}

FloorAi* AiMgr::GetFloor(int floor) {
  auto it = floors_.find(floor);
  return it == floors_.end() ? nullptr : it->second.Get();
}

void AiMgr::InitData(int floor, std::vector<DStudent> StudentList) {
  StandInCalls::Record("AiMgr::InitData", StandInArgs(floor, StudentList));
  StartRoutine(aa(floor, std::move(StudentList)));
}

engine::Routine AiMgr::aa(int floor, std::vector<DStudent> StudentList) {
  StandInCalls::Record("AiMgr::aa", StandInArgs(floor));
  for (int i = 0; i < kSetUpFrames; ++i) co_await engine::WaitEndOfFrame{};
  for (const DStudent& student : StudentList) {
    CreateAi(floor, kStudentType, student);
    co_await engine::WaitNextFrame{};
  }
  if (FloorAi* coordinator = GetFloor(floor)) coordinator->is_ready = true;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeToFloorOver);
  QuestMgr::Instance().ShowDoingQuest();
}

void AiMgr::CreateAi(int floor, int type, DStudent studentData) {
  StandInCalls::Record("AiMgr::CreateAi", StandInArgs(floor, type, studentData.sex));
}

void AiMgr::AddStudent(const std::string& key, const std::any& udata) {
  StandInCalls::Record("AiMgr::AddStudent", StandInArgs(key, udata));
}

void AiMgr::AddCreator(int floor, engine::Ref<MapCreator> creator) {
  StandInCalls::Record("AiMgr::AddCreator", StandInArgs(floor, creator));
}

void AiMgr::AddInflationary(int floor, Inflationary place) {
  StandInCalls::Record("AiMgr::AddInflationary", StandInArgs(floor, place.SeekPost, place.Post, place.Item));
}

void AiMgr::AddLearnInflationary(int floor, Inflationary place) {
  StandInCalls::Record("AiMgr::AddLearnInflationary", StandInArgs(floor, place.SeekPost, place.Post, place.Item));
}

void AiMgr::AddReception(int floor, engine::Vector3 post) {
  StandInCalls::Record("AiMgr::AddReception", StandInArgs(floor, post));
}

void AiMgr::AddTeacher(int floor, engine::Ref<Teacher> teacher, Inflationary place) {
  StandInCalls::Record("AiMgr::AddTeacher", StandInArgs(floor, teacher, place.SeekPost, place.Post, place.Item));
}

void AiMgr::AddPlane(int floor, engine::Ref<engine::Transform> stopPoint, engine::Ref<engine::Transform> startPoint,
                     engine::Vector3 first, engine::Vector3 last, engine::Vector3 end) {
  StandInCalls::Record("AiMgr::AddPlane", StandInArgs(floor, stopPoint, startPoint, first, last, end));
}

void AiMgr::AddPlaneAnimator(int floor, engine::Ref<engine::Animator> animator) {
  StandInCalls::Record("AiMgr::AddPlaneAnimator", StandInArgs(floor, animator));
}

void AiMgr::CreatePlane(int floor, int count) { StandInCalls::Record("AiMgr::CreatePlane", StandInArgs(floor, count)); }

void AiMgr::CreateVipAi_1(int floor) { StandInCalls::Record("AiMgr::CreateVipAi_1", StandInArgs(floor)); }

engine::Ref<engine::GameObject> AiMgr::CreateBossAi(int floor, DBoss record, bool first) {
  StandInCalls::Record("AiMgr::CreateBossAi", StandInArgs(floor, record, first));
  return {};
}

void AiMgr::ItemUncontroll(int floor) { StandInCalls::Record("AiMgr::ItemUncontroll", StandInArgs(floor)); }

void AiMgr::SetCurrStudentMoveSpeed(int floor, float factor) {
  StandInCalls::Record("AiMgr::SetCurrStudentMoveSpeed", StandInArgs(floor, factor));
}

void AiMgr::SetTeacherSpeed(int floor) { StandInCalls::Record("AiMgr::SetTeacherSpeed", StandInArgs(floor)); }

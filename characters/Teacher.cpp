/*
 * Runs a classroom's lectern figure as a three-state machine: idle, teaching by itself, or
 * standing in for the player. OnCreated reads floor and classroom from the object name and finds
 * the animator and bodies the later methods use, so it has to come first. Later changes of state
 * go through SetState, which also sets the animator flag; outside Idle, OnFrame counts the timer
 * down and RunCycle decides success or failure. PlayTeacher puts the player's look on the figure,
 * and PlayTeacherEnd brings back the look saved at creation.
 */
#include "characters/Teacher.h"

#include <optional>
#include <string_view>

#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/TeacherAi.h"
#include "data/ConfigMgr.h"
#include "data/DClassRoom.h"
#include "data/DMap.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "world/Role.h"
#include "world/RoleCamera.h"

REGISTER_COMPONENT(Teacher)

namespace {

constexpr float kFailFrom = 5;  // a draw of 1..10 at or above this fails: 5 in 9

DClassRoom* ClassRecord(int floor, int classRoom) {
  std::vector<DMap>& floors = ConfigMgr::Instance()._gdata.map;
  // Floors count from 1 and index the list directly: with four entries, floors 1 to 3 are found
  // and any other number gives null.
  if (floor < 1 || static_cast<std::size_t>(floor) >= floors.size()) return nullptr;
  return floors[static_cast<std::size_t>(floor)].getRoom(classRoom);
}

engine::GameObject* ChildAt(engine::Transform& root, std::string_view path) {
  engine::Transform* found = root.Find(path);
  return found == nullptr ? nullptr : &found->gameObject();
}

engine::SkinnedMeshRenderer* BodyOf(engine::GameObject* figure) {
  return figure == nullptr ? nullptr : figure->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
}

}  // namespace

// --- creation -------------------------------------------------------------------------

void Teacher::OnCreated() {
  state = static_cast<int>(TeacherModelState::Idle);
  StandPost = transform().Find("StandPost");
  Animator = gameObject().GetComponent<engine::Animator>();
  if (const engine::Animator* anim = Animator.Get()) {
    for (const engine::AnimatorState& clip : anim->runtimeAnimatorController().states) {
      // The clip lengths become the waits in RunCycle, so these names must match the controller's
      // states; an unmatched one leaves its time at 0 and the next cycle due on the following
      // frame.
      if (clip.name == "success") successTime = clip.length;
      if (clip.name == "fail") failTime = clip.length;
    }
  }

  // "_2_02_201": floor 2, classroom 2
  const std::string& name = gameObject().name();
  // The leading underscore makes an empty first part: "_2_02_201" splits into "", "2", "02" and
  // "201", so the floor is parts[1] and the classroom parts[2].
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t cut = name.find('_', from);
    parts.push_back(std::string_view(name).substr(from, cut == std::string::npos ? std::string::npos : cut - from));
    if (cut == std::string::npos) break;
    from = cut + 1;
  }
  if (parts.size() > 2) {
    // Text that is no number gives 0, and ClassRecord answers floor 0 with null, so such a figure
    // runs without a classroom record.
    Floor = engine::NumberText::ParseInt(parts[1]).value_or(0);
    ClassRoom = engine::NumberText::ParseInt(parts[2]).value_or(0);
  }

  engine::Transform& self = transform();
  // These two classrooms have one figure in the success scene and another in the fail scene, so a
  // change of look has to reach both bodies.
  if (name == "_2_02_201") {
    is_special = true;
    teacher = ChildAt(self, "success/Character/Character_01");
    teacher1 = ChildAt(self, "fail/Character/Character_01");
  } else if (name == "_3_01_201") {
    is_special = true;
    teacher = ChildAt(self, "Success/success/Character/Character_01");
    teacher1 = ChildAt(self, "Fail/fail/Character/Character_01");
  } else {
    teacher = ChildAt(self, "Character_01");
  }
  currRender = BodyOf(teacher.Get());
  if (is_special) currRender2 = BodyOf(teacher1.Get());
  if (const engine::SkinnedMeshRenderer* body = currRender.Get()) {
    // Must be read before ChangeSkin below, or the star skin would be saved as the look to
    // restore.
    oldmesh = body->sharedMesh();
    oldmaterials = body->sharedMaterials();
  }
  ChangeSkin();
}

void Teacher::SetTeacherAI(engine::Ref<TeacherAi> ai) { teacherAi = ai; }

void Teacher::SetBuild() {
  if (engine::Animator* anim = Animator.Get()) anim->SetBool("build", true);
}

// --- teaching -------------------------------------------------------------------------

void Teacher::InitTeacher() {
  StartTeach();
  // The floor is told last, when the room is already marked as taught and the figure is teaching.
  if (FloorAi* coordinator = AiMgr::Instance().GetFloor(Floor)) coordinator->StartTeach(ClassRoom);
}

void Teacher::StartTeach() {
  if (DClassRoom* room = ClassRecord(Floor, ClassRoom)) room->isHaveTeacher = true;
  SetState(static_cast<int>(TeacherModelState::Teaching));
}

void Teacher::EndTeach() {
  if (DClassRoom* room = ClassRecord(Floor, ClassRoom)) room->isHaveTeacher = false;
  SetState(static_cast<int>(TeacherModelState::Idle));
}

bool Teacher::PlayTeacher() {
  // Refusing a repeat keeps the event and the camera start to one per turn.
  if (state == static_cast<int>(TeacherModelState::PlayerTeaching)) return false;
  const engine::Transform* parent = transform().parent();
  const std::string parentName = parent == nullptr ? std::string{} : parent->gameObject().name();
  EventMgr::Instance().Emit(GameEventConst::GameEvent_PlayTeacher, parentName + "/" + gameObject().name());
  RoleCamera::Instance().StartTeacher(&transform());
  SetState(static_cast<int>(TeacherModelState::PlayerTeaching));
  return true;
}

bool Teacher::PlayTeacherEnd() {
  if (state == static_cast<int>(TeacherModelState::Idle)) return false;
  RoleCamera::Instance().EndTeacher();
  SetState(static_cast<int>(TeacherModelState::Idle));
  if (Role* avatar = Role::Instance.Get()) avatar->ShowRole();
  SetLook(oldmesh, oldmaterials);
  // The restore put back the look from before any star skin: the star's skin goes on again.
  CurrLevel = 0;
  // With CurrLevel still at 3 and the star at 3, ChangeSkin would return at once; the reset to 0
  // makes it load the skin again.
  ChangeSkin();
  return true;
}

void Teacher::SetState(int value) {
  state = value;
  engine::Animator* anim = Animator.Get();
  if (value == static_cast<int>(TeacherModelState::PlayerTeaching)) {
    if (anim != nullptr) anim->SetBool("character", true);
    if (Role* avatar = Role::Instance.Get()) {
      avatar->startTeacher();
      // Without a body under "characterPlayers" the figure keeps the look it has.
      if (const engine::SkinnedMeshRenderer* look = BodyOf(ChildAt(avatar->transform(), "characterPlayers")))
        SetLook(look->sharedMesh(), look->sharedMaterials());
    }
  } else if (value == static_cast<int>(TeacherModelState::Teaching)) {
    if (anim != nullptr) anim->SetBool("character", true);
  } else {
    if (anim != nullptr) anim->SetBool("character", false);
    // A cleared timer makes the first frame after the next start run a cycle at once, instead of
    // waiting out the rest of an old one.
    timer = 0;
  }
}

void Teacher::OnFrame() {
  // Cycles go on during the player's turn just as in a normal lesson; only Idle stops them.
  if (state == static_cast<int>(TeacherModelState::Idle)) return;
  timer -= engine::Time::deltaTime();
  if (timer <= 0) RunCycle();
}

void Teacher::RunCycle() {
  if (TeacherAi* ai = teacherAi.Get()) ai->ShowRandomExpression(1, 4, 6);
  const bool crazy = ConfigMgr::Instance()._gdata.GetBuffData(UIEventConst::UIInsert_CrazyTeacher) != nullptr;
  const float r = engine::Random::Range(1.0f, 10.0f);
  const float speed = crazy ? 2.0f : 1.0f;
  engine::Animator* anim = Animator.Get();
  if (anim != nullptr) anim->speed = speed;
  bool succeeded = true;
  // The counter starts at 3, so the first three cycles succeed whatever r is; from the fourth on,
  // a draw of 4.9 succeeds and 5.0 fails.
  if (success > 0) {
    --success;
  } else {
    succeeded = r < kFailFrom;
  }
  if (anim != nullptr) anim->SetBool("fail", !succeeded);
  // The wait shrinks with the playback speed: a 4 s clip at speed 2 takes 2 s. The timer is set
  // anew, not added to, so the last frame's overshoot is dropped.
  timer = (succeeded ? successTime : failTime) / speed;
  PlayVoice(succeeded);
}

void Teacher::PlayVoice(bool succeeded) {
  // Floor 2, classroom 2 gives the key "2_2"; a key without a clip leaves the cycle silent.
  const std::string key = std::to_string(Floor) + "_" + std::to_string(ClassRoom);
  SoundMgr& sound = SoundMgr::Instance();
  const std::optional<std::string> clip = succeeded ? sound.GetTeacherSuccess(key) : sound.GetTeacherFail(key);
  if (clip) sound.Play_3D_Sound("Sounds/" + *clip + ".mp3", 0, transform().position());
}

// --- look -----------------------------------------------------------------------------

void Teacher::ChangeSkin() {
  const DClassRoom* room = ClassRecord(Floor, ClassRoom);
  const int star = room == nullptr ? 0 : room->GetTeacherStar();
  // Star 0, also used when the room has no record, keeps the current look, and an unchanged star
  // skips the loading.
  if (star == 0 || star == CurrLevel) return;
  const std::string name = "Teacher_" + std::to_string(star);
  QuestMgr& quests = QuestMgr::Instance();
  const std::string mesh = quests.LoadSkin(name);
  const std::shared_ptr<engine::Material> material = quests.LoadMaterial(name);
  for (engine::SkinnedMeshRenderer* body : {currRender.Get(), currRender2.Get()}) {
    if (body == nullptr) continue;
    // A mesh or material that could not be loaded leaves that half of the look as it is.
    if (!mesh.empty()) body->SetSharedMesh(mesh);
    if (material != nullptr) body->SetSharedMaterial(material);
  }
  // Set even when nothing was loaded, so the same star is not tried again until PlayTeacherEnd
  // clears the level.
  CurrLevel = star;
}

void Teacher::SetLook(const std::string& mesh, const std::vector<std::shared_ptr<engine::Material>>& materials) {
  // The second body is null outside the split classrooms and is skipped.
  for (engine::SkinnedMeshRenderer* body : {currRender.Get(), currRender2.Get()}) {
    if (body == nullptr) continue;
    body->SetSharedMesh(mesh);
    body->SetSharedMaterials(materials);
  }
}

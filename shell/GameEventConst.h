#pragma once
// World and game-flow event keys of the bus, each with its payload. Notation
// (the same in UIEventConst.h): "none" is an empty std::any; text is
// std::string; int, bool, float, double are exactly that type; [a, b, ...] is a
// std::vector<std::any> in that order; Ref<X> is engine::Ref<X> (scene objects
// travel only as handles); "option" marks an option key of the interaction
// popup, raised with no payload or handed to the item slot (MapCreator).
// Each constant's text equals its name, except GameEvent_AttackBoss.

class GameEventConst {
 public:
  // game flow
  static constexpr const char* GameEvent_StartToGame =
      "GameEvent_StartToGame";  ///< none: configuration and progress are loaded

  // construction and cubes
  static constexpr const char* GameEvent_CreateCube =
      "GameEvent_CreateCube";  ///< Ref<engine::GameObject> of the item slot: its cargo lift makes the cubes
  static constexpr const char* GameEvent_DownCube =
      "GameEvent_DownCube";  ///< Ref<engine::GameObject> of the item slot: the avatar drops its cubes there
  static constexpr const char* GameEvent_TakeCube =
      "GameEvent_TakeCube";  ///< none: the avatar takes cubes from the cargo lift
  static constexpr const char* GameEvent_CreateCubeBuild =
      "GameEvent_CreateCubeBuild";  ///< option: build an energy cube
  static constexpr const char* GameEvent_SetResearchAnim =
      "GameEvent_SetResearchAnim";  ///< Ref to the research building's animator
  static constexpr const char* GameEvent_UpdateDroneCount =
      "GameEvent_UpdateDroneCount";  ///< int floor, or none for the current floor

  // options handled by the item slot
  static constexpr const char* GameEvent_BuildItem = "GameEvent_BuildItem";      ///< option: build the facility
  static constexpr const char* GameEvent_UpdateBuild = "GameEvent_UpdateBuild";  ///< option: upgrade the facility
  static constexpr const char* GameEvent_RecuitTeacher =
      "GameEvent_RecuitTeacher";  ///< option: recruit the classroom's teacher
  static constexpr const char* GameEvent_VipStudent = "GameEvent_VipStudent";  ///< option: call the VIP helicopter
  static constexpr const char* GameEvent_DroneSpeedUp =
      "GameEvent_DroneSpeedUp";  ///< understood by the slot; nothing offers it
  static constexpr const char* GameEvent_SelectFloor =
      "GameEvent_SelectFloor";  ///< understood by the slot; nothing offers it
  static constexpr const char* GameEvent_StudentSpeedUp =
      "GameEvent_StudentSpeedUp";  ///< understood by the slot and ignored
  static constexpr const char* GameEvent_TeacherRestSpeedUp =
      "GameEvent_TeacherRestSpeedUp";  ///< understood by the slot; nothing offers it

  // fire, ice and students
  static constexpr const char* GameEvent_ClearAllFire =
      "GameEvent_ClearAllFire";  ///< none (option, or passed on by the slot): put out every fire
  static constexpr const char* GameEvent_ClearAllIce =
      "GameEvent_ClearAllIce";  ///< none (option): unfreeze every student
  static constexpr const char* GameEvent_RecuitStudent =
      "GameEvent_RecuitStudent";  ///< none: spawn the recruited students

  // bosses and guards
  static constexpr const char* GameEvent_ShowBoss =
      "GameEvent_ShowBoss";  ///< Ref<engine::GameObject> of the boss: the guards' target
  static constexpr const char* GameEvent_AttackBoss =
      "GameEvent_Attack";  ///< bool: false when the player chose to fight, true otherwise
  static constexpr const char* GameEvent_HideBoss = "GameEvent_HideBoss";  ///< none: the boss was defeated

  // teaching
  static constexpr const char* GameEvent_PlayTeacher =
      "GameEvent_PlayTeacher";  ///< option; from a teacher starting to teach: text "<parent object name>/<teacher
                                ///< object name>"
  static constexpr const char* GameEvent_PlayTeacherEnd =
      "GameEvent_PlayTeacherEnd";  ///< none: the free-view teaching mode was left

  // neither raised nor heard
  static constexpr const char* GameEvent_TouchItem = "GameEvent_TouchItem";
  static constexpr const char* GameEvent_DownCubeComplete = "GameEvent_DownCubeComplete";
  static constexpr const char* GameEvent_SetClassroomCtrl = "GameEvent_SetClassroomCtrl";
};

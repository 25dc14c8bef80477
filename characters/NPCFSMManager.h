#pragma once
// The balloon girl's decision step, state-machine manager and her four states.

#include "characters/NPCCtrl.h"
#include "characters/RoleCtrl.h"
#include "engine/Object.h"
#include "shell/EventMgr.h"
#include "shell/FSMState.h"

namespace engine {
class Transform;
}

/// The visitor's decision step: her states decide everything, so it does nothing.
class NPCAI {
 public:
  explicit NPCAI(NPCCtrl& ctrl) : CurrRoleCtrl(&ctrl) {}
  void DoAI() {}

  engine::Ref<NPCCtrl> CurrRoleCtrl;
};

class NPCFSMManager : public BaseFSMManager {
 public:
  /// States [Idle, Leave, Talk, Walk], machine made through the launcher, first state Idle.
  explicit NPCFSMManager(NPCCtrl& ctrl);
  void Init() override;

  engine::Ref<NPCCtrl> CurrNPCCtrl;  ///< the owner as a visitor
};

/// What every state of hers needs: her controller, while both she and the machine live.
class NPCFSMBase : public Zel::FSMState<BaseFSMManager> {
 protected:
  /// nullptr once the machine let go of this state or lost its owner.
  NPCCtrl* Npc() const;
  void Change(NPCFSMState state);
  static float FrameTime();
};

class NPCFSMIdle : public NPCFSMBase {
 public:
  static constexpr float kIdleSeconds = 2.0f;

  float CurrTime = 0;  ///< seconds in the state

  void OnEnter() override;
  void OnUpdate() override;
};

class NPCFSMLeave : public NPCFSMBase {
 public:
  static constexpr float kArriveDistance = 1.5f;
  static constexpr float kStaySeconds = 2.0f;  ///< at the lift before she closes

  engine::Ref<engine::Transform> TargetPos;  ///< the current floor's lift point, or none
  float currStopTime = 0;

  void OnEnter() override;
  void OnUpdate() override;
};

class NPCFSMTalk : public NPCFSMBase {
 public:
  void OnEnter() override;
  void OnLeave() override;

 private:
  ListenerToken leaveToken = 0;  ///< "GameData_NPCToLeave" while she talks
};

class NPCFSMWalk : public NPCFSMBase, public RoleWander {
 public:
  void OnEnter() override;
  void OnUpdate() override;
  void OnLeave() override;
};

#pragma once
// The guard's decision step, its state-machine manager and its four states.

#include <cstdint>
#include <memory>
#include <string>

#include "characters/RoleCtrl.h"
#include "characters/SecurityCtrl.h"
#include "engine/Object.h"
#include "shell/FSM.h"
#include "shell/FSMState.h"

class BossAi;

/// Every frame after the state's step: patrol, or charge the known boss once the player
/// allows it; a known boss the player has not let it charge keeps the state as it is.
class SecurityAI {
 public:
  explicit SecurityAI(SecurityCtrl& ctrl) : CurrRoleCtrl(&ctrl) {}
  void DoAI();

  engine::Ref<SecurityCtrl> CurrRoleCtrl;
};

/// Owns the guard's machine; the same shape as BaseFSMManager, over its own owner type.
class SecurityFSMManager {
 public:
  using Machine = Zel::FSM<SecurityFSMManager>;

  /// States [Idle, Attack, Run, Patrol], machine made through the launcher, first state Idle.
  explicit SecurityFSMManager(SecurityCtrl& ctrl);
  SecurityFSMManager(const SecurityFSMManager&) = delete;
  SecurityFSMManager& operator=(const SecurityFSMManager&) = delete;

  void Init();

  engine::Ref<SecurityCtrl> CurrRoleCtrl;  ///< the owner, set once

  // the machine
  const std::shared_ptr<Machine>& CurrFSM() const { return m_CurrFSM; }
  std::int8_t CurrRoleState() const;  ///< 0 without a machine
  std::shared_ptr<Zel::FSMState<SecurityFSMManager>> CurrState() const;
  void ChangeState(SecurityFSMState state);           ///< nothing when it is the current id
  void ChangeStateBySpecial(SecurityFSMState state);  ///< re-enters even the current one
  void OnUpdate();                                    ///< the current state's step

  // blackboard
  template <class TData>
  void SetData(const std::string& key, TData value) {
    if (m_CurrFSM) m_CurrFSM->SetData(key, std::move(value));
  }
  template <class TData>
  TData GetData(const std::string& key) const {
    return m_CurrFSM ? m_CurrFSM->template GetData<TData>(key) : TData{};
  }

 private:
  std::shared_ptr<Machine> m_CurrFSM;
};

/// What every state of the guard needs: its controller, while both it and the machine live.
class SecurityFSMBase : public Zel::FSMState<SecurityFSMManager> {
 protected:
  /// nullptr once the machine let go of this state or the guard is gone.
  SecurityCtrl* Guard() const;
  void Change(SecurityFSMState state);
  static float FrameTime();
};

class SecurityFSMIdle : public SecurityFSMBase {
 public:
  void OnEnter() override;
};

/// The charge: from 15 units in front of the boss, after a wait, straight at it; the blow
/// lands within a unit.
class SecurityFSMAttack : public SecurityFSMBase {
 public:
  static constexpr float kStartDistance = 15.0f;  ///< in front of the boss, where the charge starts
  static constexpr float kWaitSeconds = 1.6f;     ///< before it runs
  static constexpr float kSpeed = 40.0f;          ///< world units a second
  static constexpr float kReach = 1.0f;           ///< the blow lands this close
  static constexpr float kOverSeconds = 2.0f;     ///< after a blow the boss outlives, before going back

  engine::Ref<BossAi> target;
  bool Go = false;  ///< charging
  float AttackWait = 0;
  float AttackOverTime = 0;
  bool AttackOver = false;  ///< the blow has landed

  void OnEnter() override;
  void OnUpdate() override;
  void OnLeave() override;

 private:
  void charge(SecurityCtrl& guard, float dt);
};

class SecurityFSMRun : public SecurityFSMBase {
 public:
  void OnEnter() override;
};

class SecurityFSMPatrol : public SecurityFSMBase, public RoleWander {
 public:
  void OnEnter() override;
  void OnUpdate() override;
};

// --- the guard's blackboard ----------------------------------------------------------------

template <class TData>
void SecurityCtrl::SetData(const std::string& key, TData value) {
  if (securityFSMManager != nullptr) securityFSMManager->SetData(key, std::move(value));
}

template <class TData>
TData SecurityCtrl::GetData(const std::string& key) const {
  return securityFSMManager != nullptr ? securityFSMManager->template GetData<TData>(key) : TData{};
}

#pragma once
// The security guard. The quest manager creates it from "Charactors/Characterbodyguard" at the
// floor's guard spot and calls OnInit: it patrols around its post and, once the player lets it,
// charges the floor's boss and fells it with one blow. A one-time guard (hired by video on the
// boss panel) closes itself at the end of its first patrol stop. Nothing of a guard is saved.

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "characters/RoleCtrl.h"
#include "engine/Object.h"

class BossAi;
class SecurityAI;
class SecurityFSMManager;

/// The guard's states: ids of its machine, in the order of its state list.
enum class SecurityFSMState : std::int8_t { Idle = 0, Attack = 1, Run = 2, Patrol = 3 };

class SecurityCtrl : public RoleCtrl {
 public:
  SecurityCtrl();
  ~SecurityCtrl() override;

  std::unique_ptr<SecurityAI> roleAI;                      ///< the decision step
  std::unique_ptr<SecurityFSMManager> securityFSMManager;  ///< the state machine
  engine::Ref<BossAi> CurrBoss;                            ///< the floor's boss, read afresh at every use
  bool haveBoss = false;                                   ///< a boss is known
  bool CanAttack = false;                                  ///< the player lets the guard charge
  bool isOneTimes = false;                                 ///< leaves after its first patrol stop

  // lifecycle
  /// The floor's boss if there is one (then it may charge at once), birth point, machine
  /// (first state Idle), the boss events.
  void OnInit() override;
  void SetSecurityData(bool isOne);  ///< isOneTimes = isOne
  /// Stops listening, takes the machine out of the launcher and destroys the guard; once.
  void OnClose() override;
  bool IsClosed() const { return closed_; }

  // states
  void ChangeState(SecurityFSMState state);
  SecurityFSMState GetCurrState() const;  ///< Idle without a machine
  // the machine's blackboard (defined with the manager, SecurityFSMManager.h)
  template <class TData>
  void SetData(const std::string& key, TData value);
  template <class TData>
  TData GetData(const std::string& key) const;

  /// The known boss while it is still there, else nullptr.
  BossAi* KnownBoss() const;
  /// haveBoss false, CurrBoss none.
  void ForgetBoss();

  // engine hooks
  void OnFrame() override;  ///< the current state's step, then the decision step
  /// Destroyed unclosed (with its floor): its machine leaves the registry without its hooks.
  void OnDestroyed() override;

 private:
  void onShowBoss(const std::string& key, const std::any& payload);
  void onHideBoss(const std::string& key, const std::any& payload);
  void onAttack(const std::string& key, const std::any& payload);

  bool closed_ = false;
};

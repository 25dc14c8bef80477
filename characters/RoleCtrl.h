#pragma once
// Role controllers: characters that are not floor walkers (the guard, the visiting balloon girl).
// A role controller owns its navigation agent and an animation controller driven by named
// booleans; a state machine of the shell's kit, held by a manager, decides what it does.
// Subclasses build their manager in OnInit and step it from their own OnFrame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/FSM.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class RoleCtrl : public engine::Component {
 public:
  // parts
  engine::Ref<engine::NavMeshAgent> CurrMeshAgent;  ///< the character's agent
  engine::Ref<engine::Animator> CurrAnim;           ///< the character's animation controller
  engine::Vector3 BirthPos;                         ///< where it was placed at its set-up; centre of its wandering

  // lifecycle hooks, empty here
  virtual void OnInit() {}
  virtual void OnOpen() {}
  virtual void OnClose() {}
  virtual void OnBeforeDestroy() {}
  virtual void ShowSome() {}
  virtual void HideSome() {}
  /// Back to BirthPos (the fall catcher calls it for a falling guard).
  virtual void BackToBirth();

  // animation
  /// Every boolean parameter of CurrAnim on when its name is `name` exactly, off otherwise;
  /// parameters of other types are left alone.
  void PlayAnim(std::string_view name);

  // navigation
  /// BirthPos plus x and z each drawn from -10..10 (x first).
  engine::Vector3 GetRandomPos();
  /// True when the agent's straight trace over the navigation mesh toward `target` is stopped
  /// before reaching it; false without an agent.
  bool CheckNavTarget(engine::Vector3 target);
  void SetNavEnable(bool enable);
  void SetNav(engine::Vector3 pos);  ///< the agent's destination
};

/// The wandering around BirthPos that the guard's patrol and the visitor's walk share; each
/// state keeps its own copy of these fields.
struct RoleWander {
  static constexpr int kMaxDraws = 10;            ///< draws per new point: open ground blocks none
  static constexpr float kArriveDistance = 1.5f;  ///< world units from the point that count as there
  static constexpr float kStopSeconds = 2.0f;     ///< standing at a point before the next
  static constexpr float kStuckSeconds = 0.5f;    ///< not moved for this long: a new point

  enum class Step : std::uint8_t { Moving, Stopping, StopEnded };

  bool isRun = false;  ///< a point is chosen
  engine::Vector3 pos;
  float currStopTime = 0;  ///< seconds stood at the point
  float RunTime = 0;       ///< seconds since the last stuck check
  engine::Vector3 prePos;  ///< where the last stuck check saw the character

  /// One frame of `dt` seconds; `moveAnim` plays while walking. StopEnded on the frame its
  /// stop at a point ends (the guard acts there).
  Step Update(RoleCtrl& role, std::string_view moveAnim, float dt);
  /// The first of up to kMaxDraws points whose trace is blocked, else the last drawn.
  static engine::Vector3 DrawPoint(RoleCtrl& role);
};

/// Owns a role's state machine. Abstract: a subclass builds its states in Init, which its own
/// constructor calls (a virtual call from this constructor would not reach it).
class BaseFSMManager {
 public:
  using Machine = Zel::FSM<BaseFSMManager>;

  explicit BaseFSMManager(RoleCtrl& roleCtrl) : CurrRoleCtrl(&roleCtrl) {}
  BaseFSMManager(const BaseFSMManager&) = delete;
  BaseFSMManager& operator=(const BaseFSMManager&) = delete;
  virtual ~BaseFSMManager() = default;

  /// Builds the states, creates CurrFSM through the launcher with this manager as owner and
  /// enters the first state.
  virtual void Init() = 0;

  engine::Ref<RoleCtrl> CurrRoleCtrl;  ///< the owner, set once

  // the machine
  const std::shared_ptr<Machine>& CurrFSM() const { return currFSM; }
  void SetCurrFSM(std::shared_ptr<Machine> machine) { currFSM = std::move(machine); }
  /// The current state's id; 0 without a machine.
  std::int8_t CurrRoleState() const;
  std::shared_ptr<Zel::FSMState<BaseFSMManager>> CurrState() const;
  void ChangeState(std::int8_t state);  ///< nothing when it is the current id
  void OnUpdate();                      ///< the current state's OnUpdate

  // blackboard
  template <class TData>
  void SetData(const std::string& key, TData value) {
    if (currFSM) currFSM->SetData(key, std::move(value));
  }
  template <class TData>
  TData GetData(const std::string& key) const {
    return currFSM ? currFSM->template GetData<TData>(key) : TData{};
  }

 private:
  std::shared_ptr<Machine> currFSM;
};

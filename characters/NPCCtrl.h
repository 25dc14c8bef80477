#pragma once
// The visiting balloon girl. The timed-items manager creates her from "Charactors/NPCCtrl",
// places her and calls OnInit; she strolls around where she was placed, offers the talk while
// the avatar's "Finish" trigger touches her, and after the talk walks to the floor's lift and
// closes herself. Without her model she stays inert; OnClose works in every state.

#include <cstdint>
#include <memory>
#include <string>

#include "characters/RoleCtrl.h"

namespace engine {
class Collider;
}
class NPCAI;
class NPCFSMManager;

/// The visitor's states: ids of her machine, in the order of its state list.
enum class NPCFSMState : std::int8_t { Idle = 0, Leave = 1, Talk = 2, Walk = 3 };

class NPCCtrl : public RoleCtrl {
 public:
  static constexpr const char* kModel = "Charactors/Role_Girl1";
  static constexpr const char* kTalkTag = "Finish";  ///< the avatar's trigger that starts her talk

  NPCCtrl();
  ~NPCCtrl() override;

  std::unique_ptr<NPCAI> roleAI;                     ///< the decision step (does nothing)
  std::unique_ptr<NPCFSMManager> CurrNPCFSMManager;  ///< none while inert
  std::string OtherValue;                            ///< unused

  // lifecycle
  void OnInit() override;   ///< birth point, model, machine (first state Idle)
  void OnClose() override;  ///< machine removed, the manager's CurrNPC cleared, object destroyed; once

  // states
  NPCFSMState GetCurrState() const;  ///< Idle without a machine
  void ChangeState(NPCFSMState state);

  // the interaction popup
  void ShowSome() override;
  void HideSome() override;
  void ShowOne();  ///< offers the talk (popup type 18) at her position
  void HideOne();  ///< lets the popup go when it is hers

  /// Back to BirthPos, then strolling.
  void BackToBirth() override;

  // engine hooks
  void OnFrame() override;  ///< the current state's step, then the decision step
  void OnContactBegin(engine::Collider& other) override;
  void OnContactEnd(engine::Collider& other) override;
  /// Destroyed unclosed: her machine leaves the registry without its hooks; her popup closes.
  void OnDestroyed() override;

 private:
  bool closed_ = false;
};

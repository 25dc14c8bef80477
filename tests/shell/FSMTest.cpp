#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "shell/FSM.h"
#include "shell/FSMManager.h"
#include "shell/FSMState.h"
#include "support/TestWorld.h"

namespace {

using Zel::FSM;
using Zel::FSMManager;
using Zel::FSMState;

struct Owner {
  std::vector<std::string> hooks;  ///< "<state>.<hook>" in call order
  std::shared_ptr<FSM<Owner>> machine;
};

/// Records its hooks on the owner; `onUpdate` lets a test act inside the update.
class RecordingState : public FSMState<Owner> {
 public:
  explicit RecordingState(std::string name) : name_(std::move(name)) {}

  void OnEnter() override { record("OnEnter"); }
  void OnUpdate() override {
    record("OnUpdate");
    if (onUpdate) onUpdate(*this);
  }
  void OnLeave() override { record("OnLeave"); }
  void OnDestroy() override { record("OnDestroy"); }

  std::function<void(RecordingState&)> onUpdate;

 private:
  void record(const char* hook) {
    if (auto* fsm = CurrFSM())
      if (auto* owner = fsm->Owner()) owner->hooks.push_back(name_ + "." + hook);
  }

  std::string name_;
};

using Hooks = std::vector<std::string>;

class FSMTest : public TestWorld {
 protected:
  /// A machine with the guard's four states, Idle 0, Attack 1, Run 2, Patrol 3.
  std::shared_ptr<FSM<Owner>> makeGuardMachine() {
    states_ = {std::make_shared<RecordingState>("Idle"), std::make_shared<RecordingState>("Attack"),
               std::make_shared<RecordingState>("Run"), std::make_shared<RecordingState>("Patrol")};
    owner_.machine = registry_.Create<Owner>(&owner_, {states_.begin(), states_.end()});
    return owner_.machine;
  }
  int missingStateLogs() const { return CountLogs(engine::LogType::Log, Zel::kMissingStateMessage); }

  FSMManager registry_;
  Owner owner_;
  std::vector<std::shared_ptr<RecordingState>> states_;
};

TEST_F(FSMTest, NewMachineHasNoStateAndItsUpdateDoesNothing) {
  auto fsm = makeGuardMachine();
  EXPECT_EQ(fsm->CurrStateType(), -1);
  fsm->OnUpdate();
  EXPECT_TRUE(owner_.hooks.empty()) << "an update before the first change must reach no state";
  EXPECT_EQ(fsm->Owner(), &owner_);
  EXPECT_EQ(fsm->GetState(3), states_[3]) << "the array position is the state's id";
  EXPECT_EQ(fsm->GetState(4), nullptr);
}

TEST_F(FSMTest, ChangesRunLeaveThenEnterAndSameIdOnlyBySpecial) {
  auto fsm = makeGuardMachine();
  fsm->ChangeState(0);
  fsm->ChangeState(3);
  EXPECT_EQ(owner_.hooks, (Hooks{"Idle.OnEnter", "Idle.OnLeave", "Patrol.OnEnter"}));
  EXPECT_EQ(fsm->CurrStateType(), 3);

  owner_.hooks.clear();
  fsm->ChangeState(3);
  EXPECT_TRUE(owner_.hooks.empty()) << "a change to the current id runs no hook";

  fsm->ChangeStateBySpecial(3);
  EXPECT_EQ(owner_.hooks, (Hooks{"Patrol.OnLeave", "Patrol.OnEnter"})) << "re-entry runs each hook once";

  owner_.hooks.clear();
  fsm->OnUpdate();
  EXPECT_EQ(owner_.hooks, (Hooks{"Patrol.OnUpdate"}));
}

TEST_F(FSMTest, ChangeToMissingStateLogsPlainMessageAndKeepsState) {
  auto fsm = makeGuardMachine();
  fsm->ChangeState(1);
  owner_.hooks.clear();
  fsm->ChangeState(4);
  fsm->ChangeStateBySpecial(-1);
  EXPECT_EQ(missingStateLogs(), 2);
  EXPECT_TRUE(owner_.hooks.empty()) << "a missing state must not leave the current one";
  EXPECT_EQ(fsm->CurrStateType(), 1);
  fsm->OnUpdate();
  EXPECT_EQ(owner_.hooks, (Hooks{"Attack.OnUpdate"}));
}

TEST_F(FSMTest, RegistryIdsGrowAndAreNeverReused) {
  Owner a, b, c;
  auto first = registry_.Create<Owner>(&a, {std::make_shared<RecordingState>("A")});
  auto second = registry_.Create<Owner>(&b, {});
  EXPECT_EQ(first->FSMId(), 1);
  EXPECT_EQ(second->FSMId(), 2);

  first->ChangeState(0);
  registry_.DestroyFSM(1);
  EXPECT_EQ(a.hooks, (Hooks{"A.OnEnter", "A.OnLeave", "A.OnDestroy"}));
  registry_.DestroyFSM(1);
  registry_.DestroyFSM(99);
  EXPECT_EQ(a.hooks.size(), 3u) << "a removed or unknown id must run no hook";

  auto third = registry_.Create<Owner>(&c, {std::make_shared<RecordingState>("C")});
  EXPECT_EQ(third->FSMId(), 3) << "the id of a removed machine must not come back";

  third->ChangeState(0);
  registry_.Dispose();
  EXPECT_EQ(c.hooks, (Hooks{"C.OnEnter", "C.OnLeave", "C.OnDestroy"}));
  registry_.DestroyFSM(3);
  EXPECT_EQ(c.hooks.size(), 3u) << "Dispose must empty the registry";
}

TEST_F(FSMTest, ShutDownLeavesCurrentDestroysAllAndEmptiesTables) {
  auto fsm = makeGuardMachine();
  fsm->ChangeState(2);
  fsm->SetData("speed", 40);
  owner_.hooks.clear();

  fsm->ShutDown();
  EXPECT_EQ(owner_.hooks,
            (Hooks{"Run.OnLeave", "Idle.OnDestroy", "Attack.OnDestroy", "Run.OnDestroy", "Patrol.OnDestroy"}));
  for (int id = -128; id < 128; ++id) EXPECT_EQ(fsm->GetState(static_cast<std::int8_t>(id)), nullptr) << id;
  EXPECT_EQ(fsm->GetData<int>("speed"), 0);
  EXPECT_EQ(fsm->CurrStateType(), 2) << "the current id is kept";
  EXPECT_EQ(states_[2]->CurrFSM(), fsm.get()) << "the kept current state still belongs to the machine";
  EXPECT_EQ(states_[0]->CurrFSM(), nullptr) << "dropped states no longer point at the machine";
}

TEST_F(FSMTest, BlackboardDefaultsAndTypes) {
  auto fsm = makeGuardMachine();
  EXPECT_EQ(fsm->GetData<int>("missing"), 0);
  EXPECT_FALSE(fsm->GetData<bool>("missing"));
  EXPECT_EQ(fsm->GetData<std::shared_ptr<Owner>>("missing"), nullptr);
  EXPECT_FALSE(fsm->GetData<engine::Ref<engine::GameObject>>("missing"));
  EXPECT_EQ(fsm->GetData<std::string>("missing"), "");

  fsm->SetData("hp", 3);
  fsm->SetData("hp", 5);
  EXPECT_EQ(fsm->GetData<int>("hp"), 5);
  EXPECT_EQ(fsm->GetData<float>("hp"), 0.0f) << "a read as another type gives the default";

  fsm->SetData("name", "guard");
  EXPECT_EQ(fsm->GetData<std::string>("name"), "guard") << "a text literal must be stored as text";

  fsm->SetData("hp", 2.5f);
  EXPECT_EQ(fsm->GetData<float>("hp"), 2.5f) << "a set of another type replaces the entry";
  EXPECT_EQ(fsm->GetData<int>("hp"), 0);
}

// The one-time guard closes itself from its patrol state's update (the
// machine is removed from the registry and shut down), then the guard's frame
// goes on: the state returns into the machine and the decision step calls it.
// Run under ASan: any freed machine or state shows as a failure.
TEST_F(FSMTest, StateShutsItsMachineDownInsideUpdateAndOwnerGoesOn) {
  auto fsm = makeGuardMachine();
  const int id = fsm->FSMId();
  fsm->ChangeState(3);
  std::weak_ptr<FSM<Owner>> watch = fsm;
  fsm.reset();  // from here only the registry and the owner hold it

  states_[3]->onUpdate = [&](RecordingState& self) {
    registry_.DestroyFSM(id);
    // Still inside the hook: the machine and this state are alive.
    ASSERT_NE(self.CurrFSM(), nullptr);
    EXPECT_EQ(self.CurrFSM()->CurrStateType(), 3);
    EXPECT_EQ(self.CurrFSM()->Owner(), &owner_);
  };
  std::weak_ptr<RecordingState> patrol = states_[3];
  states_.clear();  // the machine is the states' only holder, as in the game

  owner_.hooks.clear();
  owner_.machine->OnUpdate();
  EXPECT_EQ(owner_.hooks, (Hooks{"Patrol.OnUpdate", "Patrol.OnLeave", "Idle.OnDestroy", "Attack.OnDestroy",
                                 "Run.OnDestroy", "Patrol.OnDestroy"}));

  // The decision step of the same frame: wanted Patrol is current, then a change the machine no longer holds.
  auto& machine = *owner_.machine;
  EXPECT_EQ(machine.CurrStateType(), 3);
  EXPECT_EQ(machine.GetState(3), nullptr);
  machine.ChangeState(3);
  machine.ChangeState(1);
  EXPECT_EQ(missingStateLogs(), 1);
  EXPECT_EQ(machine.CurrStateType(), 3);
  EXPECT_EQ(machine.GetData<int>("x"), 0);

  // The kept current state stays valid for further updates.
  ASSERT_FALSE(patrol.expired());
  patrol.lock()->onUpdate = nullptr;
  owner_.hooks.clear();
  machine.OnUpdate();
  EXPECT_EQ(owner_.hooks, (Hooks{"Patrol.OnUpdate"}));

  // The guard object goes: the owner lets go, and the machine and its states with it.
  owner_.machine.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(patrol.expired());
}

// An owner that lets go of its machine from inside the update (it closes
// itself at once): the machine must live until the update has returned.
TEST_F(FSMTest, OwnerLetsGoOfMachineInsideUpdate) {
  auto fsm = makeGuardMachine();
  const int id = fsm->FSMId();
  fsm->ChangeState(3);
  std::weak_ptr<FSM<Owner>> watch = fsm;
  fsm.reset();

  auto patrol = states_[3];
  patrol->onUpdate = [&](RecordingState& self) {
    registry_.DestroyFSM(id);
    owner_.machine.reset();
    ASSERT_NE(self.CurrFSM(), nullptr) << "the machine must outlive the hook that let go of it";
    EXPECT_TRUE(self.CurrFSM()->GetData<std::string>("gone").empty());
    self.CurrFSM()->ChangeState(0);
  };
  states_.clear();

  FSM<Owner>* machine = owner_.machine.get();  // no holder of ours on the stack during the call
  machine->OnUpdate();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(patrol->CurrFSM(), nullptr) << "a state held elsewhere must not point at the freed machine";
  EXPECT_EQ(missingStateLogs(), 1);
}

}  // namespace

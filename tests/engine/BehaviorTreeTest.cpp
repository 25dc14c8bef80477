// Behaviour-tree tasks: the task's own object and shared variables.
#include <gtest/gtest.h>

#include "engine/BehaviorTree.h"
#include "engine/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

/// Succeeds when the target (the task's own object when none is given) has `parent` as its parent.
class HasParent : public Conditional {
 public:
  // May stay unset; GetDefaultGameObject then supplies the task's own object.
  SharedGameObject targetGameObject;
  SharedTransform parent;

  // The target is looked up anew at each call, so a changed variable or a destroyed owner counts
  // from the next update on.
  TaskStatus OnUpdate() override {
    GameObject* target = GetDefaultGameObject(targetGameObject);
    // An empty parent has to fail here. A root object has a null parent, and comparing that with
    // an empty reference below would report success.
    if (target == nullptr || !parent.value()) return TaskStatus::Failure;
    return target->transform().parent() == parent.value().Get() ? TaskStatus::Success : TaskStatus::Failure;
  }
};

/// Succeeds once some other part of the tree has set `StartObject`.
class IsSet : public Conditional {
 public:
  SharedGameObject StartObject;
  TaskStatus OnUpdate() override {
    // Both tests are needed: a variable can be unset, or set and still hold no object.
    return StartObject.isGiven() && StartObject.value() ? TaskStatus::Success : TaskStatus::Failure;
  }
};

using BehaviorTreeTest = TestWorld;

}  // namespace

TEST_F(BehaviorTreeTest, EmptyObjectVariableStandsForTheTasksOwnObject) {
  GameObject& floor = CreateObject("Floor");
  GameObject& guard = CreateObject("Guard", &floor.transform());
  GameObject& stranger = CreateObject("Stranger");

  HasParent task;
  // The owner is set before OnUpdate, since it is the object used when no target is given.
  task.SetOwner(&guard);
  task.parent = SharedTransform(Ref<Transform>(&floor.transform()), "parent");
  EXPECT_EQ(task.OnUpdate(), TaskStatus::Success) << "no target given: the guard itself";
  EXPECT_EQ(task.transform(), &guard.transform());

  task.targetGameObject = SharedGameObject(Ref<GameObject>(&stranger));
  EXPECT_EQ(task.OnUpdate(), TaskStatus::Failure) << "a given target is used instead";
  // This empties the value but keeps the variable itself, a different case from the untouched
  // field at the start.
  task.targetGameObject.SetValue({});
  EXPECT_EQ(task.OnUpdate(), TaskStatus::Success) << "a given but empty variable also means the own object";

  // The guard is freed once the frame has run. The floor is still alive, so the last failure comes
  // from the missing target and not from the parent.
  Destroy(guard);
  Step();
  EXPECT_EQ(task.gameObject(), nullptr) << "the owner is held by handle";
  EXPECT_EQ(task.transform(), nullptr);
  EXPECT_EQ(task.OnUpdate(), TaskStatus::Failure);
}

TEST_F(BehaviorTreeTest, CopiesOfASharedVariableSeeEachOthersWrites) {
  GameObject& entrance = CreateObject("Entrance");
  IsSet check;
  EXPECT_EQ(check.OnUpdate(), TaskStatus::Failure) << "not given";

  SharedGameObject start(Ref<GameObject>{}, "StartObject");
  // The assignment copies the handle, not the value behind it. A write through start therefore
  // reaches check, which a plain copy of the object reference would not allow.
  check.StartObject = start;  // the tree hands both tasks the same variable
  EXPECT_EQ(check.OnUpdate(), TaskStatus::Failure) << "given but empty";
  start.SetValue(Ref<GameObject>(&entrance));
  EXPECT_EQ(check.OnUpdate(), TaskStatus::Success) << "set through another copy";
  // The name travels with the shared variable as well.
  EXPECT_EQ(check.StartObject.name(), "StartObject");
}

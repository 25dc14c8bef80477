// The game's behaviour-tree conditions: the view cone at its bounds, the target's parent, and
// the start object handed over by another task.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "characters/CompareParent.h"
#include "characters/IsStart.h"
#include "characters/MyCanSeeObject.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "support/TestWorld.h"

namespace {

using engine::TaskStatus;

// Runs three behaviour-tree conditions on objects placed by hand and checks the status each
// returns. Objects are made first, then a task is given its shared variables, woken or started,
// and updated. OnAwake and OnStart matter because the tasks cache values there, so a variable
// changed later takes effect only after the matching call is repeated. The view tests share one
// eye at the origin through the fixture, while the parent and start-object tests build their own
// tasks.
class BehaviorConditionsTest : public TestWorld {
 protected:
  /// An object `distance` from the origin, `degrees` off the +z axis towards +x.
  static engine::GameObject& At(const std::string& name, double distance, double degrees) {
    // Sine goes to x and cosine to z, so 0 degrees is straight ahead and 180 is behind. For
    // example, 3 units at 22 degrees gives about x 1.12 and z 2.78, and -22 degrees mirrors x
    // only.
    const double rad = degrees * std::numbers::pi / 180.0;
    engine::GameObject& object = engine::CreateObject(name);
    object.transform().SetPosition(
        {static_cast<float>(distance * std::sin(rad)), 0, static_cast<float>(distance * std::cos(rad))});
    return object;
  }

  /// A view task on an eye at the origin looking along +z, woken with the defaults.
  MyCanSeeObject& Eye() {
    // The owner is set before OnAwake, so the task already has its object when it wakes. The
    // returned reference is to the fixture's own task, so a test changes the same task it later
    // updates.
    engine::GameObject& eye = engine::CreateObject("eye");
    task.SetOwner(&eye);
    task.OnAwake();
    return task;
  }

  MyCanSeeObject task;
};

}  // namespace

// Both limits are exclusive: 5 units ahead fails while 4.9 succeeds, and 22.5 degrees fails while
// 22 succeeds. The -22 case shows that the side does not matter, and the case behind is only 1
// unit away, so it is the angle that rejects it.
TEST_F(BehaviorConditionsTest, TheViewConeIsStrictAtItsDistanceAndHalfAngle) {
  struct Case {
    const char* name;
    double distance, degrees;
    TaskStatus expected;
  };
  const Case cases[] = {
      {"4.9 ahead", 4.9, 0, TaskStatus::Success}, {"5 ahead: at the distance", 5, 0, TaskStatus::Failure},
      {"22 deg off", 3, 22, TaskStatus::Success}, {"22.5 deg off: half the angle", 3, 22.5, TaskStatus::Failure},
      {"23 deg off", 3, 23, TaskStatus::Failure}, {"-22 deg off", 3, -22, TaskStatus::Success},
      {"behind", 1, 180, TaskStatus::Failure},
  };
  MyCanSeeObject& eye = Eye();
  for (const Case& c : cases) {
    engine::GameObject& object = At(c.name, c.distance, c.degrees);
    // Replacing the target is what isolates a case. Objects of earlier cases stay in the scene,
    // but the task is no longer pointed at them.
    eye.target = engine::SharedGameObject(&object);
    EXPECT_EQ(eye.OnUpdate(), c.expected) << c.name;
  }
}

TEST_F(BehaviorConditionsTest, TheViewTaskPrefersItsTargetTestsTheListInOrderAndNeverSeesItself) {
  MyCanSeeObject& eye = Eye();
  engine::GameObject& seen = At("seen", 2, 0);
  engine::GameObject& far = At("far", 9, 0);
  engine::GameObject* self = eye.gameObject();
  struct Case {
    const char* name;
    // These flags separate "not given" from "given but empty": target true with a null object is
    // an assigned variable that holds nothing.
    bool target, list;        ///< given
    engine::GameObject* one;  ///< what the target holds
    std::vector<engine::GameObject*> many;
    TaskStatus expected;
  };
  // With the default distance of 5, the object at 2 is seen and the one at 9 is not. In the list
  // {self, far, seen} the first two are passed over and the third gives success. The last case
  // puts a visible object in the list beside an unseen target, and the failure shows the list is
  // not consulted once the target holds an object.
  const Case cases[] = {
      {"neither given", false, false, nullptr, {}, TaskStatus::Failure},
      {"empty target, no list", true, false, nullptr, {}, TaskStatus::Failure},
      {"only itself in the list", false, true, nullptr, {self}, TaskStatus::Failure},
      {"itself as the target", true, false, self, {}, TaskStatus::Failure},
      {"a list reaching one seen", false, true, nullptr, {self, &far, &seen}, TaskStatus::Success},
      {"empty target falls to the list", true, true, nullptr, {&seen}, TaskStatus::Success},
      {"a target not seen wins over the list", true, true, &far, {&seen}, TaskStatus::Failure},
  };
  for (const Case& c : cases) {
    // A default-constructed variable counts as not given, whereas one built from a null pointer is
    // given and empty. Both variables are reassigned in each pass so nothing carries over from the
    // case before.
    eye.target = c.target ? engine::SharedGameObject(c.one) : engine::SharedGameObject();
    std::vector<engine::Ref<engine::GameObject>> list(c.many.begin(), c.many.end());
    eye.targets = c.list ? engine::SharedGameObjectList(list) : engine::SharedGameObjectList();
    EXPECT_EQ(eye.OnUpdate(), c.expected) << c.name;
  }
}

TEST_F(BehaviorConditionsTest, TheViewDistanceIsTakenWhenTheTaskWakes) {
  MyCanSeeObject& eye = Eye();
  eye.target = engine::SharedGameObject(&At("target", 7, 0));
  // The target stands at 7, beyond the cached 5 but within the new 8, so the result changes only
  // when OnAwake reads the variable again.
  eye.viewDistance.SetValue(8);
  EXPECT_EQ(eye.OnUpdate(), TaskStatus::Failure) << "still 5 until it wakes again";
  eye.OnAwake();
  EXPECT_EQ(eye.OnUpdate(), TaskStatus::Success);
}

TEST_F(BehaviorConditionsTest, CompareParentAnswersForTheTargetOrItsOwnObject) {
  engine::GameObject& room = engine::CreateObject("room");
  engine::GameObject& hall = engine::CreateObject("hall");
  engine::GameObject& desk = engine::CreateObject("desk", &room.transform());
  engine::GameObject& self = engine::CreateObject("self", &hall.transform());
  struct Case {
    const char* name;
    // With no target given the task falls back to its owner, "self", whose parent is the hall.
    // That is why the third case expects success against the hall.
    engine::GameObject* target;  ///< nullptr: not given (its own object)
    engine::GameObject* parent;  ///< nullptr: not given
    TaskStatus expected;
    const char* warning;
  };
  const Case cases[] = {
      {"the target's parent", &desk, &room, TaskStatus::Success, nullptr},
      {"another parent", &desk, &hall, TaskStatus::Failure, nullptr},
      {"its own object", nullptr, &hall, TaskStatus::Success, nullptr},
      {"a root object", &room, &hall, TaskStatus::Failure, "Transform is null"},
      {"no parent given", &desk, nullptr, TaskStatus::Failure, "parent is null"},
  };
  for (const Case& c : cases) {
    CompareParent task;
    task.SetOwner(&self);
    if (c.target != nullptr) task.targetGameObject = engine::SharedGameObject(c.target);
    if (c.parent != nullptr) task.parent = engine::SharedTransform(&c.parent->transform());
    task.OnStart();
    // Counted after OnStart, so the check covers only what OnUpdate logs: exactly one warning in
    // the two cases that name one, and none in the others, including a plain mismatch of parents.
    const int warnings = static_cast<int>(logs().size());
    EXPECT_EQ(task.OnUpdate(), c.expected) << c.name;
    if (c.warning != nullptr) {
      ASSERT_EQ(static_cast<int>(logs().size()), warnings + 1) << c.name;
      EXPECT_EQ(logs().back().text, c.warning) << c.name;
      EXPECT_EQ(logs().back().type, engine::LogType::Warning) << c.name;
    } else {
      EXPECT_EQ(static_cast<int>(logs().size()), warnings) << c.name;
    }
  }
}

TEST_F(BehaviorConditionsTest, CompareParentRecachesANewTargetAndResetClearsItsVariables) {
  engine::GameObject& room = engine::CreateObject("room");
  engine::GameObject& desk = engine::CreateObject("desk", &room.transform());
  engine::GameObject& lamp = engine::CreateObject("lamp");
  CompareParent task;
  task.SetOwner(&lamp);
  task.targetGameObject = engine::SharedGameObject(&desk);
  task.parent = engine::SharedTransform(&room.transform());
  task.OnStart();
  EXPECT_EQ(task.OnUpdate(), TaskStatus::Success);
  task.targetGameObject.SetValue(&room);  // written by another task of the tree
  // OnStart has to run again after the variable changes, since it refreshes targetTransform. The
  // desk's parent is the room, but the room itself has no parent, so the same comparison now
  // fails.
  task.OnStart();
  EXPECT_EQ(task.targetTransform.Get(), &room.transform());
  EXPECT_EQ(task.OnUpdate(), TaskStatus::Failure) << "a root";
  task.OnReset();
  EXPECT_FALSE(task.targetGameObject.isGiven());
  EXPECT_FALSE(task.parent.isGiven());
  EXPECT_EQ(task.OnUpdate(), TaskStatus::Failure);
  // The count of one belongs to the update after OnReset. The earlier failure on the root still
  // had a parent given, so it does not add to this message.
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "parent is null"), 1);
}

TEST_F(BehaviorConditionsTest, IsStartFailsUntilAnotherTaskSetsTheStartObject) {
  engine::GameObject& start = engine::CreateObject("start");
  IsStart task;
  EXPECT_EQ(task.OnUpdate(), TaskStatus::Failure) << "not given";
  const engine::SharedGameObject shared(engine::Ref<engine::GameObject>{}, "StartObject");
  task.StartObject = shared;
  EXPECT_EQ(task.OnUpdate(), TaskStatus::Failure) << "given, empty";
  // The copy refers to the same underlying value, so setting it through the copy is visible to the
  // task without assigning StartObject again.
  engine::SharedGameObject other = shared;  // another task's copy of the tree's variable
  other.SetValue(&start);
  EXPECT_EQ(task.OnUpdate(), TaskStatus::Success);
  engine::Destroy(start);
  // The step lets the destruction take effect. The variable is still given, but the reference in
  // it no longer yields an object, so the condition goes back to failure.
  Step();
  EXPECT_EQ(task.OnUpdate(), TaskStatus::Failure) << "the object is gone";
}

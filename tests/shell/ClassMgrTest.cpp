// The type-keyed pool: reuse order, owning handles, double give-backs, exact
// run-time types, and the launcher stand-in's forwarding.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "shell/ClassMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameLanch.h"
#include "shell/LauncherOwned.h"
#include "support/Calls.h"
#include "support/Launcher.h"
#include "support/TestWorld.h"

namespace {

// Takes small records from the pool, gives them back and takes again, telling a reused record from
// a new one by comparing handles. A value written before a give-back must still be there
// afterwards. Handles share ownership, so weak pointers show when a record is really freed and
// when the pool still keeps it. The last test follows one record through an event payload and back
// into the launcher's pool.
struct Record {
  int value = 0;
};
struct Unrelated {
  int value = 0;
};
// The virtual destructor makes Shape polymorphic, which lets the run-time type of a Square be
// found through a Shape handle.
struct Shape {
  virtual ~Shape() = default;
};
struct Square : Shape {
  int side = 0;
};

}  // namespace

using ClassMgrTest = TestWorld;

TEST_F(ClassMgrTest, RecordsComeBackOldestFirstAsTheyWereLeft) {
  ClassMgr pool;
  Pooled<Record> a = pool.DequeueClassObject<Record>();
  Pooled<Record> b = pool.DequeueClassObject<Record>();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b) << "an empty pool makes a new record each time";
  a->value = 1;
  b->value = 2;
  // The handles a and b stay in use after the give-back, so the test can recognise the records
  // when they are handed out again. Two are waiting, so the third take must make a new one.
  pool.EnqueueClassObject(a);
  pool.EnqueueClassObject(b);

  Pooled<Record> first = pool.DequeueClassObject<Record>();
  Pooled<Record> second = pool.DequeueClassObject<Record>();
  EXPECT_EQ(first, a);
  EXPECT_EQ(second, b);
  EXPECT_EQ(first->value, 1) << "records are not reset by the pool";
  Pooled<Record> third = pool.DequeueClassObject<Record>();
  EXPECT_TRUE(third != a && third != b);
}

TEST_F(ClassMgrTest, ARecordNeverGivenBackIsFreedWithItsLastHolder) {
  ClassMgr pool;
  std::weak_ptr<Record> watch;
  {
    Pooled<Record> taken = pool.DequeueClassObject<Record>();
    watch = taken;
    std::any payload = taken;  // a payload holds it too, as the bus's listeners see it
    taken.reset();
    EXPECT_FALSE(watch.expired()) << "still held by the payload";
  }
  EXPECT_TRUE(watch.expired());

  // One of a type the pool never handed out is dropped, not kept.
  auto stranger = std::make_shared<Unrelated>();
  std::weak_ptr<Unrelated> strangerWatch = stranger;
  // The handle is moved in, so the test keeps no share of its own and the expired watch means that
  // the pool kept none either.
  pool.EnqueueClassObject(std::move(stranger));
  EXPECT_TRUE(strangerWatch.expired());
  EXPECT_NE(pool.DequeueClassObject<Unrelated>(), nullptr);

  pool.EnqueueClassObject(Pooled<Record>{});  // an empty handle: ignored
  EXPECT_NE(pool.DequeueClassObject<Record>(), nullptr);
}

TEST_F(ClassMgrTest, ARecordGivenBackTwiceIsHandedOutOnce) {
  ClassMgr pool;
  Pooled<Record> a = pool.DequeueClassObject<Record>();
  pool.EnqueueClassObject(a);
  pool.EnqueueClassObject(a);
  Pooled<Record> first = pool.DequeueClassObject<Record>();
  Pooled<Record> second = pool.DequeueClassObject<Record>();
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a) << "two takers would share one record";
}

TEST_F(ClassMgrTest, ARecordGoesBackToTheQueueOfItsRunTimeType) {
  ClassMgr pool;
  Pooled<Square> square = pool.DequeueClassObject<Square>();
  square->side = 3;
  Pooled<Shape> asShape = square;
  pool.EnqueueClassObject(asShape);
  // The square was given back through a Shape handle but waits in the queue for Square, so a
  // request for Shape finds nothing waiting and gets a new object.
  EXPECT_NE(pool.DequeueClassObject<Shape>(), asShape) << "the exact type keys the queue";
  Pooled<Square> again = pool.DequeueClassObject<Square>();
  EXPECT_EQ(again, square);
  EXPECT_EQ(again->side, 3);
}

TEST_F(ClassMgrTest, TheLauncherForwardsToItsPool) {
  GameLanch& launcher = *testing_world::MakeLauncher().GetComponent<GameLanch>();
  Pooled<Record> sent = launcher.DequeueClassObject<Record>();
  std::weak_ptr<Record> watch = sent;

  // A listener that reads the pooled payload and gives it back, as the main screen does.
  EventMgr::Instance().AddListener("UIEvent_ShowAddGold", [](const std::string&, const std::any& udata) {
    // The payload must hold exactly a Pooled<Record>; for anything else PayloadAs gives null and
    // nothing is given back.
    if (const auto* record = PayloadAs<Pooled<Record>>(udata)) GameLanch::Instance().EnqueueClassObject(*record);
  });
  EventMgr::Instance().Emit("UIEvent_ShowAddGold", sent);
  // Once the test drops its share, only the pool keeps the record alive, and the next take must
  // return that same record.
  sent.reset();
  EXPECT_FALSE(watch.expired()) << "idle in the pool";
  EXPECT_EQ(launcher.DequeueClassObject<Record>(), watch.lock());
}

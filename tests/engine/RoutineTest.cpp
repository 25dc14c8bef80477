// Routines and delayed calls: waits in scaled and real time, ends with the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A bare component: it adds nothing to Component, so whatever runs on its object in these tests is
// a routine or a delayed call that the test itself started.
class Host : public Component {};

// One entry means the routine has started and is still waiting; two mean that its wait has ended,
// the second being the frame in which it ended.
struct Trace {
  std::vector<int> frames;  ///< the frame of each resumption
};

// The first entry is written while StartRoutine runs, the second when the wait ends. The coroutine
// keeps only the raw pointer, so the Trace has to outlive it.
Routine WaitScaled(Trace* t, double seconds) {
  t->frames.push_back(Time::frameCount());
  co_await WaitSeconds{seconds};
  t->frames.push_back(Time::frameCount());
}

Routine WaitReal(Trace* t, double seconds) {
  t->frames.push_back(Time::frameCount());
  co_await WaitRealSeconds{seconds};
  t->frames.push_back(Time::frameCount());
}

// Counts before it waits, so n is 1 after the start and k + 1 after k more frames. It has no exit
// of its own: it ends only when its host or a stop call ends it.
Routine Counter(int* n) {
  for (;;) {
    ++*n;
    co_await WaitNextFrame{};
  }
}

// The wait comes first so that the exception leaves a resumption inside a frame and not the
// StartRoutine call.
Routine Thrower(int* reached) {
  co_await WaitNextFrame{};
  throw std::runtime_error("routine failed");
  ++*reached;
}

// Each entry marks the end of one kind of wait. Started at frame 0 it logs "frames" at 2, "until"
// and "end-of-frame" at 3, "inner" at 4 and "after-inner" at 5.
Routine Sequence(std::vector<std::string>* log, Host* host) {
  log->push_back("start");
  co_await WaitFrames{2};
  log->push_back("frames");
  co_await WaitUntil{[] { return Time::frameCount() >= 3; }};
  log->push_back("until");
  co_await WaitEndOfFrame{};
  log->push_back("end-of-frame");
  Ref<Host> h(host);
  // The log is passed as a parameter because parameters are copied into the coroutine's own state.
  // A capture would live in the lambda object, a temporary that is gone when the inner routine
  // resumes a frame later.
  RoutineHandle inner = h->StartRoutine([](std::vector<std::string>* l) -> Routine {
    co_await WaitNextFrame{};
    l->push_back("inner");
  }(log));
  co_await inner;
  log->push_back("after-inner");
}

class RoutineTest : public TestWorld {
 protected:
  // Creates the object on first use; later calls hand back the same component, so a test can write
  // host() wherever it needs it.
  Host& host() {
    if (!host_) host_ = &CreateObject("host").AddComponent<Host>();
    return *host_.Get();
  }
  Ref<Host> host_;
};

}  // namespace

TEST_F(RoutineTest, FirstSegmentRunsInsideStart) {
  int n = 0;
  host().StartRoutine(Counter(&n));
  // No frame has run yet, so this 1 comes from the code before the first co_await, executed inside
  // StartRoutine. The three frames then add one each.
  EXPECT_EQ(n, 1);
  Step(3);
  EXPECT_EQ(n, 4);
}

// A scaled wait is expected at seconds * 60 / scale: 1 s at scale 3 ends at frame 20. A wait of
// zero still gives up the current frame and ends at frame 1.
struct ScaleCase {
  const char* name;
  float scale;
  double seconds;
  int expectedFrame;  ///< -1: never within the run
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class RoutineScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineScaleTest, ScaledAndRealWaits) {
  const ScaleCase c = GetParam();
  Time::SetTimeScale(c.scale);
  Trace scaled, real;
  host().StartRoutine(WaitScaled(&scaled, c.seconds));
  host().StartRoutine(WaitReal(&real, c.seconds));
  // 180 frames are 3 s of real time: enough for the 1 s waits to end at frame 60, with 120 frames
  // left in which a scaled wait under scale 0 would show up if it ended.
  Step(180);
  if (c.expectedFrame < 0) {
    EXPECT_EQ(scaled.frames.size(), 1u) << c.name << ": a scaled wait must not end under time scale 0";
  } else {
    // ASSERT and not EXPECT, since the next line reads frames[1], which does not exist if the wait
    // never ended.
    ASSERT_EQ(scaled.frames.size(), 2u) << c.name;
    EXPECT_EQ(scaled.frames[1], c.expectedFrame) << c.name;
  }
  ASSERT_EQ(real.frames.size(), 2u) << c.name;
  EXPECT_EQ(real.frames[1], c.seconds == 0 ? 1 : static_cast<int>(c.seconds * 60))
      << c.name << ": real-time waits ignore the time scale";
}

// The last argument turns names into test name suffixes, which GoogleTest requires to be unique
// and made of ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineScaleTest,
                         ::testing::Values(ScaleCase{"scale1", 1, 1.0, 60}, ScaleCase{"scale3", 3, 1.0, 20},
                                           ScaleCase{"scale0", 0, 1.0, -1},
                                           ScaleCase{"zeroWaitIsNextFrame", 1, 0.0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, WaitsResumeInOrder) {
  std::vector<std::string> log;
  host().StartRoutine(Sequence(&log, &host()));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  Step(1);
  EXPECT_EQ(log.size(), 1u);
  Step(1);
  // frame 2: two frames passed; the condition is checked from the next frame on
  EXPECT_EQ(log, (std::vector<std::string>{"start", "frames"}));
  // In frame 3 the condition holds, and the end-of-frame wait that follows it ends in that frame
  // too, so a single step adds two entries.
  Step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "frames", "until", "end-of-frame"}))
      << "an end-of-frame wait issued in step 5 resumes in the same frame";
  Step(1);
  EXPECT_EQ(log.back(), "inner");
  Step(1);
  EXPECT_EQ(log.back(), "after-inner");
}

TEST_F(RoutineTest, EndsWithItsHost) {
  int n = 0;
  host().StartRoutine(Counter(&n));
  Step(1);
  host().gameObject().SetActive(false);
  Step(3);
  EXPECT_EQ(n, 2) << "deactivation ends the routine";
  host().gameObject().SetActive(true);
  Step(3);
  EXPECT_EQ(n, 2) << "and it does not come back on activation";

  // The host was activated again above, so this start is accepted. The counter gets 1 from the
  // start and 2 from the first of the five frames.
  int m = 0;
  host().StartRoutine(Counter(&m));
  Destroy(host().gameObject());
  Step(5);
  EXPECT_EQ(m, 2) << "it runs until the end-of-frame destroy, then never again";
}

TEST_F(RoutineTest, StartOnInactiveHostIsRefused) {
  host().gameObject().SetActive(false);
  int n = 0;
  ExpectError("inactive");
  // Calling Counter only creates the routine; its body runs once StartRoutine accepts it. That is
  // why n stays 0, without even the first segment.
  EXPECT_FALSE(host().StartRoutine(Counter(&n)));
  EXPECT_EQ(n, 0);
}

TEST_F(RoutineTest, ExceptionEndsThatRoutineOnly) {
  int reached = 0, n = 0;
  // Thrower starts before Counter, so its exception in frame 1 comes ahead of Counter's turn; n
  // reaching 1 + 3 = 4 shows that Counter missed no frame.
  host().StartRoutine(Thrower(&reached));
  host().StartRoutine(Counter(&n));
  ExpectError("routine failed");
  Step(3);
  EXPECT_EQ(reached, 0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(CountLogs(LogType::Exception, "routine failed"), 1);
}

TEST_F(RoutineTest, StopRoutineAndStopAll) {
  int a = 0, b = 0;
  RoutineHandle ha = host().StartRoutine(Counter(&a));
  host().StartRoutine(Counter(&b));
  host().StopRoutine(ha);
  EXPECT_FALSE(ha.IsRunning());
  Step(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  host().StopAllRoutines();
  Step(2);
  EXPECT_EQ(b, 3);
}

TEST_F(RoutineTest, DelayedCallsByName) {
  std::vector<std::string> calls;
  host().Invoke("AddGold", 0.5, [&] { calls.push_back("AddGold@" + std::to_string(Time::frameCount())); });
  host().Invoke("AddGold", 0.5, [&] { calls.push_back("AddGold2"); });
  host().InvokeRepeating("Tick", 0.0, 1.0, [&] { calls.push_back("Tick@" + std::to_string(Time::frameCount())); });
  auto& other = CreateObject("other").AddComponent<Host>();
  other.Invoke("AddGold", 0.5, [&] { calls.push_back("other"); });
  EXPECT_TRUE(host().IsInvoking("AddGold"));
  // 29 frames are 0.483 s, just short of the 0.5 s calls; the zero delay of Tick already ended at
  // frame 1.
  Step(29);
  EXPECT_EQ(calls, (std::vector<std::string>{"Tick@1"}));
  Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Tick@1", "AddGold@30", "AddGold2", "other"}))
      << "two calls of one name both run, in the order they were made";
  host().gameObject().SetActive(false);
  // Tick runs at frame 60 and not 61: its one-second period counts from the due time 0.0, not from
  // frame 1 in which it first ran.
  Step(30);
  EXPECT_EQ(calls.back(), "Tick@60") << "delayed calls survive deactivation";
  host().CancelInvoke("Tick");
  EXPECT_FALSE(host().IsInvoking("Tick"));
  // Due about 6 frames from now, but the object is destroyed at the end of the next one. The 60
  // frames below also cover frame 120, where Tick would have been due again.
  other.Invoke("Later", 0.1, [&] { calls.push_back("never"); });
  Destroy(other.gameObject());
  Step(60);
  EXPECT_EQ(calls.back(), "Tick@60") << "cancelled, and a destroyed host's calls never run";
}

namespace {

struct OrderLog {
  std::vector<std::string> resumed;  ///< "<name>@<frame>"
};

// The name is taken by value so that the routine owns a copy; it is read only after the waits,
// when the caller's string may be gone.
Routine Named(OrderLog* log, std::string name, int kind) {
  switch (kind) {
    case 0:
      co_await WaitSeconds{1.0};
      break;
    case 1:
      co_await WaitRealSeconds{1.0};
      break;
    case 2:
      co_await WaitFrames{60};
      break;
    case 3:
      co_await WaitUntil{[] { return Time::frameCount() >= 60; }};
      break;
    default:  // waits twice: queued again half-way
      co_await WaitSeconds{0.5};
      co_await WaitSeconds{0.5};
      break;
  }
  log->resumed.push_back(name + "@" + std::to_string(Time::frameCount()));
}

// Stops its victim when it resumes: the victim is due in the same frame.
Routine Stopper(Host* host, RoutineHandle* victim, OrderLog* log) {
  co_await WaitSeconds{1.0};
  log->resumed.push_back("stopper@" + std::to_string(Time::frameCount()));
  // The handle is read through the pointer at this moment, not at the start, because the test can
  // fill it in only after it has started this routine.
  host->StopRoutine(*victim);
}

Routine LongWait(OrderLog* log) {
  co_await WaitSeconds{1000.0};
  log->resumed.push_back("long");
}

}  // namespace

TEST_F(RoutineTest, WaitsEndingInOneFrameResumeInStartOrderWhateverTheyWaitOn) {
  OrderLog log;
  // Start order differs from the order of the kinds' queues on purpose.
  host().StartRoutine(Named(&log, "twice", 4));
  host().StartRoutine(Named(&log, "until", 3));
  host().StartRoutine(Named(&log, "real", 1));
  host().StartRoutine(Named(&log, "frames", 2));
  host().StartRoutine(Named(&log, "scaled", 0));
  Step(59);
  EXPECT_TRUE(log.resumed.empty()) << "none is due before frame 60";
  Step(1);
  // "twice" went back to waiting at frame 30, later than all the others, and is still first: the
  // order follows the start of the routine, not the moment its current wait began.
  EXPECT_EQ(log.resumed, (std::vector<std::string>{"twice@60", "until@60", "real@60", "frames@60", "scaled@60"}));
}

TEST_F(RoutineTest, ARoutineStoppedWhileQueuedNeverResumes) {
  OrderLog log;
  RoutineHandle stoppedEarly = host().StartRoutine(LongWait(&log));
  host().StopRoutine(stoppedEarly);
  RoutineHandle victim;
  host().StartRoutine(Stopper(&host(), &victim, &log));
  victim = host().StartRoutine(Named(&log, "victim", 0));  // due with the stopper, after it
  // Many stopped long waits leave their queue entries behind; they are swept, never resumed.
  for (int i = 0; i < 200; ++i) host().StopRoutine(host().StartRoutine(LongWait(&log)));
  RunFor(2.0);
  EXPECT_EQ(log.resumed, (std::vector<std::string>{"stopper@60"})) << "the victim was stopped in its own frame";
  EXPECT_FALSE(stoppedEarly.IsRunning());
  EXPECT_FALSE(victim.IsRunning());
  // RunFor counts real seconds, so a scale of 100 carries game time past the 1000 s of the long
  // waits in only 660 frames.
  Time::SetTimeScale(100);
  RunFor(11.0);  // 1,100 s of game time
  EXPECT_EQ(log.resumed.size(), 1u) << "no stopped routine resumes when its wait would have ended";
}

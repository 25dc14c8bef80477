// The event bus: handler identity, dispatch over a copy, nesting, exceptions,
// destroyed owners, and the checked payload readers.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/LauncherOwned.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Judges the event bus by what its handlers report. Each handler appends a tag to this shared
// list, and EmitAndTake clears it, emits and returns it, so one comparison checks who ran, how
// often and in what order. Ear is an owner whose lifetime the bus can follow, with a reaction that
// may change the bus or throw during a dispatch; PlainEar is an owner whose lifetime it cannot
// follow. The last two tests call the payload readers directly, with no dispatch.
std::vector<std::string> gHeard;

// A component owner: records "<tag>" for each call, then runs its reaction.
class Ear : public Component {
 public:
  void Hear(const std::string&, const std::any& udata) {
    // The tag is recorded before the reaction runs. Entries from a nested emit therefore come
    // after it, and a handler that throws is still listed.
    gHeard.push_back(tag);
    if (react) react(udata);
  }
  // Has the same signature as Hear, so a removal naming it differs from the registration in the
  // method alone.
  void Other(const std::string&, const std::any&) { gHeard.push_back(tag + ".Other"); }
  std::string tag;
  std::function<void(const std::any&)> react;
};

// A plain owner, as a Singleton<T> instance is: never dies.
struct PlainEar {
  // Adds the key to the entry, which shows that the handler is told which event was raised.
  void Hear(const std::string& key, const std::any&) { gHeard.push_back("plain:" + key); }
};

constexpr const char* kKey = "UIEvent_Test";
constexpr const char* kInner = "UIEvent_TestInner";

class EventMgrTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // The list is global and would otherwise carry entries from one test into the next.
    gHeard.clear();
    // bus() goes through EventMgr::Instance(), so the manager has to be on the launcher before a
    // test touches it.
    LauncherOwned::Add<EventMgr>(CreateObject("GameLanch"));
  }
  static EventMgr& bus() { return EventMgr::Instance(); }
  Ear& MakeEar(const std::string& tag) {
    Ear& ear = CreateObject(tag).AddComponent<Ear>();
    ear.tag = tag;
    return ear;
  }
  static std::vector<std::string> EmitAndTake(const char* key, std::any payload = {}) {
    gHeard.clear();
    bus().Emit(key, std::move(payload));
    // Returns what was heard and leaves the list empty. A handler that throws skips this line, so
    // a test expecting an exception must call Emit itself and read gHeard.
    return std::exchange(gHeard, {});
  }
  using Heard = std::vector<std::string>;
};

}  // namespace

TEST_F(EventMgrTest, IdentityIsOwnerAndMethodAndRemoveTakesTheLastEqual) {
  Ear& a = MakeEar("a");
  Ear& b = MakeEar("b");
  bus().AddListener(kKey, &a, &Ear::Hear);
  bus().AddListener(kKey, &b, &Ear::Hear);
  bus().AddListener(kKey, &a, &Ear::Hear);
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"a", "b", "a"})) << "a handler added twice runs twice";

  // Three removals that match nothing: two name the right owner with another method, the third the
  // right handler under another key. None may disturb the list or fail.
  bus().RemoveListener(kKey, &a, &Ear::Other);
  bus().RemoveListener(kKey, &b, &Ear::Other);
  bus().RemoveListener(kInner, &a, &Ear::Hear);
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"a", "b", "a"})) << "another method or key is another handler";

  // The handler of a stands first and third. Taking the last one leaves a, b; taking the first
  // would leave b, a.
  bus().RemoveListener(kKey, &a, &Ear::Hear);
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"a", "b"})) << "the last equal registration goes, not the first";
  bus().RemoveListener(kKey, &a, &Ear::Hear);
  bus().RemoveListener(kKey, &b, &Ear::Hear);
  EXPECT_EQ(bus().ListenerCount(kKey), 0u) << "removing the last handler removes the key";
  EXPECT_TRUE(EmitAndTake(kKey).empty());
  bus().RemoveListener(kKey, &b, &Ear::Hear);  // an absent key: nothing happens
}

TEST_F(EventMgrTest, DispatchRunsOverACopyOfTheList) {
  Ear& a = MakeEar("a");
  Ear& b = MakeEar("b");
  Ear& c = MakeEar("c");
  // a removes itself and b and adds c, all during the emit.
  a.react = [&](const std::any&) {
    bus().RemoveListener(kKey, &a, &Ear::Hear);
    bus().RemoveListener(kKey, &b, &Ear::Hear);
    bus().AddListener(kKey, &c, &Ear::Hear);
  };
  bus().AddListener(kKey, &a, &Ear::Hear);
  bus().AddListener(kKey, &b, &Ear::Hear);
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"a", "b"})) << "removed during the emit: still runs; added: does not";
  // Only c is left after the first emit. It is there once because a's reaction, which adds it, ran
  // once.
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"c"}));
}

TEST_F(EventMgrTest, ANestedEmitRunsCompletelyBeforeTheOuterGoesOn) {
  Ear& outer = MakeEar("outer");
  Ear& after = MakeEar("after");
  Ear& inner1 = MakeEar("inner1");
  Ear& inner2 = MakeEar("inner2");
  outer.react = [](const std::any&) { bus().Emit(kInner); };
  bus().AddListener(kKey, &outer, &Ear::Hear);
  bus().AddListener(kKey, &after, &Ear::Hear);
  bus().AddListener(kInner, &inner1, &Ear::Hear);
  bus().AddListener(kInner, &inner2, &Ear::Hear);
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"outer", "inner1", "inner2", "after"}));

  // An inner handler that removes the outer key's handlers does not cut the outer dispatch short.
  inner1.react = [&](const std::any&) {
    // The handler "after" is removed before its turn but still runs, because the outer dispatch
    // goes through its own copy. Once both emits have ended, the key has no handlers left.
    bus().RemoveListener(kKey, &after, &Ear::Hear);
    bus().RemoveListener(kKey, &outer, &Ear::Hear);
  };
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"outer", "inner1", "inner2", "after"}));
  EXPECT_EQ(bus().ListenerCount(kKey), 0u);
}

TEST_F(EventMgrTest, AThrowingHandlerStopsThatEmitAndTheExceptionReachesTheEmitter) {
  Ear& first = MakeEar("first");
  Ear& thrower = MakeEar("thrower");
  Ear& last = MakeEar("last");
  bool throwNow = true;
  thrower.react = [&](const std::any&) {
    // The exchange switches the flag off as it reads it, so the handler throws on its first call
    // only and the second emit can go through the whole list.
    if (std::exchange(throwNow, false)) throw std::runtime_error("boom");
  };
  for (Ear* ear : {&first, &thrower, &last}) bus().AddListener(kKey, ear, &Ear::Hear);

  // Clears the list and emits by hand, because an exception would leave EmitAndTake before it
  // returned what was heard.
  gHeard.clear();
  EXPECT_THROW(bus().Emit(kKey), std::runtime_error);
  EXPECT_EQ(gHeard, (Heard{"first", "thrower"}));
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"first", "thrower", "last"})) << "the next emit runs the whole list";
}

TEST_F(EventMgrTest, AHandlerWhoseOwnerIsDestroyedIsDroppedNeverCalled) {
  Ear& doomed = MakeEar("doomed");
  Ear& keeper = MakeEar("keeper");
  bus().AddListener(kKey, &doomed, &Ear::Hear);
  // A lambda names no owner by itself. The Ref passed with it ties it to doomed, so both
  // registrations must go when that component is destroyed.
  bus().AddListener(
      kKey, [](const std::string&, const std::any&) { gHeard.push_back("lambda"); }, Ref<Object>(&doomed));
  bus().AddListener(kKey, &keeper, &Ear::Hear);

  // The component lives until the Step below ends the frame, so an emit before that still reaches
  // both of its handlers.
  Destroy(doomed.gameObject());
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"doomed", "lambda", "keeper"})) << "live until the frame's end";
  Step();
  // The owner's memory is gone now: a call would be a use after free (the sanitizer build sees it).
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"keeper"}));
  EXPECT_EQ(bus().ListenerCount(kKey), 1u) << "dropped from the list, not only skipped";
}

TEST_F(EventMgrTest, PlainOwnersAndTokenLambdasAndAnEmptyBus) {
  EXPECT_TRUE(EmitAndTake(kKey).empty()) << "an emit with no listener does nothing";
  bus().init();

  PlainEar plain;
  bus().AddListener(kKey, &plain, &PlainEar::Hear);
  const ListenerToken first =
      bus().AddListener(kKey, [](const std::string&, const std::any&) { gHeard.push_back("first"); });
  const ListenerToken second =
      bus().AddListener(kKey, [](const std::string&, const std::any&) { gHeard.push_back("second"); });
  EXPECT_NE(first, second);
  Step(3);
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"plain:UIEvent_Test", "first", "second"})) << "plain owners never die";

  // Removing a token a second time, or removing token 0, has no effect. Were the token of a
  // removed handler matched again, the handler "second" could be lost.
  bus().RemoveListener(first);
  bus().RemoveListener(first);
  bus().RemoveListener(ListenerToken{0});
  bus().RemoveListener(kKey, &plain, &PlainEar::Hear);
  EXPECT_EQ(EmitAndTake(kKey), (Heard{"second"}));

  ExpectError("EventMgr::AddListener: an empty handler");
  // An empty handler is refused with an error and token 0, the same value that the removal above
  // accepts without effect.
  EXPECT_EQ(bus().AddListener(kKey, EventHandler{}), 0u);
}

TEST_F(EventMgrTest, ManyHandlersKeepTheirOrderThroughRemovalsAndSweeps) {
  // Enough handlers that emptied slots are swept several times on the way.
  std::vector<Ear*> ears;
  std::vector<ListenerToken> tokens;
  Heard expected;
  // Each round adds an ear and a lambda under kKey and the same ear under kInner. That makes 120
  // handlers on kKey in the order e0, t0, e1, t1 and so on, and 60 on kInner.
  for (int i = 0; i < 60; ++i) {
    Ear& ear = MakeEar("e" + std::to_string(i));
    ears.push_back(&ear);
    bus().AddListener(kKey, &ear, &Ear::Hear);
    const std::string lambdaTag = "t" + std::to_string(i);
    tokens.push_back(
        bus().AddListener(kKey, [lambdaTag](const std::string&, const std::any&) { gHeard.push_back(lambdaTag); }));
    bus().AddListener(kInner, &ear, &Ear::Hear);  // the same identity under another key
  }
  // Takes away 20 ears and 30 lambdas by two different routes, by owner and method and by token,
  // which leaves 70 of the 120 with gaps spread over the list.
  for (int i = 0; i < 60; ++i) {
    if (i % 3 == 0) bus().RemoveListener(kKey, ears[static_cast<std::size_t>(i)], &Ear::Hear);
    if (i % 2 == 0) bus().RemoveListener(tokens[static_cast<std::size_t>(i)]);
  }
  // Rebuilds the surviving order from the same two conditions: 0 leaves nothing, 1 leaves e1 and
  // t1, 2 leaves only e2 and 3 leaves only t3.
  for (int i = 0; i < 60; ++i) {
    if (i % 3 != 0) expected.push_back("e" + std::to_string(i));
    if (i % 2 != 0) expected.push_back("t" + std::to_string(i));
  }
  EXPECT_EQ(EmitAndTake(kKey), expected) << "registration order survives removals";
  EXPECT_EQ(EmitAndTake(kInner).size(), 60u) << "removals under one key leave the other alone";

  // Destroyed owners are dropped by the sweeps of later additions (each time the list has doubled),
  // even on a key never raised.
  for (int i = 0; i < 60; ++i) Destroy(ears[static_cast<std::size_t>(i)]->gameObject());
  Step();
  PlainEar plain;
  // Starting from 60 handlers of destroyed owners, 80 additions are enough to carry the list past
  // twice that size, 120, so a sweep comes due without an emit on this key.
  for (int i = 0; i < 80; ++i) bus().AddListener(kInner, &plain, &PlainEar::Hear);
  EXPECT_EQ(bus().ListenerCount(kInner), 80u) << "the handlers of destroyed owners were swept";
  for (int i = 0; i < 80; ++i) bus().RemoveListener(kInner, &plain, &PlainEar::Hear);
  EXPECT_EQ(bus().ListenerCount(kInner), 0u);
  // The even tokens were removed earlier, so these odd ones are the last lambdas. No emit on kKey
  // has run since the ears were destroyed, so the count of 0 does not depend on an emit to drop
  // their handlers.
  for (int i = 1; i < 60; i += 2) bus().RemoveListener(tokens[static_cast<std::size_t>(i)]);
  EXPECT_EQ(bus().ListenerCount(kKey), 0u) << "the lambdas were the last handlers of the key";
}

TEST_F(EventMgrTest, AKeyEmptiedAndFilledAgainKeepsOrderAndIdentity) {
  Ear& a = MakeEar("a");
  Ear& b = MakeEar("b");
  // Fills and empties the same key three times. Anything left over from one wave would show in the
  // next as an extra entry or a wrong order.
  for (int wave = 0; wave < 3; ++wave) {
    bus().AddListener(kKey, &a, &Ear::Hear);
    const ListenerToken token =
        bus().AddListener(kKey, [](const std::string&, const std::any&) { gHeard.push_back("t"); });
    bus().AddListener(kKey, &b, &Ear::Hear);
    bus().AddListener(kKey, &a, &Ear::Hear);  // equal to the first
    EXPECT_EQ(EmitAndTake(kKey), (Heard{"a", "t", "b", "a"})) << "wave " << wave;
    bus().RemoveListener(kKey, &a, &Ear::Hear);  // the last equal one
    // The a that remains is the one in front of the token lambda; had the first equal registration
    // gone, the result would be t, b, a.
    EXPECT_EQ(EmitAndTake(kKey), (Heard{"a", "t", "b"})) << "wave " << wave;
    bus().RemoveListener(token);
    bus().RemoveListener(token);  // a second time: nothing
    bus().RemoveListener(kKey, &a, &Ear::Hear);
    bus().RemoveListener(kKey, &b, &Ear::Hear);
    EXPECT_EQ(bus().ListenerCount(kKey), 0u) << "wave " << wave;
    EXPECT_TRUE(EmitAndTake(kKey).empty()) << "wave " << wave;
  }
}

TEST_F(EventMgrTest, PayloadsReachHandlersWithTheirExactType) {
  Ear& ear = MakeEar("ear");
  std::optional<std::string> text;
  // Points into the payload, which may be gone once Emit has returned. The test therefore compares
  // it with null only and never reads through it.
  const double* number = nullptr;
  ear.react = [&](const std::any& udata) {
    text = PayloadText(udata);
    number = PayloadAs<double>(udata);
  };
  bus().AddListener(kKey, &ear, &Ear::Hear);

  bus().Emit(kKey, "a literal");
  EXPECT_EQ(text, "a literal");
  ASSERT_NE(PayloadAs<std::string>(std::any(std::string("x"))), nullptr);

  // The value zero is chosen on purpose: a payload holding 0.0 is present, and only a null pointer
  // means absent. The int 0 below is absent for a double because no conversion is made.
  bus().Emit(kKey, 0.0);
  EXPECT_NE(number, nullptr);
  bus().Emit(kKey, 0);
  EXPECT_EQ(number, nullptr) << "an int is no double";
  bus().Emit(kKey);
  EXPECT_EQ(text, std::nullopt);
}

TEST_F(EventMgrTest, ArrayAndHandlePayloadsReadAsAbsentWhenWrong) {
  // An array payload is a vector of std::any, so each element keeps its own type; here an int, a
  // text and an element that holds nothing.
  const std::any array = std::vector<std::any>{1, std::string("186"), std::any{}};
  ASSERT_NE(PayloadAt<int>(array, 0), nullptr);
  EXPECT_EQ(*PayloadAt<int>(array, 0), 1);
  EXPECT_EQ(PayloadAt<double>(array, 0), nullptr) << "another type";
  EXPECT_EQ(PayloadAt<int>(array, 3), nullptr) << "past the end";
  EXPECT_EQ(PayloadAt<int>(std::any(1), 0), nullptr) << "not an array";
  // An element holding nothing is still an element: the pointer to it is not null, and has_value
  // tells that it is empty.
  ASSERT_NE(PayloadElement(array, 2), nullptr);
  EXPECT_FALSE(PayloadElement(array, 2)->has_value()) << "a none element";

  auto& target = CreateObject("slot");
  const std::any handle = Ref<GameObject>(&target);
  EXPECT_EQ(PayloadRef<GameObject>(handle), &target);
  // The payload holds a handle to a GameObject. Asking for a Transform gives null, although the
  // object has one, because the handle's type must match exactly.
  EXPECT_EQ(PayloadRef<Transform>(handle), nullptr) << "a handle of another type";
  // The payload keeps its Ref, but the Ref does not keep the object alive; after the Step the same
  // payload reads as null.
  Destroy(target);
  Step();
  EXPECT_EQ(PayloadRef<GameObject>(handle), nullptr) << "a destroyed target reads as absent";
}

TEST_F(EventMgrTest, TextOrIntegerPayloadsAcceptBoth) {
  // One payload is read by both readers: text is what PayloadTextOrInt must give, number what
  // PayloadIntOrText must give, and nullopt means absent.
  struct Case {
    const char* name;
    std::any payload;
    std::optional<std::string> text;
    std::optional<int> number;
  };
  // The text reader passes text on untouched, so " +7 " keeps its spaces, while the number reader
  // ignores them and accepts one sign, giving 7. It needs the whole text to be one integer that
  // fits an int, so 12a, +-1, the empty text and 99999999999 give nothing. A double is neither
  // text nor integer, so 3.0 is absent for both.
  const Case cases[] = {
      {"int", 186, "186", 186},
      {"negative int", -3, "-3", -3},
      {"text", std::string("186"), "186", 186},
      {"literal", static_cast<const char*>("3"), "3", 3},
      {"spaces and sign", std::string(" +7 "), " +7 ", 7},
      {"negative text", std::string("-4"), "-4", -4},
      {"trailing letters", std::string("12a"), "12a", std::nullopt},
      {"empty text", std::string(), "", std::nullopt},
      {"two signs", std::string("+-1"), "+-1", std::nullopt},
      {"too large", std::string("99999999999"), "99999999999", std::nullopt},
      {"a double", 3.0, std::nullopt, std::nullopt},
      {"none", std::any{}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PayloadTextOrInt(c.payload), c.text) << c.name;
    EXPECT_EQ(PayloadIntOrText(c.payload), c.number) << c.name;
  }
}

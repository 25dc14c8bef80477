// The order of delayed calls of several rates over many frames, against the
// rule itself: in each frame every call due by then runs, the earliest due
// first, ties in the order the calls were made; a cancelled one never again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Gives each call of a case to a host component of its own and logs name and time whenever one
// fires, for 40 frames. A small model then works out the same log from the delays, rates and
// cancels, using the frame times the engine really had. Both lists must match entry for entry, so
// an extra, missing or swapped run fails the test. The two halves have to treat start time and
// cancels alike, or they would differ for reasons that are not the engine's.
class Caller : public Component {};

struct Call {
  std::string name;
  double delay;
  double rate;             ///< 0: once
  // Frames count from 1, so -1 matches none of them. With 10, the last frame in which the call can
  // run is 9.
  int cancelAtFrame = -1;  ///< cancelled by name before that frame's step
};

struct OrderCase {
  const char* name;
  std::vector<Call> calls;  ///< made in this order, one host each
};

// Holds the time of the frame, not the due time, so two runs of one call within a frame give equal
// entries.
struct Ran {
  std::string name;
  std::int64_t frameTicks;
  friend bool operator==(const Ran&, const Ran&) = default;
};

void PrintTo(const Ran& r, std::ostream* os) { *os << r.name << "@" << r.frameTicks; }

class DelayedCallOrderTest : public TestWorld, public ::testing::WithParamInterface<OrderCase> {};

}  // namespace

TEST_P(DelayedCallOrderTest, CallsRunByDueTimeTiesInTheOrderMade) {
  constexpr int kFrames = 40;
  const OrderCase& c = GetParam();
  std::vector<Ran> ran;
  std::vector<Caller*> hosts;
  // Read before the first call is made and before any step, as the model counts every delay from
  // here.
  const std::int64_t start = Time::timeTicks();
  for (const Call& call : c.calls) {
    Caller& host = CreateObject(call.name).AddComponent<Caller>();
    hosts.push_back(&host);
    const std::string name = call.name;
    const auto log = [&ran, name] { ran.push_back({name, Time::timeTicks()}); };
    if (call.rate > 0) {
      host.InvokeRepeating(call.name, call.delay, call.rate, log);
    } else {
      host.Invoke(call.name, call.delay, log);
    }
  }
  std::vector<std::int64_t> frameTicks;
  for (int frame = 1; frame <= kFrames; ++frame) {
    for (std::size_t i = 0; i < c.calls.size(); ++i)
      if (c.calls[i].cancelAtFrame == frame) hosts[i]->CancelInvoke(c.calls[i].name);
    Step(1);
    // Time stands still between steps, so this is also the time the log lambda saw during the
    // frame.
    frameTicks.push_back(Time::timeTicks());
  }

  // The rule, one frame at a time, over the frames' own times.
  struct Pending {
    // Index into c.calls. The list is filled in this order, so it gives the order for ties too.
    std::size_t made;
    std::int64_t due;
    std::int64_t rate;
    bool live = true;
  };
  std::vector<Pending> pending;
  // A repeating rate is held at one tick or more, because a rate that came out as 0 ticks would be
  // taken for a one-time call below.
  for (std::size_t i = 0; i < c.calls.size(); ++i)
    pending.push_back({i, start + Time::SecondsToTicks(c.calls[i].delay),
                       c.calls[i].rate > 0 ? std::max<std::int64_t>(1, Time::SecondsToTicks(c.calls[i].rate)) : 0});
  std::vector<Ran> want;
  for (int frame = 1; frame <= kFrames; ++frame) {
    for (Pending& p : pending)
      if (c.calls[p.made].cancelAtFrame == frame) p.live = false;
    const std::int64_t now = frameTicks[static_cast<std::size_t>(frame - 1)];
    // Runs one call per turn and then searches again, since a repeat may be due once more in the
    // same frame, ahead of other calls.
    for (;;) {
      Pending* next = nullptr;
      for (Pending& p : pending)
        if (p.live && p.due <= now && (next == nullptr || p.due < next->due)) next = &p;  // ties: made first
      if (next == nullptr) break;
      want.push_back({c.calls[next->made].name, now});
      if (next->rate > 0) {
        // Counts on from the due time, not from now, so a late frame does not shift the rhythm.
        // With due 5, rate 10 and now 27, the call runs for 5, 15 and 25 and is next due at 35.
        next->due += next->rate;
      } else {
        next->live = false;
      }
    }
  }
  EXPECT_EQ(ran, want);
}

constexpr double kFrame = Time::kHeadlessFrame;

// The last argument turns the case name into part of the test name, so a name may hold only
// letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Rates, DelayedCallOrderTest,
    ::testing::Values(
        OrderCase{"three_rates_meeting", {{"every2", 0, 2 * kFrame}, {"every1", 0, kFrame}, {"every3", 0, 3 * kFrame}}},
        OrderCase{"made_later_runs_later_when_due_together",
                  {{"every3", 0, 3 * kFrame}, {"every1", 0, kFrame}, {"every2", kFrame, 2 * kFrame}}},
        OrderCase{"faster_than_a_frame_among_slower_ones",
                  {{"slow", 0, 4 * kFrame}, {"twice_a_frame", 0, kFrame / 2}, {"odd", 0.03, 0.07}}},
        OrderCase{"once_between_repeats",
                  {{"every1", 0, kFrame}, {"once", 5 * kFrame, 0}, {"every5", 0, 5 * kFrame}, {"once_at_0", 0, 0}}},
        OrderCase{"cancelled_in_its_lane",
                  {{"every1", 0, kFrame, 10}, {"every2", 0, 2 * kFrame}, {"every1b", 0, kFrame, 25}}},
        OrderCase{"more_rates_than_lanes",
                  {{"r1", 0, kFrame},
                   {"r2", 0, 2 * kFrame},
                   {"r3", 0, 3 * kFrame},
                   {"r4", 0, 4 * kFrame},
                   {"r5", 0, 5 * kFrame},
                   {"r6", 0, 6 * kFrame},
                   {"r7", 0, 7 * kFrame},
                   {"r8", 0, 8 * kFrame},
                   {"r9", 0, 9 * kFrame},
                   {"r10", 0, 10 * kFrame},
                   {"r1b", 0.004, kFrame}}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

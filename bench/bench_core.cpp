// Growth of the engine core's per-frame costs: each case runs at N = 100 and
// N = 3,000 and reports its cost per item ("per_item"). Linear means the cost
// per item at 3,000 is at most 1.5 times that at 100; a long wait costs nothing
// per frame, whatever N.
#include <benchmark/benchmark.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "shell/EventMgr.h"

namespace {

using namespace engine;
using bench::StartWorld;

// Carries the routines, delayed calls, tweens and listeners of the cases below. OnEvent serves as
// a method handler to register; the bus case raises no event, so it measures registration alone.
class Host : public Component {
 public:
  void OnEvent(const std::string&, const std::any&) { ++calls; }
  long calls = 0;
};

// The clock moves by the same step that the frame is given, so waits and frame time stay in
// agreement.
void Frame(ManualClock& clock) {
  clock.Advance(Time::kHeadlessFrame);
  Engine::Frame(Time::kHeadlessFrame);
}

/// Cost per item: the time of an iteration divided by `items`.
void PerItem(benchmark::State& state, double items) {
  // The library multiplies items by the iterations, divides by the time and inverts the result.
  // With 100 items, 1,000 iterations taking 0.5 s give 0.5 / 100,000 = 5 us per item.
  state.counters["per_item"] =
      benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each host sits on an object of its own in the scene. The pointers own nothing and must not be
// used after a Destroy or Engine::Reset.
std::vector<Host*> MakeHosts(int n) {
  std::vector<Host*> hosts;
  hosts.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) hosts.push_back(&CreateObject("Host").AddComponent<Host>());
  return hosts;
}

// Never finishes by itself, so the counter behind the pointer must outlive the routine; the caller
// resets the engine while its counter is still in scope.
Routine EveryFrame(long* ticks) {
  for (;;) {
    co_await WaitNextFrame{};
    ++*ticks;
  }
}

// Waits again after each wake-up, so the number of waiting routines stays at N however many frames
// a run takes.
Routine LongWait() {
  for (;;) co_await WaitSeconds{1000.0};
}

void BM_RoutinesResumingEveryFrame(benchmark::State& state) {
  auto clock = StartWorld();
  const int n = static_cast<int>(state.range(0));
  long ticks = 0;
  for (Host* h : MakeHosts(n)) h->StartRoutine(EveryFrame(&ticks));
  // Untimed, so that the first frame of the new hosts and routines stays out of the measurement.
  Frame(*clock);
  for (auto _ : state) Frame(*clock);
  PerItem(state, n);
  Engine::Reset();
}

void BM_LongWaits(benchmark::State& state) {
  auto clock = StartWorld();
  const int n = static_cast<int>(state.range(0));
  // One host holds all N routines: only the number of waits grows between the two sizes, not the
  // number of objects.
  for (Host* h : MakeHosts(1)) {
    for (int i = 0; i < n; ++i) h->StartRoutine(LongWait());
  }
  Frame(*clock);
  for (auto _ : state) Frame(*clock);
  state.SetLabel(std::to_string(n) + " routines waiting 1,000 s; the frame should not grow with them");
  // A flat frame cost shows here as a falling figure: a 3 us frame gives 30 ns per item at N = 100
  // and 1 ns at N = 3,000.
  PerItem(state, n);
  Engine::Reset();
}

void BM_RepeatingCallsDueEveryFrame(benchmark::State& state) {
  auto clock = StartWorld();
  const int n = static_cast<int>(state.range(0));
  long calls = 0;
  for (Host* h : MakeHosts(n)) h->InvokeRepeating("Tick", 0, Time::kHeadlessFrame, [&calls] { ++calls; });
  Frame(*clock);
  // Leaves out the calls made by the untimed frame, since the figures below cover the timed frames
  // only.
  const long before = calls;
  for (auto _ : state) Frame(*clock);
  // Per call that ran: a frame runs at most 1,000 delayed calls.
  state.counters["per_item"] = benchmark::Counter(static_cast<double>(calls - before),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // With N = 3,000 the frame limit keeps this at 1,000 or less, which is why the cost above is
  // divided by the calls that ran and not by N.
  state.counters["calls_a_frame"] = static_cast<double>(calls - before) / static_cast<double>(state.iterations());
  Engine::Reset();
}

void BM_BusListenersAddRemove(benchmark::State& state) {
  StartWorld();
  const int n = static_cast<int>(state.range(0));
  std::vector<Host*> hosts = MakeHosts(n);
  EventMgr& bus = EventMgr::Instance();
  std::vector<ListenerToken> tokens(static_cast<std::size_t>(n));
  const std::string keys[] = {"Bench_A", "Bench_B", "Bench_C", "Bench_D"};
  for (auto _ : state) {
    // half method handlers, half lambda handlers with tokens, over a few keys
    for (int i = 0; i < n; ++i) {
      // Even indexes take method handlers, so Bench_A and Bench_C hold only those, and Bench_B and
      // Bench_D only lambdas. At N = 3,000 each key reaches 750 listeners before the first
      // removal.
      const std::string& key = keys[i % 4];
      if (i % 2 == 0) {
        bus.AddListener(key, hosts[static_cast<std::size_t>(i)], &Host::OnEvent);
      } else {
        tokens[static_cast<std::size_t>(i)] = bus.AddListener(key, [](const std::string&, const std::any&) {});
      }
    }
    // Removal runs in the order of adding, oldest first. A method handler is named again by key,
    // host and method; a lambda can only be named by the token kept from its adding.
    for (int i = 0; i < n; ++i) {
      if (i % 2 == 0) {
        bus.RemoveListener(keys[i % 4], hosts[static_cast<std::size_t>(i)], &Host::OnEvent);
      } else {
        bus.RemoveListener(tokens[static_cast<std::size_t>(i)]);
      }
    }
  }
  // One item is a listener's adding and removal together.
  PerItem(state, n);
  Engine::Reset();
}

void BM_DestroyInOneFrame(benchmark::State& state) {
  auto clock = StartWorld();
  const int n = static_cast<int>(state.range(0));
  // A standing scene the destroyed objects sit among.
  for (Host* h : MakeHosts(n)) h->InvokeRepeating("Stay", 1000, 1000, [] {});
  long ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Host*> doomed = MakeHosts(n);
    for (Host* h : doomed) {
      h->StartRoutine(LongWait());
      h->Invoke("Later", 1000, [&ticks] { ++ticks; });
    }
    // Lets the doomed hosts go through a frame first, so the timed part destroys objects with a
    // routine and a delayed call still pending.
    Frame(*clock);
    state.ResumeTiming();
    // Both the Destroy calls and the frame after them are timed, so the cost counts whichever of
    // the two does the work.
    for (Host* h : doomed) Destroy(h->gameObject());
    Frame(*clock);
  }
  PerItem(state, n);
  Engine::Reset();
}

/// N children of one parent that stays, destroyed in one frame: each leaves the
/// parent's sibling list, which must not cost the length of the list.
void BM_DestroyChildrenOfOneParent(benchmark::State& state) {
  auto clock = StartWorld();
  const int n = static_cast<int>(state.range(0));
  GameObject& parent = CreateObject("Parent");
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<GameObject*> doomed;
    doomed.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) doomed.push_back(&CreateObject("Child", &parent.transform()));
    Frame(*clock);
    state.ResumeTiming();
    for (GameObject* o : doomed) Destroy(*o);
    Frame(*clock);
  }
  PerItem(state, n);
  Engine::Reset();
}

void BM_TweensEveryFrame(benchmark::State& state) {
  auto clock = StartWorld();
  const int n = static_cast<int>(state.range(0));
  // Endless loops keep all N tweens running however many frames are timed; a plain one-second
  // tween would end and leave later frames with nothing to do.
  for (Host* h : MakeHosts(n)) DOScale(h->transform(), 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  Frame(*clock);
  for (auto _ : state) Frame(*clock);
  PerItem(state, n);
  Engine::Reset();
}

void BM_GetComponent(benchmark::State& state) {
  StartWorld();
  const int n = static_cast<int>(state.range(0));
  std::vector<GameObject*> objects;
  for (Host* h : MakeHosts(n)) objects.push_back(&h->gameObject());
  long found = 0;
  for (auto _ : state) {
    for (GameObject* o : objects) found += o->GetComponent<Host>() != nullptr;
    // Makes the count observable, so the compiler cannot drop the lookups as unused.
    benchmark::DoNotOptimize(found);
  }
  PerItem(state, n);
  Engine::Reset();
}

// A case registered here must read N from state.range(0) and report "per_item", or its two sizes
// cannot be compared.
#define GROWTH(bm) BENCHMARK(bm)->Arg(100)->Arg(3000)->Unit(benchmark::kMicrosecond)
GROWTH(BM_RoutinesResumingEveryFrame);
GROWTH(BM_LongWaits);
GROWTH(BM_RepeatingCallsDueEveryFrame);
GROWTH(BM_BusListenersAddRemove);
GROWTH(BM_DestroyInOneFrame);
GROWTH(BM_DestroyChildrenOfOneParent);
GROWTH(BM_TweensEveryFrame);
GROWTH(BM_GetComponent);

}  // namespace

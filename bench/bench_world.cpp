// The world services' cost per frame: navigation agents walking over a carved
// floor, and rigid bodies crossing triggers in the fixed step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

using namespace engine;

/// A fixed sequence of numbers, so every run walks the same ways.
struct Lcg {
  std::uint32_t state = 12345;
  float Next(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

std::shared_ptr<ManualClock> StartWorld() {
  Engine::Reset();
  Log::SetEcho(false);
  auto clock = std::make_shared<ManualClock>();
  Time::SetClock(clock);
  return clock;
}

/// Picks a new destination whenever its agent has arrived.
class Wanderer : public Component {
 public:
  void OnFrame() override {
    auto* agent = GetComponent<NavMeshAgent>();
    if (agent->pathPending() || (agent->hasPath() && agent->remainingDistance() > 0.5f)) return;
    agent->SetDestination({rng->Next(-48, 48), 0, rng->Next(-48, 48)});
    ++trips;
  }
  Lcg* rng = nullptr;
  long trips = 0;
};

void BM_AgentsWalking(benchmark::State& state) {
  auto clock = StartWorld();
  const int agents = static_cast<int>(state.range(0));
  const int obstacles = static_cast<int>(state.range(1));
  Lcg rng;
  auto& ground = CreateObject("Ground");
  ground.transform().SetLocalScale({100, 1, 100});
  ground.AddComponent<NavMeshSource>();
  for (int i = 0; i < obstacles; ++i) {
    auto& o = CreateObject("Obstacle");
    o.transform().SetPosition({rng.Next(-45, 45), 0, rng.Next(-45, 45)});
    o.transform().SetLocalScale({rng.Next(1, 4), 2, rng.Next(1, 4)});
    o.AddComponent<NavMeshObstacle>().carving = true;
  }
  std::vector<Wanderer*> wanderers;
  for (int i = 0; i < agents; ++i) {
    auto& o = CreateObject("Agent");
    Vector3 at;
    do at = {rng.Next(-48, 48), 0, rng.Next(-48, 48)};
    while (!NavMesh::IsWalkable(at));
    o.transform().SetPosition(at);
    o.AddComponent<NavMeshAgent>().speed = 4;
    auto& w = o.AddComponent<Wanderer>();
    w.rng = &rng;
    wanderers.push_back(&w);
  }
  for (auto _ : state) {
    clock->Advance(Time::kHeadlessFrame);
    Engine::Frame(Time::kHeadlessFrame);
  }
  long trips = 0;
  for (const Wanderer* w : wanderers) trips += w->trips;
  state.counters["trips"] = static_cast<double>(trips);
  state.SetLabel(std::to_string(agents) + " agents, " + std::to_string(obstacles) + " obstacles");
  Engine::Reset();
}

/// Turns its body round at the edge of the field.
class Bouncer : public Component {
 public:
  void OnFixedStep() override {
    auto* body = GetComponent<Rigidbody>();
    const Vector3 p = transform().position();
    if ((p.x > 40 && body->velocity.x > 0) || (p.x < -40 && body->velocity.x < 0)) body->velocity.x = -body->velocity.x;
    if ((p.z > 40 && body->velocity.z > 0) || (p.z < -40 && body->velocity.z < 0)) body->velocity.z = -body->velocity.z;
  }
  void OnContactBegin(Collider&) override { ++contacts; }
  long contacts = 0;
};

void BM_ContactsInFixedStep(benchmark::State& state) {
  auto clock = StartWorld();
  const int colliders = static_cast<int>(state.range(0));
  Lcg rng;
  std::vector<Bouncer*> bouncers;
  for (int i = 0; i < colliders; ++i) {
    auto& o = CreateObject(i % 2 == 0 ? "Trigger" : "Body");
    o.transform().SetPosition({rng.Next(-40, 40), 0, rng.Next(-40, 40)});
    if (i % 2 == 0) {
      auto& box = o.AddComponent<BoxCollider>();
      box.size = {3, 3, 3};
      box.isTrigger = true;
    } else {
      o.AddComponent<CapsuleCollider>();
      o.AddComponent<Rigidbody>().velocity = {rng.Next(-6, 6), 0, rng.Next(-6, 6)};
      bouncers.push_back(&o.AddComponent<Bouncer>());
    }
  }
  // One fixed step a frame.
  const double frame = 0.02;
  for (auto _ : state) {
    clock->Advance(frame);
    Engine::Frame(frame);
  }
  long contacts = 0;
  for (const Bouncer* b : bouncers) contacts += b->contacts;
  state.counters["begins"] = static_cast<double>(contacts);
  state.SetLabel(std::to_string(colliders) + " colliders, half of them moving bodies");
  Engine::Reset();
}

BENCHMARK(BM_AgentsWalking)->Args({300, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactsInFixedStep)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

// The fixed step's physics at constant density: the floor grows with the
// number of colliders, so every collider meets about as many others at any N.
// The cost per collider must stay flat from N = 100 to N = 3,000.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

using namespace engine;
using bench::Lcg;

constexpr float kAreaPerCollider = 16.0f;  ///< square world units of floor for each collider

struct Walker {
  Transform* transform;
  Rigidbody* body;
  Vector3 home;
  float phase;
};

/// Half the colliders are walkers (capsule bodies: a third pushed by velocity,
/// the rest moved by their transform as navigation does), half are facilities
/// (trigger boxes, one in five solid). Every walker circles its home, crossing
/// the triggers near it.
std::vector<Walker> BuildFloor(int colliders) {
  Engine::Reset();
  Log::SetEcho(false);
  Time::SetClock(std::make_shared<ManualClock>());
  Lcg rng;
  const float side = std::sqrt(kAreaPerCollider * static_cast<float>(colliders));
  const int facilities = colliders / 2;
  for (int i = 0; i < facilities; ++i) {
    auto& o = CreateObject("Facility");
    o.transform().SetPosition({rng.Next(0, side), 0, rng.Next(0, side)});
    auto& box = o.AddComponent<BoxCollider>();
    box.size = {rng.Next(1, 3), 2, rng.Next(1, 3)};
    box.isTrigger = i % 5 != 0;
  }
  std::vector<Walker> walkers;
  for (int i = facilities; i < colliders; ++i) {
    auto& o = CreateObject("Walker");
    const Vector3 home(rng.Next(0, side), 1, rng.Next(0, side));
    o.transform().SetPosition(home);
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2;
    auto& body = o.AddComponent<Rigidbody>();
    body.isKinematic = i % 3 != 0;
    walkers.push_back({&o.transform(), &body, home, rng.Next(0, 6.28f)});
  }
  Engine::Frame(Time::kHeadlessFrame);  // every collider starts
  return walkers;
}

void Walk(std::vector<Walker>& walkers, int step) {
  const float t = static_cast<float>(step) * 0.02f;
  for (Walker& w : walkers) {
    const float a = w.phase + t;
    if (w.body->isKinematic) {
      w.transform->SetPosition(w.home + Vector3(std::cos(a), 0, std::sin(a)) * 2.0f);
    } else {
      w.body->velocity = Vector3(-std::sin(a), 0, std::cos(a)) * 2.0f;
    }
  }
}

/// One fixed step of physics (bodies, then contacts) per iteration.
void BM_CollidersAtConstantDensity(benchmark::State& state) {
  const int colliders = static_cast<int>(state.range(0));
  std::vector<Walker> walkers = BuildFloor(colliders);
  int step = 0;
  for (auto _ : state) {
    Walk(walkers, ++step);
    Physics::Step();
  }
  state.counters["per_collider"] =
      benchmark::Counter(static_cast<double>(colliders),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(std::to_string(colliders) + " colliders");
  Engine::Reset();
}

BENCHMARK(BM_CollidersAtConstantDensity)->Arg(100)->Arg(270)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Gold pickups lying on a floor while the avatar walks nearby: every pickup
// tests its distance to the avatar each frame (the magnet), none in reach.
// Target: one frame with 20 pickups lying at most 2 us; the empty frame is
// the baseline the pickups add to.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchWorld.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "world/BigGold.h"
#include "world/BigGoldMgr.h"
#include "world/Role.h"

namespace {

using namespace engine;

constexpr int kFloor = 1;

void BM_PickupsLyingWithTheMagnet(benchmark::State& state) {
  const int pickups = static_cast<int>(state.range(0));
  auto clock = bench::StartWorld();
  Resources::SetRoot(Resources::DefaultRoot());
  GameObject& avatar = CreateObject("Players");
  avatar.SetTag("Player");
  avatar.transform().SetPosition({0, 1.45f, -25});
  avatar.AddComponent<CapsuleCollider>();
  avatar.AddComponent<Rigidbody>().isKinematic = true;
  avatar.AddComponent<Role>();
  bench::Lcg rng;
  for (int i = 0; i < pickups; ++i)
    BigGoldMgr::Instance().ResertAddGold({rng.Next(-6, 6), 0.2f, rng.Next(-6, 6)}, i + 1, kFloor, 300);
  // started, and the avatar taken
  for (int i = 0; i < 3; ++i) {
    clock->Advance(Time::kHeadlessFrame);
    Engine::Frame(Time::kHeadlessFrame);
  }
  if (BigGoldMgr::Instance().LyingCount(kFloor) != pickups) state.SkipWithError("the pickups are not lying");
  int frame = 0;
  for (auto _ : state) {
    // the avatar strolls to and fro, never within the magnet's 15 units
    avatar.transform().SetPosition({static_cast<float>(frame % 40) * 0.1f, 1.45f, -25});
    ++frame;
    clock->Advance(Time::kHeadlessFrame);
    Engine::Frame(Time::kHeadlessFrame);
  }
  if (BigGoldMgr::Instance().LyingCount(kFloor) != pickups) state.SkipWithError("a pickup was collected");
  state.SetLabel(std::to_string(pickups) + " pickups lying");
  Engine::Reset();
}

BENCHMARK(BM_PickupsLyingWithTheMagnet)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

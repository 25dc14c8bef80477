// One frame of the avatar and the follow camera alone on a walkable floor: the
// avatar made from its real template, walking by the joystick or navigating
// back and forth between two points, the camera following it. Their share of
// the frame budget of the avatar, camera and open popup (5 us).
#include <benchmark/benchmark.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shell/EventMgr.h"
#include "shell/UIEventConst.h"
#include "world/Role.h"
#include "world/RoleCamera.h"

namespace {

constexpr int kTurnEvery = 90;  ///< joystick frames between quarter turns, so the walk circles on the floor

struct AvatarWorld {
  std::shared_ptr<engine::ManualClock> clock;
  Role* avatar = nullptr;
  engine::Transform* ends[2] = {nullptr, nullptr};  ///< the navigation's two ends
};

void Frame(AvatarWorld& world) {
  world.clock->Advance(engine::Time::kHeadlessFrame);
  engine::Engine::Frame(engine::Time::kHeadlessFrame);
}

AvatarWorld Build() {
  AvatarWorld world;
  world.clock = bench::StartWorld();
  engine::Resources::SetRoot(std::string(SCHOOL_SOURCE_DIR) + "/assets");
  engine::GameObject& ground = engine::CreateObject("Ground");
  ground.transform().SetLocalScale({60, 1, 60});
  ground.AddComponent<engine::NavMeshSource>();
  engine::GameObject& lens = engine::CreateObject("Main Camera");
  lens.AddComponent<engine::Camera>();
  lens.AddComponent<RoleCamera>();
  engine::GameObject* body = engine::Instantiate("AssetsPackage/Charactors/Players");
  world.avatar = body != nullptr ? body->GetComponent<Role>() : nullptr;
  for (int i = 0; i < 2; ++i) {
    world.ends[i] = &engine::CreateObject("End").transform();
    world.ends[i]->SetPosition({i == 0 ? -20.0f : 20.0f, 0, 5});
  }
  for (int i = 0; i < 3; ++i) Frame(world);  // everything starts
  return world;
}

void BM_AvatarAndCameraFrame(benchmark::State& state) {
  const bool navigating = state.range(0) != 0;
  AvatarWorld world = Build();
  Role* avatar = world.avatar;
  if (avatar == nullptr) {
    state.SkipWithError("no avatar template");
    return;
  }
  const engine::Vector2 turns[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  int frame = 0, end = 0;
  for (auto _ : state) {
    if (navigating) {
      if (avatar->state == 0) avatar->SetNav(world.ends[end ^= 1]);
    } else if (frame % kTurnEvery == 0) {
      EventMgr::Instance().Emit(UIEventConst::UIEvent_CtrlRoleMove,
                                std::vector<std::any>{turns[(frame / kTurnEvery) % 4], 1.0f});
    }
    ++frame;
    Frame(world);
  }
  state.SetLabel(navigating ? "navigating" : "joystick");
  engine::Engine::Reset();
}

BENCHMARK(BM_AvatarAndCameraFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

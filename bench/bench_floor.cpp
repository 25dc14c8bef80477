// The busiest floor, built from engine parts only: one frame per iteration.
//   120 walking agents with capsule bodies, 150 facility triggers (50 of them
//   carving the walkable area), 300 UI widgets (loose on the canvas, or in
//   layout groups), and the floor's routines, tweens and repeating calls.
// Targets: 50 us a frame with nothing changing in the UI (either layout), 60 us
// when 10 widgets change text or size in the frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace {

using namespace engine;
using bench::Lcg;

/// A student: walks to a new spot whenever it has arrived.
class Walker : public Component {
 public:
  void OnFrame() override {
    auto* agent = GetComponent<NavMeshAgent>();
    if (agent->pathPending() || (agent->hasPath() && agent->remainingDistance() > 0.5f)) return;
    agent->SetDestination({rng->Next(-28, 28), 0, rng->Next(-28, 28)});
  }
  void OnContactBegin(Collider&) override { ++contacts; }
  Lcg* rng = nullptr;
  long contacts = 0;
};

/// A facility's office: hosts its routine and its repeating call.
class Office : public Component {};

/// A facility's routine: wakes twice a second, as income ticks do.
Routine Income(long* ticks) {
  for (;;) {
    co_await WaitSeconds{0.5};
    ++*ticks;
  }
}

struct Floor {
  std::shared_ptr<ManualClock> clock;
  Lcg rng;
  long ticks = 0;
  std::vector<Text*> texts;
  std::vector<RectTransform*> rects;
};

void AddWidget(Floor& f, Transform& parent, int i) {
  GameObject& o = Scene::Get().CreateObjectWith<RectTransform>("Widget" + std::to_string(i), &parent);
  auto* rect = static_cast<RectTransform*>(&o.transform());
  rect->SetSizeDelta({120, 30});
  rect->SetAnchoredPosition({static_cast<float>(i % 10) * 130, static_cast<float>(i / 10) * 35});
  if (i % 2 == 0) {
    auto& text = o.AddComponent<Text>();
    text.text = "Gold " + std::to_string(i);
    f.texts.push_back(&text);
  } else {
    o.AddComponent<Image>();
  }
  f.rects.push_back(rect);
}

void BuildUi(Floor& f, bool inGroups) {
  GameObject& canvasObject = Scene::Get().CreateObjectWith<RectTransform>("Canvas");
  canvasObject.AddComponent<Canvas>();
  Transform& canvas = canvasObject.transform();
  if (!inGroups) {
    for (int i = 0; i < 300; ++i) AddWidget(f, canvas, i);
    return;
  }
  // 30 panels of a vertical list of 5 rows, each a horizontal row of 2 widgets.
  int i = 0;
  for (int p = 0; p < 30; ++p) {
    GameObject& panel = Scene::Get().CreateObjectWith<RectTransform>("Panel" + std::to_string(p), &canvas);
    static_cast<RectTransform&>(panel.transform()).SetSizeDelta({300, 200});
    panel.AddComponent<VerticalLayoutGroup>().spacing = 4;
    for (int r = 0; r < 5; ++r) {
      GameObject& row = Scene::Get().CreateObjectWith<RectTransform>("Row" + std::to_string(r), &panel.transform());
      static_cast<RectTransform&>(row.transform()).SetSizeDelta({300, 34});
      row.AddComponent<HorizontalLayoutGroup>().spacing = 2;
      for (int w = 0; w < 2; ++w) AddWidget(f, row.transform(), i++);
    }
  }
}

void BuildWorld(Floor& f) {
  auto& ground = CreateObject("Ground");
  ground.transform().SetLocalScale({60, 1, 60});
  ground.AddComponent<NavMeshSource>();
  for (int i = 0; i < 150; ++i) {
    auto& o = CreateObject("Facility");
    o.transform().SetPosition({f.rng.Next(-27, 27), 0, f.rng.Next(-27, 27)});
    auto& box = o.AddComponent<BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    if (i < 50) {
      o.transform().SetLocalScale({1.5f, 1, 1.5f});
      o.AddComponent<NavMeshObstacle>().carving = true;
    }
  }
  for (int i = 0; i < 120; ++i) {
    auto& o = CreateObject("Student");
    Vector3 at;
    do at = {f.rng.Next(-28, 28), 0, f.rng.Next(-28, 28)};
    while (!NavMesh::IsWalkable(at));
    o.transform().SetPosition(at);
    o.AddComponent<NavMeshAgent>().speed = 3;
    o.AddComponent<CapsuleCollider>();
    o.AddComponent<Rigidbody>().isKinematic = true;
    o.AddComponent<Walker>().rng = &f.rng;
  }
}

void BuildServices(Floor& f) {
  // routines, tweens and repeating calls of the floor's facilities
  auto& host = CreateObject("Services");
  for (int i = 0; i < 40; ++i) {
    auto& c = host.AddComponent<Office>();
    c.StartRoutine(Income(&f.ticks));
    c.InvokeRepeating("Tick", 0.25, 0.25 + 0.01 * i, [&f] { ++f.ticks; });
  }
  for (int i = 0; i < 40; ++i) {
    auto& o = CreateObject("Bobber");
    DOScale(o.transform(), 1.2f, 0.5f + 0.01f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo);
  }
}

std::unique_ptr<Floor> BuildFloor(bool inGroups) {
  Engine::Reset();
  Log::SetEcho(false);
  auto f = std::make_unique<Floor>();
  f->clock = std::make_shared<ManualClock>();
  Time::SetClock(f->clock);
  BuildWorld(*f);
  BuildUi(*f, inGroups);
  BuildServices(*f);
  for (int i = 0; i < 10; ++i) {  // everything has started and settled
    f->clock->Advance(Time::kHeadlessFrame);
    Engine::Frame(Time::kHeadlessFrame);
  }
  return f;
}

void BM_BusiestFloor(benchmark::State& state) {
  const bool inGroups = state.range(0) != 0;
  const bool changing = state.range(1) != 0;
  auto f = BuildFloor(inGroups);
  int frame = 0;
  for (auto _ : state) {
    if (changing) {
      // 10 widgets change: five texts, five sizes
      for (int k = 0; k < 5; ++k) {
        f->texts[(frame * 5 + k) % f->texts.size()]->text = "Gold " + std::to_string(frame * 7 + k);
        f->rects[(frame * 5 + k * 13) % f->rects.size()]->SetSizeDelta({120.0f + static_cast<float>(frame % 9), 30});
      }
    }
    ++frame;
    f->clock->Advance(Time::kHeadlessFrame);
    Engine::Frame(Time::kHeadlessFrame);
  }
  state.SetLabel(std::string(inGroups ? "widgets in layout groups" : "widgets loose") +
                 (changing ? ", 10 change a frame" : ", UI still"));
  Engine::Reset();
}

BENCHMARK(BM_BusiestFloor)
    ->ArgNames({"groups", "changing"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

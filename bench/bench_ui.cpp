// The UI's per-frame passes over N widgets, flat or inside layout groups: a
// frame in which nothing changes, one in which 10 widgets change text or size,
// and a frame with a finger held on the screen (the pointer's hit test).
// A frame with nothing changing should cost next to nothing at any N; the
// others should not grow with N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Ui.h"

namespace {

using namespace engine;

constexpr int kPerRow = 10;  ///< widgets in a panel (a row of a list)

enum class Shape { Flat, Grouped };

RectTransform& Rect(GameObject& o) { return static_cast<RectTransform&>(o.transform()); }

GameObject& Box(const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
  GameObject& o = Scene::Get().CreateObjectWith<RectTransform>(name, &parent);
  Rect(o).SetAnchoredPosition(position);
  Rect(o).SetSizeDelta(size);
  return o;
}

struct Widgets {
  std::vector<Text*> texts;
  std::vector<RectTransform*> boxes;
};

/// A portrait canvas with N widgets in rows of ten, every other one an image,
/// the rest texts. Flat: each row a plain panel. Grouped: the rows are
/// horizontal layout groups inside a scroll view's vertical list that fits
/// its height to them.
Widgets BuildUi(int widgets, Shape shape) {
  Engine::Reset();
  Log::SetEcho(false);
  Time::SetClock(std::make_shared<ManualClock>());
  Screen::SetResolution(1080, 1920);
  GameObject& canvasObject = Scene::Get().CreateObjectWith<RectTransform>("Canvas");
  canvasObject.AddComponent<Canvas>().referenceResolution = {1080, 1920};

  Transform* rowsParent = &canvasObject.transform();
  if (shape == Shape::Grouped) {
    GameObject& view = Box("Scroll", canvasObject.transform(), {0, 0}, {1000, 1600});
    GameObject& content = Box("Content", view.transform(), {0, 0}, {1000, 0});
    auto& list = content.AddComponent<VerticalLayoutGroup>();
    list.spacing = 4;
    list.childControlWidth = true;
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &Rect(content);
    scroll.horizontal = false;
    rowsParent = &content.transform();
  }

  Widgets out;
  const int rows = (widgets + kPerRow - 1) / kPerRow;
  for (int r = 0; r < rows; ++r) {
    GameObject& row =
        Box("Row" + std::to_string(r), *rowsParent, {0, static_cast<float>(r % 20) * 80 - 800}, {1000, 80});
    row.AddComponent<Image>();
    if (shape == Shape::Grouped) {
      auto& group = row.AddComponent<HorizontalLayoutGroup>();
      group.spacing = 2;
      group.padding.left = 4;
      group.childAlignment = TextAnchor::MiddleLeft;
    }
    for (int c = 0; c < kPerRow && r * kPerRow + c < widgets; ++c) {
      GameObject& cell =
          Box("Cell" + std::to_string(c), row.transform(), {static_cast<float>(c) * 100 - 450, 0}, {90, 70});
      out.boxes.push_back(&Rect(cell));
      if (c % 2 == 0) {
        cell.AddComponent<Image>();
        out.texts.push_back(nullptr);
      } else {
        auto& text = cell.AddComponent<Text>();
        text.text = "Lv." + std::to_string(c);
        out.texts.push_back(&text);
      }
    }
  }
  Engine::Frame(Time::kHeadlessFrame);  // everything starts and is laid out once
  return out;
}

void Report(benchmark::State& state, int widgets, const char* what) {
  state.counters["per_widget"] =
      benchmark::Counter(static_cast<double>(widgets),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(std::to_string(widgets) + " widgets, " + what);
  Engine::Reset();
}

/// The step-6 pass of a frame in which nothing changed.
void BM_UiFrameNothingChanges(benchmark::State& state) {
  const int widgets = static_cast<int>(state.range(0));
  const auto shape = static_cast<Shape>(state.range(1));
  BuildUi(widgets, shape);
  for (auto _ : state) Ui::Refresh();
  Report(state, widgets, shape == Shape::Grouped ? "in layout groups" : "flat");
}

/// The same pass after 10 widgets spread over the UI changed: five texts, five sizes.
void BM_UiFrameTenWidgetsChange(benchmark::State& state) {
  const int widgets = static_cast<int>(state.range(0));
  const auto shape = static_cast<Shape>(state.range(1));
  Widgets w = BuildUi(widgets, shape);
  const std::string labels[2] = {"Lv.1", "Lv.22"};
  const int stride = widgets / 10;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int k = 0; k < 10; ++k) {
      const int i = k * stride;
      if (k % 2 == 1) {
        Text* text = w.texts[static_cast<std::size_t>(i | 1)];
        text->text = labels[frame % 2];
      } else {
        w.boxes[static_cast<std::size_t>(i)]->SetSizeDelta({90.0f + static_cast<float>(frame % 2) * 10, 70});
      }
    }
    Ui::Refresh();
  }
  Report(state, widgets, shape == Shape::Grouped ? "in layout groups" : "flat");
}

/// A finger held on the screen: the topmost pointer target under it, once a frame.
void BM_UiPointerHeld(benchmark::State& state) {
  const int widgets = static_cast<int>(state.range(0));
  const auto shape = static_cast<Shape>(state.range(1));
  BuildUi(widgets, shape);
  for (auto _ : state) benchmark::DoNotOptimize(Ui::RaycastAt({540, 960}));
  Report(state, widgets, shape == Shape::Grouped ? "in layout groups" : "flat");
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int shape : {0, 1})
    for (int widgets : {100, 300, 3000}) b->Args({widgets, shape});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_UiFrameNothingChanges)->Apply(Sizes);
BENCHMARK(BM_UiFrameTenWidgetsChange)->Apply(Sizes);
BENCHMARK(BM_UiPointerHeld)->Apply(Sizes);

}  // namespace

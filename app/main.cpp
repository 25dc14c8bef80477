// `school`: sets up the engine, builds the start scene and drives the frame loop,
// headless (as fast as it goes, 1/60 s of game time per frame) or paced in real time.

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "engine/Ads.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

std::atomic<bool> gStop{false};

void OnSignal(int) { gStop = true; }

void PrintStatus() {
  std::printf("frame %d  time %.2f s  objects %zu\n", engine::Time::frameCount(), engine::Time::time(),
              engine::Scene::Get().ObjectCount());
  std::fflush(stdout);
}

int RunHeadless(double seconds) {
  auto clock = std::make_shared<engine::ManualClock>(engine::SystemClock().UnixSeconds());
  engine::Time::SetClock(clock);
  const long frames = std::lround(seconds * 60.0);
  for (long f = 1; f <= frames && !gStop && !engine::Engine::quitRequested(); ++f) {
    clock->Advance(engine::Time::kHeadlessFrame);
    engine::Engine::Frame(engine::Time::kHeadlessFrame);
    if (f % 60 == 0) PrintStatus();
  }
  return 0;
}

int RunInteractive(std::optional<double> seconds) {
  engine::Time::SetClock(std::make_shared<engine::SystemClock>());
  engine::Engine::SetMaxFixedStepsPerFrame(8);
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  auto next = last;
  double shownSecond = 0;
  while (!gStop && !engine::Engine::quitRequested()) {
    const int fps = engine::Time::targetFrameRate() > 0 ? engine::Time::targetFrameRate() : 60;
    next += std::chrono::nanoseconds(1'000'000'000 / fps);
    std::this_thread::sleep_until(next);
    const auto now = clock::now();
    // A stall (a debugger, a suspended terminal) counts as one long frame at most.
    const double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.25);
    last = now;
    if (now - next > std::chrono::milliseconds(250)) next = now;
    engine::Engine::Frame(dt);
    if (engine::Time::time() >= shownSecond + 1.0) {
      shownSecond = std::floor(engine::Time::time());
      PrintStatus();
    }
    if (seconds && engine::Time::time() >= *seconds) break;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "school: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  engine::Log::BindMainThread();
  engine::Log::SetEcho(true);

  engine::Prefs::Open(engine::Application::persistentDataPath() / "prefs.sqlite");
  engine::Settings::Load(engine::Resources::root() / "AssetsPackage" / "settings.json");
  const auto& ads = engine::Settings::Get().ads;
  engine::AdNetwork::SetSimulation({ads.initSeconds, ads.loadSeconds, ads.playSeconds});

  const int rc = options->headless ? RunHeadless(*options->seconds) : RunInteractive(options->seconds);

  // Ends the frame's work cleanly: destroys run their hooks, the store commits.
  engine::Engine::Reset();
  engine::Prefs::Close();
  return rc;
}

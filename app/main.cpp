// `school`: sets up the engine, builds the start scene and drives the frame loop,
// headless (as fast as it goes, 1/60 s of game time per frame) or paced in real time.
// One status line per game second (app::StatusLine); exit 3 when the game has
// not started within 60 s of game time.

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "app/StartUp.h"
#include "engine/Ads.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "shell/GameSettings.h"

namespace {

std::atomic<bool> gStop{false};

void OnSignal(int) { gStop = true; }

void PrintStatus() {
  std::printf("%s\n", app::StatusLine().c_str());
  std::fflush(stdout);
}

/// After each frame: the unattended start buttons and the start deadline; false to stop with exit 3.
bool AfterFrame(app::StartWatch& watch) {
  watch.PressStartButtons();
  if (!watch.DeadlinePassed()) return true;
  std::fprintf(stderr, "school: the game did not start within %.0f s of game time\n", app::kStartDeadlineSeconds);
  return false;
}

int RunHeadless(const app::Options& options) {
  app::StartWatch watch(options.pressBegin, options.skipFilm);
  const long frames = std::lround(*options.seconds * 60.0);
  auto* clock = dynamic_cast<engine::ManualClock*>(&engine::Time::clock());
  if (clock == nullptr) return 1;
  for (long f = 1; f <= frames && !gStop && !engine::Engine::quitRequested(); ++f) {
    clock->Advance(engine::Time::kHeadlessFrame);
    engine::Engine::Frame(engine::Time::kHeadlessFrame);
    if (!AfterFrame(watch)) return 3;
    if (f % 60 == 0) PrintStatus();
  }
  return 0;
}

int RunInteractive(const app::Options& options) {
  app::StartWatch watch(options.pressBegin, options.skipFilm);
  const std::optional<double> seconds = options.seconds;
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
    if (!AfterFrame(watch)) return 3;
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
  engine::Random::Seed(app::EntropySeed());  // before anything draws: player ids, test groups

  if (options->headless)
    engine::Time::SetClock(std::make_shared<engine::ManualClock>(engine::SystemClock().UnixSeconds()));
  else
    engine::Time::SetClock(std::make_shared<engine::SystemClock>());
  // The resources travel with the executable, wherever it was installed or moved.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto assets = app::FindAssets(options->assetsDir, ec ? std::filesystem::absolute(argv[0]) : self, error);
  if (!assets) {
    std::fprintf(stderr, "school: %s\n", error.c_str());
    return 2;
  }
  engine::Resources::SetRoot(*assets);

  engine::Application::SetDataFolderName(GameSettings::kDataFolderName);
  if (options->dataDir) {
    std::filesystem::create_directories(*options->dataDir, ec);
    if (ec) {
      std::fprintf(stderr, "school: cannot use the data folder %s: %s\n", options->dataDir->c_str(),
                   ec.message().c_str());
      return 2;
    }
    engine::Application::SetPersistentDataPath(*options->dataDir);
  }
  engine::Prefs::Open(engine::Application::persistentDataPath() / "prefs.sqlite");
  GameSettings::LoadShipped();
  if (options->logServer && !app::UseLogServer(*options->logServer, error)) {
    std::fprintf(stderr, "school: %s\n", error.c_str());
    engine::Prefs::Close();
    return 2;
  }
  const auto& ads = GameSettings::Get().ads;
  engine::AdNetwork::SetSimulation({ads.initSeconds, ads.loadSeconds, ads.playSeconds});

  int rc = 1;
  if (app::LoadStartScene()) rc = options->headless ? RunHeadless(*options) : RunInteractive(*options);

  // Ends the frame's work cleanly: destroys run their hooks, the store commits.
  engine::Engine::Reset();
  engine::Prefs::Close();
  return rc;
}

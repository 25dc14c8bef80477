// The content load. Side by side: a raw read of the bytes of the 24 tables and
// the system configuration, and the same content read through the resource
// store and parsed (tables read, parsed and bound, the configuration parsed);
// "x" on the second is how many times the raw read it takes, both measured in
// the same iteration. Then the whole configuration load from Init to
// "GameEvent_StartToGame" on the test fixture tables.
#include <cmath>  // before the records: `floor` (data/floor.h)

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/ConfigTables.h"
#include "data/CsvBinder.h"
#include "data/CsvReaderByString.h"
#include "data/GameConfigDataBase.h"
#include "data/SystemConfigData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/LauncherOwned.h"
#include "shell/ResMgr.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTables = "AssetsPackage/Excels/";
constexpr const char* kSystemConfig = "AssetsPackage/Excels/SystemConfigData";

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

/// The whole file in one read, as fast as reading gets.
std::string rawRead(const fs::path& file) {
  std::string bytes;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
  }
  ::close(fd);
  return bytes;
}

/// The shipped content's files, as the game names them.
std::vector<fs::path> contentFiles() {
  std::vector<fs::path> files;
  const fs::path root = Resources::DefaultRoot();
  ForEachConfigTable([&]<class Row>(ConfigTable<Row> table) {
    files.push_back(root / (std::string(kTables) + std::string(table.name) + ".csv"));
  });
  files.push_back(root / (std::string(kSystemConfig) + ".txt"));
  return files;
}

/// Reads and parses every table and the system configuration; false on any failure.
bool loadAndParse() {
  bool ok = true;
  ForEachConfigTable([&]<class Row>(ConfigTable<Row> table) {
    std::optional<std::string> text = Resources::LoadText(std::string(kTables) + std::string(table.name));
    ok = ok && GameConfigDataBase::LoadConfigTable<Row>(table.name, std::move(text)) != nullptr;
  });
  const std::optional<std::string> text = Resources::LoadText(kSystemConfig);
  SystemConfigData config;
  return ok && text && SystemConfigData::Load(*text, kSystemConfig, config);
}

void BM_RawReadOfTheContent(benchmark::State& state) {
  const std::vector<fs::path> files = contentFiles();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const fs::path& file : files) {
      const std::string text = rawRead(file);
      bytes += text.size();
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RawReadOfTheContent)->Unit(benchmark::kMicrosecond);

void BM_ReadAndParseTheContent(benchmark::State& state) {
  Log::SetEcho(false);
  Engine::Reset();
  const std::vector<fs::path> files = contentFiles();
  double raw = 0;
  double parsed = 0;
  for (auto _ : state) {
    const auto rawStart = Clock::now();
    for (const fs::path& file : files) benchmark::DoNotOptimize(rawRead(file).data());
    raw += secondsSince(rawStart);
    const auto start = Clock::now();
    if (!loadAndParse()) state.SkipWithError("the content did not load");
    const double seconds = secondsSince(start);
    parsed += seconds;
    state.SetIterationTime(seconds);
    Engine::Reset();  // drops the registered tables
  }
  state.counters["x"] = raw > 0 ? parsed / raw : 0;
}
BENCHMARK(BM_ReadAndParseTheContent)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// The same load in its steps, each summed over the whole content and given
/// in microseconds an iteration: the store's read, the reader's parse, the
/// binding of the records (with the configuration's own parse).
void BM_ContentLoadSteps(benchmark::State& state) {
  Log::SetEcho(false);
  Engine::Reset();
  double read = 0;
  double parse = 0;
  double bind = 0;
  for (auto _ : state) {
    bool ok = true;
    ForEachConfigTable([&]<class Row>(ConfigTable<Row> table) {
      auto start = Clock::now();
      std::optional<std::string> text = Resources::LoadText(std::string(kTables) + std::string(table.name));
      read += secondsSince(start);
      if (!text) {
        ok = false;
        return;
      }
      // As the loader does: records that view their text keep it and are read from it.
      start = Clock::now();
      CsvRecords<Row> records;
      std::string_view source = *text;
      if constexpr (csv_detail::hasViewColumn<Row>()) {
        records.source = std::make_unique<std::string>(std::move(*text));
        source = *records.source;
      }
      const CsvReaderByString reader(source);
      parse += secondsSince(start);
      start = Clock::now();
      ok = ok && !BindCsvRecords(reader, records);
      bind += secondsSince(start);
    });
    auto start = Clock::now();
    const std::optional<std::string> text = Resources::LoadText(kSystemConfig);
    read += secondsSince(start);
    start = Clock::now();
    SystemConfigData config;
    ok = ok && text && SystemConfigData::Load(*text, kSystemConfig, config);
    bind += secondsSince(start);
    if (!ok) state.SkipWithError("the content did not load");
  }
  const auto perIteration = [&](double seconds) {
    return benchmark::Counter(seconds * 1e6 / static_cast<double>(state.iterations()));
  };
  state.counters["read_us"] = perIteration(read);
  state.counters["parse_us"] = perIteration(parse);
  state.counters["bind_us"] = perIteration(bind);
  Engine::Reset();
}
BENCHMARK(BM_ContentLoadSteps)->Unit(benchmark::kMicrosecond);

void BM_LoadFixtureTables(benchmark::State& state) {
  Log::SetEcho(false);
  auto clock = std::make_shared<ManualClock>();
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Reset();  // drops the registered tables, the scene and the store
    Time::SetClock(clock);
    Prefs::OpenInMemory();
    Resources::SetRoot(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/data/fixtures/tables");
    GameObject& launcher = CreateObject("GameLanch");
    LauncherOwned::Add<ResMgr>(launcher);
    LauncherOwned::Add<EventMgr>(launcher);
    bool started = false;
    EventMgr::Instance().AddListener(GameEventConst::GameEvent_StartToGame,
                                     [&started](const std::string&, const std::any&) { started = true; });
    ConfigMgr& config = ConfigMgr::Instance();
    state.ResumeTiming();

    config.StartRoutine(config.Init());
    frames = 0;
    while (!started && frames < 100) {
      clock->Advance(Time::kHeadlessFrame);
      Engine::Frame(Time::kHeadlessFrame);
      ++frames;
    }
    if (!started) state.SkipWithError("the load did not finish");
  }
  state.counters["frames"] = frames;
  Engine::Reset();
}
BENCHMARK(BM_LoadFixtureTables)->Unit(benchmark::kMillisecond);

}  // namespace

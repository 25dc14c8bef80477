/*
 * Serves main around the frame loop. Before the loop, FindAssets, UseLogServer, EntropySeed and
 * LoadStartScene prepare the run, the first two reporting a failure through error. During the
 * loop, StartWatch acts after each frame, pressing start buttons and testing the deadline, while
 * StatusLine reads the live scene about once per game second. The status code looks its components
 * up afresh on each call and writes "-" for what is not there, so it can be called at any stage of
 * loading. StartWatch instead keeps handles and flags between frames to avoid repeated searches.
 */
#include "app/StartUp.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <random>

#include "characters/AiMgr.h"
#include "characters/BossAi.h"
#include "characters/FloorAi.h"
#include "characters/SecurityCtrl.h"
#include "characters/StudentAi.h"
#include "characters/VipAi.h"
#include "characters/VipAi_1.h"
#include "data/ConfigMgr.h"
#include "data/DQuest.h"
#include "data/quest.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "hud/MainUI_UICtrl.h"
#include "progress/QuestMgr.h"
#include "shell/Game.h"
#include "shell/GameSettings.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/NumChange.h"
#include "shell/UI_ctrl.h"
#include "shell/UI_manager.h"
#include "world/BigGoldMgr.h"
#include "world/CargoLift.h"
#include "world/CargoLiftMgr.h"
#include "world/DroneMgr.h"
#include "world/DronesController.h"
#include "world/MapCreator.h"
#include "world/Role.h"

namespace app {

namespace {

/// The live component of a scene singleton without creating one.
template <class T>
T* Live() {
  return engine::Scene::Get().FindObjectOfType<T>();
}

bool IsAssetsRoot(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error_code overload makes a missing or unreadable folder count as no root instead of
  // throwing.
  return std::filesystem::is_regular_file(dir / "manifest.json", ec);
}

}  // namespace

std::optional<std::filesystem::path> FindAssets(const std::optional<std::string>& given,
                                                const std::filesystem::path& executable, std::string& error) {
  // A folder given by the player is the only one tried: a wrong one is an error, not a reason to
  // fall back on the installed resources.
  if (given) {
    if (IsAssetsRoot(*given)) return std::filesystem::path(*given);
    error = "--assets " + *given + " holds no manifest.json";
    return std::nullopt;
  }
  const std::filesystem::path folder = executable.parent_path();
  // The installed folder comes first, so it wins when both exist. For /opt/bin/school the
  // candidates are /opt/share/school/assets and /opt/bin/assets; lexically_normal removes the ".."
  // from the text alone, which also keeps the error message readable.
  const std::filesystem::path candidates[] = {(folder / kInstalledAssets).lexically_normal(), folder / "assets"};
  for (const auto& dir : candidates)
    if (IsAssetsRoot(dir)) return dir;
  error = "no resources in " + candidates[0].string() + " or " + candidates[1].string() + "; give --assets DIR";
  return std::nullopt;
}

bool UseLogServer(const std::string& url, std::string& error) {
  const std::size_t schemeEnd = url.find("://");
  const std::string scheme = schemeEnd == std::string::npos ? std::string() : url.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") {
    error = "--log-server needs http://HOST:PORT or https://HOST:PORT, not \"" + url + "\"";
    return false;
  }
  std::string rest = url.substr(schemeEnd + 3);
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  const std::size_t colon = rest.rfind(':');
  const std::string host = colon == std::string::npos ? rest : rest.substr(0, colon);
  // The scheme's usual port stands when the address names none.
  int port = scheme == "https" ? 443 : 80;
  if (colon != std::string::npos) {
    const std::string digits = rest.substr(colon + 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The digits must be used up to the end: 8080x stops early, an empty text after the colon
    // fails outright, and 70000 fits an int but is no port.
    if (ec != std::errc() || end != digits.data() + digits.size() || port <= 0 || port > 65535) {
      error = "--log-server has no usable port in \"" + url + "\"";
      return false;
    }
  }
  if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos) {
    error = "--log-server has no usable host in \"" + url + "\"";
    return false;
  }
  // Works on a copy, so the settings' other fields keep their values when the whole is set back.
  GameSettings settings = GameSettings::Get();
  settings.logServer.scheme = scheme;
  settings.logServer.host = host;
  settings.logServer.logPort = port;
  settings.logServer.configPort = port;
  GameSettings::Set(settings);
  return true;
}

std::uint64_t EntropySeed() {
  try {
    std::random_device device;  // the kernel's random source on this platform
    // Each draw gives 32 bits. The first is widened before the shift and fills the upper half, the
    // second the lower half.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  } catch (const std::exception& ex) {
    // Without it the clock still tells two starts apart.
    engine::Log::Warning(std::string("school: no entropy source (") + ex.what() + "); seeding from the clock");
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  }
}

bool LoadStartScene() {
  if (engine::LoadSceneRoots(kStartScene)) return true;
  engine::Log::Error(std::string("school: the start scene ") + kStartScene + " could not be built");
  return false;
}

bool GameStarted() {
  const Game* game = Live<Game>();
  return game != nullptr && game->Started();
}

namespace {

constexpr int kSeat = 1;  ///< npcExType of a classroom seat

/// The current floor's students by what they do (queued; seated or on the way to a seat;
/// at or on the way to an activity place; the rest: leaving, resting, in an episode), and
/// the floor's walks ended by the time limit or recovered off the mesh (expected none).
std::string StudentsField(int floor) {
  // Every live student lands in exactly one of four counts, and the total is their sum: 3 queued,
  // 10 in class, 4 at places and 2 away give "students 19 (queue 3, class 10, place 4, away 2)".
  AiMgr* ai = Live<AiMgr>();
  FloorAi* coordinator = ai != nullptr ? ai->GetFloor(floor) : nullptr;
  if (coordinator == nullptr) return " | students - | limits -";
  int queue = 0, inClass = 0, place = 0, away = 0;
  for (const engine::Ref<StudentAi>& ref : coordinator->StudentList)
    if (ref.Get() != nullptr) ++queue;
  for (const engine::Ref<StudentAi>& ref : coordinator->StudentActList) {
    const StudentAi* student = ref.Get();
    if (student == nullptr) continue;
    const int state = student->GetState();
    const MapCreator* item = student->inflationary.Item.Get();
    // A student in StudentActList can still be queueing, so it joins those counted from
    // StudentList.
    if (state <= StudentAi::Queueing)
      ++queue;
    else if ((state == StudentAi::ToSlot || state == StudentAi::AtSlot) && item != nullptr)
      ++(item->npcExType == kSeat ? inClass : place);
    else
      ++away;
  }
  const AiMgr::WalkFaults faults = ai->GetWalkFaults(floor);
  return " | students " + std::to_string(queue + inClass + place + away) + " (queue " + std::to_string(queue) +
         ", class " + std::to_string(inClass) + ", place " + std::to_string(place) + ", away " + std::to_string(away) +
         ") | limits " + std::to_string(faults.timeOuts + faults.offMesh);
}

template <class T>
int LiveCount(const std::vector<engine::Ref<T>>& list) {
  // Counts only the handles that still resolve; an entry whose object is gone stays out of the
  // number.
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const engine::Ref<T>& r) { return r.Get(); }));
}

/// The floor's helicopter and reward VIPs, its boss (kind and state) and the guard.
std::string VisitorsField(int floor) {
  AiMgr* ai = Live<AiMgr>();
  const FloorAi* coordinator = ai != nullptr ? ai->GetFloor(floor) : nullptr;
  std::string line = " | vips -";
  if (coordinator != nullptr)
    line = " | vips " +
           std::to_string(LiveCount(coordinator->VipStudentList) + LiveCount(coordinator->VipStudentActList)) + "+" +
           std::to_string(LiveCount(coordinator->VipStudentList_1) + LiveCount(coordinator->VipStudentActList_1));
  const QuestMgr* quests = Live<QuestMgr>();
  // The floor's event target need not be a boss: without a BossAi on it, the field shows "-".
  const engine::GameObject* target = quests != nullptr ? quests->GetFloorEventTarget(floor).Get() : nullptr;
  const BossAi* boss = target != nullptr ? target->GetComponent<BossAi>() : nullptr;
  // Slot 0 is padding so that states 1 to 7 index the table directly. A state outside that range
  // is printed as its number and never used as an index.
  static constexpr const char* kBossStates[] = {"-",     "find",    "seek",    "attack",
                                                "pause", "injured", "falling", "sinking"};
  const int state = boss != nullptr ? boss->GetState() : 0;
  line += " | boss " + (boss == nullptr ? std::string("-")
                                        : std::string(boss->record().Type != 0 ? "ice " : "fire ") +
                                              (state >= 1 && state <= 7 ? kBossStates[state] : std::to_string(state)));
  // The guard hangs on QuestMgr and is not looked up by floor, unlike the VIPs and the boss.
  const SecurityCtrl* guard = quests != nullptr ? quests->securityCtrl.Get() : nullptr;
  line += " | guard " + std::string(guard == nullptr                                    ? "-"
                                    : guard->GetCurrState() == SecurityFSMState::Attack ? "attack"
                                                                                        : "patrol");
  return line;
}

}  // namespace

// Builds the line field by field in a fixed order. A missing component costs only its own values,
// since each field has a "-" form, so the labels stay in place for whoever reads the output.
std::string StatusLine() {
  char head[64];
  std::snprintf(head, sizeof head, "time %.2f s | frame %d", engine::Time::time(), engine::Time::frameCount());
  std::string line = head;
  const ConfigMgr* config = Live<ConfigMgr>();
  // money as the main screen writes it; before the screen opens, the record's
  // (found while its layer is hidden too)
  const MainUI_UICtrl* hud = engine::Scene::Get().FindObjectOfType<MainUI_UICtrl>(true);
  const engine::Text* gold = hud ? hud->Txt_Gold.Get() : nullptr;
  line += " | money " + (gold ? gold->text : config ? NumChange::ToLargeNum(config->_gdata.Money) : std::string("-"));
  line += " | floor " + (config ? std::to_string(config->_gdata.CurMapLayer) : std::string("-"));
  const LoadingUI_UICtrl* loading = Live<LoadingUI_UICtrl>();
  const engine::Text* progress = loading ? loading->Txt_Progress.Get() : nullptr;
  line += " | loading " + (progress ? progress->text : std::string("-"));
  std::string panels;
  if (const UI_manager* ui = Live<UI_manager>())
    for (const auto& [id, panel] : ui->m_UIDic)
      if (const UI_ctrl* open = panel.Get()) panels += (panels.empty() ? "" : ",") + open->gameObject().name();
  line += " | panels " + (panels.empty() ? std::string("-") : panels);
  // The current floor's build: built of counted items, the floor panel's percent, open sites.
  if (ConfigMgr* cfg = Live<ConfigMgr>()) {
    const int floor = cfg->_gdata.CurMapLayer;
    // Floors count from 1 and index the map directly, so with a map of size 5 the floors 1 to 4
    // have a record. The lower bound is tested before the cast, as a negative floor would turn
    // into a huge unsigned number.
    const DMap* record =
        floor >= 1 && static_cast<std::size_t>(floor) < cfg->_gdata.map.size() ? &cfg->_gdata.map[floor] : nullptr;
    line += " | built " + std::to_string(cfg->GetCurrBuildCount(floor)) + "/" +
            std::to_string(cfg->GetMaxBuildCount(floor)) + " " + std::to_string(cfg->CheckBuildProgress(floor)) +
            "% | sites " + (record ? std::to_string(record->getBuildingNum()) : std::string("-"));
  } else {
    line += " | built - | sites -";
  }
  // the main screen's income: measured and shown gold per second
  if (hud != nullptr)
    line += " | income " + NumChange::ToLargeNum(hud->CurrSecRevenue) + "/s shown " +
            NumChange::ToLargeNum(hud->CurrSecRevenue2) + "/s";
  else
    line += " | income - shown -";
  // The avatar: idle, joystick or nav, and the cubes it carries.
  if (const Role* avatar = Role::Instance.Get()) {
    static constexpr const char* kStates[] = {"idle", "joystick", "nav"};
    // A state beyond the three names prints "?" instead of reading past the table.
    const bool known = avatar->state >= 0 && avatar->state < 3;
    line += std::string(" | avatar ") + (known ? kStates[avatar->state] : "?") + " " +
            std::to_string(avatar->BoxList.size());
  } else {
    line += " | avatar - -";
  }
  // The current floor's cargo lift (state, cubes stacked, orders queued) and drones (out of owned).
  {
    const int floor = config ? config->_gdata.CurMapLayer : 0;
    CargoLiftMgr* lifts = Live<CargoLiftMgr>();
    const CargoLift* lift = lifts ? lifts->GetCargo(floor) : nullptr;
    // State 2 with 14 cubes stacked and 3 orders queued reads "lift 2 14 +3".
    line += lift ? " | lift " + std::to_string(lift->state) + " " + std::to_string(lift->CubeList.size()) + " +" +
                       std::to_string(lift->PreList.size())
                 : std::string(" | lift -");
    DroneMgr* drones = Live<DroneMgr>();
    const DronesController* pad = drones ? drones->GetPad(floor) : nullptr;
    line += pad ? " | drones " + std::to_string(pad->OutNum) + "/" + std::to_string(pad->MaxNum)
                : std::string(" | drones -");
  }
  // Gold pickups lying on the current floor (none before the first is made).
  const BigGoldMgr* pickups = Live<BigGoldMgr>();
  const int lying = pickups != nullptr && config != nullptr ? pickups->LyingCount(config->_gdata.CurMapLayer) : 0;
  line += " | pickups " + (config != nullptr ? std::to_string(lying) : std::string("-"));
  line += StudentsField(config != nullptr ? config->_gdata.CurMapLayer : 0);
  line += VisitorsField(config != nullptr ? config->_gdata.CurMapLayer : 0);
  // The current floor's running quests as id:progress/goal.
  std::string quests;
  if (config != nullptr) {
    const GData& record = config->_gdata;
    const int floor = record.CurMapLayer;
    if (floor >= 1 && static_cast<std::size_t>(floor) < record.map.size())
      for (const DQuest& running : record.map[static_cast<std::size_t>(floor)].questlst) {
        // The goal is not in the saved record, so it is looked up in the quest table by id; a
        // quest with no matching row shows "?". Progress 3 of 10 on quest 7 reads "7:3/10".
        std::string goal = "?";
        for (const quest* row : config->_quest)
          if (row != nullptr && row->id == running.uid) goal = std::to_string(row->questReqCount);
        quests += (quests.empty() ? "" : ",") + running.uid + ":" + std::to_string(running.progress) + "/" + goal;
      }
  }
  line += " | quests " + (quests.empty() ? std::string("-") : quests);
  // Seconds left of the running research project.
  {
    const QuestMgr* quests = Live<QuestMgr>();
    const DProjectPay* project = quests != nullptr && config != nullptr ? quests->GetCurrDoingProject() : nullptr;
    // A target of 300 with 120 done leaves 180; a project past its target shows 0, not a negative
    // number.
    line += " | research " + (project != nullptr ? std::to_string(std::max(0, project->targetTime - project->currTime))
                                                 : std::string("-"));
  }
  return line;
}

// Remembers success for good: after the first true the scene is not searched again, even if the
// Game object goes away. Until then the search repeats only while the handle is empty.
bool StartWatch::Started() {
  if (started_) return true;
  if (game_.Get() == nullptr) game_ = Live<Game>();
  const Game* game = game_.Get();
  started_ = game != nullptr && game->Started();
  return started_;
}

// The start is tested first, so a game that started in time never trips the deadline however long
// it runs. The limit itself counts as passed, at 60.0 s of game time.
bool StartWatch::DeadlinePassed() { return !Started() && engine::Time::time() >= kStartDeadlineSeconds; }

// Called after each frame and moves through three stages: searching for the loading screen,
// pressing its buttons while the handle is live, and done, when loadingDone_ makes it return at
// once.
void StartWatch::PressStartButtons() {
  if (!pressBegin_ || loadingDone_) return;
  LoadingUI_UICtrl* loading = loading_.Get();
  if (loading == nullptr) {
    // An empty handle has two meanings. An id of 0 means no screen was ever held, so the search
    // goes on; any other id means the held screen is gone.
    if (loading_.id() != 0) {  // it held a screen, which has closed: none comes again in a run
      loadingDone_ = true;
      return;
    }
    loading = Live<LoadingUI_UICtrl>();
    if (loading == nullptr) {
      loadingDone_ = Started();  // a game started without a loading screen has none to press
      return;
    }
    loading_ = loading;
  }
  // A button that is missing, hidden or not interactable is passed over and tried again after the
  // next frame, so the buttons may appear at different times.
  const auto pressIfShown = [](engine::Button* button) {
    if (button != nullptr && button->gameObject().activeInHierarchy() && button->interactable) button->Press();
  };
  pressIfShown(loading->Btn_Begin.Get());
  // Tried in the same call as the start button; if the skip button is not up yet, a later frame
  // catches it.
  if (skipFilm_) pressIfShown(loading->Btn_Anim.Get());
}

}  // namespace app

/*
 * Runs one floor's pad, from counting its drones to launching them and paying out gold. Cubes on
 * the lift make OutDrone queue drones in WaitDrones; each frame may launch one, then steps the
 * drones that are out, then charges while none delivers. A returning drone arrives through
 * DroneMgr::RecoverDrone, and BackDrone either queues it again or releases it. Throughout, LeftNum
 * is kept equal to MaxNum minus OutNum.
 */
#include "world/DronesController.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/FDdrones.h"
#include "data/GData.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "world/BigGoldMgr.h"
#include "world/CargoLift.h"
#include "world/CargoLiftMgr.h"
#include "world/Drone.h"
#include "world/DroneMgr.h"

REGISTER_COMPONENT(DronesController)

namespace {

constexpr int kMaxPickups = 20;      ///< no gold while this many lie unpicked on the floor
constexpr float kFastCharging = 20;  ///< seconds a payout after the tutorial's drone video
constexpr float kShortBar = 0.1f;    ///< below this ratio the bar shows only a sliver
constexpr float kSliver = 0.01f;
constexpr float kGoldDelay = 0.65f;
constexpr int kGoldDistance = 15;

/// The second "_"-separated part of a name as a number; 0 when there is none.
int SecondPart(const std::string& name) {
  // "Pad_12_x" has its separators at 3 and 6, so the part is 6 - 3 - 1 = 2 characters long and
  // gives 12. "Pad_1a" gives 0, because the number must use up the whole part.
  const std::size_t first = name.find('_');
  if (first == std::string::npos) return 0;
  const std::size_t second = name.find('_', first + 1);
  const std::string_view part =
      std::string_view(name).substr(first + 1,
                                    second == std::string::npos ? std::string_view::npos : second - first - 1);
  int value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  return error == std::errc() && end == part.data() + part.size() ? value : 0;
}

int GoldPeriod() { return ConfigMgr::Instance().ConfigData.DroneGetGoldTime; }

/// Two digits at least: "07", "12".
std::string Counter(int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// --- creation ---------------------------------------------------------------------

void DronesController::OnCreated() {
  drones.clear();
  animator = gameObject().GetComponent<engine::Animator>();
  if (const engine::Transform* start = transform().Find("starting_point"))
    starting_point = start->position();
  else
    engine::Log::Warning("DronesController: no \"starting_point\" under " + gameObject().name());
  if (const engine::Transform* end = transform().Find("End_point"))
    end_point = end->position();
  else
    engine::Log::Warning("DronesController: no \"End_point\" under " + gameObject().name());
  // The floor number must be known before the lift lookup and init(), which both use it. A name
  // without a number gives 0, for which record() is null, so the pad counts no drones and switches
  // itself off.
  layer = SecondPart(gameObject().name());
  // The floor's lift registers before its pad (it comes first in the floor's template).
  if (auto it = CargoLiftMgr::Instance().list.find(layer); it != CargoLiftMgr::Instance().list.end())
    m_lift = it->second;
  init();
}

// SetSpeed comes before the timer is loaded because it computes checktime. UpdateDroneCount may
// already queue drones if cubes lie on the lift. The charged seconds come from the floor record,
// so charging resumes where the record stands.
void DronesController::init() {
  DroneMgr::Instance().AddDronesController(layer, this);
  SetSpeed();
  time = checktime;
  UpdateDroneCount(true);
  const DMap* floorRecord = record();
  CurrDroneChargingTime = floorRecord == nullptr ? 0 : floorRecord->CurrDroneChargingTime;
  MaxDroneChargingTime = GoldPeriod();
}

DMap* DronesController::record() const {
  std::vector<DMap>& floors = ConfigMgr::Instance()._gdata.map;
  // The floor number is the index itself, so element 0 is not used as a floor. The pointer leads
  // into the vector and is fetched anew for each use rather than stored.
  if (layer < 1 || static_cast<std::size_t>(layer) >= floors.size()) return nullptr;
  return &floors[static_cast<std::size_t>(layer)];
}

int DronesController::CubesOnLift() const {
  const CargoLift* lift = m_lift.Get();
  return lift == nullptr ? 0 : static_cast<int>(lift->CubeList.size());
}

void DronesController::setAnimator(const char* name, bool value) {
  if (auto* anim = animator.Get()) anim->SetBool(name, value);
}

// --- drones -----------------------------------------------------------------------

void DronesController::UpdateDroneCount(bool isChange) {
  const DMap* floorRecord = record();
  MaxNum = floorRecord == nullptr ? 0 : floorRecord->droneCount;
  // Drones already out stay counted: going from 3 to 4 owned with 2 out leaves 2 at the pad.
  LeftNum = MaxNum - OutNum;
  if (MaxNum <= 0) {
    // The pad stays registered with DroneMgr while inactive, so a later count update can find it
    // and switch it on.
    gameObject().SetActive(false);
  } else {
    gameObject().SetActive(true);
    if (auto* counter = numberText.Get()) counter->text = Counter(MaxNum);
  }
  // Runs after LeftNum is refreshed, so a newly added drone can go out at once for waiting cubes.
  OutDrone();
  fDdrones = ConfigMgr::Instance().GetDronesItem(MaxNum);
  BigGoldMgr::Instance().SetfDdrones(fDdrones, isChange);
}

void DronesController::OutDrone() {
  const int cubes = CubesOnLift();
  if (cubes <= 0 || LeftNum <= 0) return;
  // With 3 drones left and 5 cubes, 3 go out and LeftNum drops to 0. The cubes are only counted
  // here, not taken. The numbers are booked before the loop and corrected if it stops early.
  const int n = std::min(LeftNum, cubes);
  OutNum += n;
  LeftNum = MaxNum - OutNum;
  setAnimator("isCharging", false);
  setAnimator("IsShowGold", false);
  setAnimator("airport_On", true);
  isCharging = false;
  for (int i = 0; i < n; ++i) {
    engine::GameObject* object = DroneMgr::Instance().GetDrone();
    Drone* drone = object == nullptr ? nullptr : object->GetComponent<Drone>();
    // If n is 3 and the second drone fails (i = 1), 3 - 1 = 2 are taken back, and the one already
    // queued stays counted as out.
    if (drone == nullptr) {
      // No drone to send: the pad keeps the count it could not fill.
      OutNum -= n - i;
      LeftNum = MaxNum - OutNum;
      return;
    }
    object->transform().SetParent(&transform(), false);
    // A drone enters both lists: WaitDrones holds it until launch, `drones` until BackDrone
    // releases it.
    WaitDrones.emplace_back(drone);
    drones.emplace_back(drone);
  }
}

bool DronesController::BackDrone(engine::Ref<engine::GameObject> drone) {
  engine::GameObject* object = drone.Get();
  Drone* home = object == nullptr ? nullptr : object->GetComponent<Drone>();
  // An object without a Drone is let go for pooling, and the counts stay as they are.
  if (home == nullptr) return true;
  if (CubesOnLift() > 0) {
    // The drone never left `drones` or OutNum, so only the launch queue gets it again; a second
    // entry in `drones` would step it twice a frame.
    WaitDrones.emplace_back(home);
    return false;
  }
  LeftNum += 1;
  OutNum -= 1;
  drones.erase(std::remove(drones.begin(), drones.end(), engine::Ref<Drone>(home)), drones.end());
  if (drones.empty()) setAnimator("airport_On", false);
  return true;
}

void DronesController::SetSpeed() {
  for (const engine::Ref<Drone>& drone : drones)
    if (Drone* live = drone.Get()) live->SetSpeed();
  for (const engine::Ref<Drone>& drone : WaitDrones)
    if (Drone* live = drone.Get()) live->SetSpeed();
  // A research bonus of 0.4 with the buff running gives 0.7 / (1.4 * 2) = 0.25 seconds. The
  // countdown in `time` is not touched, so the new interval counts from the next launch attempt.
  checktime = 0.7f / ((1 + DroneMgr::ResearchBonus(layer)) * DroneMgr::BuffFactor());
}

// Changes the drones only; the launch interval stays as SetSpeed left it.
void DronesController::AddSpeed(bool isAdd) {
  for (const engine::Ref<Drone>& drone : drones) {
    if (Drone* live = drone.Get()) {
      live->tempSpeed = isAdd ? 3.0f : 1.0f;
      live->SetSpeed();
    }
  }
}

bool DronesController::CheckDronesState() const {
  // States 0 and 5 count as not delivering, and so does a destroyed drone. An empty list gives
  // true, which lets a pad with all its drones at home charge.
  return std::all_of(drones.begin(), drones.end(), [](const engine::Ref<Drone>& drone) {
    const Drone* live = drone.Get();
    return live == nullptr || live->droneState == 0 || live->droneState == 5;
  });
}

// --- the frame --------------------------------------------------------------------

void DronesController::OnFrame() {
  time -= engine::Time::deltaTime();
  if (time < 0) {
    // At most one drone leaves per frame, and the timer restarts even when none could. Launching
    // before the copy below means a new drone takes its first step in the same frame.
    launch();
    time = checktime;
  }
  // Over a copy: a drone that comes home may leave `drones` during its step.
  flying_.assign(drones.begin(), drones.end());
  for (const engine::Ref<Drone>& drone : flying_)
    if (Drone* live = drone.Get()) live->OnUpdate();
  charge();
}

void DronesController::launch() {
  // Destroyed entries are skipped without using up the attempt. When the lift is empty the queue
  // is left as it is.
  while (!WaitDrones.empty() && CubesOnLift() > 0) {
    Drone* drone = WaitDrones.front().Get();
    WaitDrones.pop_front();
    if (drone == nullptr) continue;  // destroyed while it waited
    drone->init(layer, end_point, starting_point, m_lift);
    return;
  }
}

float DronesController::ChargingRatio() const {
  if (MaxDroneChargingTime <= 0) return 1;
  return static_cast<float>(CurrDroneChargingTime) / static_cast<float>(MaxDroneChargingTime);
}

void DronesController::setBar() {
  engine::Transform* bar = Tran_Progress.Get();
  if (bar == nullptr) return;
  const float ratio = ChargingRatio();
  // 15 of 60 seconds scales the bar to 0.25, while 3 of 60 (0.05) shows the 0.01 sliver.
  bar->SetLocalScale({ratio < kShortBar ? kSliver : ratio, 1, 1});
}

void DronesController::charge() {
  const float dt = engine::Time::deltaTime();
  CurrDroneTime += dt;
  if (CurrDroneTime >= 1) {
    // The counter restarts from 0, so a tick adds one charged second however long the frame was.
    CurrDroneTime = 0;
    if (MaxNum >= 1 && CheckDronesState()) {
      if (!isCharging) {
        isCharging = true;
        setAnimator("isCharging", true);
        setAnimator("IsShowGold", false);
      }
      CurrDroneChargingTime += 1;
      DMap* floorRecord = record();
      // At 20 unpicked pickups the seconds still add up, but the record and the bar are not
      // updated and nothing is paid out.
      if (floorRecord != nullptr && static_cast<int>(floorRecord->CurrNoPickBigGold.size()) < kMaxPickups) {
        if (floorRecord->ChangeDroneChargingTime(CurrDroneChargingTime, MaxDroneChargingTime)) {
          CurrDroneChargingTime = 0;
          // Clearing the flag makes the next charging tick switch the animation from showing gold
          // back to charging.
          isCharging = false;
          setAnimator("isCharging", false);
          setAnimator("IsShowGold", true);
          StartRoutine(ShowGold(kGoldDelay, kGoldDistance));
        }
        setBar();
      }
    } else if (isCharging) {
      // A delivery only pauses charging: CurrDroneChargingTime is kept and goes on from there.
      isCharging = false;
      setAnimator("isCharging", false);
    }
  }
  // Fast charging counts down by the time that passed, every frame.
  if (currFirstTime > 0) {
    // Set again every frame while fast charging lasts, after the tick above, so a new period first
    // counts at the next tick. The configured period returns once the time runs out.
    MaxDroneChargingTime = static_cast<int>(kFastCharging);
    currFirstTime -= dt;
    if (currFirstTime <= 0) {
      currFirstTime = 0;
      MaxDroneChargingTime = GoldPeriod();
    }
  }
}

// --- gold -------------------------------------------------------------------------

namespace {

// A free function with its arguments by value, so the suspended routine holds no pointer to a pad
// that may be destroyed during the wait. Live() is used because it does not create a manager
// during teardown.
engine::Routine PadGold(int floor, float delay, int distance) {
  co_await engine::WaitSeconds{delay};
  DroneMgr* manager = DroneMgr::Live();
  const DronesController* pad = manager == nullptr ? nullptr : manager->GetPad(floor);
  // Without a drone row there is no gold amount, so nothing is thrown.
  if (pad == nullptr || pad->fDdrones == nullptr) co_return;
  engine::Transform* from = pad->GoldPoint.Get();
  if (from == nullptr) from = &pad->transform();
  BigGoldMgr& gold = BigGoldMgr::Instance();
  const engine::Vector3 direction = gold.GetRandomPos(from->forward(), pad->minAngle, pad->maxAngle);
  gold.CreateAddGold(from, direction, floor, pad->fDdrones->restExgold, 1, distance);
}

}  // namespace

engine::Routine DronesController::ShowGold(float delay, int distance) const { return PadGold(layer, delay, distance); }

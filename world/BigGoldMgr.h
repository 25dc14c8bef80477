#pragma once
// Gold pickups: the pool and the spawning rules. A floor holds at most
// kMaxLying unpicked pickups, counted in its record's CurrNoPickBigGold. The
// pickups stand at the scene's root, not under a floor: on a floor change they
// stay until "UIEvent_ChangeToFloor" sends those of the other floors back.
// The record the drops are counted against is the one the drone pad last
// reported (SetfDdrones); before any pad reported, the current floor's.

#include <deque>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/SceneSingleton.h"

namespace engine {
class Transform;
}
class BigGold;
struct DMap;
struct FDdrones;

class BigGoldMgr : public SceneSingleton<BigGoldMgr> {
 public:
  static constexpr int kMaxLying = 20;       ///< unpicked pickups a floor holds at most
  static constexpr int kRestoredReach = 15;  ///< attraction distance of a restored pickup
  static constexpr const char* kTemplate = "Effect/Effect_GetGold";

  // state
  std::deque<engine::Ref<BigGold>> bigGoldQueue;  ///< idle pickups
  const FDdrones* fDdrones = nullptr;             ///< the row the current floor's drone pad last reported
  const FDdrones* FirstFrone = nullptr;           ///< the current floor's row for one drone: VIP and student gold
  int dMapFloor = 0;                              ///< floor whose record the pad reported; 0: none yet

  void Init() {}
  void ShowBigGold() {}

  // drone pad
  void SetfDdrones(const FDdrones* row, bool changed);
  /// The record drops are counted against: the reported floor's, else the current floor's.
  DMap* dMap();

  // spawning
  /// Launches a pickup from `from` along `direction`; nothing (nullptr) when the
  /// record already holds kMaxLying pickups. `gold` 0 pays the VIP amount times `multiplier`.
  BigGold* CreateAddGold(engine::Ref<engine::Transform> from, engine::Vector3 direction, int floor, double gold,
                         int multiplier, int adsorbentDis);
  /// `direction` turned about the vertical axis by a random angle in [minAngle, maxAngle] degrees.
  static engine::Vector3 GetRandomPos(engine::Vector3 direction, float minAngle, float maxAngle);
  /// Puts a recorded pickup back where it landed; it is not recorded again.
  BigGold* ResertAddGold(engine::Vector3 position, int index, int floor, double gold);

  // back to the pool
  void BigGoldBack(BigGold& pickup, int floor);  ///< and its record removed from that floor
  void HideBigGold(BigGold& pickup);             ///< the record kept

  // status
  int LyingCount(int floor) const;  ///< shown pickups of that floor that are not flying

 private:
  BigGold* take(engine::Vector3 position);
  std::vector<engine::Ref<BigGold>> made_;  ///< every pickup made: the pool's and those out
};

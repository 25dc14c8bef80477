#pragma once
// What the ad classes need of classes that do not offer it yet: the player
// record's id, owned skins and current floor, the day tracker's install-day
// flag, the analytics' ad events and the remote-configuration fetch. Each
// operation here stands in for the named one: actions are recorded like the
// other stand-ins' calls (StandInCalls), reads give the answers below, which
// tests set and the test world's reset clears. Once a named operation exists,
// its body here becomes the real call and the rest of the ad code stays.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Component;
}

/// The answers of the reads, neutral by default.
struct AdNeighbourAnswers {
  std::string roleId;             ///< ConfigMgr::GetRoleID
  std::vector<int> ownedSkins;    ///< goods ids that GData::GetSkinData finds
  bool isFirstDay = false;        ///< DayMgr::IsFirstDay
  bool floorEventRunning = false; ///< the current floor's DMap::HaveEvent reads false
};

class AdNeighbours {
 public:
  AdNeighbours() = delete;

  // player record and day tracker
  static void InitRoleID();              ///< ConfigMgr::InitRoleID
  static std::string GetRoleID();        ///< ConfigMgr::GetRoleID
  static bool OwnsSkin(int goodsId);     ///< GData::GetSkinData(goodsId) finds a record
  static bool IsFirstDay();              ///< DayMgr::IsFirstDay
  static bool CurrentFloorHasNoEvent();  ///< GData::getCurMap().HaveEvent()

  // analytics: AnalyticsAdType and AnalyticsAdShowResult, with their values
  enum class AdType : std::uint8_t { rv = 0, inter = 1 };
  enum class ShowResult : std::uint8_t { interrupt = 0, success = 1, failed = 2 };
  static void TrackAdButtonClick(AdType type, const std::string& position);
  static void TrackAdShow(AdType type, const std::string& position);
  static void TrackAdClick(AdType type, const std::string& position);
  static void TrackAdShowEnd(AdType type, const std::string& position, ShowResult result);

  // remote configuration
  /// BuryingPoiMgr::CheckInsert as a routine on `host`.
  static void StartCheckInsert(engine::Component& host);

  // tests
  static AdNeighbourAnswers& Answers();
};

#pragma once
// What the ad classes need of other classes: the player record's id, owned
// skins and current floor, the day tracker's install-day flag, the analytics'
// ad events and the remote-configuration fetch. Each operation forwards to
// the named one, except InitRoleID: the player record does not offer it yet,
// so it is recorded like the other stand-ins' calls (StandInCalls) until then.

#include <string>

#include "online/AnalyticsSDKInit.h"

namespace engine {
class Component;
}

class AdNeighbours {
 public:
  AdNeighbours() = delete;

  // player record and day tracker
  static void InitRoleID();              ///< ConfigMgr::InitRoleID (stand-in)
  static std::string GetRoleID();        ///< ConfigMgr::GetRoleID
  static bool OwnsSkin(int goodsId);     ///< GData::GetSkinData(goodsId) finds a record
  static bool IsFirstDay();              ///< DayMgr::IsFirstDay
  static bool CurrentFloorHasNoEvent();  ///< GData::getCurMap().HaveEvent()

  // analytics
  using AdType = AnalyticsAdType;
  using ShowResult = AnalyticsAdShowResult;
  static void TrackAdButtonClick(AdType type, const std::string& position);
  static void TrackAdShow(AdType type, const std::string& position);
  static void TrackAdClick(AdType type, const std::string& position);
  static void TrackAdShowEnd(AdType type, const std::string& position, ShowResult result);

  // remote configuration
  /// BuryingPoiMgr::CheckInsert as a routine on `host`.
  static void StartCheckInsert(engine::Component& host);
};

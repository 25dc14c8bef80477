/*
 * Gives the ad code one static entry point to the player data, the day tracker, the analytics and
 * the configuration fetch. It keeps no state, and the tracking calls pass their arguments on
 * unchanged.
 */
#include "online/AdNeighbours.h"

#include "data/ConfigMgr.h"
#include "data/DayMgr.h"
#include "engine/Component.h"
#include "online/BuryingPoiMgr.h"

void AdNeighbours::InitRoleID() { ConfigMgr::Instance().InitRoleID(); }

std::string AdNeighbours::GetRoleID() { return ConfigMgr::Instance().GetRoleID(); }

// Owning means that a skin record exists for the id; the contents of the record are not looked at.
bool AdNeighbours::OwnsSkin(int goodsId) { return ConfigMgr::Instance()._gdata.GetSkinData(goodsId) != nullptr; }

bool AdNeighbours::IsFirstDay() { return DayMgr::Instance().IsFirstDay(); }

bool AdNeighbours::CurrentFloorHasNoEvent() { return ConfigMgr::Instance()._gdata.getCurMap().HaveEvent(); }

void AdNeighbours::TrackAdButtonClick(AdType type, const std::string& position) {
  AnalyticsSDKInit::TrackAdButtonClick(type, position);
}

void AdNeighbours::TrackAdShow(AdType type, const std::string& position) {
  AnalyticsSDKInit::TrackAdShow(type, position);
}

void AdNeighbours::TrackAdClick(AdType type, const std::string& position) {
  AnalyticsSDKInit::TrackAdClick(type, position);
}

void AdNeighbours::TrackAdShowEnd(AdType type, const std::string& position, ShowResult result) {
  AnalyticsSDKInit::TrackAdShowEnd(type, position, result);
}

// The host runs the routine, so the caller supplies a component to carry it.
void AdNeighbours::StartCheckInsert(engine::Component& host) { host.StartRoutine(BuryingPoiMgr::CheckInsert()); }

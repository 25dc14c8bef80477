#include "online/AdNeighbours.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

namespace {

const char* Name(AdNeighbours::AdType type) { return type == AdNeighbours::AdType::rv ? "rv" : "inter"; }

const char* Name(AdNeighbours::ShowResult result) {
  switch (result) {
    case AdNeighbours::ShowResult::interrupt: return "interrupt";
    case AdNeighbours::ShowResult::success: return "success";
    case AdNeighbours::ShowResult::failed: return "failed";
  }
  return "failed";
}

}  // namespace

ENGINE_FRAME_HOOK(engine::FramePhase::Reset, 0, "AdNeighbours", [] { AdNeighbours::Answers() = {}; })

AdNeighbourAnswers& AdNeighbours::Answers() {
  static AdNeighbourAnswers answers;
  return answers;
}

void AdNeighbours::InitRoleID() { StandInCalls::Record("ConfigMgr::InitRoleID"); }

std::string AdNeighbours::GetRoleID() { return Answers().roleId; }

bool AdNeighbours::OwnsSkin(int goodsId) {
  const auto& skins = Answers().ownedSkins;
  return std::find(skins.begin(), skins.end(), goodsId) != skins.end();
}

bool AdNeighbours::IsFirstDay() { return Answers().isFirstDay; }

bool AdNeighbours::CurrentFloorHasNoEvent() { return !Answers().floorEventRunning; }

void AdNeighbours::TrackAdButtonClick(AdType type, const std::string& position) {
  StandInCalls::Record("AnalyticsSDKInit::TrackAdButtonClick", StandInArgs(Name(type), position));
}

void AdNeighbours::TrackAdShow(AdType type, const std::string& position) {
  StandInCalls::Record("AnalyticsSDKInit::TrackAdShow", StandInArgs(Name(type), position));
}

void AdNeighbours::TrackAdClick(AdType type, const std::string& position) {
  StandInCalls::Record("AnalyticsSDKInit::TrackAdClick", StandInArgs(Name(type), position));
}

void AdNeighbours::TrackAdShowEnd(AdType type, const std::string& position, ShowResult result) {
  StandInCalls::Record("AnalyticsSDKInit::TrackAdShowEnd", StandInArgs(Name(type), position, Name(result)));
}

void AdNeighbours::StartCheckInsert(engine::Component& host) {
  StandInCalls::Record("BuryingPoiMgr::CheckInsert", StandInArgs(host.name()));
}

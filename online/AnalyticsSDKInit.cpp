#include "online/AnalyticsSDKInit.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(AnalyticsSDKInit)

void AnalyticsSDKInit::TrackPopup(const std::string& type) {
  StandInCalls::Record("AnalyticsSDKInit::TrackPopup", StandInArgs(type));
}

void AnalyticsSDKInit::TrackCurrencyChange(double change, double currencyleft, const std::string& method) {
  StandInCalls::Record("AnalyticsSDKInit::TrackCurrencyChange", StandInArgs(change, currencyleft, method));
}

#pragma once
// Stand-in until the online services are built: records its calls.

#include <string>

#include "shell/SceneSingletonNoAutoCreate.h"

class AnalyticsSDKInit : public SceneSingletonNoAutoCreate<AnalyticsSDKInit> {
 public:
  // events
  static void TrackPopup(const std::string& type);  ///< "popup_window": a feature panel opened (a PopupWindowName)
  /// "currency_get" (change > 0) or "currency_cost": a money change, the money after it and its reason.
  static void TrackCurrencyChange(double change, double currencyleft, const std::string& method);
};

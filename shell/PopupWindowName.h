#pragma once
// Panel names that analytics reports when a feature panel opens.

class PopupWindowName {
 public:
  PopupWindowName() = delete;

  static constexpr const char* angelInvestor = "the angel investor";
  static constexpr const char* shop = "shop";
  static constexpr const char* berserkDrone = "berserk drone";
  static constexpr const char* superRush = "super rush";
  static constexpr const char* superGuard = "super guard";
  static constexpr const char* daddyPower = "daddy power";  ///< also the free-gold panel's money-change reason
  static constexpr const char* roulette = "roulette";
  static constexpr const char* signIn = "sign in";
  static constexpr const char* forecast = "forecast";
  static constexpr const char* earnings = "earnings";
  static constexpr const char* achievement = "achievement";
};

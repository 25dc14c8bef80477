#pragma once
// The names that travel as the payload of "UIEvent_ShowFunctionButton": a
// main-screen button to unlock ("Btn_...") or a feature shown for the first
// time ("First_..."). Each constant's text equals its name.

class UIFunctionBtn {
 public:
  UIFunctionBtn() = delete;

  // buttons of the main screen
  static constexpr const char* Btn_Turntable = "Btn_Turntable";
  static constexpr const char* Btn_SignIn = "Btn_SignIn";
  static constexpr const char* Btn_Notice = "Btn_Notice";
  static constexpr const char* Btn_Revenue = "Btn_Revenue";
  static constexpr const char* Btn_Achievement = "Btn_Achievement";
  static constexpr const char* Btn_Shop = "Btn_Shop";

  // first-time features
  static constexpr const char* First_Boss = "First_Boss";
  static constexpr const char* First_DroneBuff = "First_DroneBuff";
  static constexpr const char* First_SppeedUpBuff = "First_SppeedUpBuff";
  static constexpr const char* First_MinRevenue = "First_MinRevenue";
  static constexpr const char* First_InsertEvent = "First_InsertEvent";
  static constexpr const char* First_ShowBallonGirl = "First_ShowBallonGirl";
};

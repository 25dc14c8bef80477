#pragma once
// Names of the one-shot flags kept in GData::isOverDic ("GameData_isOverDic").
// Each constant is named like its value.

class IsOverData {
 public:
  IsOverData() = delete;

  static constexpr const char* IsOverCtrlCourse = "IsOverCtrlCourse";    ///< no opening film once set
  static constexpr const char* isOverAttack = "isOverAttack";            ///< the attack button was used
  static constexpr const char* isShowChangeFloor = "isShowChangeFloor";  ///< the floor-change panel was shown
  static constexpr const char* isShowVIP = "isShowVIP";                  ///< the first helicopter was called
  static constexpr const char* isShowFreeView = "isShowFreeView";        ///< the free-view panel was shown
  static constexpr const char* isCanGetStudent = "isCanGetStudent";      ///< a quest unlocked recruiting
  static constexpr const char* isCanShowBox = "isCanShowBox";            ///< set by the HUD; nothing reads it
  static constexpr const char* isDelResearch = "isDelResearch";          ///< the one-time research reset ran
  static constexpr const char* isVIPOpen = "isVIPOpen";                  ///< constant only
  static constexpr const char* isFirstInsert = "isFirstInsert";          ///< constant only
  static constexpr const char* isShowRevenue = "isShowRevenue";          ///< constant only
};

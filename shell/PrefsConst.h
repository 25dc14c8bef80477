#pragma once
// Names of the stand-alone preference keys (not part of the progress record).
// Most keys drop the "PPConst_" of their constant; five keep it, and the A/B
// group is "ABTEST_GROUP". The stored values are the owners' business; the
// type each key holds is noted.

class PrefsConst {
 public:
  PrefsConst() = delete;

  static constexpr const char* PPConst_ShowBtn = "PPConst_ShowBtn";                    ///< unused
  static constexpr const char* PPConst_FirstInsert = "PPConst_FirstInsert";            ///< int: 100 once shown
  static constexpr const char* PPConst_IsCheckPrivacyPolicy = "IsCheckPrivacyPolicy";  ///< int: 100 once accepted
  static constexpr const char* PPConst_RoleID = "RoleID";                              ///< text: the player id
  static constexpr const char* PPConst_FreeStudent = "FreeStudent";              ///< int: free recruits left today
  static constexpr const char* PPConst_game_data = "game_data";                  ///< text: the old whole record
  static constexpr const char* PPConst_newSave = "newSave";                      ///< int: 1 once per-field keys
  static constexpr const char* PPConst_Shop_Gold = "Shop_Gold";                  ///< int: gold offers left today
  static constexpr const char* PPConst_NoticeCount = "NoticeCount";              ///< int: notices opened
  static constexpr const char* PPConst_SelectIndex = "SelectIndex";              ///< int: last popup option
  static constexpr const char* PPConst_Turntable = "Turntable";                  ///< int: spins left today
  static constexpr const char* PPConst_SignGet = "SignGet";                      ///< int: 1 can sign, 0 signed
  static constexpr const char* PPConst_SignGetCount = "SignGetCount";            ///< int: sign-in days taken
  static constexpr const char* PPConst_CurrDay = "CurrDay";                      ///< int: day of the month
  static constexpr const char* PPConst_PreDay = "PreDay";                        ///< int: previous start's day
  static constexpr const char* PPConst_RemainingTimes = "RemainingTimes";        ///< int: free-gold claims left
  static constexpr const char* PPConst_CurrInsertAdCount = "CurrInsertAdCount";  ///< int: interstitials today
  static constexpr const char* PPConst_CurrRewardAdCount = "CurrRewardAdCount";  ///< int: rewarded today
  static constexpr const char* PPConst_PreRewardAdCount = "PreRewardAdCount";    ///< int: rewarded previous day
  static constexpr const char* PPConst_ChangeSelectCount = "ChangeSelectCount";  ///< int: switch hints shown
  static constexpr const char* PPConst_SpecialQuest = "PPConst_SpecialQuest";    ///< int: event quests done
  static constexpr const char* PPConst_buffBtn = "buffBtn";                      ///< float: buff row slot
  static constexpr const char* PPConst_FirstFreeGold = "PPConst_FirstFreeGold";  ///< int: 1 once taken
  static constexpr const char* PPConst_ABTestGroup = "ABTEST_GROUP";             ///< int: A/B test group
  static constexpr const char* PPConst_EvalutionFirstDay = "PPConst_EvalutionFirstDay";  ///< int: sum of flags
  static constexpr const char* PPConst_EvalutionFinish = "EvalutionFinish";              ///< int: 1 once rated
  static constexpr const char* PPConst_isFirstBoss = "isFirstBoss";  ///< int: 100 once a boss was defeated
};

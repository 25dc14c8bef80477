#pragma once
// Game-data keys: the save store's keys (each constant named like its value)
// and one event key of the bus (notation as in GameEventConst.h).
//
// Global keys stand as they are; per-floor keys follow the floor number and
// "_" ("3_GameData_roomList"). The text form of each key's value is noted.

class GameDataConst {
 public:
  GameDataConst() = delete;

  // event key (not a store key)
  static constexpr const char* GameData_NPCToLeave =
      "GameData_NPCToLeave";  ///< none: the balloon girl's dialogue ended, she leaves

  // global keys, in reading order
  static constexpr const char* GameData_CurrPlayerLevel = "GameData_CurrPlayerLevel";  ///< int
  static constexpr const char* GameData_CurrGetPower = "GameData_CurrGetPower";        ///< int
  static constexpr const char* GameData_PowerIndex = "GameData_PowerIndex";            ///< int
  static constexpr const char* GameData_CurrAddGoldTime = "GameData_CurrAddGoldTime";  ///< int
  static constexpr const char* GameData_saveTime = "GameData_saveTime";                ///< long: Unix seconds
  static constexpr const char* GameData_CurrSkin = "GameData_CurrSkin";                ///< int
  static constexpr const char* GameData_CurrSecRevenue = "GameData_CurrSecRevenue";    ///< double
  static constexpr const char* GameData_PreRevenue = "GameData_PreRevenue";            ///< double
  static constexpr const char* GameData_CurrminRevenue = "GameData_CurrminRevenue";    ///< double
  static constexpr const char* GameData_CurMapLayer = "GameData_CurMapLayer";          ///< int
  static constexpr const char* GameData_MaxMapLayer = "GameData_MaxMapLayer";          ///< int
  static constexpr const char* GameData_Money = "GameData_Money";                      ///< double
  static constexpr const char* GameData_MoneyAccumulate = "GameData_MoneyAccumulate";  ///< double
  static constexpr const char* GameData_CurrBallonSurplusTime = "GameData_CurrBallonSurplusTime";      ///< int
  static constexpr const char* GameData_CurrTurntablePrizeTime = "GameData_CurrTurntablePrizeTime";    ///< int
  static constexpr const char* GameData_CurrTurntablePrize = "GameData_CurrTurntablePrize";            ///< int
  static constexpr const char* GameData_CurrTurntablePrizeGoods = "GameData_CurrTurntablePrizeGoods";  ///< int
  static constexpr const char* GameData_isCanAddGold = "GameData_isCanAddGold";                        ///< int 0 or 1
  static constexpr const char* GameData_VIPStudentCount = "GameData_VIPStudentCount";      ///< int; read only
  static constexpr const char* GameData_BigGoldIndex = "GameData_BigGoldIndex";            ///< int
  static constexpr const char* GameData_BalloonFragment = "GameData_BalloonFragment";      ///< int
  static constexpr const char* GameData_BalloonAttLevel = "GameData_BalloonAttLevel";      ///< int
  static constexpr const char* GameData_BalloonSpAttLevel = "GameData_BalloonSpAttLevel";  ///< int
  static constexpr const char* GameData_BalloonLevel = "GameData_BalloonLevel";            ///< int
  static constexpr const char* GameData_buffDatas = "GameData_buffDatas";                  ///< JSON list of BuffData
  static constexpr const char* GameData_CommonResearchDic = "GameData_CommonResearchDic";  ///< JSON type -> DProjectPay
  static constexpr const char* GameData_CurrGetBalloonReward = "GameData_CurrGetBalloonReward";  ///< JSON list of int
  static constexpr const char* GameData_isOverDic = "GameData_isOverDic";                        ///< JSON name -> bool
  static constexpr const char* GameData_CurrSkinDic = "GameData_CurrSkinDic";      ///< JSON id -> DSkinData
  static constexpr const char* GameData_CurrAdSkinDic = "GameData_CurrAdSkinDic";  ///< JSON id -> int
  static constexpr const char* GameData_CurrFragmentsSkinDic = "GameData_CurrFragmentsSkinDic";  ///< JSON id -> int
  static constexpr const char* GameData_Boss = "GameData_Boss";  ///< JSON DBoss (field `boss`)
  static constexpr const char* GameData_AchievementDataDic = "GameData_AchievementDataDic";  ///< JSON guid -> int
  static constexpr const char* GameData_AchievementBoxID = "GameData_AchievementBoxID";      ///< int
  static constexpr const char* GameData_operationRevenueRequireIndex =
      "GameData_operationRevenueRequireIndex";  ///< int

  // per-floor keys, in reading order
  static constexpr const char* GameData_droneCount = "GameData_droneCount";            ///< int
  static constexpr const char* GameData_crazyTeacher = "GameData_crazyTeacher";        ///< int (field `ClassRoom`)
  static constexpr const char* GameData_droneMaxCount = "GameData_droneMaxCount";      ///< int, read as >= 25
  static constexpr const char* GameData_studentCount = "GameData_studentCount";        ///< int
  static constexpr const char* GameData_studentMaxCount = "GameData_studentMaxCount";  ///< int, read as >= 10
  static constexpr const char* GameData_studentSpecialMaxCount = "GameData_studentSpecialMaxCount";  ///< int
  static constexpr const char* GameData_VipNum = "GameData_VipNum";                                  ///< int
  static constexpr const char* GameData_VipNum_1 = "GameData_VipNum_1";                              ///< int
  static constexpr const char* GameData_AverageGold = "GameData_AverageGold";                        ///< double
  static constexpr const char* GameData_WaitSpecialEvent = "GameData_WaitSpecialEvent";    ///< JSON list of text
  static constexpr const char* GameData_CurrSpecialEvent = "GameData_CurrSpecialEvent";    ///< JSON text or null
  static constexpr const char* GameData_CurrFloorEvent = "GameData_CurrFloorEvent";        ///< JSON text or null
  static constexpr const char* GameData_CurrResearchDic = "GameData_CurrResearchDic";      ///< JSON type -> DProjectPay
  static constexpr const char* GameData_CurrNoPickPower = "GameData_CurrNoPickPower";      ///< JSON list of PowerData
  static constexpr const char* GameData_CurrNoPickBigGold = "GameData_CurrNoPickBigGold";  ///< JSON list of PowerData
  static constexpr const char* GameData_CurrDroneChargingTime = "GameData_CurrDroneChargingTime";  ///< int
  static constexpr const char* GameData_questlst = "GameData_questlst";                  ///< JSON list of DQuest
  static constexpr const char* GameData_questOverlst = "GameData_questOverlst";          ///< JSON list of DQuest
  static constexpr const char* GameData_StopQuestLst = "GameData_StopQuestLst";          ///< JSON list of DQuest
  static constexpr const char* GameData_WaitQuestLst = "GameData_WaitQuestLst";          ///< JSON list of text
  static constexpr const char* GameData_StudentList = "GameData_StudentList";            ///< JSON list of DStudent
  static constexpr const char* GameData_roomList = "GameData_roomList";                  ///< JSON id -> DClassRoom
  static constexpr const char* GameData_buildingNameList = "GameData_buildingNameList";  ///< JSON list of uids
};

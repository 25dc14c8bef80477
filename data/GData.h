#pragma once
// The player's whole progress in one record; ConfigMgr::_gdata holds the one
// instance. Each setter stores what it changes at once under its key
// (GameData, write-through); fields marked "not stored" are never stored.
// Fields are in declaration order: the legacy "game_data" record is the JSON
// of all of them.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/DBoss.h"
#include "data/DMap.h"
#include "data/DProjectPay.h"
#include "data/DSkinData.h"
#include "engine/Fields.h"
#include "progress/BuffData.h"

struct GData {
  static constexpr int kFloorSlots = 7;  ///< map slots: index = floor 1..6; slot 0 is no floor

  // level and energy
  int CurrPlayerLevel = 1;
  int CurrGetPower = 0;     ///< energy gathered toward the next level
  int PowerIndex = 0;       ///< the last index handed to an energy orb
  int BigGoldIndex = 0;     ///< the last index handed to a gold pickup
  int CurrGetPowerMax = 0;  ///< energy the current level needs; not stored
  // money
  double Money = 50;                     ///< gold held
  double MoneyAccumulate = 0;            ///< all gold ever gained (sum of positive changes)
  int operationRevenueRequireIndex = 0;  ///< next revenue milestone ("incomeRewards" row)
  // balloon game
  int BalloonFragment = 0;  ///< fragments held (its upgrade currency)
  int BalloonAttLevel = 1;
  int BalloonSpAttLevel = 1;
  int BalloonLevel = 1;
  std::vector<int> CurrGetBalloonReward;  ///< claimed "mgBallReward" ids
  // timers and skin
  int CurrAddGoldTime = 0;        ///< seconds left of the timed free gold
  int CurrBallonSurplusTime = 0;  ///< seconds before the balloon room opens again
  std::int64_t saveTime = 0;      ///< Unix seconds (UTC) of the last autosave
  int CurrSkin = 1;               ///< goods id of the worn skin; 1 the standard skin
  double SkinRevenue = 1;         ///< unused; not stored
  bool isDoubleRevenue = false;   ///< unused; not stored
  bool isCancelAD = false;        ///< unused; not stored
  // income, gold per second
  double PreRevenue = 0;      ///< of the floor the player left last
  double CurrSecRevenue = 0;  ///< measured; the base of every reward in seconds of income
  double CurrminRevenue = 0;  ///< as the HUD shows it, with running bonuses
  // turntable's time-limited prize
  int CurrTurntablePrizeTime = 0;   ///< seconds left
  int CurrTurntablePrize = 0;       ///< prize id
  int CurrTurntablePrizeGoods = 0;  ///< goods id; 0 none
  // floors
  int CurMapLayer = 1;     ///< the floor the player is on, 1..6
  int MaxMapLayer = 1;     ///< the highest unlocked floor, 1..6
  int BalloonFragAdd = 0;  ///< fragments won in the running balloon game; not stored
  // buffs, visitors, achievements, research, skins, flags, boss
  std::vector<BuffData> buffDatas;                         ///< timed buffs, active or run out
  int isCanAddGold = 0;                                    ///< 1 while the free gold's countdown runs
  int VIPStudentCount = 5;                                 ///< VIP students one helicopter brings; read only
  std::map<int, int> AchievementDataDic;                   ///< claimed level per achievement guid
  int AchievementBoxID = 0;                                ///< achievement reward boxes claimed
  std::map<int, DProjectPay> CommonResearchDic;            ///< research of all floors, types above 10
  std::map<int, DSkinData> CurrSkinDic;                    ///< owned skins by goods id
  std::map<int, int> CurrAdSkinDic;                        ///< rewarded videos watched toward each skin
  std::map<int, int> CurrFragmentsSkinDic;                 ///< fragments held toward each skin
  std::map<std::string, bool> isOverDic;                   ///< one-shot flags (IsOverData)
  DBoss boss;                                              ///< the saved invading boss ("GameData_Boss")
  std::vector<DMap> map = std::vector<DMap>(kFloorSlots);  ///< floor records by floor number

  // money
  /// Adds `value` (negative: spends; 0 does nothing), stores the money at
  /// once, reports a change that has a reason, then raises the money events.
  /// Never refuses: callers check GetCurrMoney before spending.
  void ChangeMoney(double value, const std::string& reason);
  double GetCurrMoney() const { return Money; }
  double GetAccuMoney() const { return MoneyAccumulate; }
  void CheckPreRevenue();  ///< PreRevenue = CurrSecRevenue, stored
  double GetPreRevenue() const { return PreRevenue; }

  // floors
  /// The record of CurMapLayer. A floor outside 1..6 (a damaged save) logs one
  /// error and gives floor 1's record.
  DMap& getCurMap();
  int GetAllVIP();
  int GetAllDroneCount() const;    ///< over all slots
  int GetAllStudentCount() const;  ///< over all slots
  int CheckAllMapStar() const;     ///< current stars of every classroom of floors 1..6

  // indices
  int ChangeBigGoldIndex();  ///< BigGoldIndex + 1, stored and returned

  // achievements
  int GetAchievementLevel(int guid);   ///< an unknown guid is added at 0 (stored)
  void AddAchievementLevel(int guid);  ///< + 1, stored; an unknown guid is ignored
  int GetCurrAchievementBoxId() const { return AchievementBoxID; }
  void SetCurrAchievementBoxId();  ///< takes nothing: + 1, stored

  // skins
  /// The owned skin or nullptr. The standard skin 1 is always owned: it is
  /// added (and stored) when missing.
  DSkinData* GetSkinData(int id);
  /// Nothing when owned; else adds it with its goods effects and stores.
  void AddSkin(int skinId, const std::string& skinTemplate, const std::string& skinMaterial, int goodsPreId);
  void AddCurrAdSkin(int goodsId);         ///< + 1, stored
  int CheckADSkin(int goodsId);            ///< a missing count is added as 0, not stored
  void AddCurrFragmentsSkin(int goodsId);  ///< raises "UIEvent_ShowShopRed" first, then + 1, stored
  int CheckFragmentsSkin(int goodsId);     ///< a missing count is added as 0, not stored

  // balloon game and turntable (each setter stores its field)
  int GetCurrBalloonFragment() const { return BalloonFragment; }
  void SetCurrBalloonFragment(int value);
  int GetCurrBalloonAttLevel() const { return BalloonAttLevel; }
  void SetCurrBalloonAttLevel(int value);
  int GetCurrBalloonSpAttLevel() const { return BalloonSpAttLevel; }
  void SetCurrBalloonSpAttLevel(int value);
  int GetCurrBalloonLevel() const { return BalloonLevel; }
  void SetCurrBalloonLevel(int value);
  int GetCurrBallonSurplusTime() const { return CurrBallonSurplusTime; }
  void SetCurrBallonSurplusTime(int value);
  int GetCurrTurntablePrize() const { return CurrTurntablePrize; }
  void SetCurrTurntablePrize(int value);
  int GetCurrTurntablePrizeGoods() const { return CurrTurntablePrizeGoods; }
  void SetCurrTurntablePrizeGoods(int value);
  int GetCurrTurntablePrizeTime() const { return CurrTurntablePrizeTime; }
  void SetCurrTurntablePrizeTime(int value);
  /// Adds a claimed reward id and stores the list; an id already there: nothing.
  void SetCurrGetBalloonReward(int id);
  bool GetCurrGetBalloonReward(int id) const;

  // one-shot flags
  bool GetIsOver(const std::string& name);  ///< a new name is added as false (stored)
  void SetIsOver(const std::string& name, bool value);
  /// Developer aid: with more than 3 built items on the current floor every
  /// known flag becomes true; stores the flags either way.
  void SetAll();

  // buffs
  BuffData* GetBuffData(const std::string& name);   ///< the first active one (time left); nullptr for none
  BuffData* GetBuffData1(const std::string& name);  ///< the first one, active or not
  void AddBuff(const BuffData& buff);  ///< appended unless one of that name exists; the list is stored either way
  /// Sets (adds) the time left of every buff of that name, stores the list,
  /// re-applies the buffs and raises "UIEvent_AddRevenueData".
  void SetBuffTime(const std::string& name, float seconds);
  void AddBuffTime(const std::string& name, float seconds);
  /// Re-applies every active buff to the current floor; raises "UIEvent_AddRevenueData".
  void SetBuff();
  void RemoveBuff(const std::string& name);  ///< undoes one buff's effect; the list stays

  // research
  /// The project of a type: above 10 the common one, else the floor's. A
  /// missing one is made at level 0 from its "projectPro" row and stored;
  /// nullptr without a row (or for a floor outside 1..6).
  DProjectPay* GetResearchData(int type, int floor);

  ENGINE_FIELDS(GData, CurrPlayerLevel, CurrGetPower, PowerIndex, BigGoldIndex, CurrGetPowerMax, Money, MoneyAccumulate,
                operationRevenueRequireIndex, BalloonFragment, BalloonAttLevel, BalloonSpAttLevel, BalloonLevel,
                CurrGetBalloonReward, CurrAddGoldTime, CurrBallonSurplusTime, saveTime, CurrSkin, SkinRevenue,
                isDoubleRevenue, isCancelAD, PreRevenue, CurrSecRevenue, CurrminRevenue, CurrTurntablePrizeTime,
                CurrTurntablePrize, CurrTurntablePrizeGoods, CurMapLayer, MaxMapLayer, BalloonFragAdd, buffDatas,
                isCanAddGold, VIPStudentCount, AchievementDataDic, AchievementBoxID, CommonResearchDic, CurrSkinDic,
                CurrAdSkinDic, CurrFragmentsSkinDic, isOverDic, boss, map)

 private:
  void saveBuffs() const;
  void saveInt(const char* key, int value) const;
};

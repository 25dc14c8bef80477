#pragma once
// The configuration manager: owns the 24 configuration tables, the system
// configuration, the indexes over them and the player record, and runs the
// start-up load that ends with "GameEvent_StartToGame".
//
// Load schedule, frame 0 being the frame Init starts in:
//   frame 0      Init requests the 24 tables in the order of ConfigTables.h;
//                each loader counts itself (TotalDataLstNum = 24) and asks for
//                "AssetsPackage/Excels/<table>" asynchronously
//   frame 1      the loads complete (start of step 5); each table is parsed,
//                registered, counted and handed to SetDataLst; the last one
//                starts InitDataOver, whose step 0 runs at once
//   frames 2..16 InitDataOver steps 1..15, one a frame; step 15 loads the
//                progress and raises "GameEvent_StartToGame" (frame 16)
// A table that is missing or unreadable logs an error naming it and is never
// counted, so InitDataOver never starts and the loading screen stays up.
// Nothing is stored before step 15; the 5-second autosave runs only once
// mIsDataInited is set (by the floors' read, MapMgr::checke_map).
//
// Rows are shared from the table registry (GameConfigDataBase): lists and
// indexes hold `const T*`, lookups return them, nullptr for nothing.

#include <cmath>  // before the records: the row type `floor` lives beside ::floor (data/floor.h)

#include <compare>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/ConfigTables.h"
#include "data/GData.h"
#include "data/GoodsAddData.h"
#include "data/GoodsAddInfo.h"
#include "data/SystemConfigData.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "shell/SceneSingleton.h"

class MapCreator;

/// Key of the facility-level index.
struct ItemKey {
  int type = 0;   ///< itemPay.itemGoldType: the level curve
  int level = 0;  ///< itemPay.itemLevel
  friend auto operator<=>(const ItemKey&, const ItemKey&) = default;
};

class ConfigMgr : public SceneSingleton<ConfigMgr> {
 public:
  template <class T>
  using Rows = std::vector<const T*>;

  void OnCreated() override;
  void OnFrame() override;  ///< the autosave timer

  // table lists: each table's rows in file order, set by SetDataLst
  Rows<FDdrones> _FDdrones;
  Rows<FDstudent> _FDstudent;
  Rows<itemPay> _itemPay;
  Rows<itemPro> _itemPro;
  Rows<projectPay> _projectPay;
  Rows<projectPro> _projectPro;
  Rows<teacher> _teacher;
  Rows<quest> _quest;
  Rows<language> _language;
  Rows<mgRating> _mgRating;
  Rows<mgBallLevel> _mgBallLevel;
  Rows<mgBallSpell> _mgBallSpell;
  Rows<gameEvent> _gameEvent;
  Rows<struct floor> _floor;  ///< element n - 1 is floor n
  Rows<babayy> _babayy;
  Rows<recruitTeacher> _recruitTeacher;
  Rows<playerLevel> _playerLevel;
  Rows<talkNote> _talkNote;
  Rows<goodsShop> _goodsShop;
  Rows<mgBallReward> _mgBallReward;
  Rows<goodsPro> _goodsPro;
  Rows<incomeRewards> _incomeRewards;  ///< element i is revenue milestone i
  Rows<achievements> _achievements;
  Rows<acrewbox> _acrewbox;

  // shop indexes
  Rows<goodsShop> skinLst;                       ///< rows with international 2; the shop panel re-sorts it in place
  Rows<goodsShop> FragmentsLst;                  ///< goodsShopDic entries with payType 4, in order of first add
  std::map<int, const goodsShop*> goodsShopDic;  ///< skinLst by goodsID; a later row replaces an earlier one

  // achievement indexes
  std::map<int, Rows<achievements>> AchievementsDic;  ///< by guid; list position = level
  std::map<int, Rows<acrewbox>> AcrewboxDic;          ///< by boxID

  // talk, facility, teacher, character, research and language indexes
  std::map<std::string, Rows<talkNote>, std::less<>> TalkDic;  ///< by "<talkCond>_<talkObj>_<talkState>"
  std::string talkStringBuilder;     ///< scratch text the keys of TalkDic and teacherTypeDic are formed in
  std::map<int, int> buildMaxCount;  ///< per floor: counted itemPro rows
  std::map<int, int> FloorMaxLv;     ///< per floor: sum of counted maxLevel
  std::map<std::string, int, std::less<>> ClassroomMaxCount;  ///< per classroom key: counted rows
  std::map<std::string, int, std::less<>> ClassroomMaxLv;     ///< per classroom key: sum of counted maxLevel
  std::map<int, int> MaxStarEachFloor;                        ///< per floor: 3 per row with a maxLevel
  std::map<ItemKey, const itemPay*> itemDict;
  std::map<int, std::map<int, Rows<itemPay>>> itemTypeDic;                          ///< by itemGoldType, then starLevel
  std::map<std::string, std::map<int, Rows<teacher>>, std::less<>> teacherTypeDic;  ///< by classroom key, starLevel
  std::map<std::string, Rows<teacher>, std::less<>> teacherDic;           ///< by classroom key; position = level - 1
  std::map<int, Rows<FDdrones>> fDdronesDic;                              ///< by floorID
  std::map<int, Rows<FDstudent>> fDstudentDic;                            ///< by floorID
  std::map<std::string, const projectPro*, std::less<>> ResearchDataDic;  ///< "<floor>_<function>" or "<function>"
  std::map<int, Rows<projectPay>> ResearchPayDic;                         ///< by payID
  std::map<int, std::string> languageDic;                           ///< LanguageID -> text in the language of the run
  std::map<std::string, const mgRating*, std::less<>> mgRatingDic;  ///< by "<floorID>_<classID>_<teacherLevel>"

  // player record and load state
  GData _gdata;                 ///< the player record; replaced by the load
  bool mIsDataInited = false;   ///< the floors' records are read: the autosave runs from then on
  float timer = 10;             ///< not read
  bool is_save = false;         ///< not used
  std::string mSysPath;         ///< persistent data folder + "//gdata.json"; nothing is written there
  std::string RoleId;           ///< the player id
  bool isNew = true;            ///< not read
  bool haveError = false;       ///< set by the launcher's log hook on a forwarded error; not read
  bool is_saving = false;       ///< not used
  SystemConfigData ConfigData;  ///< read in step 0 of InitDataOver
  int TotalDataLstNum = 0;      ///< table loads started
  int CurrDataLstNum = 0;       ///< table loads finished
  float currSaveTime = 0;       ///< seconds of scaled time since the last autosave
  bool isOld = false;           ///< progress of the earlier whole-record format was loaded

  // load sequence
  /// Requests the 24 tables, waits one frame and ends; started by the game entry.
  engine::Routine Init();
  /// The 16 initialisation steps, one frame apart (see the schedule above).
  engine::Routine InitDataOver();

  // index builders (InitDataOver steps 0..14)
  void InitTalkNote();
  void InitItemPro();
  void InitItemPay();
  void InitTeacher();
  void InitStudent();
  void InitDrone();
  void InitLanguage();
  void InitSkin();
  void InitFragmentsSkin();
  void InitResearchDataDic();
  void InitmgRatingDic();
  void InitResearchPayDic();
  void InitteacherPay();
  void InitAcrewbox();
  void InitAchievements();

  // lookups by id: a missing id logs "<table> no key:<id>: <why>" and gives nullptr
  const itemPro* Get_itemPro(const std::string& keyna);
  const struct floor* Get_floor(const std::string& keyna);
  const babayy* Get_babayy(const std::string& keyna);
  const playerLevel* Get_playerLevel(const std::string& keyna);
  const FDdrones* Get_FDdrones(const std::string& keyna);
  const FDstudent* Get_FDstudent(const std::string& keyna);
  const itemPay* Get_itemPay(const std::string& keyna);
  const projectPay* Get_projectPay(const std::string& keyna);
  const projectPro* Get_projectPro(const std::string& keyna);
  const teacher* Get_teacher(const std::string& keyna);
  const quest* Get_quest(const std::string& keyna);
  const gameEvent* Get_gameEvent(const std::string& keyna);

  // other lookups: silent, nullptr or 0 for nothing; "current floor" is _gdata.CurMapLayer
  const recruitTeacher* Get_recruitTeacher(const std::string& lecternId) const;
  const std::string* GetLanguageValue(int languageId) const;
  const goodsShop* GetShopItem(int goodsId) const;  ///< first of skinLst in its current order
  const Rows<talkNote>* GetTalkNotes(int cond, int obj, int state);
  const Rows<teacher>* GetTeacher(std::string_view classroomKey) const;
  int GetTeacherMaxLevel(int floorId, int classroom) const;  ///< 0 for a classroom without rows
  const Rows<FDdrones>* GetDrones(int floorId) const;
  const Rows<FDstudent>* GetStudents(int floorId) const;
  double GetDronesUpGold(int n) const;         ///< price of drone n on the current floor
  const FDdrones* GetDronesItem(int n) const;  ///< drone n's row, else the floor's last
  double GetStudentsItem(int n) const;         ///< price of student n on the current floor
  const itemPay* GetItemInfo(ItemKey key) const;
  static const itemPay* GetItemPay(int level, int curve);  ///< note the order: level first
  /// {position of `level` in the band (0-based; 0 also when absent), rows of the band}; {0, 0} without the band.
  std::pair<int, int> GetStarPro(int curve, int band, int level) const;
  const itemPay* GetStarPro(int curve, int band) const;  ///< the band's first row
  std::pair<int, int> GetTeacherStarPro(std::string_view classroomKey, int band, int level) const;
  int GetClassroomMaxCount(std::string_view classroomKey) const;
  int GetClassroomMaxLv(std::string_view classroomKey) const;
  int GetFloorMaxStar(int floorId) const;
  const mgRating* GetTeacherAdvanced(int floorId, int classroom, int lv) const;  ///< the row of min(lv + 1, 5)
  const projectPro* GetProjectProData(std::string_view researchKey) const;
  const Rows<projectPay>* GetProjectPays(int payId) const;
  const achievements* GetAchievements(int guid, int index) const;  ///< an index past the end gives the last row
  const acrewbox* GetAcrewbox(int boxId, int index) const;

  // texts and paths
  /// "RRGGBB" or "RRGGBBAA" (no '#'); a text that is no colour gives transparent black.
  static engine::Color C16CovRGBA(std::string_view hex);
  const std::string& GetSysPath() const { return mSysPath; }
  /// "<floor><classroom in two digits>": "103", "112".
  static std::string ClassroomKey(int floorId, int classroom);

  // progress (load, migration, autosave)
  std::string InitRoleID();  ///< makes or reads the player id; logs the register and login actions
  const std::string& GetRoleID() const { return RoleId; }
  /// New, legacy or returning player; true when stored progress was loaded.
  bool LoadGameData();
  /// Lays the 35 global keys over `record`, each key on its own.
  void check_data(GData& record);
  void InitMapData();   ///< per-floor defaults of a new game, stored
  void SaveGameData();  ///< the current floor's students and classrooms, and the save time
  void InitSaveTime() { currSaveTime = 3; }

  // build level and stars of the school world
  /// Built items of the floor / its item count x 100, truncated in single precision; above 95
  /// reads 100; 0 for a floor without items.
  int CheckBuildProgress(int floorId);
  int GetCurrBuildCount(int floorId);  ///< built items of the floor
  int GetMaxBuildCount(int floorId);   ///< the floor's counted items; 0 none
  /// Total stars that unlock the floor; 0 asks for the next floor to unlock; 600 past floor 5.
  int GetTargetLv(int floorId);
  bool CheckClassroomhaveCube(int floorId, int classroom);  ///< false without a classroom record
  /// The energy cube's star-up of a classroom: each of its slots to star 1, 0.1 s apart.
  engine::Routine UpdateBuildLv(int floorId, int classroom);
  /// The level-up flash over every slot under the object at `path` (itself first, depth first), 0.1 s apart.
  engine::Routine ShowGreenEff(std::string path);
  /// Starts ShowGreenEff on the object at `path` itself, so that the flash lives as long as the
  /// classroom, not the popup row that asked; nothing when no object is there.
  void StartGreenEff(const std::string& path);
  MapCreator* GetMapCreator(const std::string& path);  ///< the slot on the object at `path`; nullptr none
  /// The first item slot at or below `path` of that play type; nullptr for none
  MapCreator* GetMapCreator(const std::string& path, int playType);

  // economy rules (ConfigMgrEconomy.cpp) -------------------------------------
  // goods effects: Add(k) = p / 100 and Sub(k) = 1 - p / 100, formed in single
  // precision, p the summed percent of kind k over the owned skins
  const goodsShop* GetGoodsByGoodsId(int goodsId) const;         ///< a shop row (international 2), or nullptr
  void CheckGoodsPro();                                          ///< owned skins' GoodsPreId from the shop (memory)
  void CheckGoodsAddData();                                      ///< sums every owned skin, then applies (first time)
  void AddGoodsAddData(int goodsProId);                          ///< adds one new skin's row (0: none), then applies
  void CheckGoodsAddData2(bool firstTime);                       ///< speeds, VIP visits and the guard's buff
  const GoodsAddData* GetGoodsAddData(GoodsAddInfo kind) const;  ///< the owned effect, or nullptr
  float CheckGoodsDataAddPro(GoodsAddInfo kind) const;           ///< Add(k); 0 when not owned
  float CheckGoodsDataSubPro(GoodsAddInfo kind) const;           ///< Sub(k); 1 when not owned
  float CurrStudentSpeed = 1.0f;  ///< students' and VIPs' speed factor, 1 + Add(StudentMoveSpeedUp)

  // gold
  double CheckGold() const;  ///< a reward's guaranteed minimum gold for the highest unlocked floor
  /// Gold of `seconds` of income (CurrSecRevenue x seconds, in double); when `guaranteed`, at least CheckGold.
  double getGold(int seconds, bool guaranteed) const;

  // skin fragments
  const goodsShop* RollFragments();  ///< a fragment skin not yet complete, drawn uniformly; nullptr for none

  // achievements
  std::map<int, const achievements*> CurrAchievementsDic;  ///< each line's row at the player's level of it
  void InitCurrAchievement();                              ///< fills CurrAchievementsDic
  void CheckCurrAchievement(int guid, int count);          ///< the toast when `count` is the row's exact count
  int GetAchievementCount();                               ///< claimed achievement levels in total
  int GetAchievementsBoxLevel();                           ///< the total the next reward box needs; 999 for none

  // balloon game
  bool CheckCanGetBallonReward();  ///< whether the first unclaimed clearance reward is reached

 private:
  std::map<GoodsAddInfo, GoodsAddData> CurrGoodsDic;  ///< summed effect of each owned kind; rebuilt each start
  void SumGoodsEffects(int goodsProId);               ///< adds one "goodsPro" row's effects (row numbers from 1)
  // end of economy rules --------------------------------------------------------

 private:
  // table loader (ConfigMgr.cpp, for the row types of ConfigTables.h)
  /// Starts the load of a table unless it is registered or already loading.
  template <class T>
  void GetConfigDatas(std::string_view tableName);
  /// One table's load: counted at once, then parsed, registered and stored once its text arrives.
  template <class T>
  engine::Routine Test(std::string tableName, std::string path);
  /// Stores a loaded table's rows in its list (other names store nothing); the
  /// last of the tables, once Init has requested them all, starts InitDataOver, once.
  template <class T>
  void SetDataLst(std::string_view tableName, const Rows<T>& rows);
  template <class T>
  const T* getRow(std::string_view tableName, const std::string& keyna);
  template <class T>
  Rows<T>* listOf(std::string_view tableName);

  void StartInitDataOverOnce();  ///< when Init has asked and every table has come; once per load
  // bad rows are logged once, here, and skipped quietly where they are read
  void ReportGuaranteedAmount() const;  ///< fewer values than floors
  void ReportFragmentRows() const;      ///< fragment rows whose payGold is no whole number
  bool ReadSystemConfig();              ///< step 0's system configuration; false (logged) stops the load
  void StartGame();                     ///< step 15

  std::vector<std::string> loadingTables_;  ///< requested, not yet finished
  bool loadRequested_ = false;    ///< Init has asked for the tables: a lookup's own load alone finishes nothing
  bool initDataStarted_ = false;  ///< InitDataOver runs once per load
};

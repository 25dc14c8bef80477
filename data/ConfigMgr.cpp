/*
 * Loads the game's tables, indexes their rows and starts the game once everything is in place.
 * Init requests the tables; each arrival is counted and its rows listed, and when the counts meet,
 * InitDataOver reads the system configuration, runs the index builders a frame apart and ends in
 * StartGame. The lookups answer from those indexes, which hold pointers to rows rather than
 * copies, so most find nothing before the load is over. The last part serves the school world:
 * build progress, star targets and effects on item slots.
 */
#include "data/ConfigMgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <type_traits>

#include "data/ConfigLookups.h"
#include "data/GameConfigDataBase.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/LanguageMgr.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/TextAsset.h"
#include "world/ClassroomCtrl.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

REGISTER_COMPONENT(ConfigMgr)

namespace {

using engine::NumberText::Int;

constexpr const char* kSystemConfigPath = "Excels/SystemConfigData.txt";

/// The value under `key`, or nullptr.
template <class Map, class Key>
const typename Map::mapped_type* Find(const Map& map, const Key& key) {
  // The result points into the map itself, so it lasts no longer than the entry. Unlike
  // operator[], a miss adds nothing.
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

/// "<a>_<b>_<c>", the key form of TalkDic and mgRatingDic.
void FormKey3(std::string& out, int a, int b, int c) {
  // Clearing first lets callers reuse one string as a buffer. The separators keep keys apart: 1,
  // 12, 3 and 11, 2, 3 would otherwise both read "1123".
  out.clear();
  out.append(Int(a)).append("_").append(Int(b)).append("_").append(Int(c));
}

}  // namespace

void ConfigMgr::OnCreated() {
  SceneSingleton<ConfigMgr>::OnCreated();
  mSysPath = engine::Application::persistentDataPath().string() + "//gdata.json";
}

// Floor 1, classroom 3 gives "103"; floor 2, classroom 12 gives "212". With no separator, keys are
// certain to differ only while classroom numbers have at most two digits. Index builders and
// lookups must both form their keys here.
std::string ConfigMgr::ClassroomKey(int floorId, int classroom) {
  // "{0}{1:d2}": at least two digits, the sign before them
  const std::string digits = Int(std::abs(static_cast<long long>(classroom)));
  return Int(floorId) + (classroom < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

// ---------------------------------------------------------------------------
// table loader

template <class T>
void ConfigMgr::GetConfigDatas(std::string_view tableName) {
  // A registered table is neither loaded nor counted again, so asking for it repeatedly costs only
  // this check.
  if (GameConfigDataBase::HasConfigTable(tableName)) return;
  // A second load of a table would be counted but could never register, so
  // CurrDataLstNum would never catch up: one load per table at a time.
  for (const auto& loading : loadingTables_)
    if (loading == tableName) return;
  // Noted before the routine starts, so that a second request made during the wait finds it and
  // returns.
  loadingTables_.emplace_back(tableName);
  StartRoutine(Test<T>(std::string(tableName), "AssetsPackage/Excels/" + std::string(tableName)));
}

template <class T>
engine::Routine ConfigMgr::Test(std::string tableName, std::string path) {
  // Counted before the wait, so tables still on their way hold the load sequence back: with three
  // requested and two arrived, the counts stand at 3 and 2.
  TotalDataLstNum += 1;
  // Waited for, not awaited: awaiting the request would hand back a copy of the whole text.
  engine::TextRequest request = engine::Resources::LoadTextAsync(path);
  // By reference: the request lives in this routine's frame for as long as the wait.
  co_await engine::WaitUntil([&request] { return request.done(); });
  // From here on the table is either registered or has failed, so the note against double loading
  // has done its work.
  std::erase(loadingTables_, tableName);
  const Rows<T>* rows = GameConfigDataBase::LoadConfigTable<T>(tableName, request.TakeResult());
  if (rows == nullptr) co_return;  // logged, naming the table: it stays uncounted
  // Raised before SetDataLst, which ends by comparing the two counts: this is how the last table
  // to arrive starts the load sequence.
  CurrDataLstNum += 1;
  SetDataLst<T>(tableName, *rows);
}

// Finds the member list that belongs to a table, by row type and name. A table without a pair here
// gives nullptr; its rows are then not copied to a list, though lookups by id can still reach
// them.
template <class T>
ConfigMgr::Rows<T>* ConfigMgr::listOf(std::string_view tableName) {
  Rows<T>* found = nullptr;
  const auto lists = std::make_tuple(
      std::pair{"FDdrones", &ConfigMgr::_FDdrones}, std::pair{"FDstudent", &ConfigMgr::_FDstudent},
      std::pair{"itemPay", &ConfigMgr::_itemPay}, std::pair{"itemPro", &ConfigMgr::_itemPro},
      std::pair{"projectPay", &ConfigMgr::_projectPay}, std::pair{"projectPro", &ConfigMgr::_projectPro},
      std::pair{"teacher", &ConfigMgr::_teacher}, std::pair{"quest", &ConfigMgr::_quest},
      std::pair{"language", &ConfigMgr::_language}, std::pair{"mgRating", &ConfigMgr::_mgRating},
      std::pair{"mgBallLevel", &ConfigMgr::_mgBallLevel}, std::pair{"mgBallSpell", &ConfigMgr::_mgBallSpell},
      std::pair{"gameEvent", &ConfigMgr::_gameEvent}, std::pair{"floor", &ConfigMgr::_floor},
      std::pair{"babayy", &ConfigMgr::_babayy}, std::pair{"recruitTeacher", &ConfigMgr::_recruitTeacher},
      std::pair{"playerLevel", &ConfigMgr::_playerLevel}, std::pair{"talkNote", &ConfigMgr::_talkNote},
      std::pair{"goodsShop", &ConfigMgr::_goodsShop}, std::pair{"mgBallReward", &ConfigMgr::_mgBallReward},
      std::pair{"goodsPro", &ConfigMgr::_goodsPro}, std::pair{"incomeRewards", &ConfigMgr::_incomeRewards},
      std::pair{"achievements", &ConfigMgr::_achievements}, std::pair{"acrewbox", &ConfigMgr::_acrewbox});
  std::apply(
      [&](const auto&... list) {
        (
            [&] {
              // Lists of another row type drop out at compile time, since their address could not
              // be assigned to `found`. The name is compared only for those that remain.
              if constexpr (std::is_same_v<std::remove_cvref_t<decltype(this->*(list.second))>, Rows<T>>) {
                if (found == nullptr && tableName == list.first) found = &(this->*(list.second));
              }
            }(),
            ...);
      },
      lists);
  return found;
}

template <class T>
void ConfigMgr::SetDataLst(std::string_view tableName, const Rows<T>& rows) {
  // Copies the row pointers, not the rows. The check after it runs even when no list takes the
  // rows, because this may be the last table awaited.
  if (Rows<T>* list = listOf<T>(tableName)) *list = rows;
  StartInitDataOverOnce();
}

// ---------------------------------------------------------------------------
// load sequence

engine::Routine ConfigMgr::Init() {
  // Set before the requests, because StartInitDataOverOnce refuses to act without it, however many
  // tables have arrived.
  loadRequested_ = true;
  ForEachConfigTable([this]<class Row>(ConfigTable<Row> table) { GetConfigDatas<Row>(table.name); });
  StartInitDataOverOnce();  // every table may have come with earlier lookups
  co_await engine::WaitNextFrame{};
}

// Called for each table that arrives and once from Init. It acts the first time the counts are
// level after Init has begun.
void ConfigMgr::StartInitDataOverOnce() {
  // A lookup before Init loads its table alone: that must not start the rest on an almost empty configuration.
  if (!loadRequested_ || initDataStarted_ || CurrDataLstNum < TotalDataLstNum) return;
  // A later lookup may load one more table and bring the counts level again. The builders must not
  // run twice: InitItemPay, for one, would meet its own entries and throw.
  initDataStarted_ = true;
  StartRoutine(InitDataOver());
}

engine::Routine ConfigMgr::InitDataOver() {
  using Step = void (ConfigMgr::*)();
  // InitFragmentsSkin must stay behind InitSkin, whose skinLst and goodsShopDic it reads. A
  // builder added here gets its own frame and runs before StartGame.
  static constexpr Step kSteps[] = {
      &ConfigMgr::InitItemPro,     &ConfigMgr::InitItemPay,        &ConfigMgr::InitTeacher,
      &ConfigMgr::InitStudent,     &ConfigMgr::InitDrone,          &ConfigMgr::InitLanguage,
      &ConfigMgr::InitSkin,        &ConfigMgr::InitFragmentsSkin,  &ConfigMgr::InitResearchDataDic,
      &ConfigMgr::InitmgRatingDic, &ConfigMgr::InitResearchPayDic, &ConfigMgr::InitteacherPay,
      &ConfigMgr::InitAcrewbox,    &ConfigMgr::InitAchievements,
  };
  // step 0
  if (!ReadSystemConfig()) co_return;
  InitTalkNote();
  // steps 1..14, a frame apart; a builder that throws ends the load (the engine logs it)
  for (const Step step : kSteps) {
    co_await engine::WaitNextFrame{};
    (this->*step)();
  }
  // step 15
  co_await engine::WaitNextFrame{};
  StartGame();
}

// False ends the load in InitDataOver: no index is built, StartGame is not reached and the start
// event is not sent.
bool ConfigMgr::ReadSystemConfig() {
  const auto asset = ResMgr::Instance().GetAssetCache<TextAsset>(kSystemConfigPath);
  if (!asset) {
    engine::Log::Error(std::string("SystemConfigData: ") + kSystemConfigPath +
                       " is missing: the configuration load cannot finish");
    return false;
  }
  // Parsed into a local and moved over only on success, so a text that fails halfway leaves
  // ConfigData as it was.
  SystemConfigData data;
  // An unreadable text is logged by Load, naming the file.
  if (!SystemConfigData::Load(asset->text, kSystemConfigPath, data)) return false;
  ConfigData = std::move(data);
  ReportGuaranteedAmount();
  return true;
}

// Runs last because it needs the finished load: InitGold from the system configuration for a new
// player, and the playerLevel table for the player's level.
void ConfigMgr::StartGame() {
  // A returning player's branch cannot fail (each key is read on its own), so
  // the new-game defaults never overwrite stored progress.
  if (!LoadGameData()) {
    _gdata.Money = ConfigData.InitGold;  // not stored: the first change of money stores it
    InitMapData();
  }
  // Looked up after the branch above, since the level comes from the player record that the branch
  // has loaded or set up.
  const playerLevel* level = Get_playerLevel(Int(_gdata.CurrPlayerLevel));
  if (level == nullptr) {
    // Without the row there is no levelXp to set, so the exception stops the routine before the
    // start event goes out.
    throw std::runtime_error("playerLevel: no row for the player's level " + Int(_gdata.CurrPlayerLevel) +
                             ": the load cannot finish");
  }
  _gdata.CurrGetPowerMax = level->levelXp;
  InitCurrAchievement();
  // Sent last, so that listeners find the player record and CurrGetPowerMax already set.
  EventMgr::Instance().Emit(GameEventConst::GameEvent_StartToGame);
}

// ---------------------------------------------------------------------------
// index builders

void ConfigMgr::InitTalkNote() {
  // Rows with the same condition, object and state share one list, in the order of _talkNote:
  // condition 2, object 5, state 1 gather under "2_5_1".
  for (const talkNote* row : _talkNote) {
    FormKey3(talkStringBuilder, row->talkCond, row->talkObj, row->talkState);
    TalkDic[talkStringBuilder].push_back(row);
  }
}

void ConfigMgr::InitItemPro() {
  // The first row of a floor or classroom counts whatever its buildBoxCount;
  // later rows only with cubes to deliver.
  for (const itemPro* row : _itemPro) {
    const int floorId = row->floorID;
    const std::string classroom = ClassroomKey(row->floorID, row->classID);
    const bool counted = row->buildBoxCount != 0;
    // try_emplace tells a first row from a later one. A floor whose rows have buildBoxCount 0, 2,
    // 0 and 3 counts 1, 2, 2, 3.
    if (auto [it, fresh] = buildMaxCount.try_emplace(floorId, 1); !fresh && counted) it->second += 1;
    if (auto [it, fresh] = ClassroomMaxCount.try_emplace(classroom, 1); !fresh && counted) it->second += 1;
    // The level sums follow the same rule: a first row with maxLevel 25, then 50 without cubes,
    // then 25 with cubes add up to 50, not 100.
    if (auto [it, fresh] = ClassroomMaxLv.try_emplace(classroom, row->maxLevel); !fresh && counted)
      it->second += row->maxLevel;
    if (auto [it, fresh] = FloorMaxLv.try_emplace(floorId, row->maxLevel); !fresh && counted)
      it->second += row->maxLevel;
    // Stars depend on maxLevel alone, not on cubes: ten rows with a top level make a floor maximum
    // of 30.
    if (row->maxLevel != 0) MaxStarEachFloor[floorId] += 3;
  }
}

// Indexes the same rows twice: itemDict leads from curve and level to one row, itemTypeDic from
// curve and star band to all rows of that band.
void ConfigMgr::InitItemPay() {
  for (const itemPay* row : _itemPay) {
    // emplace leaves an existing entry alone, so a repeated curve and level would silently lose
    // its second row; it ends the load instead.
    if (!itemDict.emplace(ItemKey{row->itemGoldType, row->itemLevel}, row).second) {
      throw std::runtime_error("itemPay: itemGoldType " + Int(row->itemGoldType) + " lists itemLevel " +
                               Int(row->itemLevel) + " twice");
    }
    itemTypeDic[row->itemGoldType][row->starLevel].push_back(row);
  }
}

// GetTeacherMaxLevel takes the length of these lists as the highest level, so each teacher row of
// a classroom counts as one level.
void ConfigMgr::InitTeacher() {
  for (const teacher* row : _teacher) teacherDic[ClassroomKey(row->floorID, row->classID)].push_back(row);
}

// The order of the rows is kept, and it matters: GetStudentsItem takes the last one as the floor's
// top step. The drone rows below are used in the same way.
void ConfigMgr::InitStudent() {
  for (const FDstudent* row : _FDstudent) fDstudentDic[row->floorID].push_back(row);
}

void ConfigMgr::InitDrone() {
  for (const FDdrones* row : _FDdrones) fDdronesDic[row->floorID].push_back(row);
}

// Chooses the text column once, as a member pointer, so one loop serves all three languages. For
// other languages languageDic gets no entries and GetLanguageValue returns nullptr.
void ConfigMgr::InitLanguage() {
  const CsvText language::*column = nullptr;
  switch (LanguageMgr::Instance().CurrLanguage()) {
    case ZelLanguage::Chinese:
      column = &language::zn;
      break;
    case ZelLanguage::English:
      column = &language::en;
      break;
    case ZelLanguage::TraditionalChinese:
      column = &language::tw;
      break;
    default:
      return;  // no texts in the other languages
  }
  for (const language* row : _language) {
    if (!languageDic.emplace(row->LanguageID, row->*column).second)
      throw std::runtime_error("language: LanguageID " + Int(row->LanguageID) + " is listed twice");
  }
}

void ConfigMgr::InitSkin() {
  skinLst.clear();
  for (const goodsShop* row : _goodsShop) {
    if (row->international != 2) continue;
    skinLst.push_back(row);
    // When a goodsID occurs twice, skinLst holds both rows while this index keeps the later one.
    goodsShopDic[row->goodsID] = row;
  }
}

void ConfigMgr::InitFragmentsSkin() {
  // goodsShopDic's entries in the order their ids were first added (skinLst is
  // still in file order here), each with the row that last set it.
  FragmentsLst.clear();
  std::set<int> seen;
  for (const goodsShop* row : skinLst) {
    // For ids 5, 8, 5 the set lets 5 and 8 through once each, and 5 is judged by its second row,
    // the one goodsShopDic kept. The at() below finds its entry because InitSkin made one for each
    // row of skinLst.
    if (!seen.insert(row->goodsID).second) continue;
    const goodsShop* entry = goodsShopDic.at(row->goodsID);
    if (entry->payType == 4) FragmentsLst.push_back(entry);
  }
  ReportFragmentRows();
}

// Floor 0 rows are keyed by function alone: function 4 gives "4", while floor 2 with function 4
// gives "2_4". Of two rows with the same key the later one stays.
void ConfigMgr::InitResearchDataDic() {
  for (const projectPro* row : _projectPro) {
    const std::string key =
        row->floorID == 0 ? Int(row->projectFunction) : Int(row->floorID) + "_" + Int(row->projectFunction);
    ResearchDataDic.insert_or_assign(key, row);
  }
}

void ConfigMgr::InitmgRatingDic() {
  std::string key;
  for (const mgRating* row : _mgRating) {
    FormKey3(key, row->floorID, row->classID, row->teacherLevel);
    // One row per floor, classroom and teacher level; a second one stops the load and is named in
    // the message.
    if (!mgRatingDic.emplace(key, row).second) throw std::runtime_error("mgRating: " + key + " is listed twice");
  }
}

// Several rows may share a payID; GetProjectPays hands out the whole list.
void ConfigMgr::InitResearchPayDic() {
  for (const projectPay* row : _projectPay) ResearchPayDic[row->payID].push_back(row);
}

// Splits each classroom's teacher rows by starLevel, which lets GetTeacherStarPro find a level's
// place within its band.
void ConfigMgr::InitteacherPay() {
  for (const teacher* row : _teacher) {
    talkStringBuilder = ClassroomKey(row->floorID, row->classID);
    teacherTypeDic[talkStringBuilder][row->starLevel].push_back(row);
  }
}

// The order of the rows gives the index in GetAcrewbox its meaning, so moving rows in the table
// changes what an index selects. The same holds for GetAchievements.
void ConfigMgr::InitAcrewbox() {
  for (const acrewbox* row : _acrewbox) AcrewboxDic[row->boxID].push_back(row);
}

void ConfigMgr::InitAchievements() {
  for (const achievements* row : _achievements) AchievementsDic[row->guid].push_back(row);
}

// ---------------------------------------------------------------------------
// lookups by id

template <class T>
const T* ConfigMgr::getRow(std::string_view tableName, const std::string& keyna) {
  // An unregistered table is requested, as a lookup before the load would need it; the lookup still fails.
  if (!GameConfigDataBase::HasConfigTable(tableName)) GetConfigDatas<T>(tableName);
  // A failed read arrives as an exception. Here it becomes a log entry and nullptr, so callers of
  // the Get_ methods must check the result.
  try {
    return GameConfigDataBase::GetConfigData<T>(keyna, tableName);
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string(tableName) + " no key:" + keyna + ": " + failure.what());
    return nullptr;
  }
}

const itemPro* ConfigMgr::Get_itemPro(const std::string& keyna) { return getRow<itemPro>("itemPro", keyna); }
// The word struct is needed: the C library function floor would otherwise hide the row type of the
// same name.
const struct floor* ConfigMgr::Get_floor(const std::string& keyna) { return getRow<struct floor>("floor", keyna); }
const babayy* ConfigMgr::Get_babayy(const std::string& keyna) { return getRow<babayy>("babayy", keyna); }
const playerLevel* ConfigMgr::Get_playerLevel(const std::string& keyna) {
  return getRow<playerLevel>("playerLevel", keyna);
}
const FDdrones* ConfigMgr::Get_FDdrones(const std::string& keyna) { return getRow<FDdrones>("FDdrones", keyna); }
const FDstudent* ConfigMgr::Get_FDstudent(const std::string& keyna) { return getRow<FDstudent>("FDstudent", keyna); }
const itemPay* ConfigMgr::Get_itemPay(const std::string& keyna) { return getRow<itemPay>("itemPay", keyna); }
const projectPay* ConfigMgr::Get_projectPay(const std::string& keyna) {
  return getRow<projectPay>("projectPay", keyna);
}
const projectPro* ConfigMgr::Get_projectPro(const std::string& keyna) {
  return getRow<projectPro>("projectPro", keyna);
}
const teacher* ConfigMgr::Get_teacher(const std::string& keyna) { return getRow<teacher>("teacher", keyna); }
const quest* ConfigMgr::Get_quest(const std::string& keyna) { return getRow<quest>("quest", keyna); }
const gameEvent* ConfigMgr::Get_gameEvent(const std::string& keyna) { return getRow<gameEvent>("gameEvent", keyna); }

// ---------------------------------------------------------------------------
// other lookups

const recruitTeacher* ConfigMgr::Get_recruitTeacher(const std::string& lecternId) const {
  // Searches the list itself, so it needs no index builder, only the arrived table.
  for (const recruitTeacher* row : _recruitTeacher)
    if (row->lecternID == lecternId) return row;
  return nullptr;
}

const std::string* ConfigMgr::GetLanguageValue(int languageId) const { return Find(languageDic, languageId); }

// Searches skinLst, so goods that InitSkin left out are not found, and of two rows with one id the
// first in the list wins.
const goodsShop* ConfigMgr::GetShopItem(int goodsId) const {
  for (const goodsShop* row : skinLst)
    if (row->goodsID == goodsId) return row;
  return nullptr;
}

// Not const, because the key is written into the shared buffer. The result points into TalkDic, so
// the next call's overwriting of the buffer does not affect it.
const ConfigMgr::Rows<talkNote>* ConfigMgr::GetTalkNotes(int cond, int obj, int state) {
  FormKey3(talkStringBuilder, cond, obj, state);
  return Find(TalkDic, talkStringBuilder);
}

const ConfigMgr::Rows<teacher>* ConfigMgr::GetTeacher(std::string_view classroomKey) const {
  return Find(teacherDic, classroomKey);
}

// A classroom with five teacher rows gives 5, one without rows gives 0.
int ConfigMgr::GetTeacherMaxLevel(int floorId, int classroom) const {
  const Rows<teacher>* rows = GetTeacher(ClassroomKey(floorId, classroom));
  return rows == nullptr ? 0 : static_cast<int>(rows->size());
}

const ConfigMgr::Rows<FDdrones>* ConfigMgr::GetDrones(int floorId) const { return Find(fDdronesDic, floorId); }

const ConfigMgr::Rows<FDstudent>* ConfigMgr::GetStudents(int floorId) const { return Find(fDstudentDic, floorId); }

// Works on the floor in CurMapLayer. With rows for 1 to 4 drones, n = 2 pays by the second row, n
// = 4 or 9 by the last, and n = 0 gives 0. This relies on the highest count standing last.
double ConfigMgr::GetDronesUpGold(int n) const {
  const Rows<FDdrones>* rows = GetDrones(_gdata.CurMapLayer);
  if (rows == nullptr || rows->empty()) return 0;
  if (n >= static_cast<int>(rows->size())) return rows->back()->payGold;
  for (const FDdrones* row : *rows)
    if (row->dronesCount == n) return row->payGold;
  return 0;
}

// Unlike GetDronesUpGold, a count without a row of its own falls back to the last row, even below
// the first step: with rows for 1 to 4, n = 0 gives the row for 4.
const FDdrones* ConfigMgr::GetDronesItem(int n) const {
  const Rows<FDdrones>* rows = GetDrones(_gdata.CurMapLayer);
  if (rows == nullptr || rows->empty()) return nullptr;
  for (const FDdrones* row : *rows)
    if (row->dronesCount == n) return row;
  return rows->back();
}

// Same steps as GetDronesUpGold on the student rows: the last row's payGold from the row count
// upwards, the matching studentCount below that, otherwise 0.
double ConfigMgr::GetStudentsItem(int n) const {
  const Rows<FDstudent>* rows = GetStudents(_gdata.CurMapLayer);
  if (rows == nullptr || rows->empty()) return 0;
  if (n >= static_cast<int>(rows->size())) return rows->back()->payGold;
  for (const FDstudent* row : *rows)
    if (row->studentCount == n) return row->payGold;
  return 0;
}

const itemPay* ConfigMgr::GetItemInfo(ItemKey key) const {
  const auto* row = Find(itemDict, key);
  return row == nullptr ? nullptr : *row;
}

// Mind the order: the arguments are level, then curve, but the key is built as curve, then level.
const itemPay* ConfigMgr::GetItemPay(int level, int curve) { return Instance().GetItemInfo({curve, level}); }

namespace {

/// {0-based position of the row whose `level` matches (0 when none), the band's size}.
template <class Row>
std::pair<int, int> BandProgress(const std::vector<const Row*>* band, int Row::*levelOf, int level) {
  // Accepts a null band so that callers can pass on a failed search. For levels 10, 11, 12, 13 and
  // level 12 the result is {2, 4}. A position of 0 may mean the first row or no match; a size of 0
  // means there are no rows.
  if (band == nullptr) return {0, 0};
  int position = 0;
  for (std::size_t i = 0; i < band->size(); ++i) {
    if ((*band)[i]->*levelOf == level) {
      position = static_cast<int>(i);
      break;
    }
  }
  return {position, static_cast<int>(band->size())};
}

}  // namespace

// Searches the curve first, then the band inside it; if either is missing, BandProgress gets
// nullptr and returns {0, 0}.
std::pair<int, int> ConfigMgr::GetStarPro(int curve, int band, int level) const {
  const auto* bands = Find(itemTypeDic, curve);
  return BandProgress(bands == nullptr ? nullptr : Find(*bands, band), &itemPay::itemLevel, level);
}

// Gives the row that comes first in the band, in the order InitItemPay added them.
const itemPay* ConfigMgr::GetStarPro(int curve, int band) const {
  const auto* bands = Find(itemTypeDic, curve);
  const Rows<itemPay>* rows = bands == nullptr ? nullptr : Find(*bands, band);
  return rows == nullptr || rows->empty() ? nullptr : rows->front();
}

std::pair<int, int> ConfigMgr::GetTeacherStarPro(std::string_view classroomKey, int band, int level) const {
  const auto* bands = Find(teacherTypeDic, classroomKey);
  return BandProgress(bands == nullptr ? nullptr : Find(*bands, band), &teacher::teacherLevel, level);
}

// 0 stands for a classroom without rows, so check it before dividing by it.
int ConfigMgr::GetClassroomMaxCount(std::string_view classroomKey) const {
  const int* count = Find(ClassroomMaxCount, classroomKey);
  return count == nullptr ? 0 : *count;
}

int ConfigMgr::GetClassroomMaxLv(std::string_view classroomKey) const {
  const int* sum = Find(ClassroomMaxLv, classroomKey);
  return sum == nullptr ? 0 : *sum;
}

int ConfigMgr::GetFloorMaxStar(int floorId) const {
  const int* stars = Find(MaxStarEachFloor, floorId);
  return stars == nullptr ? 0 : *stars;
}

// Asks for the row of the next level, capped at 5: lv 2 reads level 3, while lv 4 and lv 5 both
// read level 5.
const mgRating* ConfigMgr::GetTeacherAdvanced(int floorId, int classroom, int lv) const {
  std::string key;
  FormKey3(key, floorId, classroom, std::min(lv + 1, 5));
  const auto* row = Find(mgRatingDic, key);
  return row == nullptr ? nullptr : *row;
}

// The key must have the form InitResearchDataDic gave it; "2_4" does not fall back to "4".
const projectPro* ConfigMgr::GetProjectProData(std::string_view researchKey) const {
  const auto* row = Find(ResearchDataDic, researchKey);
  return row == nullptr ? nullptr : *row;
}

const ConfigMgr::Rows<projectPay>* ConfigMgr::GetProjectPays(int payId) const { return Find(ResearchPayDic, payId); }

// An index past the end stays on the last row: with three rows, 2 and 7 both give the third. A
// negative index gives nullptr.
const achievements* ConfigMgr::GetAchievements(int guid, int index) const {
  const Rows<achievements>* rows = Find(AchievementsDic, guid);
  if (rows == nullptr || rows->empty() || index < 0) return nullptr;
  return index >= static_cast<int>(rows->size()) ? rows->back() : (*rows)[static_cast<std::size_t>(index)];
}

// Here an index past the end gives nullptr, unlike in GetAchievements, so a caller can count up
// until the rows run out.
const acrewbox* ConfigMgr::GetAcrewbox(int boxId, int index) const {
  const Rows<acrewbox>* rows = Find(AcrewboxDic, boxId);
  if (rows == nullptr || index < 0 || index >= static_cast<int>(rows->size())) return nullptr;
  return (*rows)[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------
// texts

engine::Color ConfigMgr::C16CovRGBA(std::string_view hex) {
  // Expects the digits without "#", for example "FF0000" for red. Text that cannot be read gives a
  // fully transparent colour, not an error.
  return engine::Color::FromHtml("#" + std::string(hex)).value_or(engine::Color::clear());
}

// ---------------------------------------------------------------------------
// build level and stars of the school world

namespace {

constexpr float kStarStepSeconds = 0.1f;
constexpr int kProgressAllFrom = 95;  ///< a progress above this reads as complete
constexpr int kLastTarget = 600;
constexpr std::array<int, 6> kFloorStarTargets{10, 10, 80, 200, 360, 600};

/// The object at a scene path from the roots. A classroom path ("Floor_1/_1_01_001") names the
/// classroom, which stands inside the floor's ground: when the exact path is not there, the
/// path's last name is looked for below its first (the floor root), depth first.
engine::GameObject* FindScenePath(const std::string& path) {
  if (engine::GameObject* exact = engine::Scene::Get().Find(path)) return exact;
  const std::size_t first = path.find('/');
  const std::size_t last = path.rfind('/');
  if (first == std::string::npos) return nullptr;
  engine::GameObject* root = engine::Scene::Get().Find(path.substr(0, first));
  // The first name must belong to a root; an object of that name deeper in the scene is turned
  // down.
  if (root == nullptr || root->transform().parent() != nullptr) return nullptr;
  const std::string name = path.substr(last + 1);
  std::vector<engine::GameObject*> open{root};
  while (!open.empty()) {
    engine::GameObject* at = open.back();
    open.pop_back();
    if (at != root && at->name() == name && at->activeInHierarchy()) return at;
    // Pushed last to first because the stack is popped from its end: children A, B, C are visited
    // in that order, each with all below it before the next.
    for (int i = at->childObjectCount() - 1; i >= 0; --i) open.push_back(&at->childObject(i));
  }
  return nullptr;
}

/// Every item slot at or below `root`, the root first, depth first.
std::vector<engine::Ref<MapCreator>> SlotsUnder(const engine::GameObject& root) {
  // Held as Refs rather than raw pointers because ShowGreenEff waits between slots, and one may be
  // destroyed meanwhile.
  std::vector<engine::Ref<MapCreator>> out;
  for (MapCreator* slot : root.GetComponentsInChildren<MapCreator>(true)) out.emplace_back(slot);
  return out;
}

}  // namespace

// Goes through ConfigLookups, which reads this object's own _gdata, so the range check on the
// floor stands in one place.
int ConfigMgr::GetCurrBuildCount(int floorId) { return ConfigLookups::GetCurrBuildCount(floorId); }

int ConfigMgr::GetMaxBuildCount(int floorId) {
  const auto it = buildMaxCount.find(floorId);
  return it == buildMaxCount.end() ? 0 : it->second;
}

int ConfigMgr::CheckBuildProgress(int floorId) {
  const int count = GetMaxBuildCount(floorId);
  // Guards the division below for a floor without itemPro rows.
  if (count == 0) return 0;
  // Single precision, as the floor panels have always shown it: 19 of 20 is 95, not 94.
  const float p = std::floor(static_cast<float>(GetCurrBuildCount(floorId)) / static_cast<float>(count) * 100.0f);
  const int percent = static_cast<int>(p);
  // The limit itself is not rounded up: 19 of 20 stays 95, while 49 of 50, which is 98, reads as
  // 100. So 100 does not prove that the floor is fully built.
  return percent > kProgressAllFrom ? 100 : percent;
}

// Floor 0 asks for the one after the highest reached: with MaxMapLayer 2 that is floor 3, whose
// target is 80. Floors outside 1 to 5 get 600.
int ConfigMgr::GetTargetLv(int floorId) {
  if (floorId == 0) floorId = _gdata.MaxMapLayer + 1;
  if (floorId < 1 || floorId > 5) return kLastTarget;
  return kFloorStarTargets[static_cast<std::size_t>(floorId - 1)];
}

// Entry 0 of the map list is not used as a floor, so the valid range starts at 1. A classroom
// without a record counts as having no cube.
bool ConfigMgr::CheckClassroomhaveCube(int floorId, int classroom) {
  if (floorId < 1 || static_cast<std::size_t>(floorId) >= _gdata.map.size()) return false;
  const DClassRoom* room = _gdata.map[static_cast<std::size_t>(floorId)].getRoom(classroom);
  return room != nullptr && room->isHaveCubeBuild;
}

engine::Routine ConfigMgr::UpdateBuildLv(int floorId, int classroom) {
  ClassroomCtrl* ctrl = MapMgr::Instance().GetClassroomCtrl(floorId, classroom);
  if (ctrl == nullptr) co_return;
  // A cube that is the classroom's first build made its record after the classroom started.
  if (ctrl->CurrClassroom == nullptr && ctrl->currMap != nullptr)
    ctrl->CurrClassroom = ctrl->currMap->getRoom(classroom);
  // Set before the first wait, so the record already shows the cube while the stars are still
  // going up.
  if (ctrl->CurrClassroom != nullptr) ctrl->CurrClassroom->isHaveCubeBuild = true;
  // A copy, because the controller's own list could change during the waits. Ten slots take about
  // one second.
  const std::vector<engine::Ref<MapCreator>> slots = ctrl->mapCreators;
  for (const engine::Ref<MapCreator>& slot : slots) {
    co_await engine::WaitSeconds{kStarStepSeconds};
    SoundMgr::Instance().play_one_shot("Sounds/LevelUp.mp3", false);
    // A slot destroyed in the meantime is skipped, though its wait and its sound have already
    // happened.
    if (MapCreator* live = slot.Get()) live->UpToTargetStar(1);
  }
}

// Takes the path by value because the routine can outlive the caller's string. The slots are
// gathered once, so those added during the run are not lit.
engine::Routine ConfigMgr::ShowGreenEff(std::string path) {
  engine::GameObject* root = FindScenePath(path);
  if (root == nullptr) co_return;
  const std::vector<engine::Ref<MapCreator>> slots = SlotsUnder(*root);
  for (const engine::Ref<MapCreator>& slot : slots) {
    co_await engine::WaitSeconds{kStarStepSeconds};
    SoundMgr::Instance().play_one_shot("Sounds/LevelUp.mp3", false);
    if (MapCreator* live = slot.Get()) live->ShowGreenEff();
  }
}

// Runs the routine on the classroom's controller or, without one, on the first item slot below the
// object. With neither, nothing starts.
void ConfigMgr::StartGreenEff(const std::string& path) {
  engine::GameObject* root = FindScenePath(path);
  if (root == nullptr) return;
  engine::Component* host = root->GetComponent<ClassroomCtrl>();
  if (host == nullptr) host = root->GetComponentInChildren<MapCreator>(true);
  if (host != nullptr) host->StartRoutine(ShowGreenEff(path));
}

// Returns nullptr both when the path leads nowhere and when the object found is not itself an item
// slot; slots below it are not searched.
MapCreator* ConfigMgr::GetMapCreator(const std::string& path) {
  engine::GameObject* target = FindScenePath(path);
  return target == nullptr ? nullptr : target->GetComponent<MapCreator>();
}

// Searches the object and everything below it and gives the first slot whose playerExType matches,
// so with several matches the order in the scene decides.
MapCreator* ConfigMgr::GetMapCreator(const std::string& path, int playType) {
  engine::GameObject* root = FindScenePath(path);
  if (root == nullptr) return nullptr;
  for (MapCreator* slot : root->GetComponentsInChildren<MapCreator>(true))
    if (slot->playerExType == playType) return slot;
  return nullptr;
}

// The item slot: creation, restore, the avatar's offers and construction.
// Levels, stars, the teacher and fire are in MapCreatorLevels.cpp, payouts in
// MapCreatorGold.cpp.
#include "world/MapCreator.h"

#include <exception>
#include <utility>

#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/Inflationary.h"
#include "characters/Teacher.h"
#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/GameConfigDataBase.h"
#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Nav.h"
#include "engine/NumberText.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "hud/Item_Progress_UICtrl.h"
#include "online/AnalyticsSDKInit.h"
#include "progress/FingerType.h"
#include "progress/QuestMgr.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/CargoLiftMgr.h"
#include "world/DroneMgr.h"
#include "world/MapMgr.h"
#include "world/Role.h"
#include "world/RoleCamera.h"
#include "world/SelectData.h"

REGISTER_COMPONENT(MapCreator)

namespace {

using engine::NumberText::Int;

constexpr int kGoodsRequest = 1;   ///< popup request type of an item slot
constexpr int kSpecialKind = 3;    ///< itemType: never offered, navigation not deferred
constexpr int kAtOnceKind = 5;     ///< itemType built at once (the energy cube)
constexpr int kClassroomKind = 1;  ///< itemType reported as a room
constexpr int kDecorationKind = 2;
constexpr int kReception = 2;  ///< playerExType
constexpr int kLectern = 3;
constexpr int kLift = 6;
constexpr int kParking = 7;
constexpr int kVipPad = 8;
constexpr int kStudySeat = 1;      ///< npcExType
constexpr int kNoOffer = 2;        ///< npcExType without build offer or marker
constexpr int kActivityFrom = 12;  ///< npcExType of activity facilities
constexpr int kDecorateResearch = 4;
constexpr int kArrowLift = 5;  ///< the HUD's arrow at the cargo lift
constexpr float kCameraSeconds = 2.0f;
constexpr const char* kTutorialFirstBuild = "_1_00_301";

ConfigMgr& Config() { return ConfigMgr::Instance(); }
EventMgr& Bus() { return EventMgr::Instance(); }

/// The row of a slot's name without the typed lookup's error: a slot without a row is content
/// the tables do not know, which the slot reports itself.
const itemPro* RowOf(const std::string& id) {
  // The typed lookup throws for an unknown id. Turning that into null lets OnCreated log the
  // slot's name and leave it inert.
  try {
    return GameConfigDataBase::GetConfigData<itemPro>(id, "itemPro");
  } catch (const std::exception&) {
    return nullptr;
  }
}

// A null parent gives null, so callers can pass a model that was never created and test only the
// result.
engine::Transform* ChildOf(const engine::GameObject* parent, std::string_view path) {
  return parent == nullptr ? nullptr : parent->transform().Find(path);
}

// Slots of these types enter state 3 in OnCreated without going through construction. OnStarted
// leaves every state but 0 alone, so it does not look for a saved record for them.
bool IsDepthFirstBuilt(int playerExType) {
  return playerExType == 4 || playerExType == kLift || playerExType == kVipPad || playerExType == 9 ||
         playerExType == 11;
}

}  // namespace

// --- creation ---------------------------------------------------------------------

void MapCreator::OnCreated() {
  engine::GameObject& self = gameObject();
  std::string name = self.name();
  // The name is the key of the itemPro row and the last part of the model path, so the
  // instantiation suffix must go before either is formed: "_1_00_301(Clone)" becomes "_1_00_301".
  // The 7 is the length of "(Clone)".
  if (const auto clone = name.find("(Clone)"); clone != std::string::npos) {
    name.erase(clone, 7);
    self.SetName(name);
  }
  CurrItemPro = RowOf(name);
  // The return comes before inert_ is cleared. OnStarted, showUI, UICallBack and others test
  // inert_ before they use CurrItemPro, which stays null here.
  if (CurrItemPro == nullptr) {
    engine::Log::Warning("MapCreator: no itemPro row for \"" + name + "\"; the slot does nothing");
    return;
  }
  inert_ = false;
  const itemPro& row = *CurrItemPro;
  std::vector<DMap>& floors = Config()._gdata.map;
  // Floor numbers index the vector directly and 0 is not accepted: with four entries, floors 1 to
  // 3 get a record. Otherwise dMap is not set, and its users have to test it. dMap points into the
  // vector, so the vector must not be reallocated while slots hold it.
  if (row.floorID >= 1 && static_cast<std::size_t>(row.floorID) < floors.size()) {
    dMap = &floors[static_cast<std::size_t>(row.floorID)];
    ClassRoom = dMap->getRoom(row.classID);
  }
  npcExType = row.npcExType;
  playerExType = row.playerExType;
  npcExtime = row.npcExCount;
  AddGoldTime = static_cast<float>(row.npcExtime);
  NeedNum = row.buildBoxCount;
  MaxLevel = row.maxLevel;
  floor = row.floorID;
  classRoom = row.classID;
  itemType = row.itemType;

  selfanimator = self.GetComponent<engine::Animator>();
  // Both child lookups are optional. Without "tips_position" the slot still works, but
  // tips_position keeps its initial value, and showUI opens the popup there.
  if (engine::Transform* tips = self.transform().Find("tips_position")) {
    tips_pos = tips;
    tips_position = tips->position();
  } else {
    engine::Log::Info("找不到tips:" + name);
  }
  if (engine::Transform* finding = self.transform().Find("Finding"))
    FindingPoint = finding;
  else
    engine::Log::Info("找不到finding:" + name);
  if (engine::Transform* progress = self.transform().Find("progress_positon")) progress_positon = progress->position();

  Parent = MapMgr::Instance().GetMapRoot(floor);
  path = "Maps/Level" + Int(row.floorID) + "/" + name;

  // This must come after the row's fields are copied and before the marker call below, because
  // ShowHideAear acts in state 0 only.
  if (IsDepthFirstBuilt(playerExType)) state = 3;
  if (playerExType == kVipPad) {
    auto* stop = self.transform().Find("StopPoint");
    auto* start = self.transform().Find("npcStartPoint");
    // A missing child gives the zero vector for the three positions, while stop and start are
    // handed on as pointers and may be null.
    auto at = [&self](const char* child) {
      const engine::Transform* t = self.transform().Find(child);
      return t == nullptr ? engine::Vector3::zero() : t->position();
    };
    AiMgr::Instance().AddPlane(floor, stop, start, at("npcfirstPoint"), at("npcLastPoint"), at("npcEndPoint"));
  }
  if (playerExType == kReception || playerExType == kLectern) ShowHideAear(true);
}

// Restores a finished slot. The floor record comes first; if it lacks the slot, the level that
// DonwCubeComplete saved under the slot's id is used to rebuild the record. A saved level of 0
// means not built.
void MapCreator::OnStarted() {
  if (inert_ || state != 0 || dMap == nullptr) return;
  DItem* item = dMap->getBuild(classRoom, CurrItemPro->id);
  if (item == nullptr) {
    const int saved = GameData::Instance().getIntData(CurrItemPro->id, 0);
    if (saved == 0) return;
    DItem made;
    made.uid = CurrItemPro->id;
    made.lv = saved;
    made.maxLv = MaxLevel;
    made.itemTypeSec = CurrItemPro->itemTypeSec;
    dMap->setBuild(classRoom, made);
    // The record is looked up again because "made" ends with this block, and BuildedItem writes
    // maxLv and starCount through the reference it gets.
    item = dMap->getBuild(classRoom, CurrItemPro->id);
  }
  if (item != nullptr) BuildedItem(*item);
}

void MapCreator::OnDestroyed() {
  // The bar and the offer stand on the interface, not on the floor: a torn-down floor closes them.
  const bool offerOpen = state == 1 || state == 4;
  if (ProgressUI.Get() == nullptr && !offerOpen) return;
  // The manager is searched for in the scene and may already be gone during teardown; then there
  // is no interface left to close anything on.
  UI_manager* ui = engine::Scene::Get().FindObjectOfType<UI_manager>(true);
  if (ui == nullptr) return;
  // A bar that is already being destroyed is skipped, so it is not removed a second time.
  if (auto* bar = ProgressUI.Get(); bar != nullptr && !bar->gameObject().IsDestroying())
    ui->RemoveUIView(engine::Ref<UI_ctrl>(bar));
  if (offerOpen) ui->OneLeave(gameObject().GetInstanceID());
}

// --- reading ----------------------------------------------------------------------

float MapCreator::GetCurrLvProgress() const {
  // Level 3 of 10 gives 0.3. A slot without levels gives 0 instead of dividing by zero.
  return MaxLevel == 0 ? 0.0f : static_cast<float>(Level) / static_cast<float>(MaxLevel);
}

// The zero is a fixed separator, not padding: floor 1 with classroom 2 gives "102", and with
// classroom 12 gives "1012". GetClassPath pads to two digits instead, so the two formats are not
// interchangeable.
std::string MapCreator::GetId() const { return Int(floor) + "0" + Int(classRoom); }

std::string MapCreator::GetClassPath() const {
  int floorId = floor;
  int room = classRoom;
  // The room record's own numbers win over those copied from the row. Floor 1 and room 2 give
  // "Floor_1/_1_02_001"; an inert slot without a room gives an empty string.
  if (ClassRoom != nullptr) {
    floorId = ClassRoom->floor;
    room = ClassRoom->id;
  }
  if (ClassRoom == nullptr && inert_) return {};
  // Two digits, as the item ids write the classroom: classroom 12 is "_1_12_001".
  const std::string f = Int(floorId);
  return "Floor_" + f + "/_" + f + "_" + (room < 10 ? "0" : "") + Int(room) + "_001";
}

// Requests the template under the path createModel uses later and drops the result, so the call
// matters only for what the cache does with it.
void MapCreator::GetBuildTemplate() {
  if (!inert_) ResMgr::Instance().GetAssetCache<engine::Template>(path);
}

bool MapCreator::prerequisiteBuilt() const {
  if (CurrItemPro == nullptr) return false;
  const std::string& front = CurrItemPro->frontItem;
  // An empty field, "0" and "3" all mean that nothing has to be built first. With any other value,
  // a slot without a floor record counts as not ready.
  if (front.empty() || front == "0" || front == "3") return true;
  // The slot's own floor record: during a floor change the new floor's slots exist before
  // the current floor number moves to them.
  return dMap != nullptr && dMap->getBuild(front) != nullptr;
}

bool MapCreator::CheckCanBuild() {
  return !inert_ && state == 0 && itemType != kSpecialKind && itemType != kAtOnceKind && prerequisiteBuilt();
}

DClassRoom* MapCreator::classRecord() {
  // OnCreated may find no room yet, so a failed lookup is repeated on the next call. CreateItem
  // and DonwCubeComplete therefore call this right after setBuild.
  if (ClassRoom == nullptr && dMap != nullptr) ClassRoom = dMap->getRoom(classRoom);
  return ClassRoom;
}

// --- avatar and popup -------------------------------------------------------------

void MapCreator::ShowHideAear(bool show) {
  // Works in state 0 only, so BuildedItem and BuildingItem must hide the marker before they change
  // the state; afterwards the call would do nothing.
  if (inert_ || state != 0 || npcExType == kNoOffer || !prerequisiteBuilt()) return;
  auto* marker = selfanimator.Get();
  if (marker == nullptr) return;
  marker->SetBool("tipsLeave", show);
  if (!show) marker->Play("tips_2");
}

// While the popup is open, an unbuilt slot moves from state 0 to 1 and a built one from 3 to 4;
// HideUI takes both back. State 2, under construction, offers nothing. The request carries false
// and level -1 for a build offer, true and the current Level for a built slot.
void MapCreator::showUI() {
  if (inert_) return;
  SelectData request;
  if (state == 0) {
    if (!prerequisiteBuilt() || npcExType == kNoOffer) return;
    if (auto* marker = selfanimator.Get()) marker->SetBool("tipsLeave", true);
    request.SetData(kGoodsRequest, CurrItemPro, false, -1, this, {});
    // The instance id identifies this slot's entry in the popup. HideUI and OnDestroyed must pass
    // the same id to OneLeave to close it.
    UI_manager::Instance().ShowOne(tips_position, request, gameObject().GetInstanceID());
    Bus().Emit(UIEventConst::UIEvent_ShowBuildLevel, std::vector<std::any>{engine::Ref<MapCreator>(this), false, true});
    state = 1;
    return;
  }
  // States 1 and 4 end here too, so a repeated call does not open a second popup for the same
  // slot.
  if (state != 3) return;
  if (playerExType == 0 || playerExType == kParking) return;
  // The lift on floor 1 offers nothing until something has been built there; lifts on other floors
  // have no such condition.
  if (playerExType == kLift && floor == 1 && (dMap == nullptr || dMap->getBuildNum() == 0)) return;
  // No new offer is made while the floor's coordinator still has a plane. A floor without a
  // coordinator does not block it.
  if (playerExType == kVipPad) {
    if (FloorAi* coordinator = AiMgr::Instance().GetFloor(floor); coordinator != nullptr && coordinator->is_have_plane)
      return;
  }
  request.SetData(kGoodsRequest, CurrItemPro, true, Level, this, {});
  UI_manager::Instance().ShowOne(tips_position, request, gameObject().GetInstanceID());
  Bus().Emit(UIEventConst::UIEvent_ShowBuildLevel, std::vector<std::any>{engine::Ref<MapCreator>(this), false, true});
  state = 4;
}

// Undoes showUI. A slot that CreateItem has already moved to state 2 falls through to the return,
// so it is not reset to 0 and sends no hide events.
void MapCreator::HideUI() {
  if (inert_) return;
  if (state == 4) {
    state = 3;
    UI_manager::Instance().OneLeave(gameObject().GetInstanceID());
    Bus().Emit(UIEventConst::UIEvent_HideFinger, FingerType::ConfirmFinger);
  } else if (state == 1) {
    state = 0;
    if (auto* marker = selfanimator.Get()) marker->SetBool("tipsLeave", false);
    Bus().Emit(UIEventConst::UIEvent_HideFinger, FingerType::ConfirmFinger);
    UI_manager::Instance().OneLeave(gameObject().GetInstanceID());
  } else {
    return;
  }
  Bus().Emit(UIEventConst::UIEvent_HideBuildLevel);
}

void MapCreator::OnContactBegin(engine::Collider& other) {
  if (inert_ || !other.gameObject().CompareTag("Player")) return;
  // Counts contacts rather than keeping a flag, because the avatar may touch with more than one
  // collider; only the last one to leave counts as leaving.
  ++touchNum;
  if (state == 2) Bus().Emit(GameEventConst::GameEvent_DownCube, engine::Ref<engine::GameObject>(&gameObject()));
}

void MapCreator::OnContactEnd(engine::Collider& other) {
  if (inert_ || !other.gameObject().CompareTag("Player")) return;
  --touchNum;
  // UpdateItem gives up while the avatar is touching the slot, so the last contact to end tries
  // again. Its is_nav flag turns later calls into no-ops.
  if (touchNum <= 0) UpdateItem();
}

// Maps the key of a confirmed option to its action. Both build keys lead to CreateItem, which
// chooses between building at once and opening a site by itemType, not by the key. An unknown key
// does nothing.
void MapCreator::UICallBack(const std::string& key) {
  if (inert_) return;
  if (key == GameEventConst::GameEvent_BuildItem || key == GameEventConst::GameEvent_CreateCubeBuild) {
    CreateItem();
  } else if (key == GameEventConst::GameEvent_UpdateBuild) {
    UpdateBuild(true);
  } else if (key == GameEventConst::GameEvent_RecuitTeacher) {
    RecuitTeacher();
  } else if (key == GameEventConst::GameEvent_PlayTeacher) {
    PlayTeacher();
  } else if (key == GameEventConst::GameEvent_SelectFloor) {
    engine::Log::Info("开始选择楼层");
  } else if (key == GameEventConst::GameEvent_DroneSpeedUp) {
    DroneMgr::Instance().SetSpeed(floor);
  } else if (key == GameEventConst::GameEvent_TeacherRestSpeedUp) {
    AiMgr::Instance().SetTeacherSpeed(floor);
  } else if (key == GameEventConst::GameEvent_VipStudent) {
    AiMgr::Instance().CreatePlane(floor, Config()._gdata.VIPStudentCount);
  } else if (key == UIEventConst::UIEvent_ShowTreasureBoxKey) {
    Bus().Emit(UIEventConst::UIEvent_ShowTreasureBoxKey);
  } else if (key == GameEventConst::GameEvent_ClearAllFire) {
    Bus().Emit(GameEventConst::GameEvent_ClearAllFire);
  }
}

// --- model ------------------------------------------------------------------------

void MapCreator::setModelBool(const char* name, bool value) {
  if (auto* anim = animator.Get()) anim->SetBool(name, value);
}

void MapCreator::createModel() {
  // A model that already exists is kept, so the build and restore paths can all call this without
  // making a second one.
  if (child.Get() != nullptr) return;
  const auto tmpl = ResMgr::Instance().GetAssetCache<engine::Template>(path);
  engine::GameObject* root = Parent.Get();
  if (!tmpl) {
    engine::Log::Warning("MapCreator: no model template at " + path);
    return;
  }
  engine::GameObject* model = engine::Instantiate(*tmpl, root == nullptr ? nullptr : &root->transform());
  if (model == nullptr) return;
  model->SetName(gameObject().name());
  child = model;
  animator = model->GetComponent<engine::Animator>();
  if (npcExType != kStudySeat) return;
  // For a study seat, the animator on "student" replaces the model's own, so setModelBool then
  // drives the student. If that child is missing, the animator becomes null and setModelBool does
  // nothing.
  engine::Transform* seat = ChildOf(model, "student");
  animator = seat == nullptr ? nullptr : seat->gameObject().GetComponent<engine::Animator>();
  engine::Transform* figure = nullptr;
  // This one room has separate figures for success and failure, kept in student and student1. The
  // other seats have a single figure, and student1 is left alone.
  if (floor == 2 && classRoom == 2) {
    figure = ChildOf(model, "student/success/Character/Character_01");
    if (engine::Transform* second = ChildOf(model, "student/fail/Character/Character_01"))
      student1 = &second->gameObject();
  } else {
    figure = ChildOf(model, "student/Character_01");
  }
  if (figure != nullptr) {
    student = &figure->gameObject();
    // Keeps the figure's initial mesh and materials, so its look can be put back after a change.
    if (auto* body = figure->gameObject().GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
      OldMesh = body->sharedMesh();
      Oldmaterials = body->sharedMaterials();
    }
  }
  // One second stands in for a clip that is missing or has no length. A "success" clip of 2.5
  // seconds and no "fail" clip leave 2.5 and 1, so neither time is zero here.
  successTime = 1;
  failTime = 1;
  if (auto* anim = animator.Get()) {
    for (const engine::AnimatorState& clip : anim->runtimeAnimatorController().states) {
      if (clip.name == "success" && clip.length > 0) successTime = clip.length;
      if (clip.name == "fail" && clip.length > 0) failTime = clip.length;
    }
  }
}

void MapCreator::findTeacher() {
  if (teacherBound_ || CurrItemPro == nullptr) return;
  // Set before the lookup, so a failed search is not repeated. The model must therefore exist
  // before the first call, as it does in BuildedItem and DonwCubeComplete.
  teacherBound_ = true;
  engine::GameObject* model = child.Get();
  // "_<floor field>_<classroom field>_201" of the slot's own id.
  const std::string& id = CurrItemPro->id;
  // The search starts at 1 to skip the leading underscore. For "_1_02_001" the second underscore
  // is at 2 and the third at 5, so the first five characters, "_1_02", give the figure
  // "_1_02_201".
  const std::size_t third = id.find('_', id.find('_', 1) + 1);
  const std::string figureName = id.substr(0, third == std::string::npos ? id.size() : third) + "_201";
  engine::Transform* figure = ChildOf(model, figureName);
  if (figure == nullptr) {
    engine::Log::Warning("MapCreator: no teacher figure " + figureName + " in " + path);
    return;
  }
  Teacher* bound = figure->gameObject().GetComponent<Teacher>();
  if (bound == nullptr) bound = &figure->gameObject().AddComponent<Teacher>();
  teacher = bound;
  // The figure was found under the model, so the model cannot be null at this point.
  AiMgr::Instance().AddTeacher(floor, teacher, Inflationary{model->transform().position(), &model->transform(), this});
}

void MapCreator::openProgress(int current) {
  UI_manager& ui = UI_manager::Instance();
  auto* bar = dynamic_cast<Item_Progress_UICtrl*>(ui.ShowUIView("Item_Progress"));
  // Without the view, construction goes on with no bar; DonwCubeComplete tests ProgressUI before
  // updating it.
  if (bar == nullptr) return;
  if (engine::Transform* layer = ui.ItemCanvas.Get()) bar->transform().SetParent(layer, false);
  ProgressUI = bar;
  bar->SetProgress(progress_positon, static_cast<float>(current), static_cast<float>(NeedNum), false, {});
}

// --- restore ----------------------------------------------------------------------

void MapCreator::BuildedItem(DItem& item) {
  if (inert_) return;
  ShowHideAear(false);
  state = 3;
  Level = item.lv;
  CurrStar = item.starCount;
  // The maximum is taken from the table again, so a stored record follows the current row. In the
  // same way, a pay row found for the level overrides the stored star count.
  item.maxLv = MaxLevel;
  if (const itemPay* pay = ConfigMgr::GetItemPay(Level, CurrItemPro->itemGoldType)) {
    CurrStar = pay->starLevel;
    item.starCount = pay->starLevel;
  }
  is_have_teacher = item.is_have_teacher;
  // The model has to come first: setModelBool needs its animator, and findTeacher searches below
  // it.
  createModel();
  setModelBool("build", true);
  if (playerExType == kLectern) {
    findTeacher();
    if (auto* figure = teacher.Get()) {
      figure->SetBuild();
      if (is_have_teacher) figure->InitTeacher();
    }
    if (!is_have_teacher) {
      if (DClassRoom* room = classRecord()) room->isHaveTeacher = false;
    }
  }
  calcGold();
  if (npcExType == kStudySeat || npcExType >= kActivityFrom) AiMgr::Instance().AddCreator(floor, this);
  // Fire is restored before CompleteItem gets IsFire, because a burning seat or activity must not
  // be registered as a place to go.
  if (item.is_fire) BuildFire(true);
  UpdateItem();
  CompleteItem(IsFire);
}

void MapCreator::BuildingItem(const DBuild& build) {
  if (inert_) return;
  // build.num is the number of cubes still to come. With NeedNum 10 and 4 left, CreateNum becomes
  // 6 and the bar opens at 6 of 10, while the cargo lift is given the remaining 4.
  CreateNum = NeedNum - build.num;
  ShowHideAear(false);
  state = 2;
  createModel();
  setModelBool("build", false);
  openProgress(CreateNum);
  CargoLiftMgr::Instance().BuildItem(floor, &gameObject(), build.num);
}

// --- build ------------------------------------------------------------------------

void MapCreator::CreateItem() {
  if (inert_ || dMap == nullptr) return;
  // This kind needs no cubes, so it goes straight to state 3 with a finished record and no site
  // record. Unlike the path below, it does not require state 1.
  if (itemType == kAtOnceKind) {
    if (state == 3 || state == 4) return;  // built already: a second cube would be paid for nothing
    createModel();
    state = 3;
    setModelBool("build", true);
    dMap->setBuild(classRoom, builtItem());
    classRecord();
    if (auto* marker = selfanimator.Get()) marker->SetBool("tipsLeave", false);
    QuestMgr::Instance().UpdateBuildQuest(CurrItemPro->id);
    StartRoutine(Config().UpdateBuildLv(floor, classRoom));
    Bus().Emit(UIEventConst::UIEvent_CheckTaskItem);
    return;
  }
  // An ordinary slot is built only while its offer is open. If HideUI has already put it back to
  // 0, a late confirmation does nothing.
  if (state != 1) return;
  createModel();
  setModelBool("build", false);
  if (auto* marker = selfanimator.Get()) marker->SetBool("tipsLeave", false);
  Bus().Emit(GameEventConst::GameEvent_CreateCube, engine::Ref<engine::GameObject>(&gameObject()));
  state = 2;
  CreateNum = 0;
  DBuild site;
  site.uid = CurrItemPro->id;
  // The record counts down and CreateNum counts up: a new site starts at NeedNum and 0, and their
  // sum stays NeedNum as cubes arrive.
  site.num = NeedNum;
  dMap->setBuilding(classRoom, site);
  openProgress(0);
}

void MapCreator::DonwCubeComplete(int num, bool isDrone) {
  SoundMgr::Instance().Play_3D_Sound("Sounds/Building.mp3", 0, transform().position());
  // The sound above plays even when the slot is not under construction, but such a delivery is not
  // counted.
  if (inert_ || state != 2 || dMap == nullptr) return;
  CreateNum += num;
  // Keeps the remainder in the floor record, from which BuildingItem can resume. With NeedNum 10
  // and CreateNum 8, a delivery of 1 leaves 1. A delivery larger than the remainder still
  // completes the slot, since only a smaller total returns early.
  if (DBuild* site = dMap->getBuilding(classRoom, CurrItemPro->id)) site->num = NeedNum - CreateNum;
  if (auto* bar = ProgressUI.Get())
    bar->SetProgress(progress_positon, static_cast<float>(CreateNum), static_cast<float>(NeedNum), false, {});
  if (CreateNum < NeedNum) {
    const CargoLift* lift = CargoLiftMgr::Instance().GetCargo(floor);
    // The arrow back to the lift is for the avatar, so it needs cubes still waiting there and a
    // delivery not made by a drone.
    if (lift != nullptr && !lift->CubeList.empty() && !isDrone)
      Bus().Emit(UIEventConst::UIEvent_ArrowToFloor, std::vector<std::any>{floor, kArrowLift});
    if (auto* anim = animator.Get()) anim->Play("buildInteractive");
    if (CurrItemPro->id == kTutorialFirstBuild)
      Bus().Emit(UIEventConst::UIEvent_ShowFinger, FingerType::MoveDownFinger);
    return;
  }
  setModelBool("build", true);
  state = 3;
  // The site record is removed before the finished one is added, so the slot is not listed as
  // both. It also means that getBuildingNum at the end counts only other sites.
  dMap->delteBuilding(classRoom, CurrItemPro->id);
  dMap->setBuild(classRoom, builtItem());
  classRecord();
  // OnStarted reads this level back if the floor record does not contain the slot.
  GameData::Instance().saveData(CurrItemPro->id, GameData::Text(Level));
  QuestMgr::Instance().UpdateBuildQuest(CurrItemPro->id);
  Bus().Emit(UIEventConst::UIEvent_CheckTaskItem);
  if (itemType == kClassroomKind)
    AnalyticsSDKInit::TrackBuildRoom(CurrItemPro->itemName, NeedNum);
  else
    AnalyticsSDKInit::TrackBuildItem(CurrItemPro->itemName, NeedNum);

  if (CurrItemPro->itemGoldType != 0) {
    // The leading :: is needed because the member teacher hides the table row type of the same
    // name. Only a lectern looks for teacher rows; when it has some, the first row's bonus is
    // reported instead of a pay estimate.
    const ConfigMgr::Rows<::teacher>* list =
        playerExType == kLectern ? Config().GetTeacher(ConfigMgr::ClassroomKey(floor, classRoom)) : nullptr;
    if (list != nullptr && !list->empty()) {
      Bus().Emit(UIEventConst::UIEvent_AddRevenueData, list->front()->MakeGoldBonus);
    } else if (const itemPay* pay = calcGold()) {
      double estimate = 0;
      if (itemType == kClassroomKind) {
        estimate = GetOnceGold(true, CurrItemPro->itemTypeSec == 1);
      } else if (itemType == kDecorationKind) {
        const DClassRoom* room = classRecord();
        const int seats = room == nullptr ? 0 : room->GetTargetCount({1, 2, 3, 4, 5});
        // With npcMakeGold 2, a count of 10, DecorateRevenue 0.5 and research 0.2, the estimate is
        // 2 * 10 * 0.5 * 1.2 = 12. Without a room record the count, and so the estimate, is 0.
        estimate = pay->npcMakeGold * seats * static_cast<double>(Config().ConfigData.DecorateRevenue) *
                   static_cast<double>(1.0f + research(kDecorateResearch));
      }
      Bus().Emit(UIEventConst::UIEvent_AddRevenueData, estimate);
    }
  }
  if (npcExType == kStudySeat || npcExType >= kActivityFrom) AiMgr::Instance().AddCreator(floor, this);
  UpdateItem();
  CompleteItem(false);
  if (playerExType == kLectern) {
    findTeacher();
    if (auto* figure = teacher.Get()) figure->SetBuild();
    RecuitTeacher();
    const bool freeView = RoleCamera::Instance().isFreeView;
    if (!freeView && !UI_manager::Instance().IsSpecialIntoQueue) {
      // Must run before the camera call, because the callback copies ClassroomAnim when it is
      // created. The effect waits inactive until the callback shows it, and Get() is tested there
      // in case it has gone by then.
      classroomCutscene();
      RoleCamera::Instance().ChangeCameraPos(
          tips_pos,
          [anim = ClassroomAnim] {
            if (auto* shown = anim.Get()) shown->SetActive(true);
          },
          false, kCameraSeconds);
    }
  }
  Bus().Emit(UIEventConst::UIEvent_ShowFloorProgress);
  // The arrow stays only when a drone finished this slot and other sites on the floor are still
  // open.
  if (!(isDrone && dMap->getBuildingNum() > 0))
    Bus().Emit(UIEventConst::UIEvent_HideArrow, std::vector<std::any>{kArrowLift, floor});
}

void MapCreator::classroomCutscene() {
  QuestMgr& quests = QuestMgr::Instance();
  quests.ShowVideoUI("00", nullptr, {});
  UI_manager& ui = UI_manager::Instance();
  ui.CloseOrOpen(false, true);
  const std::string name = quests.GetClassroomName(CurrItemPro->id);
  if (const auto tmpl = ResMgr::Instance().GetAssetCache<engine::Template>("GUI/UIEffect/" + name)) {
    if (engine::GameObject* eff = engine::Instantiate(*tmpl, ui.ThreeCanvas.Get())) {
      eff->SetActive(false);
      ClassroomAnim = eff;
    }
  }
  SoundMgr::Instance().play_one_shot("Sounds/TeacherAnimation.mp3", false);
}

void MapCreator::CompleteItem(bool burning) {
  if (inert_) return;
  engine::GameObject* model = child.Get();
  AiMgr& ai = AiMgr::Instance();
  if (playerExType == kReception) {
    if (engine::Transform* seek = ChildOf(model, "seekPos")) ai.AddReception(floor, seek->position());
  }
  if (npcExType >= kActivityFrom) {
    if (burning) return;
    engine::Transform* seek = ChildOf(model, "Seek");
    engine::Transform* interact = ChildOf(model, "Interact");
    // Seats and poses are paired by index. With three children under "Seek" and two under
    // "Interact", the third seat is registered with a null pose. A model without "Seek" registers
    // none.
    for (int i = 0; seek != nullptr && i < seek->childCount(); ++i) {
      engine::Transform* pose = interact != nullptr && i < interact->childCount() ? interact->GetChild(i) : nullptr;
      ai.AddInflationary(floor, Inflationary{seek->GetChild(i)->position(), pose, this});
    }
  }
  if (npcExType == kStudySeat) {
    // As with activities, a burning slot returns before the star check at the end, not just before
    // its registration.
    if (burning) return;
    engine::Transform* seat = ChildOf(model, "seek");
    // A model without a "seek" child uses its own position as the seat.
    if (seat == nullptr && model != nullptr) seat = &model->transform();
    if (seat != nullptr) ai.AddLearnInflationary(floor, Inflationary{seat->position(), seat, this});
  }
  if (playerExType == kParking) ai.AddPlaneAnimator(floor, animator);
  if (Config().CheckClassroomhaveCube(floor, classRoom)) UpToTargetStar(1);
}

// Only direct children become obstacles. An obstacle already on a child is reused, and carving is
// switched on either way. The parent is activated first, since obstacles below an inactive object
// have no effect.
void MapCreator::navCarve(engine::GameObject& nav) {
  nav.SetActive(true);
  for (int i = 0; i < nav.childObjectCount(); ++i) {
    engine::GameObject& box = nav.childObject(i);
    auto* obstacle = box.GetComponent<engine::NavMeshObstacle>();
    if (obstacle == nullptr) obstacle = &box.AddComponent<engine::NavMeshObstacle>();
    obstacle->carving = true;
  }
}

void MapCreator::UpdateItem() {
  if (inert_ || (state != 3 && state != 4) || is_nav) return;
  if (itemType != kSpecialKind && touchNum > 0) return;  // once the avatar has left
  engine::GameObject* model = child.Get();
  if (model == nullptr) return;
  // Set only once a model exists, so a call that came too early can be repeated, while a finished
  // one does not add sources or obstacles again.
  is_nav = true;
  auto addSource = [](engine::Transform* t) {
    if (t != nullptr && t->gameObject().GetComponent<engine::NavMeshSource>() == nullptr)
      t->gameObject().AddComponent<engine::NavMeshSource>();
  };
  // The first match wins: a walkable source on the model, then carving boxes under "Nav", then a
  // source below the student. The last may be missing, which addSource accepts.
  if (engine::Transform* source = ChildOf(model, "f1_01_3")) {
    addSource(source);
  } else if (engine::Transform* nav = ChildOf(model, "Nav")) {
    navCarve(nav->gameObject());
  } else {
    addSource(ChildOf(model, "student/f1_01_3"));
  }
  if (auto* figure = teacher.Get()) {
    if (engine::Transform* nav = figure->transform().Find("Nav")) navCarve(nav->gameObject());
  }
}

// Fields not set here, such as the star count, the teacher flag and the fire flag, keep the
// defaults of DItem, so this suits a newly finished slot and not the update of an existing record.
DItem MapCreator::builtItem() const {
  DItem item;
  item.uid = CurrItemPro->id;
  item.lv = Level;
  item.maxLv = MaxLevel;
  item.itemTypeSec = CurrItemPro->itemTypeSec;
  return item;
}

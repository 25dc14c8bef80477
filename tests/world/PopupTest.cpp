// The interaction popup and its option rows: the request mapping, option
// prices with the discounts of owned goods, paying with the reason, the list's
// listeners in both layouts, and the mends of the popup and its options.
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "characters/StudentAi.h"
#include "data/DMap.h"
#include "data/DSkinData.h"
#include "data/FDdrones.h"
#include "data/FDstudent.h"
#include "data/goodsPro.h"
#include "data/itemPro.h"
#include "data/recruitTeacher.h"
#include "data/teacher.h"
#include "engine/Ads.h"
#include "engine/Attribution.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Ui.h"
#include "engine/UiWidgets.h"
#include "online/AdSDKInit.h"
#include "shell/EventPayload.h"
#include "shell/GameEventConst.h"
#include "shell/PrefsMgr.h"
#include "shell/UIEff_Star_UICtrl.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/Item_SelectItem_UICtrl.h"
#include "world/SelectData.h"
#include "world/SelectUIOne_UICtrl.h"
#include "world/WorldFixture.h"

namespace {

using namespace world_fixture;
using engine::Vector2;
using engine::Vector3;

// Both ids must match rows of kItems. Their playerExType values, 2 and 8, make SetData turn a
// built reception into request type 2 and a built VIP pad into type 10, whatever type the test
// passes in.
constexpr const char* kReception = "_1_00_201";
constexpr const char* kVipPad = "_1_00_801";

// The fixture's floor-1 rows with prices, plus a reception and a VIP pad.
constexpr const char* kItems =
    "id,floorID,classID,itemType,itemTypeSec,buildBoxCount,maxLevel,frontItem,playerExType,npcExType,npcExtime,"
    "npcExCount,itemGoldType,npcMakeGoldX,itemName,itemDes,buildPay,updateGoldX\n"
    "note,,,,,,,,,,,,,,,,,\n"
    "_1_00_001,1,0,3,0,0,0,0,0,0,0,0,0,100,1,1,0,100\n"
    "_1_00_201,1,0,3,0,0,0,0,2,0,0,0,0,100,2,2,0,100\n"
    "_1_00_801,1,0,3,0,0,0,0,8,0,0,0,0,100,3,3,0,100\n"
    "_1_01_101,1,1,1,1,10,4,0,1,1,5,3,1,100,11,21,1000,150\n"
    "_1_01_102,1,1,2,0,4,4,_1_01_101,1,0,0,0,2,30,12,22,1000,100\n"
    "_1_01_301,1,1,1,6,2,3,0,3,0,0,0,3,100,13,23,1000,100\n"
    "_1_01_401,1,1,5,0,0,0,0,10,0,0,0,0,100,14,24,0,100\n";

// The pay column differs per level so that a price names the level it was taken from: 300 is level
// 2, and 700 would show that the popup had looked one level too far.
constexpr const char* kTeachers =
    "id,floorID,classID,teacherLevel,payGold,starLevel,MakeGoldBonus\n"
    "note,,,,,,\n"
    "101_1,1,1,1,0,0,5\n"
    "101_2,1,1,2,300,1,8\n"
    "101_3,1,1,3,700,1,12\n";

// Hiring costs 250, which no teacher level costs, so a hire and an upgrade of the same lectern
// cannot be mistaken for each other in the balance.
constexpr const char* kRecruit = "id,lecternID,classNameNote,className,payGold\nnote,,,,\n1,_1_01_301,,0,250\n";

// The n-th student costs 10 * n: with 2 students on the floor the next one costs 30, with 9 it
// costs 100. The tests rely on ten being the full count.
std::string Students() {
  std::string csv = "id,floorID,studentCount,payGold\nnote,,,\n";
  for (int n = 1; n <= 10; ++n)
    csv += std::to_string(n) + ",1," + std::to_string(n) + "," + std::to_string(10 * n) + "\n";
  return csv;
}

// The n-th drone costs 100 * n, five rows in all.
std::string Drones() {
  std::string csv = "id,floorID,dronesCount,payGold,restExgold\nnote,,,,\n";
  for (int n = 1; n <= 5; ++n)
    csv += std::to_string(n) + ",1," + std::to_string(n) + "," + std::to_string(100 * n) + ",0\n";
  return csv;
}

class PopupTest : public WorldFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first; the tables, texts and money below are laid over what it leaves.
    WorldFixture::SetUp();
    ConfigMgr& config = ConfigMgr::Instance();
    config._recruitTeacher =
        *GameConfigDataBase::LoadConfigTable<recruitTeacher>("recruitTeacher", std::string(kRecruit));
    config._FDstudent = *GameConfigDataBase::LoadConfigTable<FDstudent>("FDstudent", Students());
    config._FDdrones = *GameConfigDataBase::LoadConfigTable<FDdrones>("FDdrones", Drones());
    // Both calls follow the replacement of their tables, so that they work on the rows above and
    // not on earlier ones.
    config.InitStudent();
    config.InitDrone();
    // Short stand-alone words let a test tell by text why a row refused: "poor" for lack of money,
    // "full" for a full floor.
    for (const auto& [key, text] : std::map<int, std::string>{
             {10008, "poor"}, {10026, "free"}, {10027, "full"}, {10028, "max"}, {10039, "students {0}/{1}"}})
      config.languageDic[key] = text;
    // Enough for every purchase made at this balance, so expectations read as 100000 minus the
    // price; tests of refusals lower it themselves.
    Record().Money = 100000;
    EventMgr& bus = EventMgr::Instance();
    // A tip whose payload holds no text is recorded as "tip ?", so it fails the comparison of the
    // heard list and does not crash the listener.
    bus.AddListener(UIEventConst::UIEvent_ShowTips, [this](const std::string&, const std::any& udata) {
      const auto text = PayloadText(udata);
      heard.push_back("tip " + text.value_or("?"));
    });
    bus.AddListener(UIEventConst::UIEvent_OnClickAddMan,
                    [this](const std::string&, const std::any&) { heard.push_back("addMan"); });
  }

  const char* ItemProTable() const override { return kItems; }
  const char* TeacherTable() const override { return kTeachers; }

  static UI_manager& Ui() { return UI_manager::Instance(); }
  // Valid only once a first request has created the popup, since the reference is dereferenced
  // unchecked.
  static SelectUIOne_UICtrl& Popup() { return *Ui().SelectUIOne.Get(); }
  static const itemPro* Item(const std::string& id) { return ConfigMgr::Instance().Get_itemPro(id); }

  // A null item id asks for a request without an item, whose given type stays; with a built item
  // the type comes from the item, so the 1 passed by most tests is only a placeholder.
  static SelectData Request(int type, const char* item, bool built, int level, engine::Ref<MapCreator> slot = {},
                            engine::Ref<engine::Component> data = {}) {
    SelectData request;
    request.SetData(type, item != nullptr ? Item(item) : nullptr, built, level, slot, data);
    return request;
  }

  /// Opens the popup for the request, as its owner `owner`; in landscape also confirms the bubble.
  SelectUIOne_UICtrl& Open(const SelectData& request, int owner = 7) {
    // The owner number must be given again to Leave. In portrait the list is open at once, so a
    // Confirm there would already answer the selected row and could spend money; hence the check
    // of the layout.
    Ui().ShowOne({0, 2, 0}, request, owner);
    if (Ui().isHorizontal) Confirm();
    return Popup();
  }
  /// The owner leaves; past the portrait list's hand-over.
  void Leave(int owner = 7) {
    Ui().OneLeave(owner);
    // Twelve frames are 0.2 s. The portrait list holds back the next request for more than ten
    // frames and at most eleven, so a request after this shows at once.
    Step(12);
  }
  static void Confirm() { EventMgr::Instance().Emit(UIEventConst::UIEvent_Confirm); }
  // An index past the list throws, so tests assert the size of ctrlLst before they touch a row.
  static Item_SelectItem_UICtrl& Row(std::size_t i) { return *Popup().ctrlLst.at(i).Get(); }

  /// The money reasons of the currency events, in order.
  static std::vector<std::string> Reasons() {
    // Reads everything tracked so far, not just the last purchase; events without a "method"
    // parameter add nothing.
    std::vector<std::string> out;
    for (const auto& e : engine::Attribution::trackedEvents())
      for (const auto& p : e.callbackParameters())
        if (p.key == "method") out.push_back(p.value);
    return out;
  }

  /// A crazy student off any floor, with its agent and tap box.
  static StudentAi& CrazyStudent() {
    // The agent and the tap box are added before Init and CrazyStudent run, so both are there when
    // the student is made crazy. AgentSpeed and TapBox dereference them unchecked.
    engine::GameObject& object = engine::CreateObject("student");
    object.AddComponent<engine::NavMeshAgent>();
    object.AddComponent<engine::BoxCollider>();
    auto& student = object.AddComponent<StudentAi>();
    student.Init(0, DStudent{});
    student.CrazyStudent(true);
    return student;
  }
  static float AgentSpeed(const StudentAi& s) { return s.gameObject().GetComponent<engine::NavMeshAgent>()->speed; }
  static bool TapBox(const StudentAi& s) { return s.gameObject().GetComponent<engine::BoxCollider>()->enabled(); }

  /// Handlers of the keys the popup and its rows listen to.
  static std::map<std::string, std::size_t> Handlers() {
    // The result is a plain map of counts, so a snapshot taken before a list opens can be compared
    // whole with one taken after it ends.
    std::map<std::string, std::size_t> out;
    for (const char* key : {UIEventConst::UIEvent_Confirm, UIEventConst::UIEvent_ChangeSelect,
                            UIEventConst::UIEvent_Cancel, UIEventConst::UIEvent_CloseUI,
                            UIEventConst::UIEvent_UpdateSelectItem, UIEventConst::UIEvent_SelectItemBackPool})
      out[key] = EventMgr::Instance().ListenerCount(key);
    return out;
  }

  /// Owns one skin per effect, each granting its percent, and sums them as the start does.
  void OwnGoods(const std::map<GoodsAddInfo, int>& goods) {
    ConfigMgr& config = ConfigMgr::Instance();
    // The config holds raw pointers into goodsRows_, so its list is emptied before the rows are
    // destroyed.
    config._goodsPro.clear();
    goodsRows_.clear();
    Record().CurrSkinDic.clear();
    int skinId = 100;
    for (const auto& [kind, percent] : goods) {
      // Row ids count from 1 and skin ids from 100; GoodsPreId ties them together. Two effects
      // give rows 1 and 2, owned through skins 100 and 101.
      goodsPro& row = goodsRows_.emplace_back();
      row.id = static_cast<int>(goodsRows_.size());
      row.type1 = static_cast<int>(kind);
      row.type1ver = percent;
      config._goodsPro.push_back(&row);
      DSkinData skin;
      skin.SkinId = skinId;
      skin.GoodsPreId = row.id;
      Record().CurrSkinDic[skinId++] = skin;
    }
    // Summing comes last, once all rows and skins are in place; it also replaces the sums of an
    // earlier call, which lets a test change the goods from case to case.
    config.CheckGoodsAddData();
  }

 public:
  // Public because the price cases call it through a PopupTest&. A test body belongs to a derived
  // class, and C++ refuses it protected non-static members through a reference to the base.
  MapCreator& Lone(const std::string& id) { return LoneSlot(id); }
  std::vector<std::string> heard;  ///< "tip <text>", "addMan"

 private:
  // A deque, because emplace_back leaves references to its elements valid; a vector could move the
  // rows while the config still points at the old ones.
  std::deque<goodsPro> goodsRows_;  ///< rows the owned skins point at
};

// --- the request --------------------------------------------------------------------

TEST_F(PopupTest, SetDataTakesTheTypeFromABuiltItemsInteractionKindAndDropsTheSlotForSome) {
  struct Case {
    int playerExType;
    bool built;
    int given;
    int type;
    bool slotKept;
  };
  // Unbuilt items give type 1, except kind 10, which gives 15. Kinds 9 and 12 both give type 12
  // but only kind 12 keeps the slot, so the dropping follows the kind and not the resulting type.
  // The first two rows are given 5 to show that the item overrides it.
  const Case cases[] = {{0, true, 5, 1, true},   {1, true, 5, 1, true},    {2, true, 1, 2, false},
                        {3, true, 1, 3, true},   {4, true, 1, 7, true},    {5, true, 1, 5, true},
                        {6, true, 1, 6, false},  {7, true, 1, 7, true},    {8, true, 1, 10, true},
                        {9, true, 1, 12, false}, {10, true, 1, 16, true},  {11, true, 1, 17, false},
                        {12, true, 1, 12, true}, {10, false, 1, 15, true}, {3, false, 1, 1, true}};
  MapCreator& slot = LoneSlot(kSeat);
  for (const Case& c : cases) {
    SCOPED_TRACE("playerExType " + std::to_string(c.playerExType) + (c.built ? " built" : " unbuilt"));
    itemPro item;
    item.playerExType = c.playerExType;
    // A fresh request for each case, so that a slot kept by the previous one cannot hide or fake a
    // result.
    SelectData request;
    request.SetData(c.given, &item, c.built, 2, &slot, {});
    EXPECT_EQ(request.TypeID, c.type);
    EXPECT_EQ(static_cast<bool>(request.mapCreator), c.slotKept);
  }
  SelectData none;
  none.SetData(9, nullptr, false, -1, {}, {});
  EXPECT_EQ(none.TypeID, 9) << "without an item the given type stays";
}

// --- prices -------------------------------------------------------------------------

TEST_F(PopupTest, OptionPricesFollowTheTablesAndTheDiscountsOfOwnedGoodsInSinglePrecision) {
  struct Case {
    const char* name;
    std::function<SelectData(PopupTest&)> request;
    std::map<GoodsAddInfo, int> goods;  ///< owned effects and their percent
    double price;
    const char* priceText;  ///< nullptr: not checked
  };
  // Repeats the discount in float before widening it, because prices are compared exactly: for 10
  // percent the factor is about 0.89999998, and a literal 0.9 would not match.
  const auto sub = [](int percent) { return static_cast<double>(1.0f - static_cast<float>(percent) / 100.0f); };
  const auto slotted = [](int type, const char* id, bool built, int level) {
    // Captures by copy, since the returned function runs long after the parameters are gone. The
    // slot itself is created only when its case runs.
    return [=](PopupTest& t) { return Request(type, id, built, level, &t.Lone(id)); };
  };
  // With the discounts rounded, the prices are 720 for the seat, 630 for the lectern, 900 for the
  // decoration, 200 * 0.9 * 1.5 * 0.8 = 216 for the seat upgrade, 210 for the teacher and 22.5 for
  // the student. Several cases also own an effect that must not count, such as the student
  // discount on a lectern.
  const Case cases[] = {
      {"build a study seat: effects 7 and 21",
       slotted(1, kSeat, false, -1),
       {{GoodsAddInfo::BuildGoldSub, 10}, {GoodsAddInfo::StudentBuildUpLevelOff, 20}},
       1000 * sub(10) * sub(20),
       nullptr},
      {"build a lectern: effects 7 and 22",
       slotted(1, kLectern, false, -1),
       {{GoodsAddInfo::BuildGoldSub, 10},
        {GoodsAddInfo::TeacherBuildUpLevelOff, 30},
        {GoodsAddInfo::StudentBuildUpLevelOff, 20}},
       1000 * sub(10) * sub(30),
       nullptr},
      {"build a decoration: effect 7 only",
       slotted(1, kDecoration, false, -1),
       {{GoodsAddInfo::BuildGoldSub, 10}, {GoodsAddInfo::StudentBuildUpLevelOff, 20}},
       1000 * sub(10),
       nullptr},
      {"upgrade a seat from level 3 of 4",
       slotted(1, kSeat, true, 3),
       {{GoodsAddInfo::BuildGoldSub, 10}, {GoodsAddInfo::StudentBuildUpLevelOff, 20}},
       200 * sub(10) * 150 / 100 * sub(20),
       nullptr},
      {"upgrade a lectern's teacher from level 1",
       [](PopupTest& t) {
         MapCreator& lectern = t.Lone(kLectern);
         // With the teacher present the first row is the upgrade at 300 before discount; without
         // one it would be the hire at 250.
         lectern.is_have_teacher = true;
         return Request(1, kLectern, true, 1, &lectern);
       },
       {{GoodsAddInfo::TeacherBuildUpLevelOff, 30}, {GoodsAddInfo::BuildGoldSub, 10}},
       300 * sub(30),
       nullptr},
      {"recruit students: effect 5",
       [](PopupTest&) { return Request(1, kReception, true, 1); },
       {{GoodsAddInfo::StudentGold, 25}},
       30 * sub(25),
       nullptr},
      {"recruit a free student with effect 13",
       [](PopupTest&) { return Request(1, kReception, true, 1); },
       {{GoodsAddInfo::PreStudentGoldFree, 1}, {GoodsAddInfo::StudentGold, 25}},
       0,
       "free"},
      {"calm a berserk student: two minutes of income",
       [](PopupTest&) {
         // The request carries the student as its data and has no item, so the price comes from
         // the income: 12.5 a second for 120 seconds is 1500.
         return Request(9, nullptr, false, -1, {}, &engine::CreateObject("student").AddComponent<StudentAi>());
       },
       {},
       12.5 * 120,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Goods and record are shared by all cases, so each case sets every value again before it
    // opens the popup.
    OwnGoods(c.goods);
    Record().SetIsOver("isCanGetStudent", true);
    Record().CurrSecRevenue = 12.5;
    Floor1().studentCount = 2;
    // The allowance is there in every case, yet only the one that owns effect 13 expects a free
    // student: the counter alone grants nothing.
    PrefsMgr::SetInt("FreeStudent", 5);
    const SelectData request = c.request(*this);
    Open(request);
    ASSERT_FALSE(Popup().ctrlLst.empty());
    EXPECT_EQ(Row(0).CostGold, c.price);
    if (c.priceText != nullptr) {
      EXPECT_EQ(Row(0).Txt_SelectGold->text, c.priceText);
    }
    Leave();
  }
}

// One bubble is confirmed through hire and upgrade without a new request, so the popup itself must
// keep the level right. If the hire raised it to 2, the next price would be 700 and not 300.
TEST_F(PopupTest, UpgradingALecternAfterHiringItsTeacherChargesTheNextLevelNotOneMore) {
  MapCreator& lectern = LoneSlot(kLectern);
  Open(Request(1, kLectern, true, 1, &lectern));
  ASSERT_EQ(Popup().ctrlLst.size(), 1u);
  EXPECT_EQ(Row(0).CurrData->EventKey, GameEventConst::GameEvent_RecuitTeacher);
  Confirm();  // hire
  EXPECT_TRUE(lectern.is_have_teacher);
  EXPECT_EQ(Record().GetCurrMoney(), 100000 - 250);
  EXPECT_EQ(Popup().selectData->CurrBuildLevel, 1) << "a hire is no upgrade";
  EXPECT_TRUE(Popup().isOne) << "the list closed, the bubble stays";

  Confirm();  // the bubble again: train and teach
  ASSERT_EQ(Popup().ctrlLst.size(), 2u);
  EXPECT_EQ(Row(0).CurrData->EventKey, GameEventConst::GameEvent_UpdateBuild);
  EXPECT_EQ(Row(0).CostGold, 300) << "the price of teacher level 2";
  Confirm();
  EXPECT_EQ(Record().GetCurrMoney(), 100000 - 250 - 300);
  EXPECT_EQ(Popup().selectData->CurrBuildLevel, 2);
  // The hire is booked under a common prefix with the option's event key, the upgrade under a
  // reason of its own.
  EXPECT_EQ(Reasons(), (std::vector<std::string>{"交互UI：GameEvent_RecuitTeacher", "升级建筑"}));
}

// --- refusals -----------------------------------------------------------------------

TEST_F(PopupTest, AFullRecruitRowRefusesAsFullWhateverItsLastPriceWas) {
  Record().SetIsOver("isCanGetStudent", true);
  // Less than the price of 100, so the row starts out refusing for money. The later answer must
  // still be "full", which shows that fullness is judged first.
  Record().Money = 50;
  Floor1().studentCount = 9;  // the tenth costs 100: more than the money
  Open(Request(1, kReception, true, 1));
  ASSERT_EQ(Popup().ctrlLst.size(), 2u);
  EXPECT_EQ(Row(0).CostGold, 100);
  EXPECT_FALSE(Row(0).canDo);

  Floor1().studentCount = 10;  // full now; the row refreshes with the money
  // Changing the count does not touch the open row; this event makes it read the floor again.
  EventMgr::Instance().Emit(UIEventConst::UIEvent_UpdateSelectItem);
  EXPECT_EQ(Row(0).Txt_No->text, "full");
  Confirm();
  EXPECT_EQ(heard, (std::vector<std::string>{"tip full", "addMan"}));
  EXPECT_EQ(Record().GetCurrMoney(), 50);
  EXPECT_EQ(Floor1().studentCount, 10);
}

TEST_F(PopupTest, ARefusedRowStaysAnswerableAndBuysOnceTheMoneySuffices) {
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  Record().Money = 500;  // the build costs 1000
  // Opens through the slot's own entry, not through Open, so that the purchase acts on a slot of a
  // built floor.
  seat->showUI();
  if (Ui().isHorizontal) Confirm();  // the bubble; portrait lists at once
  ASSERT_EQ(Popup().ctrlLst.size(), 1u);
  // Counted with the list already open: a refusal must not use up the row's Confirm listener, or
  // the later purchase could not be answered.
  const std::size_t listening = EventMgr::Instance().ListenerCount(UIEventConst::UIEvent_Confirm);
  Confirm();
  EXPECT_EQ(heard, (std::vector<std::string>{"tip poor"}));
  EXPECT_EQ(EventMgr::Instance().ListenerCount(UIEventConst::UIEvent_Confirm), listening) << "still selected";
  EXPECT_EQ(seat->state, 1);

  // 500 + 1500 - 1000 leaves the 1000 expected below. Until the refresh event that follows, the
  // row still goes by the old balance.
  Record().ChangeMoney(1500, "");
  EventMgr::Instance().Emit(UIEventConst::UIEvent_UpdateSelectItem);  // the main screen relays money changes
  Confirm();
  EXPECT_EQ(Record().GetCurrMoney(), 1000);
  EXPECT_EQ(seat->state, 2) << "under construction";
  EXPECT_EQ(Reasons().back(), "建造");
  EXPECT_TRUE(Popup().ctrlLst.empty()) << "the build closes the list";
}

TEST_F(PopupTest, CalmingABerserkStudentPaysWithoutAnItemAndTheStudentMovesOnThenCalmsDown) {
  Record().CurrSecRevenue = 10;
  StudentAi& student = CrazyStudent();
  // Cleared after the student was made crazy, so that the quest calls checked below come from the
  // calming alone.
  Calls::Clear();
  Open(Request(9, nullptr, false, -1, {}, &student));
  EXPECT_EQ(AgentSpeed(student), 0) << "stopped while its list is open";
  EXPECT_FALSE(TapBox(student));
  Confirm();
  EXPECT_EQ(Record().GetCurrMoney(), 100000 - 1200);
  EXPECT_EQ(Reasons(), (std::vector<std::string>{"交互UI：UIEvent_StuCrazy"}));
  // Calmed after the list let it go: it ends with the calming's values.
  EXPECT_NE(student.GetState(), static_cast<int>(StudentAi::Crazy));
  // Letting a stopped student go gives it speed 6 and an enabled tap box; calming gives 4 and a
  // disabled one. These values therefore prove the order: with the release last, the student would
  // end at 6 and tappable.
  EXPECT_EQ(AgentSpeed(student), 4);
  EXPECT_FALSE(TapBox(student));
  EXPECT_EQ(Calls::Args("QuestMgr::UpdateQuest"), (std::vector<std::string>{"10002, 0, 1"}));
  EXPECT_FALSE(Popup().StoppedCharacter());
}

TEST_F(PopupTest, FreeRecruitsUseUpTheDailyAllowanceAndTheNextOneIsPaidWithoutLoweringItFurther) {
  // Both effects are owned, so the free price has to win while the allowance lasts and the 25
  // percent discount has to apply once it is used up.
  OwnGoods({{GoodsAddInfo::PreStudentGoldFree, 1}, {GoodsAddInfo::StudentGold, 25}});
  Record().SetIsOver("isCanGetStudent", true);
  PrefsMgr::SetInt("FreeStudent", 5);
  Floor1().studentCount = 2;  // past the tutorial's first student, which closes the list
  Open(Request(1, kReception, true, 1));
  ASSERT_EQ(Popup().ctrlLst.size(), 2u);
  struct Recruit {
    int freeLeft;  ///< "FreeStudent" after the recruit
    double money;
  };
  // Students 8 and 9 cost 80 and 90 at 25 % off.
  const Recruit steps[] = {
      {4, 100000}, {3, 100000}, {2, 100000}, {1, 100000}, {0, 100000}, {0, 100000 - 60}, {0, 100000 - 60 - 67.5}};
  for (const Recruit& step : steps) {
    SCOPED_TRACE("student " + std::to_string(Floor1().studentCount + 1));
    Confirm();  // the recruit row stays selected and open
    // The fallback of -1 tells a missing key from an allowance that has run down to 0.
    EXPECT_EQ(PrefsMgr::GetInt("FreeStudent", -1), step.freeLeft);
    EXPECT_EQ(Record().GetCurrMoney(), step.money);
  }
  // Seven confirmations from 2 students: five free ones, then 80 and 90 paid as 60 and 67.5.
  EXPECT_EQ(Floor1().studentCount, 9);
}

TEST_F(PopupTest, TheTutorialsFirstStudentAndDroneSkipOnlyTheirActionAndStillCountForTheQuest) {
  Record().SetIsOver("isCanGetStudent", true);
  struct Buy {
    std::size_t row;
    const char* quest;  ///< what the interaction update hears
  };
  for (const Buy& buy : {Buy{0, "GameEvent_RecuitStudent, none, 1"}, Buy{1, "GameEvent_UpdateDroneCount, none, 1"}}) {
    SCOPED_TRACE(buy.quest);
    Calls::Clear();
    Open(Request(1, kReception, true, 1));
    ASSERT_EQ(Popup().ctrlLst.size(), 2u);
    // Confirm answers the selected row, so the drone's row has to be switched on first; a row that
    // is already on is not clicked again.
    if (engine::Toggle* toggle = Row(buy.row).Item_SelectItem.Get(); toggle != nullptr && !toggle->isOn())
      toggle->OnPointerClick({});
    Confirm();
    // The whole list is compared: the purchase reports once, with a progress of 1, although the
    // tutorial skips its action.
    EXPECT_EQ(Calls::Args("QuestMgr::UpdateInteractionQuest"), (std::vector<std::string>{buy.quest}));
    Leave();
  }
  EXPECT_EQ(Floor1().studentCount, 1);
  EXPECT_EQ(Floor1().droneCount, 1);
}

TEST_F(PopupTest, ARowReusedForAnOptionThatCountsNothingReportsNoStaleProgress) {
  MapCreator& seat = LoneSlot(kSeat);
  Open(Request(1, kSeat, true, 1, &seat));
  Confirm();  // upgrade to level 2: the quest hears 2
  ASSERT_EQ(Calls::Args("QuestMgr::UpdateInteractionQuest").size(), 1u);
  EXPECT_EQ(Calls::Args("QuestMgr::UpdateInteractionQuest")[0], "GameEvent_UpdateBuild, record, 2");
  // Gives the row back to the pool. The gift box then gets the same row, which last reported a
  // progress of 2; the report must be 0.
  Leave();
  Open(Request(5, nullptr, false, -1), 8);  // a gift box takes the pooled row
  Confirm();
  EXPECT_EQ(Calls::Args("QuestMgr::UpdateInteractionQuest").back(), "UIEvent_ShowTreasureBoxKey, none, 0");
}

TEST_F(PopupTest, AFlyingStarIsSentOnlyToAStarSlotTheRowHas) {
  Open(Request(5, nullptr, false, -1));
  auto* star = dynamic_cast<UIEff_Star_UICtrl*>(Ui().ShowUIView("UIEff_Star"));
  ASSERT_NE(star, nullptr);
  ASSERT_EQ(Popup().StarToggles.size(), 3u);
  // Slots are counted from 1, so with three toggles these values lie just outside the range on
  // both sides and below zero. Such a star must stay without an action.
  for (const int count : {0, 4, -1}) {
    Ui().ShowStarEff(star, count);
    EXPECT_FALSE(star->action) << "count " << count << " has no slot";
  }
  Ui().ShowStarEff(star, 3);
  EXPECT_TRUE(star->action);
  EXPECT_EQ(star->count, 3);
}

TEST_F(PopupTest, JoystickMovesWrapThroughTheRowsAndTellTheQuestsTheSelection) {
  Record().SetIsOver("isCanGetStudent", true);
  Open(Request(1, kReception, true, 1));
  ASSERT_EQ(Popup().ctrlLst.size(), 2u);
  struct Move {
    float y;
    int index;
  };
  // A negative y moves to the next row, a positive one to the previous. With two rows the second
  // move wraps from the last to the first and the third from the first to the last.
  const Move moves[] = {{-1, 1}, {-1, 0}, {1, 1}, {1, 0}};
  for (const Move& move : moves) {
    EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeSelect, Vector2(0.2f, move.y));
    EXPECT_EQ(Popup().CurrToggleIndex, move.index) << "after y " << move.y;
    EXPECT_TRUE(Popup().toggles[static_cast<std::size_t>(move.index)]->isOn());
  }
  // The quests hear the row counted from 1, one above CurrToggleIndex, and exactly once for each
  // move; opening the list reports nothing.
  EXPECT_EQ(Calls::Args("QuestMgr::SetQuestItemIndex"),
            (std::vector<std::string>{"Select, 2", "Select, 1", "Select, 2", "Select, 1"}));
}

TEST_F(PopupTest, PortraitARequestDuringTheListsClosingShowsOnlyOnceItHasGone) {
  Ui().isHorizontal = false;
  Record().SetIsOver("isCanGetStudent", true);
  Open(Request(1, kReception, true, 1));
  ASSERT_EQ(Popup().ctrlLst.size(), 2u);
  // Calls OneLeave directly, because Leave would also step past the closing that this test needs
  // to catch.
  Ui().OneLeave(7);
  Ui().ShowOne({0, 2, 0}, Request(5, nullptr, false, -1), 8);
  EXPECT_TRUE(Popup().ctrlLst.empty()) << "held while the last list closes";
  Step(10);  // 0.167 s
  EXPECT_TRUE(Popup().ctrlLst.empty());
  // The eleventh frame, about 0.183 s after the leave, is the one that lets the held request
  // through.
  Step();
  ASSERT_EQ(Popup().ctrlLst.size(), 1u);
  EXPECT_EQ(Row(0).CurrData->EventKey, UIEventConst::UIEvent_ShowTreasureBoxKey);
}

// --- the list's listeners -------------------------------------------------------------

class PopupLayoutTest : public PopupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PopupLayoutTest, EveryWayAListEndsLeavesTheBusAsItWasAndReleasesTheStoppedStudent) {
  Ui().isHorizontal = GetParam();
  Record().SetIsOver("isCanGetStudent", true);
  struct Way {
    const char* name;
    std::function<void()> close;
  };
  const Way ways[] = {
      {"closed", [] { EventMgr::Instance().Emit(UIEventConst::UIEvent_CloseUI); }},
      {"left", [] { Ui().OneLeave(7); }},
      {"replaced by another request, then left",
       [] {
         // The new owner comes while the old list is still open, so the popup has to end that list
         // itself; owner 7 does not leave.
         Ui().ShowOne({0, 2, 0}, Request(1, kReception, true, 1), 8);
         EXPECT_FALSE(Popup().StoppedCharacter()) << "the replaced list's student moves on at once";
         Ui().OneLeave(8);
       }},
  };
  // The first opening creates the popup and its pool's listener, for good.
  Open(Request(11, nullptr, false, -1));
  // An empty list has no row to wrap to, so the index must stay as it is.
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeSelect, Vector2(0, 1));  // no rows: nothing moves
  EXPECT_EQ(Popup().CurrToggleIndex, 0);
  Ui().OneLeave(7);
  // Lets the first list go completely, so that the counts taken in the loop start from a closed
  // popup.
  Step(20);
  // The second round runs on rows that were already used and pooled, where a listener left behind
  // by the first would show up.
  for (int round = 0; round < 2; ++round) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(way.name) + " round " + std::to_string(round));
      Calls::Clear();
      const auto before = Handlers();
      StudentAi& student = CrazyStudent();
      Open(Request(9, nullptr, false, -1, {}, &student));
      ASSERT_EQ(Popup().ctrlLst.size(), 1u);
      EXPECT_EQ(AgentSpeed(student), 0);
      // Only the list as a whole listens for joystick moves, so one open list adds exactly one
      // handler.
      EXPECT_EQ(EventMgr::Instance().ListenerCount(UIEventConst::UIEvent_ChangeSelect),
                before.at(UIEventConst::UIEvent_ChangeSelect) + 1);
      way.close();
      Step(20);  // past the portrait hand-over
      EXPECT_EQ(Handlers(), before);
      // The pool's listener is the one that outlasts the lists; reopening must not add a second.
      EXPECT_EQ(Handlers().at(UIEventConst::UIEvent_SelectItemBackPool), 1u);
      EXPECT_EQ(AgentSpeed(student), 6) << "released once the list has gone";
      EXPECT_TRUE(TapBox(student));
      EXPECT_FALSE(Popup().StoppedCharacter());
      // Each pass makes its own student, so the old one is removed before the next snapshot is
      // taken.
      engine::Scene::Get().Destroy(student.gameObject());
    }
  }
}

TEST_P(PopupLayoutTest, AStudentGoneBeforeItsListClosesIsSkipped) {
  Ui().isHorizontal = GetParam();
  StudentAi& student = CrazyStudent();
  Open(Request(9, nullptr, false, -1, {}, &student));
  // The popup still holds this student as the one it stopped. Closing the list must notice that it
  // is gone and neither restart it nor keep the reference.
  engine::Scene::Get().Destroy(student.gameObject());
  Step();
  Ui().OneLeave(7);
  EXPECT_FALSE(Popup().StoppedCharacter());
}

INSTANTIATE_TEST_SUITE_P(Layouts, PopupLayoutTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "landscape" : "portrait"; });

// --- rewarded videos ------------------------------------------------------------------

TEST_F(PopupTest, AVideoRewardActsOnlyForItsRowsSubjectWhileStillDue) {
  struct Case {
    const char* name;
    std::function<void(engine::GameObject& pad)> meanwhile;  ///< between the ask and the late reward
    int planes;
  };
  const Case cases[] = {
      {"still due", [](engine::GameObject&) {}, 1},
      {"the row now shows another option",
       [this](engine::GameObject&) {
         Step(12);                                 // past the portrait hand-over
         Open(Request(5, nullptr, false, -1), 8);  // a gift box takes the pooled row
         Leave(8);
       },
       0},
      {"the row shows the same pad's option again",
       [this](engine::GameObject& pad) {
         Step(12);
         // A new request, but for the same item and the same slot: the row's subject is unchanged,
         // so the reward still counts. The gift box case differs in just this.
         Open(Request(1, kVipPad, true, 1, pad.GetComponent<MapCreator>()), 8);
         Leave(8);
       },
       1},
      {"the pad is gone", [](engine::GameObject& pad) { engine::Scene::Get().Destroy(pad); }, 0},
  };
  engine::CreateObject("AdSDKInit").AddComponent<AdSDKInit>();
  RunFor(2);                              // the wrapper starts and loads
  Record().SetIsOver("isShowVIP", true);  // the first call was free; from now on a video
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calls::Clear();
    // The reward is scripted one second after the video is hidden, which leaves a gap where the
    // popup can change before the reward arrives.
    engine::AdNetwork::ScriptShow(engine::AdFormat::Rewarded, {{{engine::AdEvent::Displayed, 0},
                                                                {engine::AdEvent::Hidden, 1},
                                                                {engine::AdEvent::RewardReceived, 2}}});
    MapCreator& pad = LoneSlot(kVipPad);
    // One case destroys the pad, after which the plain reference must not be used; this one then
    // yields null, and the clean-up below skips it.
    const engine::Ref<MapCreator> padRef(&pad);
    Open(Request(1, kVipPad, true, 1, &pad));
    ASSERT_EQ(Popup().ctrlLst.size(), 1u);
    Confirm();
    EXPECT_EQ(Calls::Count("AiMgr::CreatePlane"), 0) << "not before the reward";
    // Stops at 1.5 s, between hiding at 1 and the reward at 2. The cases that reopen the popup
    // spend another 24 frames, 0.4 s, which still ends before the reward; more steps there would
    // make it arrive too early.
    RunFor(1.5);  // the video closed; its reward comes late
    c.meanwhile(pad.gameObject());
    RunFor(2);
    // Calls are cleared for each case, so this counts the planes of this reward alone: one while
    // the subject is the same, none otherwise.
    EXPECT_EQ(Calls::Count("AiMgr::CreatePlane"), c.planes);
    if (MapCreator* left = padRef.Get()) engine::Scene::Get().Destroy(left->gameObject());
    Step();
  }
}

}  // namespace

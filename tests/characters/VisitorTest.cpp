// The balloon girl's visit: created from her template, placed and set up as the timed-items
// manager does; she idles, strolls, offers her talk while the avatar's "Finish" trigger touches
// her, leaves for the lift when the dialogue ends and closes there. Also without her model,
// without the lift point, and when her floor goes before she closes.

#include <any>
#include <memory>
#include <string>

#include "CharactersFixture.h"
#include "characters/NPCCtrl.h"
#include "characters/NPCFSMManager.h"
#include "engine/Animator.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "rewards/TimeItemMgr.h"
#include "shell/GameDataConst.h"
#include "shell/GameLanch.h"
#include "shell/ResMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/SelectData.h"
#include "world/SelectUIOne_UICtrl.h"

namespace {

// Drives one NPC through its states a few frames at a time and checks, after each push, its state,
// agent, animation and popup. The fixture sets up a ground and a movable trigger; a helper builds
// the NPC and registers it in TimeItemMgr, and the tests then move the trigger or emit the
// end-of-talk event. Contacts take effect only after stepping, while the event's effect is checked
// at once. Popup closings are counted through a listener, so tests compare against a count taken
// beforehand.
constexpr engine::Vector3 kBirth{-4, 0, 0};
constexpr engine::Vector3 kLift{8, 0, 0};

class VisitorTest : public CharactersFixture {
 protected:
  engine::Ref<engine::GameObject> talker;  ///< stands in for the avatar's "Finish" trigger
  int popupsLeft = 0;                      ///< the popup's leaves ("UIEvent_CloseStarEff")

  void SetUp() override {
    CharactersFixture::SetUp();
    // The walkable ground has to exist before a visitor starts to stroll, so it is laid here for
    // every test in the class.
    engine::GameObject& ground = engine::CreateObject("Ground");
    ground.transform().SetLocalScale({40, 1, 40});
    ground.AddComponent<engine::NavMeshSource>();
    engine::GameObject& avatar = engine::CreateObject("NPCTalk");
    avatar.SetTag("Finish");
    avatar.AddComponent<engine::SphereCollider>().isTrigger = true;
    avatar.GetComponent<engine::SphereCollider>()->radius = 1.5f;
    avatar.AddComponent<engine::Rigidbody>().isKinematic = true;
    // Parked far beyond its 1.5 radius from the birth point, so no talk starts until a test calls
    // Touch.
    avatar.transform().SetPosition({100, 0, 100});
    talker = &avatar;
    EventMgr::Instance().AddListener(UIEventConst::UIEvent_CloseStarEff,
                                     [this](const std::string&, const std::any&) { ++popupsLeft; });
  }

  /// The lift's walk-to point of floor 1, the current floor.
  void LiftPoint() {
    // The names and nesting form the path Floor_1/_1_00_001/Lift/Finding. Tests that skip this
    // helper run without a lift point, and the leaving visitor then stays where she is.
    engine::GameObject& root = engine::CreateObject("Floor_1");
    engine::GameObject& ground = engine::CreateObject("_1_00_001", &root.transform());
    engine::GameObject& lift = engine::CreateObject("Lift", &ground.transform());
    engine::CreateObject("Finding", &lift.transform()).transform().SetPosition(kLift);
  }

  /// Created from her template, placed and set up, as the timed-items manager does.
  NPCCtrl& Visitor() {
    const auto tmpl = ResMgr::Instance().GetAssetCache<engine::Template>("Charactors/NPCCtrl");
    // An ASSERT macro would not compile here, because it returns void and this helper returns a
    // reference.
    EXPECT_TRUE(tmpl != nullptr);
    engine::GameObject* object = engine::Instantiate(*tmpl);
    // The position comes before OnInit, since BirthPos is expected to equal kBirth once set-up is
    // done.
    object->transform().SetPosition(kBirth);
    NPCCtrl& npc = *object->GetComponent<NPCCtrl>();
    TimeItemMgr::Instance().CurrNPC = &npc;
    npc.OnInit();
    return npc;
  }

  // Moves the trigger to where she stands now; it does not follow her. Callers step two frames
  // afterwards so that the contact is noticed.
  void Touch(const NPCCtrl& npc) { talker.Get()->transform().SetPosition(npc.transform().position()); }
  void Away() { talker.Get()->transform().SetPosition({100, 0, 100}); }
  static void DialogueEnds() { EventMgr::Instance().Emit(GameDataConst::GameData_NPCToLeave); }

  static bool Playing(const NPCCtrl& npc, const char* name) {
    const engine::Animator* anim = npc.CurrAnim.Get();
    return anim != nullptr && anim->GetBool(name);
  }
  static bool AgentOn(const NPCCtrl& npc) { return npc.CurrMeshAgent.Get()->enabled(); }
  // The popup must be open, carry her instance ID and be of the talk type; a popup opened for
  // another object does not pass. selectData is tested before it is read.
  static bool PopupHers(const NPCCtrl& npc) {
    UI_manager& ui = UI_manager::Instance();
    const SelectUIOne_UICtrl* popup = ui.SelectUIOne.Get();
    return popup != nullptr && ui.InsID == npc.gameObject().GetInstanceID() && popup->selectData &&
           popup->selectData->TypeID == SelectTwoType::NpcTalk;
  }
};

}  // namespace

TEST_F(VisitorTest, HerWholeVisitFromCreationToClosingAtTheLift) {
  LiftPoint();
  NPCCtrl& npc = Visitor();
  // This reference reads as null once she is destroyed, so it can be polled after npc itself may
  // no longer be used.
  const engine::Ref<engine::GameObject> her = &npc.gameObject();
  ASSERT_NE(npc.CurrNPCFSMManager, nullptr);
  // Taken while she is alive, so that her machine can still be queried after she is gone.
  const auto machine = npc.CurrNPCFSMManager->CurrFSM();
  EXPECT_EQ(npc.BirthPos, kBirth);
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Idle);
  EXPECT_TRUE(Playing(npc, "idle"));
  EXPECT_EQ(npc.CurrAnim.Get()->gameObject().transform().parent(), &npc.transform()) << "her model, under her";

  // 110 frames fall short of the 2 s idle wait and the 12 more pass it: at 60 frames a second,
  // 1.83 s and then 2.03 s.
  Step(110);
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Idle) << "before 2 s";
  Step(12);
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Walk);
  EXPECT_TRUE(AgentOn(npc));
  Step(30);
  EXPECT_LE(engine::Vector3::Distance(npc.transform().position(), kBirth), 10.0f * 1.5f) << "around her birth point";

  DialogueEnds();
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Walk) << "the end of a talk she is not in";

  Touch(npc);
  Step(2);
  ASSERT_EQ(npc.GetCurrState(), NPCFSMState::Talk);
  EXPECT_TRUE(PopupHers(npc));
  EXPECT_FALSE(AgentOn(npc));
  EXPECT_TRUE(Playing(npc, "idle"));

  const int left = popupsLeft;
  DialogueEnds();
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Leave);
  EXPECT_EQ(popupsLeft, left + 1) << "the popup is let go";
  EXPECT_TRUE(AgentOn(npc));
  EXPECT_TRUE(Playing(npc, "walk"));
  // Moving away and back makes a fresh contact; left in place, the trigger would only continue the
  // one from the talk.
  Away();
  Step(2);
  Touch(npc);
  Step(2);
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Leave) << "contacts while she leaves";
  Away();

  int frames = 0;
  // Stops as soon as she is destroyed; if 1200 frames pass first, the check below fails.
  for (; frames < 1200 && her.Get() != nullptr; ++frames) Step();
  EXPECT_EQ(her.Get(), nullptr) << "closed at the lift";
  EXPECT_EQ(TimeItemMgr::Instance().CurrNPC.Get(), nullptr);
  EXPECT_EQ(machine->GetState(0), nullptr) << "her machine is shut down";
  // Nothing is asserted here: the event and the frame after it must simply run through with her
  // already destroyed.
  DialogueEnds();
  Step();
}

TEST_F(VisitorTest, WalkingAwayDuringTheTalkClosesThePopupAndComingBackOffersItAgain) {
  NPCCtrl& npc = Visitor();
  Step(125);
  ASSERT_EQ(npc.GetCurrState(), NPCFSMState::Walk);
  Touch(npc);
  Step(2);
  ASSERT_EQ(npc.GetCurrState(), NPCFSMState::Talk);
  const int left = popupsLeft;
  Away();
  Step(2);
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Walk);
  EXPECT_EQ(popupsLeft, left + 1);
  EXPECT_TRUE(AgentOn(npc));
  DialogueEnds();
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Walk) << "no longer listening";
  // Clears the ID left by the first talk, so PopupHers can pass below only if the second contact
  // sets it again.
  UI_manager::Instance().InsID = 0;
  Touch(npc);
  Step(2);
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Talk);
  EXPECT_TRUE(PopupHers(npc));
}

TEST_F(VisitorTest, TheAvatarsOwnTemplateStartsHerTalk) {
  NPCCtrl& npc = Visitor();
  Step(125);
  ASSERT_EQ(npc.GetCurrState(), NPCFSMState::Walk);
  const auto players = ResMgr::Instance().GetAssetCache<engine::Template>("Charactors/Players");
  ASSERT_TRUE(players != nullptr);
  engine::GameObject* avatar = engine::Instantiate(*players);
  // An offset of 0.8 is close enough for the template's own colliders to reach her; the later
  // offset of 6 is out of reach and ends the talk.
  avatar->transform().SetPosition(npc.transform().position() + engine::Vector3{0.8f, 0, 0});
  Step(4);  // its colliders take part once started
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Talk);
  avatar->transform().SetPosition(npc.transform().position() + engine::Vector3{6, 0, 0});
  Step(2);
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Walk);
}

TEST_F(VisitorTest, WithoutTheLiftPointSheStaysUntilClosed) {
  NPCCtrl& npc = Visitor();
  const engine::Ref<engine::GameObject> her = &npc.gameObject();
  Step(125);
  Touch(npc);
  Step(2);
  DialogueEnds();
  ASSERT_EQ(npc.GetCurrState(), NPCFSMState::Leave);
  // Compared exactly later: while leaving with no lift point she must not drift at all.
  const engine::Vector3 at = npc.transform().position();
  Away();
  RunFor(5);
  ASSERT_NE(her.Get(), nullptr);
  EXPECT_EQ(npc.transform().position(), at);
  npc.OnClose();  // as the timed-items manager's DestroyNPC does
  npc.OnClose();  // twice in a frame: once
  Step();
  EXPECT_EQ(her.Get(), nullptr);
  EXPECT_EQ(TimeItemMgr::Instance().CurrNPC.Get(), nullptr);
}

TEST_F(VisitorTest, WithoutHerModelSheStaysInertAndStillCloses) {
  ExpectError("Role_Girl1");
  // Points resource loading at the temporary folder before OnInit, so her model is not found and
  // the error announced above is raised.
  engine::Resources::SetRoot(tempDir());
  engine::GameObject& object = engine::CreateObject("NPCCtrl");
  object.transform().SetPosition(kBirth);
  object.AddComponent<engine::NavMeshAgent>();
  auto& collider = object.AddComponent<engine::CapsuleCollider>();
  collider.isTrigger = true;
  object.AddComponent<engine::Rigidbody>().isKinematic = true;
  NPCCtrl& npc = object.AddComponent<NPCCtrl>();
  TimeItemMgr::Instance().CurrNPC = &npc;
  npc.OnInit();
  EXPECT_EQ(npc.CurrNPCFSMManager, nullptr);
  EXPECT_EQ(npc.CurrAnim.Get(), nullptr);
  Touch(npc);
  // Three seconds outlast the 2 s idle wait, so a working machine would have started to walk or
  // talk by now.
  RunFor(3);
  DialogueEnds();
  EXPECT_EQ(npc.GetCurrState(), NPCFSMState::Idle);
  EXPECT_EQ(object.transform().position(), kBirth);
  EXPECT_EQ(UI_manager::Instance().InsID, 0) << "no talk offered";
  const engine::Ref<engine::GameObject> her = &object;
  npc.OnClose();
  Step();
  EXPECT_EQ(her.Get(), nullptr);
  EXPECT_EQ(TimeItemMgr::Instance().CurrNPC.Get(), nullptr);
}

TEST_F(VisitorTest, ClosingLeavesAnotherVisitorInTheManagersHands) {
  NPCCtrl& npc = Visitor();
  engine::GameObject& other = engine::CreateObject("other");
  NPCCtrl& next = other.AddComponent<NPCCtrl>();
  // Replaces the visitor registered by the helper. Closing the first one must clear CurrNPC only
  // when it still points to her.
  TimeItemMgr::Instance().CurrNPC = &next;
  npc.OnClose();
  Step();
  EXPECT_EQ(TimeItemMgr::Instance().CurrNPC.Get(), &next);
}

// Her floor torn down while she talks: her machine goes without reaching back into her, and
// the popup she opened closes.
TEST_F(VisitorTest, DestroyedUnclosedWhileTalkingSheLeavesNoMachineBehind) {
  NPCCtrl& npc = Visitor();
  Step(125);
  Touch(npc);
  Step(2);
  ASSERT_EQ(npc.GetCurrState(), NPCFSMState::Talk);
  const auto machine = npc.CurrNPCFSMManager->CurrFSM();
  const int left = popupsLeft;
  // Destroys the object directly, without OnClose, so the clean-up has to come from the
  // destruction itself.
  engine::Destroy(npc.gameObject());
  Step();
  EXPECT_EQ(machine->GetState(0), nullptr) << "removed from the registry";
  EXPECT_EQ(machine->Owner(), nullptr);
  EXPECT_EQ(popupsLeft, left + 1) << "her popup is let go, once";
  DialogueEnds();
  // Disposing the registry afterwards must cope with her machine having already been removed from
  // it.
  GameLanch::Instance().fSMManager->Dispose();
  Step();
}

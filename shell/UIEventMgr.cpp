/*
 * Opens game panels in answer to bus events. InitEventLister subscribes the handlers, so it must
 * run before such events can reach them. A handler typically sets state flags on UI_manager or
 * QuestMgr, has UI_manager show a panel by name, parents it to a canvas layer and hands it the
 * payload. Some go through the bus again: GetBox and ShowBallonGirlTalk emit events that
 * OnShowTreasureBox and OnShowFatherUI handle. Teacher advancement takes longer: a curtain rises
 * first, then a routine waits and either opens the panel or lifts the curtain.
 */
#include "shell/UIEventMgr.h"

#include <optional>
#include <utility>

#include "balloon/MiniGameBallonUI_UICtrl.h"
#include "balloon/MiniGameLoadingUI_UICtrl.h"
#include "data/ConfigMgr.h"
#include "data/DClassRoom.h"
#include "engine/Input.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "online/AdMgr.h"
#include "online/AnalyticsSDKInit.h"
#include "online/BuryingPoiMgr.h"
#include "online/InsertADMgr.h"
#include "progress/AchievementUI_UICtrl.h"
#include "progress/FatherUI_UICtrl.h"
#include "progress/QuestMgr.h"
#include "progress/QuestState.h"
#include "progress/ResearchUI_UICtrl.h"
#include "progress/TeacherAdvancedUI_UICtrl.h"
#include "rewards/TreasureBoxItem.h"
#include "rewards/TreasureBoxMgr.h"
#include "rewards/TreasureBoxUI_UICtrl.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameLanch.h"
#include "shell/LanguageMgr.h"
#include "shell/PopupWindowName.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UIFunctionBtn.h"
#include "shell/UI_manager.h"
#include "world/MapCreator.h"

REGISTER_COMPONENT(UIEventMgr)

namespace {

constexpr int kBoxDrawCount = 4;  ///< rewards a box opened without key draws

/// Parents an open panel to its layer keeping its local placement; a missing layer leaves it where it is.
void PlaceOn(UI_ctrl& panel, const engine::Ref<engine::Transform>& layer) {
  // The false argument keeps the local placement; with true the panel would hold its world
  // position and its local offsets would change.
  if (engine::Transform* parent = layer.Get()) panel.transform().SetParent(parent, false);
}

/// Opens `name` on `layer`, stretched over it; nullptr when it cannot be made (the panel manager logged why).
template <class T>
T* OpenOn(UI_manager& ui, const std::string& name, const engine::Ref<engine::Transform>& layer) {
  UI_ctrl* panel = ui.ShowUIView(name);
  if (panel == nullptr) return nullptr;
  PlaceOn(*panel, layer);
  panel->SetUISize();
  // A panel of another class also gives nullptr here although it is already open, so a caller's
  // null test skips the data step, not the display.
  return dynamic_cast<T*>(panel);
}

// The mark is a slash and an n, not an escape sequence. In "Hi/nyou" it sits at 2; after the
// replacement the text is one character shorter and the search resumes at 3, on the "y", so
// adjacent marks are found too.
std::string ReplaceLineMarks(std::string text) {
  static constexpr std::string_view kMark = "/n";
  for (std::size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + 1))
    text.replace(at, kMark.size(), "\n");
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// set-up

void UIEventMgr::InitEventLister() {
  // The handlers reach the panel manager through Ui(), which uses this cached reference. Each key
  // below is bound to one handler, and that handler must read the payload type which
  // UIEventConst.h documents for the key.
  uI_Manager = &UI_manager::Instance();
  EventMgr& bus = EventMgr::Instance();
  bus.AddListener(UIEventConst::UIEvent_ShowTeacherAdvancedUI, this, &UIEventMgr::ShowTeacherAdvancedUI);
  bus.AddListener(UIEventConst::UIEvent_ShowMiniGameBallon, this, &UIEventMgr::ShowBallonUI);
  bus.AddListener(UIEventConst::UIEvent_ShowResearchUI, this, &UIEventMgr::OnShowResearchUI);
  bus.AddListener(UIEventConst::UIEvent_ShowTreasureBoxKey, this, &UIEventMgr::ShowTreasureBoxKey);
  bus.AddListener(UIEventConst::UIEvent_ShowFatherUI, this, &UIEventMgr::OnShowFatherUI);
  bus.AddListener(UIEventConst::UIEvent_ChangeFloor, this, &UIEventMgr::OnChangeFloorUI);
  bus.AddListener(UIEventConst::UIEvent_ShowAchievementUI, this, &UIEventMgr::ShowAchievementUI);
  bus.AddListener(UIEventConst::UIEvent_ShowTreasureBox, this, &UIEventMgr::OnShowTreasureBox);
  bus.AddListener(UIEventConst::UIEvent_ShowUpStarUI, this, &UIEventMgr::ShowUpStarUI);
  bus.AddListener(UIEventConst::UIEvent_ShowBallonGirlTalk, this, &UIEventMgr::ShowBallonGirlTalk);
  bus.AddListener(UIEventConst::UIEvent_ShowBallonClearance, this, &UIEventMgr::ShowBallonClearance);
}

void UIEventMgr::OnFrame() {
  // Keyboard shortcut that announces the balloon girl's function button. The name is wrapped in
  // std::string so that the payload holds a string object and not a bare character pointer.
  if (engine::Input::GetKeyDown(engine::KeyCode::X))
    EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowFunctionButton,
                              std::string(UIFunctionBtn::First_ShowBallonGirl));
}

// Falls back to the singleton when the cached reference is empty, for instance before
// InitEventLister has run, so handlers need no null test of their own.
UI_manager& UIEventMgr::Ui() {
  if (UI_manager* ui = uI_Manager.Get()) return *ui;
  return UI_manager::Instance();
}

// ---------------------------------------------------------------------------
// reward dialog

Pooled<TreasureBoxItem> UIEventMgr::SetTreasureBoxItem(bool isAgain, bool isBox, int num, std::vector<double> counts,
                                                       std::vector<int> otherValues, std::vector<int> rewards) {
  // Fills a pooled record for the reward dialog. otherValues and rewards are both int lists side
  // by side, so swapping them at a call compiles without complaint; check the order when adding a
  // caller.
  Pooled<TreasureBoxItem> item = GameLanch::Instance().DequeueClassObject<TreasureBoxItem>();
  item->Clear();  // pooled records come back as their last user left them
  item->isAgain = isAgain;
  item->isBox = isBox;
  item->Num = num;
  item->treasureBoxRewardCounts = std::move(counts);
  item->treasureBoxOtherValue = std::move(otherValues);
  item->treasureBoxRewards = std::move(rewards);
  return item;
}

void UIEventMgr::OnShowTreasureBox(const std::string& /*key*/, const std::any& udata) {
  UI_manager& ui = Ui();
  ui.IsSpecialIntoQueue = true;
  UI_ctrl* panel = ui.ShowUIView("TreasureBoxUI");
  if (panel == nullptr) return;
  panel->SetUISize();
  TreasureBoxMgr::Instance().PickUpBox();
  if (auto* dialog = dynamic_cast<TreasureBoxUI_UICtrl*>(panel)) {
    // A payload that is not a pooled TreasureBoxItem reads as null, and the dialog then gets an
    // empty handle instead of a record.
    const Pooled<TreasureBoxItem>* item = PayloadAs<Pooled<TreasureBoxItem>>(udata);
    dialog->SetData(item != nullptr ? *item : nullptr);
  }
  PlaceOn(*panel, ui.ThreeCanvas);
}

void UIEventMgr::ShowTreasureBoxKey(const std::string& /*key*/, const std::any& /*udata*/) {
  UI_manager& ui = Ui();
  // The key panel needs both a loaded remote configuration and its isOpenTheKey switch; with
  // either missing the video path below is taken.
  const InsertAdInfo* remote = InsertADMgr::Instance().InsertAd();
  if (remote != nullptr && remote->isOpenTheKey) {
    OpenOn<UI_ctrl>(ui, "TreasureBoxKeyUI", ui.ThreeCanvas);
    return;
  }
  // Without a key panel the box opens for a video; failing or closing early grants nothing.
  const engine::Ref<UIEventMgr> self(this);
  // The video can end after this router is gone, so the callback holds a Ref and resolves it when
  // it runs; capturing the bare pointer could leave it dangling.
  AdMgr::Instance().ShowAd(
      [self] {
        if (UIEventMgr* router = self.Get()) router->GetBox();
      },
      nullptr, nullptr, "激励视频_打开宝箱(无钥匙)", "RewardedVideo_OpenBox(NOKey)");
}

// Reward step of the video. It emits the same event as other sources of boxes, so the dialog opens
// through OnShowTreasureBox. The three lists stay empty and the record carries just the draw count
// of 4 and the flag for another round.
void UIEventMgr::GetBox() {
  const bool again = InsertADMgr::Instance().CheckBoxAgain();
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowTreasureBox,
                            SetTreasureBoxItem(again, true, kBoxDrawCount, {}, {}, {}));
  TreasureBoxMgr::Instance().PickUpBox();
}

// ---------------------------------------------------------------------------
// mentor dialogue

void UIEventMgr::OnShowFatherUI(const std::string& /*key*/, const std::any& udata) {
  // The payload is a list of state, talk id and quest row. Missing or mistyped elements fall back
  // to None, an empty id and a null row. The id may come as a number or as text: 12 and "12" both
  // end up as the text "12".
  const QuestState* state = PayloadAt<QuestState>(udata, 0);
  const QuestState questState = state != nullptr ? *state : QuestState::None;
  const std::any* idElement = PayloadElement(udata, 1);
  const std::string talkId = idElement != nullptr ? PayloadTextOrInt(*idElement).value_or("") : "";
  const quest* const* row = PayloadAt<const quest*>(udata, 2);

  // A line that does not exist opens nothing: an empty dialogue would set the
  // talking flag, and floor changes wait on it. The lookup logs the missing id.
  if (ConfigMgr::Instance().Get_babayy(talkId) == nullptr) return;
  QuestMgr::Instance().FatherISTalking = true;
  UI_manager& ui = Ui();
  UI_ctrl* panel = ui.ShowUIView("FatherUI");
  std::string ico;
  const std::string text = GetFatherTalk(talkId, ico);

  // Tutorial lines are reported to analytics by their number. An id that is not numeric yields no
  // value and is skipped, and the limit itself is already outside the range.
  if (const std::optional<int> id = PayloadIntOrText(talkId); id && *id < kNewbieTalkLimit) {
    const std::string number = engine::NumberText::Int(*id);
    BuryingPoiMgr::SetBuryingPoiMgr("新手引导_" + number, "Newbie_" + number);
    AnalyticsSDKInit::TrackGameGuide("guild_id_" + number);
  }

  if (panel != nullptr) {
    panel->SetUISize();
    PlaceOn(*panel, ui.OneCanvas);
    // Has to follow PlaceOn, because sibling order counts within the current parent; done earlier,
    // it would move the panel to the end of its old parent's children.
    panel->transform().SetAsLastSibling();
    if (auto* dialogue = dynamic_cast<FatherUI_UICtrl*>(panel))
      dialogue->SetText(questState, text, row != nullptr ? *row : nullptr, ico, talkId);
  }
  SoundMgr::Instance().play_one_shot("Sounds/FatherTalk.mp3", false);
}

// Besides returning the text it starts the line's voice clip and writes the portrait name to ico,
// so call it once per shown line. An unknown id clears ico and returns an empty text.
std::string UIEventMgr::GetFatherTalk(const std::string& talkId, std::string& ico) {
  const babayy* line = ConfigMgr::Instance().Get_babayy(talkId);
  if (line == nullptr) {
    ico.clear();
    return {};
  }
  SoundMgr::Instance().PlayDubbing1(line->soundFile, false);
  ico = line->npcImg;
  // Marks are replaced after the language lookup, so cnText reaches it unchanged and the
  // translations themselves may contain marks.
  return ReplaceLineMarks(LanguageMgr::Instance().GetString(line->cnText));
}

void UIEventMgr::ShowBallonGirlTalk(const std::string& /*key*/, const std::any& /*udata*/) {
  // The three elements match what OnShowFatherUI unpacks; the empty last one reads as no quest
  // row.
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowFatherUI,
                            std::vector<std::any>{QuestState::None, kBallonGirlTalk, std::any()});
}

// ---------------------------------------------------------------------------
// the other panels

void UIEventMgr::ShowBallonUI(const std::string& key, const std::any& /*udata*/) {
  QuestMgr::Instance().UpdateInteractionQuest("PlayBallon", nullptr, 1);
  UI_manager& ui = Ui();
  ui.IsLittleGameState = true;
  ui.IsSpecialIntoQueue = true;
  ui.CloseOrOpen(false, false);
  // Game id 0 stands for the balloon game and 1, in ShowTeacherAdvancedUI, for teacher
  // advancement. The id travels as a std::string because MiniGameLoading reads text.
  MiniGameLoading(key, std::string("0"));
  if (auto* game = OpenOn<MiniGameBallonUI_UICtrl>(ui, "MiniGameBallonUI", ui.TwoCanvas)) game->IniData();
  BuryingPoiMgr::SetBuryingPoiMgr("进入打气球小游戏", "IntoBallonGame");
}

void UIEventMgr::OnShowResearchUI(const std::string& /*key*/, const std::any& udata) {
  QuestMgr::Instance().CanNav = false;
  UI_manager& ui = Ui();
  ui.IsSpecialIntoQueue = true;
  if (auto* research = OpenOn<ResearchUI_UICtrl>(ui, "ResearchUI", ui.OneCanvas))
    research->SetData(PayloadRef<MapCreator>(udata));
}

void UIEventMgr::OnChangeFloorUI(const std::string& /*key*/, const std::any& /*udata*/) {
  // The request is dropped here, not queued, so the player has to ask again once the dialogue is
  // over.
  if (QuestMgr::Instance().FatherISTalking) return;  // the mentor speaks first
  UI_manager& ui = Ui();
  ui.EventIsMove = false;
  OpenOn<UI_ctrl>(ui, "ChangeSceneUI", ui.TwoCanvas);
}

void UIEventMgr::ShowAchievementUI(const std::string& /*key*/, const std::any& /*udata*/) {
  UI_manager& ui = Ui();
  ui.IsSpecialIntoQueue = true;
  if (auto* achievements = OpenOn<AchievementUI_UICtrl>(ui, "AchievementUI", ui.OneCanvas))
    achievements->UpdateUI(true);
  AnalyticsSDKInit::TrackPopup(PopupWindowName::achievement);
}

void UIEventMgr::ShowUpStarUI(const std::string& /*key*/, const std::any& /*udata*/) {
  UI_manager& ui = Ui();
  ui.IsSpecialIntoQueue = true;
  OpenOn<UI_ctrl>(ui, "UpStarUI", ui.OneCanvas);
}

// Unlike ShowUpStarUI this leaves IsSpecialIntoQueue as it is, and it uses TwoCanvas, the layer of
// the balloon game itself.
void UIEventMgr::ShowBallonClearance(const std::string& /*key*/, const std::any& /*udata*/) {
  UI_manager& ui = Ui();
  OpenOn<UI_ctrl>(ui, "BallonClearanceUI", ui.TwoCanvas);
}

// ---------------------------------------------------------------------------
// mini-games: the curtain and teacher advancement

void UIEventMgr::MiniGameLoading(const std::string& /*name*/, const std::any& data) {
  // The data must be text that reads as a number: "1" gives game id 1, while "abc" or an empty
  // payload returns before any curtain opens.
  const std::optional<std::string> text = PayloadText(data);
  if (!text) return;
  const std::optional<int> gameId = PayloadIntOrText(*text);
  if (!gameId) return;
  UI_ctrl* panel = Ui().ShowUIView("MiniGameLoadingUI");  // left under the root canvas, over every layer
  if (panel == nullptr) return;
  if (auto* curtain = dynamic_cast<MiniGameLoadingUI_UICtrl*>(panel)) curtain->IniData(*gameId);
  panel->SetUISize();
}

void UIEventMgr::ShowTeacherAdvancedUI(const std::string& key, const std::any& udata) {
  if (!udata.has_value()) return;
  // With a highest floor of 1 the player gets a toast and no curtain; from 2 on the panel may
  // open.
  if (ConfigMgr::Instance()._gdata.MaxMapLayer < 2) {
    EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowTips, LanguageMgr::Instance().GetString(kNeedSecondFloorText));
    return;
  }
  // The curtain goes up before the slot is checked, so the exits from here until the panel opens,
  // including those in the routine, must lift it or it would stay over the screen.
  MiniGameLoading(key, std::string("1"));
  MapCreator* slot = PayloadRef<MapCreator>(udata);
  if (slot == nullptr) {
    LiftMiniGameCurtain();
    return;
  }
  StartRoutine(ShowTeacherAdvancedUIByIEnumerator(slot));
}

// The slot may be destroyed during the wait. The Ref is therefore taken by value, which keeps it
// in the coroutine's own frame, and is resolved again after the delay.
engine::Routine UIEventMgr::ShowTeacherAdvancedUIByIEnumerator(engine::Ref<MapCreator> mapCreator) {
  co_await engine::WaitSeconds(kTeacherAdvancedDelay);
  MapCreator* slot = mapCreator.Get();
  const std::string path = slot != nullptr ? slot->GetClassPath() : std::string();
  // A vanished slot and a slot without a path both give an empty path here, so they share the exit
  // of a lectern that was not found.
  MapCreator* lectern = path.empty() ? nullptr : FindLectern(path);
  if (lectern == nullptr) {
    LiftMiniGameCurtain();
    co_return;
  }
  UI_manager& ui = Ui();
  // Set after the lectern is found, so a failed attempt leaves both flags untouched.
  ui.IsLittleGameState = true;
  ui.IsSpecialIntoQueue = true;
  if (auto* advanced = OpenOn<TeacherAdvancedUI_UICtrl>(ui, "TeacherAdvancedUI", ui.TwoCanvas))
    advanced->IniData(lectern->teacher, lectern->ClassRoom);
  ui.CloseOrOpen(false, false);
}

MapCreator* UIEventMgr::FindLectern(const std::string& path) {
  // When findSlot_ is set its answer is final: a nullptr from it does not fall back to ConfigMgr.
  if (findSlot_) return findSlot_(path, kLecternPlayType);
  return ConfigMgr::Instance().GetMapCreator(path, kLecternPlayType);
}

// Despite the similar name, this event ends the loading panel, whereas the method MiniGameLoading
// opens it.
void UIEventMgr::LiftMiniGameCurtain() { EventMgr::Instance().Emit(UIEventConst::UIEvent_MiniGameLoading); }

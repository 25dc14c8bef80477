#pragma once
// Panel and main-screen event keys of the bus, each with its payload
// (notation as in GameEventConst.h; Pooled<X> is the pool's owning handle of
// ClassMgr.h; row X is a configuration row as const X*; types of subsystems
// still to come are named in text). Also the buff kind names and the
// turntable prize numbers. Each key's text equals its name.

class UIEventConst {
 public:
  // money and income
  static constexpr const char* AddCurrTotalRevenue =
      "AddCurrTotalRevenue";  ///< double: gold earned in the background by the other floors
  static constexpr const char* UIEvent_AddGold = "UIEvent_AddGold";  ///< none: the money changed, gold texts refresh
  static constexpr const char* UIEvent_AddRevenueData =
      "UIEvent_AddRevenueData";  ///< double (0.0, never an int): the income changed
  static constexpr const char* UIEvent_ShowAddGold =
      "UIEvent_ShowAddGold";  ///< Pooled<GoldData>: a gold popup where gold was produced
  static constexpr const char* UIEvent_ShowAddGetGold =
      "UIEvent_ShowAddGetGold";  ///< text "+<big number>" or "-<big number>": the money change
  static constexpr const char* UIEvent_ShowAddGoldUI =
      "UIEvent_ShowAddGoldUI";  ///< text ("123"): open the free-gold panel
  static constexpr const char* UIEvent_ShowTaskReward =
      "UIEvent_ShowTaskReward";  ///< double: reward count-up of a quest or milestone
  static constexpr const char* UIEvent_UpdateSelectItem =
      "UIEvent_UpdateSelectItem";  ///< none: option and research rows re-check affordability

  // students, level and energy
  static constexpr const char* UIEvent_AddMan = "UIEvent_AddMan";  ///< none: the student count or cap changed
  static constexpr const char* UIEvent_OnClickAddMan =
      "UIEvent_OnClickAddMan";  ///< none: open the offer of more students
  static constexpr const char* UIEvent_ChangeProgress =
      "UIEvent_ChangeProgress";  ///< none: the level text and energy bar refresh

  // main screen
  static constexpr const char* UIEvent_ShowTips = "UIEvent_ShowTips";  ///< text: queue a toast
  static constexpr const char* UIEvent_TipsBackPool =
      "UIEvent_TipsBackPool";  ///< Ref to the finished toast's component: back into its pool
  static constexpr const char* UIEvent_ShowFunctionButton =
      "UIEvent_ShowFunctionButton";  ///< text: a UIFunctionBtn name to unlock or announce
  static constexpr const char* UIEvent_ShowFloorProgress =
      "UIEvent_ShowFloorProgress";                                         ///< none: refresh the floor progress button
  static constexpr const char* UIEvent_HideSystem = "UIEvent_HideSystem";  ///< none: hide the system group
  static constexpr const char* UIEvent_OpenSystem =
      "UIEvent_OpenSystem";  ///< none: show the system group when the remote configuration allows it
  static constexpr const char* UIEvent_ShowAchievementRed =
      "UIEvent_ShowAchievementRed";  ///< bool: the achievement red dot on or off
  static constexpr const char* UIEvent_ShowNoticeRed = "UIEvent_ShowNoticeRed";      ///< int: the notice red dot
  static constexpr const char* UIEvent_ShowShopRed = "UIEvent_ShowShopRed";          ///< none: the shop red dot
  static constexpr const char* UIEvent_CheckShowCanGet = "UIEvent_CheckShowCanGet";  ///< none: the claim marks refresh
  static constexpr const char* UIEvent_ShowBuffBtn =
      "UIEvent_ShowBuffBtn";  ///< [int, text name, text buff kind, bool]: show a buff button
  static constexpr const char* UIEvent_CloseBuff =
      "UIEvent_CloseBuff";  ///< the buff that ran out (BuffData); nothing listens
  static constexpr const char* UIEvent_SetStarPos =
      "UIEvent_SetStarPos";  ///< [Ref<engine::Transform>, bool]: place the star effect
  static constexpr const char* UIEvent_ShowStarEff =
      "UIEvent_ShowStarEff";  ///< int star count: flying star for a building's new star
  static constexpr const char* UIEvent_ShowStarEff2 =
      "UIEvent_ShowStarEff2";  ///< [std::function<void(int)>, engine::Vector3 world position]: flying star of teacher
                               ///< advancement
  static constexpr const char* UIEvent_CloseStarEff = "UIEvent_CloseStarEff";  ///< none: the flying star ends at once
  static constexpr const char* UIEvent_ShowProgressUI =
      "UIEvent_ShowProgressUI";  ///< [engine::Vector3 world position, float current, float needed, bool, Ref<AIBase> or
                                 ///< none]
  static constexpr const char* UIEvent_ShowBuildProgress =
      "UIEvent_ShowBuildProgress";  ///< Ref to the new progress bar's component
  static constexpr const char* UIEvent_ShowBuildLevel =
      "UIEvent_ShowBuildLevel";  ///< [Ref<MapCreator>, bool, bool]: show the building-level label
  static constexpr const char* UIEvent_HideBuildLevel =
      "UIEvent_HideBuildLevel";  ///< none: hide the building-level label
  static constexpr const char* UIEvent_AddGoldBackPool =
      "UIEvent_AddGoldBackPool";  ///< Ref to the finished gold popup's component: back into its pool
  static constexpr const char* UIEvent_AddGetGoldBackPool =
      "UIEvent_AddGetGoldBackPool";  ///< Ref to the finished money-change label's component
  static constexpr const char* UIEvent_ShowExpressions =
      "UIEvent_ShowExpressions";  ///< [const talkNote* row, Ref<Transform> anchor, Ref<AIBase> speaker]: a bubble
  static constexpr const char* UIEvent_CloseExpressions =
      "UIEvent_CloseExpressions";  ///< Ref to the character's bubble component: close it
  static constexpr const char* UIEvent_ExpressionsBackPool =
      "UIEvent_ExpressionsBackPool";  ///< Ref to the closed bubble's component: back into its pool
  static constexpr const char* UIEvent_HideExpressions = "UIEvent_HideExpressions";  ///< never raised
  static constexpr const char* UIEvent_CourseOver = "UIEvent_CourseOver";            ///< never raised
  static constexpr const char* UIEvent_GetPower = "UIEvent_GetPower";      ///< never raised; its listener does nothing
  static constexpr const char* UIEvent_ShowBossUI = "UIEvent_ShowBossUI";  ///< never raised

  // attack skill
  static constexpr const char* UIEvent_ShowAttack = "UIEvent_ShowAttack";    ///< none: show the attack button
  static constexpr const char* UIEvent_HideAttack = "UIEvent_HideAttack";    ///< none: hide the attack button
  static constexpr const char* UIEvent_AttackOver = "UIEvent_AttackOver";    ///< none: the laser skill finished
  static constexpr const char* UIEvent_StartSkill = "UIEvent_StartSkill";    ///< none: the avatar readies its skill
  static constexpr const char* UIEvent_StartAttack = "UIEvent_StartAttack";  ///< none: the avatar fires
  static constexpr const char* UIEvent_OverSkill = "UIEvent_OverSkill";      ///< none: the avatar ends its skill

  // joystick and avatar
  static constexpr const char* UIEvent_CtrlRoleMove =
      "UIEvent_CtrlRoleMove";  ///< [engine::Vector2 direction, float strength 0..1]
  static constexpr const char* UIEvent_CtrlRoleStop = "UIEvent_CtrlRoleStop";  ///< none: stop the avatar
  static constexpr const char* UIEvent_SetNav = "UIEvent_SetNav";  ///< none: navigate the avatar to the quest target
  static constexpr const char* UIEvent_StopToFire =
      "UIEvent_StopToFire";  ///< std::function<void()>: the joystick hides until it runs
  static constexpr const char* UIEvent_ShowTeachingRocker =
      "UIEvent_ShowTeachingRocker";  ///< none: show the joystick hint

  // interaction popup and its options
  static constexpr const char* UIEvent_IsSelectMode =
      "UIEvent_IsSelectMode";  ///< bool: a panel with an option list opened (true) or closed
  static constexpr const char* UIEvent_ChangeSelect =
      "UIEvent_ChangeSelect";  ///< engine::Vector2 joystick direction: move the selection
  static constexpr const char* UIEvent_Confirm = "UIEvent_Confirm";  ///< none: trigger the selected option
  static constexpr const char* UIEvent_Cancel =
      "UIEvent_Cancel";  ///< none: close the option list or the research panel
  static constexpr const char* UIEvent_CloseUI = "UIEvent_CloseUI";                ///< none: close the option list
  static constexpr const char* UIEvent_CloseLightCube = "UIEvent_CloseLightCube";  ///< none: the option list was left
  static constexpr const char* UIEvent_ShowSelectItem =
      "UIEvent_ShowSelectItem";  ///< Ref to the new option row's component (portrait layout)
  static constexpr const char* UIEvent_HideSelectItem = "UIEvent_HideSelectItem";  ///< none: the options were cleared
  static constexpr const char* UIEvent_SelectItemBackPool =
      "UIEvent_SelectItemBackPool";                                    ///< Ref to the closed option row's component
  static constexpr const char* UIEvent_Fire = "UIEvent_Fire";          ///< option: fight a fire
  static constexpr const char* UIEvent_Ice = "UIEvent_Ice";            ///< none (option): free a frozen student
  static constexpr const char* UIEvent_StuCrazy = "UIEvent_StuCrazy";  ///< none (option): a crazy student was calmed
  static constexpr const char* UIEvent_TeaCrazy = "UIEvent_TeaCrazy";  ///< none (option): a crazy teacher was calmed
  static constexpr const char* UIEvent_TheKingOfFire = "UIEvent_TheKingOfFire";  ///< none (option nothing requests)

  // panels opened by the UI event router
  static constexpr const char* UIEvent_ShowTeacherAdvancedUI =
      "UIEvent_ShowTeacherAdvancedUI";  ///< Ref<MapCreator> of the classroom's slot
  static constexpr const char* UIEvent_ShowMiniGameBallon =
      "UIEvent_ShowMiniGameBallon";  ///< none, or int 1 (developer key): enter the balloon game
  static constexpr const char* UIEvent_ShowResearchUI =
      "UIEvent_ShowResearchUI";  ///< Ref<MapCreator>: open the research panel
  static constexpr const char* UIEvent_ShowTreasureBoxKey =
      "UIEvent_ShowTreasureBoxKey";  ///< none: key panel or rewarded video
  static constexpr const char* UIEvent_ShowFatherUI =
      "UIEvent_ShowFatherUI";  ///< [QuestState, talk id int or text, row quest or none]: the mentor dialogue
  static constexpr const char* UIEvent_ChangeFloor =
      "UIEvent_ChangeFloor";  ///< none (option): open the floor-change panel
  static constexpr const char* UIEvent_ShowAchievementUI =
      "UIEvent_ShowAchievementUI";  ///< none: open the achievement panel
  static constexpr const char* UIEvent_ShowTreasureBox =
      "UIEvent_ShowTreasureBox";  ///< Pooled<TreasureBoxItem>: open the reward dialog
  static constexpr const char* UIEvent_ShowUpStarUI = "UIEvent_ShowUpStarUI";  ///< none: open the floor star-up panel
  static constexpr const char* UIEvent_ShowBallonGirlTalk =
      "UIEvent_ShowBallonGirlTalk";  ///< none (option): the balloon girl's dialogue
  static constexpr const char* UIEvent_ShowBallonClearance =
      "UIEvent_ShowBallonClearance";  ///< none: open the balloon clearance panel

  // other panels
  static constexpr const char* UIEvent_ShowPowerCubeUI =
      "UIEvent_ShowPowerCubeUI";  ///< Ref<MapCreator>: open the energy-cube panel
  static constexpr const char* UIEvent_ShowClassroomUpStarUI =
      "UIEvent_ShowClassroomUpStarUI";  ///< [double gold, float star bonus]
  static constexpr const char* UIEvent_ShowLeaveClass =
      "UIEvent_ShowLeaveClass";  ///< bool: open the free-view (teaching) panel
  static constexpr const char* UIEvent_ShowEvaluationUI =
      "UIEvent_ShowEvaluationUI";                                              ///< none: open the store-rating panel
  static constexpr const char* UIEvent_HideFatherUI = "UIEvent_HideFatherUI";  ///< none: the mentor dialogue hides
  static constexpr const char* UIEvent_SpecialIntoQueue = "UIEvent_SpecialIntoQueue";  ///< none: a special panel opened
  static constexpr const char* UIEvent_SpecialLeaveQueue =
      "UIEvent_SpecialLeaveQueue";  ///< none: a special panel closed, show the next waiting event
  static constexpr const char* UIEvent_OpenAudio = "UIEvent_OpenAudio";  ///< bool: true when the sound was switched off
  static constexpr const char* UIEvent_OpenShock = "UIEvent_OpenShock";  ///< bool: the vibration switch changed
  static constexpr const char* UIEvent_CloseOrOpenAudio =
      "UIEvent_CloseOrOpenAudio";  ///< bool: true while an interstitial shows

  // floors
  static constexpr const char* UIEvent_ChangeToFloor = "UIEvent_ChangeToFloor";  ///< none: the floor change is done
  static constexpr const char* UIEvent_ChangeToFloorOver =
      "UIEvent_ChangeToFloorOver";  ///< none: the new floor's characters are in place
  static constexpr const char* UIEvent_LeaveCurrFloor = "UIEvent_LeaveCurrFloor";    ///< none: the floor is being left
  static constexpr const char* UIEvent_ShowDroneFinger = "UIEvent_ShowDroneFinger";  ///< none: point at the drone buff

  // quests, tutorial and research
  static constexpr const char* UIEvent_AddTask =
      "UIEvent_AddTask";  ///< [row quest, int 0, Ref<engine::GameObject> target]: a quest started
  static constexpr const char* UIEvent_UpdateTask = "UIEvent_UpdateTask";        ///< [text quest id, int progress]
  static constexpr const char* UIEvent_SubTask = "UIEvent_SubTask";              ///< text quest id: a quest finished
  static constexpr const char* UIEvent_ClearTask = "UIEvent_ClearTask";          ///< none: the quest list clears
  static constexpr const char* UIEvent_CheckTaskItem = "UIEvent_CheckTaskItem";  ///< none: quest rows re-check
  static constexpr const char* UIEvent_ShowArrow =
      "UIEvent_ShowArrow";  ///< [Ref<engine::Transform> target, int arrow kind, int floor]
  static constexpr const char* UIEvent_ArrowToFloor = "UIEvent_ArrowToFloor";  ///< [int floor, int arrow kind 5]
  static constexpr const char* UIEvent_HideArrow = "UIEvent_HideArrow";        ///< [int arrow kind 5, int floor]
  static constexpr const char* UIEvent_ShowFinger = "UIEvent_ShowFinger";  ///< FingerType: show that tutorial pointer
  static constexpr const char* UIEvent_HideFinger = "UIEvent_HideFinger";  ///< FingerType: hide that tutorial pointer
  static constexpr const char* UIEvent_ShowSpecialEvent =
      "UIEvent_ShowSpecialEvent";  ///< [row gameEvent, int next quest]
  static constexpr const char* UIEvent_CheckResearchTime =
      "UIEvent_CheckResearchTime";  ///< Pooled<ResearchData>: research timer tick
  static constexpr const char* UIEvent_ShowResearchTime =
      "UIEvent_ShowResearchTime";  ///< bool: the project lasts 60 s or more
  static constexpr const char* UIEvent_CloseResearchTime =
      "UIEvent_CloseResearchTime";  ///< none: the research timer hides
  static constexpr const char* UIEvent_ShowResearchTipsUI =
      "UIEvent_ShowResearchTipsUI";  ///< [bool false, none, int project name index, int 0]
  static constexpr const char* UIEvent_CheckDoingPro =
      "UIEvent_CheckDoingPro";  ///< DProjectPay* of the running project, or none: a project's state changed
  static constexpr const char* UIEvent_UpdateResearchItem = "UIEvent_UpdateResearchItem";  ///< int research type index

  // rewards, shop and timed events
  static constexpr const char* UIEvent_ShowSignIn = "UIEvent_ShowSignIn";        ///< none: open the sign-in panel
  static constexpr const char* UIEvent_ShowTurntable = "UIEvent_ShowTurntable";  ///< none: open the turntable
  static constexpr const char* UIEvent_CheckPrize =
      "UIEvent_CheckPrize";  ///< none: the turntable's timed prize changed
  static constexpr const char* UIEvent_CheckPrizeTime = "UIEvent_CheckPrizeTime";  ///< none: prize countdown tick
  static constexpr const char* UIEvent_UpdateShopItem = "UIEvent_UpdateShopItem";  ///< int goods id
  static constexpr const char* UIEvent_AddGoldUpdate = "UIEvent_AddGoldUpdate";  ///< int seconds left of the free gold
  static constexpr const char* UIEvent_AddGoldOver = "UIEvent_AddGoldOver";  ///< none: the free-gold countdown ended
  static constexpr const char* UIEvent_CloseAddGoldSpecialEvent = "UIEvent_CloseAddGoldSpecialEvent";  ///< none
  static constexpr const char* UIEvent_CloseInsert = "UIEvent_CloseInsert";  ///< none: the timed offer bubble closed

  // balloon mini-game
  static constexpr const char* UIEvent_MiniGameLoading = "UIEvent_MiniGameLoading";  ///< none: the loading panel ends
  static constexpr const char* UIEvent_AddBallonFrag =
      "UIEvent_AddBallonFrag";  ///< none: the balloon fragments changed
  static constexpr const char* UIEvent_BallonChargeRefresh = "UIEvent_BallonChargeRefresh";  ///< none
  static constexpr const char* UIEvent_BallonEnergyRefresh = "UIEvent_BallonEnergyRefresh";  ///< none
  static constexpr const char* UIEvent_BallonLevelRefresh = "UIEvent_BallonLevelRefresh";    ///< none
  static constexpr const char* UIEvent_BallonReady = "UIEvent_BallonReady";                  ///< none
  static constexpr const char* UIEvent_BallonRestEnemy = "UIEvent_BallonRestEnemy";          ///< none or empty text
  static constexpr const char* UIEvent_BallonSkillRefresh = "UIEvent_BallonSkillRefresh";    ///< none
  static constexpr const char* UIEvent_ComboUpdate = "UIEvent_ComboUpdate";                  ///< none, or text "reset"
  static constexpr const char* UIEvent_CheckBallonReward = "UIEvent_CheckBallonReward";      ///< none
  static constexpr const char* UIEvent_CheckBallonTime = "UIEvent_CheckBallonTime";  ///< none: balloon cooldown tick

  // neither raised nor heard
  static constexpr const char* UIEvent_SetUIData = "UIEvent_SetUIData";
  static constexpr const char* UIEvent_ShowRevenue = "UIEvent_ShowRevenue";
  static constexpr const char* UIEvent_UpdatSign = "UIEvent_UpdatSign";
  static constexpr const char* UIEvent_ShowInsertEvent = "UIEvent_ShowInsertEvent";
  static constexpr const char* UIEvent_ShowBuff = "UIEvent_ShowBuff";
  static constexpr const char* UIEvent_HideTeachingRocker = "UIEvent_HideTeachingRocker";
  static constexpr const char* UIEvent_ShowClickFinger = "UIEvent_ShowClickFinger";
  static constexpr const char* UIEvent_HideClickFinger = "UIEvent_HideClickFinger";
  static constexpr const char* UIEvent_ShopGoldTime = "UIEvent_ShopGoldTime";
  static constexpr const char* UIEvent_ShopGoldTimeOver = "UIEvent_ShopGoldTimeOver";
  static constexpr const char* UIEvent_ShowOffline = "UIEvent_ShowOffline";
  static constexpr const char* UIEvent_ChangeSkinState = "UIEvent_ChangeSkinState";
  static constexpr const char* UIEvent_ShowBuffTitle = "UIEvent_ShowBuffTitle";
  static constexpr const char* UIEvent_ShowBuffEff = "UIEvent_ShowBuffEff";
  static constexpr const char* UIEvent_ShowTurntableBtn = "UIEvent_ShowTurntableBtn";
  static constexpr const char* UIEvent_BallonRecoverEnergy = "UIEvent_BallonRecoverEnergy";
  static constexpr const char* UIEvent_ClassOpen = "UIEvent_ClassOpen";
  static constexpr const char* UIEvent_FirstMan = "UIEvent_FirstMan";
  static constexpr const char* UIEvent_EndOfTeaching = "UIEvent_EndOfTeaching";
  static constexpr const char* UIEvent_ReturnToWorld = "UIEvent_ReturnToWorld";
  static constexpr const char* UIEvent_IntoToWorld = "UIEvent_IntoToWorld";

  // buff kinds
  static constexpr const char* UIInsert_CrazyDrones = "UIInsert_CrazyDrones";
  static constexpr const char* UIInsert_CrazyTeacher = "UIInsert_CrazyTeacher";
  static constexpr const char* UIInsert_CrazyStudent = "UIInsert_CrazyStudent";
  static constexpr const char* UIInsert_CrazyGoods = "UIInsert_CrazyGoods";
  static constexpr const char* UIInsert_GetGold = "UIInsert_GetGold";
  static constexpr const char* UIInsert_SuperAssistant = "UIInsert_SuperAssistant";
  static constexpr const char* UIInsert_Security = "UIInsert_Security";
  static constexpr const char* UIInsert_SpeedUp = "UIInsert_SpeedUp";

  // turntable prizes
  static constexpr int TurntablePrize_BlueGirlSkin = 1;
  static constexpr int TurntablePrize_TeacherSkin1 = 2;
  static constexpr int TurntablePrize_SpeedUp = 3;
  static constexpr int TurntablePrize_CrzayDrone = 4;
};

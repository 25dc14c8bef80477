/*
 * Gives panel names as compile-time strings, the keys by which UI_manager finds everything
 * belonging to a panel. ShowUIView turns a name into a template path, looks up the controller
 * under the name plus "_UICtrl", and queues closed panels under the same text. The lookups compare
 * text exactly, so a wrong letter shows up at run time as a logged error and a nullptr, not when
 * compiling. The class has no state and nothing needs to be set up before use.
 */
#pragma once
// The names of the panels and list items: each is the name of its template,
// of its object and, with "_UICtrl" appended, of its controller class. Each
// constant's text equals its name. Openers pass the literal texts; these are
// the list to check them against.

class UIPanelName {
 public:
  // The constants are read through the class name, so no object is needed and none can be made.
  UIPanelName() = delete;

  // opened through UI_manager::ShowUIView
  static constexpr const char* AchievementTipsUI = "AchievementTipsUI";
  // In landscape this opens "AchievementUI.json" in the panel folder, in portrait
  // "vertical/AchievementUI_Ver.json"; both use the controller "AchievementUI_UICtrl".
  static constexpr const char* AchievementUI = "AchievementUI";
  static constexpr const char* AddBallonFragUI = "AddBallonFragUI";
  static constexpr const char* AddGoldUI = "AddGoldUI";
  static constexpr const char* BallonClearanceUI = "BallonClearanceUI";
  static constexpr const char* BuffUI = "BuffUI";
  static constexpr const char* ChangeSceneUI = "ChangeSceneUI";
  static constexpr const char* ClassroomUpStarUI = "ClassroomUpStarUI";
  static constexpr const char* EvaluationUI = "EvaluationUI";
  static constexpr const char* EvaluationUIGP = "EvaluationUIGP";
  // UI_manager's always-destroyed list holds this name as its own literal, so changing the text
  // here alone would not carry over to that list.
  static constexpr const char* FatherUI = "FatherUI";
  static constexpr const char* FingerUI = "FingerUI";
  static constexpr const char* FreeViewUI = "FreeViewUI";
  // Differs from the next name only by the underscore, yet the two are separate keys with separate
  // templates, controllers and pools.
  static constexpr const char* Gift_ItemSkin = "Gift_ItemSkin";
  static constexpr const char* GiftItemSkin = "GiftItemSkin";
  static constexpr const char* InvestmentUI = "InvestmentUI";
  static constexpr const char* Item_Achievement = "Item_Achievement";
  static constexpr const char* Item_AddGetGold = "Item_AddGetGold";
  static constexpr const char* Item_AddGold = "Item_AddGold";
  static constexpr const char* Item_BallonClearance = "Item_BallonClearance";
  static constexpr const char* Item_BoxReward = "Item_BoxReward";
  static constexpr const char* Item_BuffBtn = "Item_BuffBtn";
  static constexpr const char* Item_ClassroomAdd = "Item_ClassroomAdd";
  static constexpr const char* Item_CompleteTask = "Item_CompleteTask";
  static constexpr const char* Item_Expressions = "Item_Expressions";
  static constexpr const char* Item_InsertEvent = "Item_InsertEvent";
  static constexpr const char* Item_Notice = "Item_Notice";
  static constexpr const char* Item_Progress = "Item_Progress";
  static constexpr const char* Item_Research = "Item_Research";
  static constexpr const char* Item_ResearchDeve = "Item_ResearchDeve";
  static constexpr const char* Item_SelectItem = "Item_SelectItem";
  static constexpr const char* Item_SignInItem = "Item_SignInItem";
  static constexpr const char* Item_Skin = "Item_Skin";
  // Made anew on each open and never given OnInit, so per-open set-up placed there would not run.
  static constexpr const char* Item_Task = "Item_Task";
  static constexpr const char* Item_Tips = "Item_Tips";
  static constexpr const char* LearningUI = "LearningUI";
  static constexpr const char* LevelUpUI = "LevelUpUI";
  // In landscape on a screen no wider than 1.4 to 1 the template is "Ipad/MainUI_Ipad.json"; the
  // portrait file is used whatever the screen's shape.
  static constexpr const char* MainUI = "MainUI";
  static constexpr const char* MiniGameBallonUI = "MiniGameBallonUI";
  // The spelling is part of the template path and controller name, so it can change only together
  // with both.
  static constexpr const char* MiniGameBallonWinRevocery = "MiniGameBallonWinRevocery";
  static constexpr const char* MiniGameLoadingUI = "MiniGameLoadingUI";
  static constexpr const char* NoticeUI = "NoticeUI";
  static constexpr const char* OfflineRawardUI = "OfflineRawardUI";
  static constexpr const char* OperationStateUI = "OperationStateUI";
  static constexpr const char* PowerCubeUI = "PowerCubeUI";
  static constexpr const char* ResearchTipsUI = "ResearchTipsUI";
  static constexpr const char* ResearchUI = "ResearchUI";
  // UI_manager::ShowOne casts the controller to SelectUIOne_UICtrl and keeps it in a handle, so
  // the class registered for this name must be of that type.
  static constexpr const char* SelectUIOne = "SelectUIOne";
  static constexpr const char* ShowBossUI = "ShowBossUI";
  static constexpr const char* SignInUI = "SignInUI";
  static constexpr const char* SkinShopUI = "SkinShopUI";
  static constexpr const char* SpecialEventUI = "SpecialEventUI";
  static constexpr const char* TeacherAdvancedUI = "TeacherAdvancedUI";
  static constexpr const char* TeachingUI = "TeachingUI";
  static constexpr const char* TreasureBoxKeyUI = "TreasureBoxKeyUI";
  static constexpr const char* TreasureBoxUI = "TreasureBoxUI";
  static constexpr const char* TurntableUI = "TurntableUI";
  // Destroyed on close, unlike UIEff_Star below, which is pooled and keeps its state between uses.
  static constexpr const char* UIEff_Buff = "UIEff_Buff";
  static constexpr const char* UIEff_Star = "UIEff_Star";
  static constexpr const char* UpStarUI = "UpStarUI";
  static constexpr const char* VideoUI = "VideoUI";

  // never opened
  static constexpr const char* SelectUI = "SelectUI";
  static constexpr const char* SelectUITwo = "SelectUITwo";
  static constexpr const char* Item_BuffList = "Item_BuffList";
  static constexpr const char* Item_EventBuff = "Item_EventBuff";
  static constexpr const char* MiniGameBallonLoseUI = "MiniGameBallonLoseUI";
  static constexpr const char* LoadingUI = "LoadingUI";
};

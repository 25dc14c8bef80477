#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// Its real steps: the opening film's routine (StartOpenAnim), the first
// ShowDoingQuest of a run, which ends the loading screen. The loading screen
// sees to it that IntoTheGame is called once a run.

#include <array>
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/SceneSingleton.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine
struct DMap;
struct DProjectPay;
struct DQuest;
struct itemPro;
struct quest;
class SecurityCtrl;

class QuestMgr : public SceneSingleton<QuestMgr> {
 public:
  static constexpr double kOpenAnimSeconds = 26.7;  ///< seconds of game time from the film's start to the tutorial

  // opening and tutorial
  /// Starts the film's routine on this manager: after kOpenAnimSeconds it logs the
  /// action "剧情观看完毕" and calls IntoTheGame. Stopping this manager's routines cancels it.
  void StartOpenAnim();
  /// The entry into the tutorial after the film: its end or its skip button, never both.
  void IntoTheGame();

  // running quests
  /// Acts on its first call of a run only: ends the loading screen (LoadingUI_UICtrl::SetOver(true)).
  void ShowDoingQuest();
  void ChangeFloorQuest(int previousFloor, int newFloor);  ///< parks the old floor's quests, restarts the new one's
  /// Starts a quest unless it runs already (or is finished and does not repeat).
  void StartQuest1(const std::string& questId, int floor, bool showMentor, bool logStart);
  void UpdateQuest(const std::string& questId, int floor, int progress);
  void UpdateBuildQuest(const std::string& itemId);  ///< the build quest pointing at this item advances
  /// The first running quest of the current floor matching the key (and the item row, if any) takes `value`.
  void UpdateInteractionQuest(const std::string& key, const itemPro* row, int value);
  DQuest* CheckDoingQuest(const std::string& questId, int floor);  ///< the running quest; nullptr for none
  int CheckOverQuest(int floor);                                   ///< how many quests of the floor are finished
  bool CheckSelectItemName(const std::string& itemId);             ///< a running quest of the floor points at the item
  void ShowVideoUI(const std::string& videoId, DQuest* quest, engine::Ref<engine::Transform> target);

  // shared values
  bool CanNav = true;                             ///< quest navigation of the avatar is allowed
  bool FatherISTalking = false;                   ///< a mentor dialogue is shown
  int GetQuestItemIndex(const std::string& key);  ///< 0 when absent
  void SetQuestItemIndex(const std::string& key, int index);

  // skins and classroom animations
  std::string LoadSkin(const std::string& name);                            ///< the skin's mesh name; empty for none
  std::shared_ptr<engine::Material> LoadMaterial(const std::string& name);  ///< nullptr for none
  /// The classroom's diploma animation; "ZombieDiplomaAnim" for an id outside the table.
  std::string GetClassroomName(const std::string& itemId);

  // ---- event quests, the guard and the research timer (QuestMgrEvents.cpp) ----

  // event targets: handles by floor (1..6), not saved; one destroyed, or on its way out, reads as none
  static constexpr int kTargetSlots = 7;                                         ///< index = floor; slot 0 is no floor
  std::array<engine::Ref<engine::GameObject>, kTargetSlots> SpecialEventTarget;  ///< crazy character or fire
  std::array<engine::Ref<engine::GameObject>, kTargetSlots> FloorEventTarget;    ///< the floor's boss
  /// Stores the object a special event is about (a burning building, a crazy character), or none.
  void SetSpecialEventTarget(int floor, engine::Ref<engine::GameObject> target);
  engine::Ref<engine::GameObject> GetSpecialEventTarget(int floor) const;
  /// Stores the floor's boss; storing an object raises "GameEvent_ShowBoss" with it, none raises nothing.
  void SetFloorEventTarget(int floor, engine::Ref<engine::GameObject> target);
  engine::Ref<engine::GameObject> GetFloorEventTarget(int floor) const;
  /// Clears the floor's pending boss or special event whose quest no longer runs there, and stores both.
  void CheckEventQuest(DMap& dMap);
  /// What completing an event quest pays: the boss panel's or the special-event panel's last
  /// reward (RewardMgr), or, while that is 0, income per second x questRew.
  double EventQuestReward(const quest& row) const;

  // security guard
  engine::Ref<SecurityCtrl> securityCtrl;  ///< the one guard this manager placed, or none
  void CheckSecurity();                    ///< a permanent guard when its goods effect is owned and none is there
  /// Places a guard at the current floor's guard spot, closing the one held first; `isOne`: it
  /// leaves after its first patrol stop. A missing template or spot places none (logged).
  void Createsecurity(bool isOne);
  void RemoveSecurity();  ///< closes the guard held, if any, and forgets it

  // research timer: the one timed project of GData::CommonResearchDic that runs
  float currTime = 0;                                   ///< seconds of scaled time toward the next counted second
  bool isStart = false;                                 ///< the timer runs
  bool isUp = false;                                    ///< the speed-up offer is open: no time counts
  void AddProjectItem(DProjectPay& dProjectPay);        ///< makes it the running project and starts the timer
  void SubProjectItem(const DProjectPay& dProjectPay);  ///< when it is the running one: none runs any more
  DProjectPay* GetCurrDoingProject();                   ///< the running project; nullptr for none
  const DProjectPay* GetCurrDoingProject() const;
  void AddProjectItemTime();  ///< the rewarded speed-up: the next counted second finishes the project
  /// The last step of the restore: a saved running project runs again and the timer starts.
  void ResumeDoingProject();
  /// The research tick: at most one second counts per frame, the rest of the frame time is dropped.
  void OnFrame() override;

 private:
  engine::Routine OpenAnim();
  void finishProject(DProjectPay& project);  ///< level + 1, the done popup, the timer closed
  void saveResearch() const;                 ///< "GameData_CommonResearchDic"
  void closeGuard();                         ///< closes the guard held, if any, and forgets it

  int doingType_ = 0;  ///< TypeIndex of the running project (the record is looked up each time); 0 none

  bool doingQuestShown_ = false;  ///< ShowDoingQuest ran in this run
};

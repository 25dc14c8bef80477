#pragma once
// The quest manager: the quest chain that drives the game and the tutorial.
// Every quest is a "quest" row; a running quest is a DQuest record in its
// floor's questlst, a finished one in questOverlst, one parked while the player
// is on another floor in StopQuestLst. The lists are stored at every change.
//
//   StartQuest1 -> progress check (now, or once the opening dialogue closes)
//     -> UpdateTask, or completion: reward, the floor's lists stored, and the
//        chain goes on (closing dialogue, special-event offer or next quest).
// Progress from the world arrives through UpdateQuest, a routine on this
// manager that applies on a later frame only while its quest still runs, so a
// quest completes and pays once however many updates are pending. Stopping
// this manager's routines drops them.
//
// Event quests (PointingItemID "0") belong to the floor they were started for
// and are tied to the scene object they are about (the event targets).
// The operations other subsystems' tests watch still record their call in
// StandInCalls; the entry into the tutorial, the camera sequences, the skins and
// the classroom animations keep their recording bodies.

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/Math.h"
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

  // start, measure, complete
  /// Starts a quest unless it runs already on its floor (or is finished and does not repeat).
  /// `floor` is read for event quests only; `isShowBB` allows the opening dialogue, without
  /// which the progress check runs at once (a quest whose goal is met completes in this call).
  void StartQuest1(const std::string& uId, int floor, bool isShowBB, bool isBur);
  /// The quest's progress measured on a floor record, by its questType.
  int CheckQuest(const quest& row, DMap& dMap);
  /// Measures now: stores the progress, or completes the quest at its goal. `StartBBisOver`
  /// is written to the record (false once its opening dialogue is done).
  void CheckQuestOver(const quest& row, DMap& dMap, bool StartBBisOver);

  // progress from the world
  /// Sets a running quest's progress on a later frame (quests "2", "8", "9" after their
  /// camera sequence); applies only while the quest still runs then.
  void UpdateQuest(const std::string& uId, int floor, int progress);
  /// The first running quest of the current floor waiting for `UIKey` (pointing at the
  /// item row, when one is given) takes `curr`; 0 counts as 1.
  void UpdateInteractionQuest(const std::string& UIKey, const itemPro* row, int curr);
  /// An item slot of the current floor was built: the first build-quest row (table order)
  /// of that floor pointing at it advances.
  void UpdateBuildQuest(const std::string& itemName);
  /// Re-measures the running classroom quest of type 5 or 6 of a floor (the current one for nullptr).
  void CheckProgressQuest(int questType, DMap* dMap);

  // lookups (the last match where several records match)
  DQuest* CheckDoingQuest(const std::string& questId, int layer);  ///< running record; nullptr for none
  DQuest* CheckOverQuest(const std::string& questId, int layer);   ///< finished record; nullptr for none
  int CheckOverQuest(int floor);                                   ///< how many quests of the floor are finished
  DQuest* CheckDoingQuestType(int questType, int layer);           ///< running record of that type
  bool CheckInteractionQuest(const std::string& UIKey);            ///< a running quest of the floor waits for it
  bool CheckSelectItemName(const std::string& itemName);           ///< a running quest of the floor points at it

  // floors
  /// The one restore of a run, once the current floor's students are in place: ends the
  /// loading screen, restarts the floor's running and waiting quests (re-measured, no
  /// opening dialogue), then the event check, the guard and the running research.
  void ShowDoingQuest();
  /// The floor change is done: parks the previous floor's quests, resumes the new one's.
  void ChangeFloorQuest(int PreFloor, int nextFloor);

  // steering indexes and the quest arrow
  int GetQuestItemIndex(const std::string& key);  ///< 0 when absent
  void SetQuestItemIndex(const std::string& key, int index);
  void RemoveQuestItem(const std::string& key);
  /// Shows the arrow ("Charactors/Arrow", made on first use and kept) at pos raised by addVlaue.
  void ShowQuestArrow(engine::Vector3 pos, float addVlaue);
  void HideQuestArrow();  ///< when it exists

  // camera sequences
  void ShowVideoUI(const std::string& videoId, DQuest* quest, engine::Ref<engine::Transform> target);

  // shared values
  bool CanNav = true;            ///< quest navigation of the avatar is allowed
  bool FatherISTalking = false;  ///< a mentor dialogue is shown
  bool isFirst = false;          ///< the restore of this run has run
  engine::Ref<engine::GameObject> QuestArrow;
  std::map<std::string, int> QuestItemDic;  ///< steering indexes: "Select", "Research", "SelectResearch"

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

  // the chain
  void QuestCompete1(const DQuest& dQuest, const quest& row, DMap& dMap);
  void StartNextQuest(const quest& row);
  engine::Routine UpdateQuestLater(std::string uId, int floor, int progress, std::string video, double seconds);
  void ApplyUpdate(const std::string& uId, int floor, int progress);
};

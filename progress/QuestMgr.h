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
struct DQuest;
struct itemPro;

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
  /// The floor's special-event target (a burning building, a crazy character), or none.
  void SetSpecialEventTarget(int floor, engine::Ref<engine::GameObject> target);
  /// The floor's boss, or none.
  void SetFloorEventTarget(int floor, engine::Ref<engine::GameObject> target);
  engine::Ref<engine::GameObject> GetFloorEventTarget(int floor);

  // security guard
  void CheckSecurity();             ///< a permanent guard when its goods effect is owned
  void Createsecurity(bool isOne);  ///< a guard at the floor's guard spot; `isOne`: leaves after its first pause
  void RemoveSecurity();            ///< closes the guard the buff placed on the current floor

  // skins and classroom animations
  std::string LoadSkin(const std::string& name);                            ///< the skin's mesh name; empty for none
  std::shared_ptr<engine::Material> LoadMaterial(const std::string& name);  ///< nullptr for none
  /// The classroom's diploma animation; "ZombieDiplomaAnim" for an id outside the table.
  std::string GetClassroomName(const std::string& itemId);

 private:
  engine::Routine OpenAnim();

  bool doingQuestShown_ = false;                                    ///< ShowDoingQuest ran in this run
  std::array<engine::Ref<engine::GameObject>, 7> FloorEventTarget;  ///< the boss of each floor (1..6)
};

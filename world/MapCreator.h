#pragma once
// One item slot of a floor: a component on the ground's object named by the
// item's "itemPro" id ("_1_00_301"). It binds itself to its row, restores its
// saved build, offers the popup, takes the cubes of a construction, completes,
// levels up, burns, and pays the characters that use it.
//   MapCreator.cpp        creation, the avatar's offers, construction and completion
//   MapCreatorLevels.cpp  levels, stars, the lectern's teacher, fire
//   MapCreatorGold.cpp    payouts: per-level gold, base gold, visits, walk-ups, estimate
//
// Build states: 0 not built, 1 build offer shown, 2 under construction,
// 3 built (or a fixture from the start), 4 built with its action offer shown.
//
// A slot whose name has no row logs once and stays inert: every operation
// below then does nothing (or gives 0).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Material;
class Transform;
}  // namespace engine
struct DBuild;
struct DClassRoom;
struct DItem;
struct DMap;
struct itemPay;
struct itemPro;
class AIBase;
class Item_Progress_UICtrl;
class Teacher;

class MapCreator : public engine::Component {
 public:
  // build state and timing
  int state = 0;                                 ///< 0..4, see above
  float AddGoldTime = 5;                         ///< seconds between payouts of one study visit (row npcExtime)
  bool IsLearn = false;                          ///< a study visit runs
  float successTime = 1;                         ///< seconds of the seated figure's clip "success"
  float failTime = 1;                            ///< seconds of its clip "fail"
  double NpcMackGold = 0;                        ///< base gold of one payout at the current level
  engine::Ref<engine::Animator> animator;        ///< the built model's (its "student" child's for a study seat)
  engine::Ref<engine::GameObject> child;         ///< the built model
  int NeedNum = 1;                               ///< cubes a construction needs
  int CreateNum = 0;                             ///< cubes delivered so far
  engine::Ref<Item_Progress_UICtrl> ProgressUI;  ///< the construction's bar
  std::string path;                              ///< "Maps/Level<floor>/<id>": the model template
  engine::Vector3 tips_position;                 ///< popup and payout anchor (child "tips_position")
  engine::Ref<engine::Transform> tips_pos;       ///< that child
  engine::Vector3 progress_positon;              ///< progress-bar anchor (child "progress_positon")
  engine::Ref<engine::Animator> selfanimator;    ///< the slot object's own (area marker)
  // levels and row columns
  int Level = 1;
  int CurrStar = 0;
  int MaxLevel = 0;  ///< 0: the item has no levels
  int floor = 0;
  int classRoom = 0;
  int npcExType = 0;
  int npcExtime = 0;  ///< payouts per study visit (row npcExCount)
  int playerExType = 0;
  // teacher and seated figures
  bool is_have_teacher = false;
  engine::Ref<Teacher> teacher;                                 ///< the lectern's teacher figure
  engine::Ref<engine::GameObject> student;                      ///< the seated figure
  engine::Ref<engine::GameObject> student1;                     ///< the second figure (floor 2, classroom 2 only)
  int multiple = 1;                                             ///< payout multiplier of the current visitor
  std::string OldMesh;                                          ///< the seated figure's own mesh
  std::vector<std::shared_ptr<engine::Material>> Oldmaterials;  ///< and its materials
  // fire
  bool IsFire = false;
  engine::Ref<engine::GameObject> fireEffect;
  // where it stands
  engine::Ref<engine::GameObject> Parent;  ///< the floor root
  const itemPro* CurrItemPro = nullptr;    ///< the slot's row; nullptr: inert
  int touchNum = 0;                        ///< the avatar's contacts with the slot
  bool is_nav = false;                     ///< navigation obstacles are set up
  int itemType = 0;
  engine::Ref<engine::Transform> FindingPoint;    ///< child "Finding"
  engine::Ref<AIBase> aIBase;                     ///< the current visitor
  int TalkSex = 2;                                ///< visitor's talk group
  int tempTimes = 0;                              ///< payouts left in the visit
  DClassRoom* ClassRoom = nullptr;                ///< the slot's classroom record, held by its floor record
  DMap* dMap = nullptr;                           ///< the slot's floor record
  double UpStarTargetGold = 0;                    ///< gold to the next star (CheckCanUpStar)
  engine::Ref<engine::GameObject> ClassroomAnim;  ///< the classroom cutscene effect

  // engine hooks
  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;  ///< closes the slot's bar and offer, which live on the interface
  void OnContactBegin(engine::Collider& other) override;
  void OnContactEnd(engine::Collider& other) override;

  // reading
  int GetBuildState() const { return state; }
  int GetLevel() const { return Level; }
  int GetCurrStar() const { return CurrStar; }
  const itemPro* GetItemPro() const { return CurrItemPro; }
  int GetItemType() const { return itemType; }
  int GetPlayItemType() const { return playerExType; }
  float GetCurrLvProgress() const;
  std::string GetId() const;  ///< "{0}0{1}" of floor and classroom (the energy-cube panel's labels)
  /// The scene path of the slot's classroom, "Floor_{0}/_{0}_{1:d2}_001" (floor, classroom), from its
  /// classroom record, else from its row; empty for a slot with neither.
  std::string GetClassPath() const;
  void GetBuildTemplate();  ///< loads the model template into the cache
  bool CheckCanBuild();     ///< not built, buildable kind, prerequisite built

  // avatar and popup
  void showUI();
  void HideUI();
  void UICallBack(const std::string& key);
  void ShowHideAear(bool show);  ///< area marker

  // build
  void CreateItem();
  void DonwCubeComplete(int num, bool isDrone);
  void BuildingItem(const DBuild& build);  ///< back under construction (floor build)
  void BuildedItem(DItem& item);           ///< back built (start hook)
  void CompleteItem(bool burning);         ///< activity registration
  void UpdateItem();                       ///< navigation setup, once

  // levels and stars
  void UpdateBuild(bool normal, int level = 0);
  void UpToTargetStar(int star);
  double CheckCanUpStar();
  void ShowGreenEff();

  // teacher
  void RecuitTeacher();
  void PlayTeacher();
  void PlayTeacherEnd();

  // fire
  void BuildFire(bool isEvent);
  void BuildFireEnd(bool isSub);
  void SetAnimator();  ///< the model's "buildInteractive" off (called by the model's animation)

  // payouts (MapCreatorGold.cpp)
  const itemPay* calcGold();
  double CheckGold();
  void playSkillAnimator(engine::Ref<AIBase> ai, const std::string& mesh,
                         std::vector<std::shared_ptr<engine::Material>> materials, int multipleIn, int talkGroup);
  void stopSkillAnimator();
  void StartLoopAddGold(engine::Ref<AIBase> ai, engine::Vector3 post, float multipleIn, int talkGroup, int goldType);
  double GetOnceGold(bool isShow, bool isStudy);

 private:
  // build helpers
  bool prerequisiteBuilt() const;
  DClassRoom* classRecord();  ///< ClassRoom, looked up in the slot's floor record when missing
  void createModel();
  /// This slot as its classroom record holds it once built.
  DItem builtItem() const;
  void findTeacher();
  void openProgress(int current);
  void classroomCutscene();
  void setModelBool(const char* name, bool value);
  void navCarve(engine::GameObject& nav);

  // payout helpers
  float research(int type) const;  ///< AddValue of research `type` of the slot's floor; 0 without one
  float visitSpeed();              ///< the visit's animator speed, set on the animator
  double scheduleDelay() const;    ///< AddGoldTime / the animator's speed (0 counts as 1)
  void AddGold(std::uint32_t visit);
  void PlayerAnimator(std::uint32_t visit);
  void sendGold(engine::Vector3 pos, double main, double extra, int goldType);
  void dress(const std::string& mesh, const std::vector<std::shared_ptr<engine::Material>>& materials);

  bool inert_ = true;          ///< no row: nothing happens
  bool teacherBound_ = false;  ///< findTeacher ran
  std::uint32_t visit_ = 0;    ///< token of the running visit; steps of an earlier one do nothing
};

#pragma once
// The scene component of one classroom of the loaded floor: registers with the
// map manager, lights its star lights, offers the star reward when its star
// rises, lists its star-up candidates and shows the bonus label while the
// avatar stands in its trigger.
//
// A classroom has a save record only once one of its items is built or under
// construction, which may be after it started: every reader looks the record
// up again (GetDClassRoom), and a classroom without one counts as star 0 with
// the income factor 1.

#include <deque>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
}  // namespace engine
struct DClassRoom;
struct DMap;
class Item_ClassroomAdd_UICtrl;
class MapCreator;

class ClassroomCtrl : public engine::Component {
 public:
  // scene fields (set in the floor's templates)
  std::vector<engine::Ref<MapCreator>> mapCreators;      ///< the classroom's item slots, in order
  std::vector<engine::Ref<engine::Animator>> StarAnims;  ///< star lights, one per star; bool "isShow"
  int floor = 0;                                         ///< the classroom's floor
  int classId = 0;                                       ///< its number on the floor; 0 the common area
  engine::Ref<engine::GameObject> Emp_ValuePos;          ///< where the bonus label floats

  // records
  DMap* currMap = nullptr;              ///< the floor's record
  std::string currClassId;              ///< "{0}{1:d2}" of floor and classId
  DClassRoom* CurrClassroom = nullptr;  ///< the record as last looked up; nullptr for none
  double UpStarTargetGold = 0;          ///< gold of the queued star-up candidates

  // bonus label
  engine::Ref<Item_ClassroomAdd_UICtrl> Item_ClassroomAdd_UI;  ///< open while the avatar is inside

  void OnStarted() override;  ///< record, preference, stars, then registration

  // reading
  /// The classroom's record, looked up again (it may have been made since); nullptr for none.
  DClassRoom* GetDClassRoom();
  const std::string& ReturnClassId() const { return currClassId; }
  const std::vector<engine::Ref<MapCreator>>& GetMapLst() const { return mapCreators; }
  void SetClassCube();  ///< the record's isHaveCubeBuild (nothing without a record)

  // stars
  /// Lights a star light per star (never switches one off); with `isChange` offers the star reward.
  void ShowStar(bool isChange);
  /// The slots that can gain a star, in order; UpStarTargetGold = their summed gold.
  std::deque<engine::Ref<MapCreator>> GetClassroomUpStarBuild();
  /// The bonus label's value: int((star factor - 1) x 100).
  int BonusValue();

  // the avatar in the trigger
  void OnContactBegin(engine::Collider& other) override;
  void OnContactEnd(engine::Collider& other) override;

  ENGINE_FIELDS(ClassroomCtrl, mapCreators, StarAnims, floor, classId, Emp_ValuePos)
};

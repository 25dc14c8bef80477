#pragma once
// The scene component of one classroom of the loaded floor. Its start hook is
// built (record, slot list, registration with the map manager); the star
// display and the rest wait for the classrooms' own step and record their calls.

#include <deque>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"

struct DClassRoom;
struct DMap;
class MapCreator;

class ClassroomCtrl : public engine::Component {
 public:
  // scene fields (set in the floor's templates)
  std::vector<engine::Ref<MapCreator>> mapCreators;  ///< the classroom's item slots, in order
  int floor = 0;                                     ///< the classroom's floor
  int classId = 0;                                   ///< its number on the floor; 0 the common area

  // records
  DMap* currMap = nullptr;              ///< the floor's record
  std::string currClassId;              ///< "{0}{1:d2}" of floor and classId
  DClassRoom* CurrClassroom = nullptr;  ///< the classroom's record, held by its floor record; nullptr for none
  double UpStarTargetGold = 0;          ///< gold of the queued star-up candidates

  void OnStarted() override;  ///< record, preference, stars, then registration

  // reading
  DClassRoom* GetDClassRoom() const { return CurrClassroom; }
  const std::string& ReturnClassId() const { return currClassId; }
  const std::vector<engine::Ref<MapCreator>>& GetMapLst() const { return mapCreators; }

  // stars
  void ShowStar(bool isReward);  ///< the classroom's star display (and its reward when `isReward`)
  /// The slots that can gain a star, in order; UpStarTargetGold = their summed gold.
  std::deque<engine::Ref<MapCreator>> GetClassroomUpStarBuild();

  ENGINE_FIELDS(ClassroomCtrl, mapCreators, floor, classId)
};

#pragma once
// What both VIP kinds share: queue, lessons and activities at double pay, a gold burst after
// every stop, out through the kind's exit and gone. The kinds differ only in their limits,
// start, queue, exit, talk bubble and the floor's bookkeeping when they leave (VipAi,
// VipAi_1). Nothing of a VIP is saved: the floor record keeps only the counts.
// Stepped by its floor's coordinator, like every walker.

#include "characters/AIBase.h"
#include "characters/Inflationary.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class FloorAi;
class MapCreator;

class VipAiBase : public AIBase {
 public:
  /// The VIP's state codes.
  enum VipState : int { New = 0, Queueing = 1, ToSlot = 2, AtSlot = 3, Leaving = 4 };

  /// What sets one kind apart from the other.
  struct Kind {
    const char* name;  ///< the class name, for the recorded calls
    int lessons;       ///< lessons before it stops taking seats
    int activities;    ///< activities before it stops taking activity places
  };

  // set-up
  void Init(int floor);  ///< right after its creation under the floor

  // queue and places
  void Enter(engine::Vector3 post, int queueNum);     ///< walk to a queue slot
  void SetInflationary(Inflationary place) override;  ///< takes a place and walks to it
  void OverLearn(int classRoom);                      ///< that classroom's lesson has ended
  void BuildFire();                                   ///< a facility of the floor caught fire
  void HaveNext() override;                           ///< the next place, or out; then gives its place back

  // step
  virtual void OnUpdate();  ///< one step, called by the floor's coordinator
  int updateCount = 0;      ///< steps taken so far

  // small access
  engine::Vector3 GetPost() const;
  void SetState(int state);
  const Inflationary& held() const { return inflationary; }
  int lessonsDone() const { return LearnTimes; }
  int activitiesDone() const { return actTimes; }
  engine::Vector3 target() const { return Target; }

  // contacts
  void OnContactBegin(engine::Collider& other) override;

 protected:
  virtual const Kind& kind() const = 0;
  virtual void placeAtStart(FloorAi& floor) = 0;          ///< where it stands when it is created
  virtual void joinQueue(FloorAi& floor) = 0;             ///< its kind's queue
  virtual engine::Vector3 exitPoint(FloorAi* floor) = 0;  ///< where it leaves the floor
  virtual void leaveFloor(FloorAi& floor) = 0;            ///< the floor's bookkeeping as it goes
  virtual void greet() = 0;                               ///< the bubble when the avatar bumps into it

 private:
  engine::Ref<engine::Transform> Selftransfrom;
  int LearnTimes = 0;
  int actTimes = 0;
  bool gone = false;  ///< has left the floor: destroyed at the end of the frame

  void FindOver(bool timeOut) override;
  void StartAction();
  void EndAction();
  void stay(float dt);
  void Out() override;
  void burstGold();
  void payActivity(MapCreator& item);
  void show(bool visible);
};

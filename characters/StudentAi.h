#pragma once
// One walking student: queue, seat, up to three activity places, out to the floor start,
// 30 s of rest, queue again. Stepped by its floor's coordinator; mirrors itself into its
// save record once a second and restores by the saved state.
// The crazy and frozen episodes live in StudentAiEpisodes.cpp.

#include <string>

#include "characters/AIBase.h"
#include "characters/Inflationary.h"
#include "data/DStudent.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class BoxCollider;
class CapsuleCollider;
class Collider;
class GameObject;
class Transform;
}  // namespace engine

class StudentAi : public AIBase {
 public:
  /// The student's state codes, saved as DStudent.State.
  enum StudentState : int {
    Waiting = 0,
    Queueing = 1,
    ToSlot = 2,
    AtSlot = 3,
    Leaving = 4,
    Resting = 5,
    Crazy = 6,
    Frozen = 7
  };

  // floor start
  void retrun_start(bool isSpecial) override;  ///< back on the mesh; at the floor start after 61 failed tries

  // set-up
  void Init(int floor, DStudent data);  ///< the new or restored student of the floor

  // queue and places
  void Enter(engine::Vector3 post, int queueNum);     ///< walk to a queue slot
  void SetInflationary(Inflationary place) override;  ///< takes a place and walks to it
  void HaveNext() override;                           ///< the next activity place, or out; then gives its place back
  void OverLearn(int classRoom);                      ///< the lesson of that classroom has ended
  void BuildFire();                                   ///< the held place's facility burns
  void FindOver(bool timeOut) override;               ///< a walk has ended
  using AIBase::allTime;
  using AIBase::inflationary;
  std::string itemanme;  ///< object name of the held place's facility

  // walking (the base's step)
  using AIBase::is_seek;
  using AIBase::IsTarget;
  using AIBase::SeekTime;
  using AIBase::Target;

  // step
  virtual void OnUpdate();  ///< one step, called by the floor's coordinator
  int updateCount = 0;      ///< steps taken so far

  // small access
  engine::Vector3 GetPost() const;
  void SetState(int state);
  void SetAnimatorSpeed();
  const DStudent& record() const { return Data; }  ///< the last snapshot

  // contacts
  void OnContactBegin(engine::Collider& other) override;
  void OnContactEnd(engine::Collider& other) override;  ///< the avatar leaves: its popup of this student closes

  // crazy episode
  void CrazyStudent(bool crazyed);  ///< `crazyed`: restored crazy, no visit to end
  void CrazyStop();                 ///< its popup opens: stands still
  void CrazyContinue();             ///< its popup closes: runs on
  void CrazyEnd();                  ///< calmed: moves on

  // frozen episode
  void StartIce();           ///< frozen where it stands, keeping its place
  void OverIce(bool isSub);  ///< starts the thaw; `isSub` also leaves the frozen list
  void EndIce();             ///< the thaw's end, a second later: moves on

  // popup
  bool ShowSelectOne();  ///< opens the popup of a crazy or frozen student; false otherwise

 private:
  engine::Ref<engine::Transform> Selftransfrom;
  float actTimes = 0;   ///< activities done since the last rest
  float sleepTime = 0;  ///< seconds of rest left
  bool Islearn = false;
  DStudent Data;
  float saveTime = 1;
  int queueNum = 999;
  engine::Ref<engine::CapsuleCollider> selfcollider;
  engine::Ref<engine::BoxCollider> CurrBox;
  float carzzy_time = 1;
  engine::Ref<engine::GameObject> Ice;  ///< the ice block while frozen
  bool is_Ice = false;                  ///< frozen and not yet thawing
  int recordIndex = -1;                 ///< the save record's index in the floor's student list; -1 none

  void InitData();  ///< the restore by the saved state
  void claimRecord();
  void snapshot();
  void show(bool visible);
  void offMesh(bool inArrivalTest) override;  ///< `retrun_start`; a leaving student's arrival test skips it
  void StartAction();
  void EndAction();
  void Out() override;
  void Sleep();
  void Restart();
};

#pragma once
// Stand-in until the VIP students are built: records its calls (its step only counts itself).
// A helicopter VIP of a floor.

#include "characters/AIBase.h"
#include "characters/Inflationary.h"
#include "engine/Math.h"

class VipAi : public AIBase {
 public:
  // set-up
  void Init(int floor);

  // queue and places
  void Enter(engine::Vector3 post, int queueNum);  ///< walk to a queue slot
  void SetInflationary(Inflationary place);        ///< takes a seat and walks to it
  void OverLearn(int classRoom);                   ///< that classroom's lesson has ended
  void BuildFire();                                ///< a facility of the floor caught fire

  // step
  virtual void OnUpdate();  ///< one step, called by the floor's coordinator
  int updateCount = 0;      ///< steps taken so far
};

#pragma once
// Stand-in until the students are built: records its calls (its step only counts itself,
// so a floor full of stand-in students steps without text work).

#include "characters/AIBase.h"
#include "characters/Inflationary.h"
#include "data/DStudent.h"
#include "engine/Math.h"

class StudentAi : public AIBase {
 public:
  // floor start
  void retrun_start(bool isSpecial) override;  ///< back on the mesh (the fall catcher)

  // set-up
  void Init(int floor, DStudent data);  ///< the new or restored student of the floor

  // queue and places
  void Enter(engine::Vector3 post, int queueNum);  ///< walk to a queue slot
  void SetInflationary(Inflationary place);        ///< takes a place and walks to it
  void HaveNext();                                 ///< gives its place back and moves on
  Inflationary inflationary;                       ///< the place held; Item empty for none

  // step
  virtual void OnUpdate();  ///< one step, called by the floor's coordinator
  int updateCount = 0;      ///< steps taken so far

  // frenzy
  void CrazyStop();
  void CrazyContinue();
  void CrazyEnd();

  // ice
  void OverIce(bool isSub);  ///< thaws a frozen student; `isSub` also leaves the frozen list

  // popup
  bool ShowSelectOne();  ///< opens the popup of a berserk or frozen student; false otherwise
};

#pragma once
// The base of every character that walks a floor on its own (students, walking teachers,
// VIP students, bosses): its kind, state code, talk-bubble anchor, speed and agent, and the
// one walking step they all take (the walk to `Target`, its arrival or 60 s limit, and the
// recovery of a walker found off the mesh). The kinds differ only in a few hooks: what an
// arrival means, what a walker off the mesh does, and the walk's animation.
// Created only through AiMgr; stepped by its floor's coordinator, not by a frame hook.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/Inflationary.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class GameObject;
class Material;
class NavMeshAgent;
class Transform;
}  // namespace engine
class MapCreator;
struct talkNote;

class AIBase : public engine::Component {
 public:
  enum class AIType : std::uint8_t { NorStudent = 0, VIP = 1, Teacher = 2, Boss = 3 };

  // kind and agent
  AIType CurrAIType = AIType::NorStudent;
  engine::Ref<engine::NavMeshAgent> Nav;  ///< the agent that walks the character

  // floor start
  /// Recovers a walker that has left the navigation mesh; empty here (students and
  /// walking teachers override it).
  virtual void retrun_start(bool isSpecial);

  // view and speed
  bool CheckInView() const;    ///< the anchor's viewport point lies within 0..1 on x and y
  void SetSpeed(float value);  ///< the agent's speed: `speed` x value

  // talk
  void ShowRandomExpression(int cond, int obj, int state);  ///< a paced bubble when one is granted
  void ShowMustExpression(int cond, int obj, int state);    ///< a bubble regardless of pacing

  // state
  int GetState() const { return State; }

  // walking
  void SetTarget(engine::Vector3 target);  ///< walks to `target`

 protected:
  // what every step reads first, kept together
  int State = 0;             ///< the kind's state code
  int Floor = 0;             ///< the walker's floor (a boss's is 0 once defeated)
  engine::Vector3 Target;    ///< the current walk target
  bool IsTarget = false;     ///< the current walk has ended
  bool is_seek = false;      ///< a walk has been issued to the agent
  float SeekTime = 0;        ///< seconds spent on the current walk
  int retrun_start_num = 0;  ///< failed tries off the mesh since the last put at the floor start

 private:
  // the on-mesh answer of this step
  int onMeshFrame = -1;      ///< the frame of the last answer
  engine::Vector3 onMeshAt;  ///< the position it was asked at
  bool onMeshWas = false;

 protected:
  // places (students and VIPs borrow them)
  Inflationary inflationary;  ///< the place held; Item empty for none
  float time = 0;             ///< seconds left of the current cycle at the place
  float allTime = 0;          ///< cycles left at the place
  std::string mesh;           ///< the walker's look, lent to a classroom's seated model
  std::vector<std::shared_ptr<engine::Material>> materials;
  /// Takes up the held place on arrival, the agent off: its cycles and the first one's time
  /// (`stillSpeed`: the animation speed without an animator); at a seat the classroom's seated
  /// model takes the walker's look and pays (`multiple`, `sex`) and the walker hides; at an
  /// activity place the walker is posed at its `Post`. Without a facility it moves on (none).
  MapCreator* takeUpPlace(float stillSpeed, int multiple, int sex);
  float cycleTime(float stillSpeed) const;  ///< AddGoldTime / the animation speed
  void showProgress();                      ///< the world progress bar of the current cycle
  /// Gives `place` back to the floor's free lists, a seat or an activity place, unless its facility
  /// is gone or burning (a burning facility lists its places again when the fire is out); `held`
  /// is cleared when it is that place. A copy: callers pass their own field.
  void giveBack(Inflationary& held, Inflationary place);
  static bool SeatOf(const Inflationary& place, int classRoom);  ///< a seat of that classroom
  static bool Burns(const Inflationary& place);                  ///< its facility burns
  /// The held place ends early (its lesson is over, its facility burns): at the place the stay
  /// (`cycles` left) ends at the next step, on the way to it the walker turns to the next place.
  void leavePlace(float& cycles);
  /// Moves on from the held place: to `next` when one was drawn (drawn before the held place goes
  /// back, so the same place is never drawn again at once), else out; the held place goes back.
  void moveOn(const Inflationary* next);
  // the places' hooks (students and VIPs; nothing here)
  virtual void HaveNext();                           ///< the next place, or out
  virtual void SetInflationary(Inflationary place);  ///< takes a place and walks to it
  virtual void Out();                                ///< walks out

  engine::Ref<engine::Transform> expression;  ///< anchor of the talk bubble
  float speed = 4;                            ///< base walking speed
  engine::Ref<engine::Animator> animator;

  // walking
  void AutoWalk(bool first);  ///< starts the walk to `Target` (`first`), or keeps it going
  void Seek();                ///< the walking step: arrival, the 60 s limit, or on
  /// One failed try off the mesh: after 61 the next puts the walker at the floor start (a walk fault).
  void offMeshTry();
  void putAtStart();  ///< at the floor start, by the agent when it is on

  // the crazy run (students and walking teachers)
  engine::Ref<engine::Transform> fire;         ///< the hat joint that carries the crazy fire
  engine::Ref<engine::GameObject> fireEffect;  ///< the fire while crazy
  void lightCrazyFire();                       ///< one fire however often it is lit; the run's animation
  void putOutCrazyFire();                      ///< the fire off, a puff where the walker was calmed

  // the kinds' hooks
  /// The agent the walk steers (a walking teacher keeps its own).
  virtual engine::NavMeshAgent* walkAgent() const;
  /// "Speed" 2 while walking, 0 when the walk ends.
  virtual void walkAnimation(bool walking);
  /// The walk has ended, by arrival or by the time limit (`timeOut`).
  virtual void FindOver(bool timeOut);
  /// Found off the mesh by the walk (`inArrivalTest`: by its arrival test): shown, agent on, one try.
  virtual void offMesh(bool inArrivalTest);

 private:
  bool isTalk = false;  ///< granted the shared random bubble last; skips its next chance

  void raiseBubble(const talkNote* row);  ///< "UIEvent_ShowExpressions" for a granted row
  void AutoWalk(engine::NavMeshAgent* agent, bool first);
  bool HaveArriveTarget(engine::NavMeshAgent* agent);
  /// The agent is on the mesh; asked once a step however often the step tests it.
  bool onMesh(const engine::NavMeshAgent& agent);
};

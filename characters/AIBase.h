#pragma once
// The base of every character that walks a floor on its own (students, walking teachers,
// VIP students, bosses): its kind, state code, talk-bubble anchor, speed and agent.
// Created only through AiMgr; stepped by its floor's coordinator, not by a frame hook.

#include <cstdint>

#include "characters/Inflationary.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine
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

 protected:
  /// Gives a held place back to the floor's free lists, a seat or an activity place, unless its
  /// facility is gone or burning (a burning facility lists its places again when the fire is out).
  static void ReturnPlace(int floor, const Inflationary& place);

  int State = 0;                              ///< the kind's state code
  engine::Ref<engine::Transform> expression;  ///< anchor of the talk bubble
  float speed = 4;                            ///< base walking speed

 private:
  bool isTalk = false;  ///< granted the shared random bubble last; skips its next chance

  void raiseBubble(const talkNote* row);  ///< "UIEvent_ShowExpressions" for a granted row
};

/*
 * Turns trigger contacts into one animator bool, set on entry and cleared on exit; both handlers
 * share one method that differs by the bool's value and the sound.
 */
#include "world/Door.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "shell/SoundMgr.h"

REGISTER_COMPONENT(Door)

void Door::OnStarted() { animator = gameObject().GetComponent<engine::Animator>(); }

void Door::OnContactBegin(engine::Collider& other) { set(other, true, "Sounds/DoorOpen.mp3"); }

void Door::OnContactEnd(engine::Collider& other) { set(other, false, "Sounds/DoorClose.mp3"); }

void Door::set(engine::Collider& other, bool open, const char* sound) {
  engine::Animator* anim = animator.Get();
  if (other.gameObject().CompareTag("Player")) {
    if (anim != nullptr) anim->SetBool(kOpenBool, open);
    // Outside the animator check, so the avatar is heard even at a door without one.
    SoundMgr::Instance().play_one_shot(sound, false);
  } else if (other.gameObject().name() != "MapCreatorTrigger") {
    // an item slot's trigger area is not someone passing
    if (anim != nullptr) anim->SetBool(kOpenBool, open);
  }
}

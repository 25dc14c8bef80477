/*
 * A contact tagged Player sends the avatar to Target and starts a ride.
 */
#include "world/Transmission.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "world/Role.h"

REGISTER_COMPONENT(Transmission)

void Transmission::OnContactBegin(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // The teleport is requested before Move parents the avatar to the platform.
  if (Role* avatar = Role::Instance.Get()) avatar->TransmissionToTarget(Target);
  if (TheElevator* elevator = theElevator.Get()) elevator->Move();
}

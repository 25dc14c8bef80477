/*
 * Turns each avatar action into a StandInCalls record of the method's name, with its arguments
 * packed in StandInArgs where it has any. The methods change no member, ItemScript included, and
 * need no call order.
 */
#include "world/Role.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(Role)

void Role::SetNav(engine::Ref<engine::Transform> target) { StandInCalls::Record("Role::SetNav", StandInArgs(target)); }

void Role::StopNav(bool isStopAnim) { StandInCalls::Record("Role::StopNav", StandInArgs(isStopAnim)); }

void Role::ChangeTransfrom(engine::Vector3 position, engine::Vector3 rotation) {
  StandInCalls::Record("Role::ChangeTransfrom", StandInArgs(position, rotation));
}

void Role::BackToReset() { StandInCalls::Record("Role::BackToReset"); }

void Role::ShowRole() { StandInCalls::Record("Role::ShowRole"); }

void Role::playFireEnd(engine::Ref<MapCreator> slot) { StandInCalls::Record("Role::playFireEnd", StandInArgs(slot)); }

void Role::playFireFire(engine::Ref<engine::Transform> target) {
  StandInCalls::Record("Role::playFireFire", StandInArgs(target));
}

void Role::ShowSkinEff(const std::string& name) { StandInCalls::Record("Role::ShowSkinEff", StandInArgs(name)); }

void Role::ChangeSkin(const std::string& mesh, std::shared_ptr<engine::Material> material) {
  // The material is recorded only as present or absent, so two different materials with the same
  // mesh name give the same arguments.
  StandInCalls::Record("Role::ChangeSkin", StandInArgs(mesh, material != nullptr));
}

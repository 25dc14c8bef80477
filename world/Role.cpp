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

void Role::TransmissionToTarget(engine::Ref<engine::Transform> target) {
  StandInCalls::Record("Role::TransmissionToTarget", StandInArgs(target));
}

void Role::BackToReset() { StandInCalls::Record("Role::BackToReset"); }

void Role::ShowRole() { StandInCalls::Record("Role::ShowRole"); }

void Role::ShowSkinEff(const std::string& name) { StandInCalls::Record("Role::ShowSkinEff", StandInArgs(name)); }

void Role::ChangeSkin(const std::string& mesh, std::shared_ptr<engine::Material> material) {
  StandInCalls::Record("Role::ChangeSkin", StandInArgs(mesh, material != nullptr));
}

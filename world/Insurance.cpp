/*
 * Puts back whatever touches this collider, choosing the recovery by the object's tag. An avatar
 * is reset through Role, and its position is formatted and written into a log event in two
 * languages. The other tags are handled by the object's own component; an object with another tag,
 * or without that component, is left alone.
 */
#include "world/Insurance.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "characters/AIBase.h"
#include "characters/RoleCtrl.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "online/BuryingPoiMgr.h"
#include "world/Role.h"

REGISTER_COMPONENT(Insurance)

namespace {

/// One decimal, rounded half away from zero, locale independent.
std::string OneDecimal(float value) {
  // Working in whole tenths keeps the sign apart from the digits: -0.26 becomes -3 tenths and
  // prints as "-0.3", while -0.04 rounds to 0 and prints as "0.0".
  const auto tenths = static_cast<std::int64_t>(std::llround(static_cast<double>(value) * 10.0));
  const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
  return (tenths < 0 ? "-" : "") + engine::NumberText::Int(magnitude / 10) + "." +
         engine::NumberText::Int(magnitude % 10);
}

std::string Replaced(std::string text, const std::string& with) {
  // Only the first mark is replaced; a text without one comes back unchanged.
  const std::size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, with);
  return text;
}

}  // namespace

std::string Insurance::PositionText(engine::Vector3 at) {
  return "(" + OneDecimal(at.x) + ", " + OneDecimal(at.y) + ", " + OneDecimal(at.z) + ")";
}

void Insurance::OnContactBegin(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (object.CompareTag("Player")) {
    Role* avatar = Role::Instance.Get();
    if (avatar == nullptr) return;
    avatar->BackToReset();
    const std::string at = PositionText(avatar->transform().position());
    BuryingPoiMgr::SetBuryingPoiMgr(Replaced("角色掉落Pos_{0}", at), Replaced("RoleDownPos_{0}", at));
  } else if (object.CompareTag("Security")) {
    if (auto* guard = object.GetComponent<RoleCtrl>()) guard->BackToBirth();
  } else if (object.CompareTag("student")) {
    if (auto* walker = object.GetComponent<AIBase>()) walker->retrun_start(true);
  }
}

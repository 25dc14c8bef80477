/*
 * Forwards each call to engine::Prefs and settles what an absent key reads as: empty text, the
 * caller's number or -1.
 */
#include "shell/PrefsMgr.h"

#include "engine/Prefs.h"

namespace {

// Through GetFloat a stored -1 looks the same as a key never stored.
constexpr float kAbsentFloat = -1.0f;

}  // namespace

std::string PrefsMgr::GetString(const std::string& key) { return engine::Prefs::GetString(key, ""); }

void PrefsMgr::SetString(const std::string& key, const std::string& value) { engine::Prefs::SetString(key, value); }

int PrefsMgr::GetInt(const std::string& key, int de) { return engine::Prefs::GetInt(key, de); }

void PrefsMgr::SetInt(const std::string& key, int value) { engine::Prefs::SetInt(key, value); }

float PrefsMgr::GetFloat(const std::string& key) { return engine::Prefs::GetFloat(key, kAbsentFloat); }

void PrefsMgr::SetFloat(const std::string& key, float value) { engine::Prefs::SetFloat(key, value); }

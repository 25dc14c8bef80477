/*
 * Checks what the typed preference getters return for a key that is absent, stored, or stored
 * under another type. The tests go through the static PrefsMgr calls on the world the fixture sets
 * up; the check that a read writes nothing asks engine::Prefs directly.
 */
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "support/TestWorld.h"

namespace {

using PrefsMgrTest = TestWorld;

TEST_F(PrefsMgrTest, AbsentKeysGiveTheGameDefaults) {
  EXPECT_EQ(PrefsMgr::GetFloat(PrefsConst::PPConst_buffBtn), -1.0f) << "an absent float reads -1, not 0";
  EXPECT_EQ(PrefsMgr::GetString(PrefsConst::PPConst_RoleID), "");
  EXPECT_EQ(PrefsMgr::GetInt(PrefsConst::PPConst_NoticeCount, 7), 7);
  EXPECT_FALSE(engine::Prefs::HasKey(PrefsConst::PPConst_buffBtn)) << "a read must not write the default";
}

TEST_F(PrefsMgrTest, StoredValuesWinOverDefaultsAndOtherTypesReadAsAbsent) {
  // Zero is stored for both numbers because it differs from the fallbacks -1 and 20, so a getter
  // that took 0 for absent would fail.
  PrefsMgr::SetFloat(PrefsConst::PPConst_buffBtn, 0.0f);
  PrefsMgr::SetInt(PrefsConst::PPConst_Turntable, 0);
  PrefsMgr::SetString(PrefsConst::PPConst_RoleID, "p-42");
  EXPECT_EQ(PrefsMgr::GetFloat(PrefsConst::PPConst_buffBtn), 0.0f) << "a stored 0 must not read as absent";
  EXPECT_EQ(PrefsMgr::GetInt(PrefsConst::PPConst_Turntable, 20), 0);
  EXPECT_EQ(PrefsMgr::GetString(PrefsConst::PPConst_RoleID), "p-42");

  EXPECT_EQ(PrefsMgr::GetFloat(PrefsConst::PPConst_Turntable), -1.0f) << "an int entry read as float";
  EXPECT_EQ(PrefsMgr::GetString(PrefsConst::PPConst_buffBtn), "") << "a float entry read as text";
}

}  // namespace

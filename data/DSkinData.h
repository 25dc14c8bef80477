#pragma once
// One owned skin, kept in "GameData_CurrSkinDic" under its goods id.

#include <string>

#include "engine/Fields.h"

struct DSkinData {
  int SkinId = 0;            ///< goods id
  std::string SkinTemplate;  ///< name of the skin's object template
  std::string SkinMaterial;  ///< material name
  int GoodsPreId = 0;        ///< "goodsPro" row number of its goods effects; 0 for none

  ENGINE_FIELDS(DSkinData, SkinId, SkinTemplate, SkinMaterial, GoodsPreId)
};

#pragma once
// Row of "BulletConfig". The record exists, but nothing requests the table or
// reads it, so it is not among the loaded tables.

#include <string>

#include "engine/Fields.h"

struct BulletConfig {
  std::string id;
  std::string bulletName;
  int killValue = 0;
  int speed = 0;
  int coinCost = 0;

  ENGINE_FIELDS(BulletConfig, id, bulletName, killValue, speed, coinCost)
};

#pragma once
// The kinds of effect that owned goods grant. The "goodsPro" columns type1 and
// type2 hold these numbers; 15 and 18 are not used. How a reader takes a kind:
//   Add      the factor 1 + p / 100 of the summed percent p
//   Sub      the price factor 1 - p / 100
//   presence whether any owned goods grants the kind at all
//   applied  ConfigMgr::CheckGoodsAddData2 acts on it when the goods change

#include <cstdint>

enum class GoodsAddInfo : std::int32_t {
  TotalRevenue = 1,               ///< Add: gold of every scene payout
  RoleMoveSpeed = 2,              ///< Add, applied: the avatar's walking speed
  OfflineRevenue = 3,             ///< Add: offline earnings
  DronesTakeNum = 4,              ///< the percent read as a count: extra cubes a drone carries
  StudentGold = 5,                ///< Sub: price of recruiting a student
  VIPRevenue = 6,                 ///< Add: gold pickups of VIP students and students
  BuildGoldSub = 7,               ///< Sub: build and upgrade prices of items
  ExRevenue = 8,                  ///< Add: extra (decoration) gold of scene payouts
  TeachingRevenue = 9,            ///< Add: main gold of scene payouts
  RoleTakeCube = 10,              ///< Add: cubes the avatar carries
  DronesGold = 11,                ///< Add: gold pickups dropped by drones
  ResearchTime = 12,              ///< Sub: duration of research
  PreStudentGoldFree = 13,        ///< presence: daily free student recruits
  DronesFree = 14,                ///< presence: drones cost nothing
  StudentIntoGold = 16,           ///< presence: students drop gold pickups
  VIPShowTime = 17,               ///< applied: random VIP helicopter visits
  EventSecurity = 19,             ///< applied, presence: the permanent security guard and its buff time
  NOAD = 20,                      ///< summed; nothing reads it
  StudentBuildUpLevelOff = 21,    ///< Sub: build and upgrade prices of student items
  TeacherBuildUpLevelOff = 22,    ///< Sub: lectern build prices and teacher upgrade prices
  TeacherAdvancedCostOff = 23,    ///< Sub: teacher-advancement price
  TeacherAdvancedGetGoldUp = 24,  ///< Add: teacher-advancement gold
  DontCrazy = 25,                 ///< summed; nothing reads it
  BallonOverGoldUp = 26,          ///< Add: reward gold of the balloon mini-game
  StudentMoveSpeedUp = 27,        ///< applied: the students' walking speed
  NOBOSS = 28,                    ///< summed; nothing reads it
  PickUpPowerAdd = 29,            ///< summed; nothing reads it
};

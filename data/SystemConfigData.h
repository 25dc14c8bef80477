#pragma once
// The game's global tuning values that are not table rows: revenue factors,
// timers, guaranteed reward amounts, the floors' start quests and the balloon
// game's base values. Read once at start-up from a JSON object whose member
// names are the field names (matched exactly); a member the text lacks keeps
// the default below. A list in the text replaces the default list whole, with
// the length it has there: nothing pads it back, so readers that index by
// floor must check the length.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Fields.h"

struct SystemConfigData {
  // floors and income
  float AutoAddGoldTime = 5;  ///< seconds between two self-run passes of facilities under the crazy-goods buff
  double InitGold = 50;       ///< money of a new player (no saved progress)
  int DroneGetGoldTime = 60;  ///< seconds between two gold drops of a drone pad
  /// Quest id started on every arrival at floor f = 2..6: element f - 2.
  std::vector<std::string> FloorStartQuest{"87", "158", "211", "263", "321"};
  float ClassroomStarRevenue1 = 1.1f;   ///< payout factor of a classroom with 1 star (none: 1)
  float ClassroomStarRevenue2 = 1.25f;  ///< payout factor with 2 stars
  float ClassroomStarRevenue3 = 1.5f;   ///< payout factor with 3 stars
  float StudyRevenue = 1;               ///< weight of study fittings in the income estimates (not in credited payouts)
  float RestRevenue = 0.8f;             ///< weight of the other used fittings in the estimates
  float DecorateRevenue = 1.2f;         ///< weight of the decorations' extra gold in the estimates
  float ClassroomRevenueTotal = 1;      ///< factor on every amount of scene gold paid into the money
  int OfflineTime = 7200;               ///< not read: the offline earnings cap is fixed elsewhere
  float Energyprobability = 0.12f;      ///< chance 0..1 per facility payout that an energy orb shows

  // reward timers and amounts (amounts in seconds of the income per second)
  int InvestmentCD = 300;                    ///< seconds until the first investor offer when no timer is saved
  int InvestmentRevenue = 600;               ///< investor reward, at least the guaranteed amount
  int RoleLevelUpRevenue = 120;              ///< reward offered on a player level-up
  int ClassStarUpRevenue = 300;              ///< reward of the star-up panel when a classroom gains a star
  std::vector<int> SpecialCDTime{480, 900};  ///< seconds between special events: random, >= element 0, < element 1
  std::vector<int> BossCDTime{900, 1200};    ///< seconds between floor (boss) events, drawn the same way
  /// Least gold that a reward in seconds of income pays, by the highest floor unlocked: element floor - 1.
  std::vector<double> GuaranteedAmount{1000.0, 10000.0, 325000.0, 10000000.0, 325000000.0, 10000000000.0};
  float OfflineRevenue = 0.2f;  ///< share of the income per second that offline time earns

  // balloon game
  int BallonBaseAttack = 125;
  int BallonBaseSkillAttack = 100;
  int BallonEnergyTrough = 120;      ///< energy maximum
  int BallonReleaseConditions = 15;  ///< charge needed before the skill can be released

  ENGINE_FIELDS(SystemConfigData, AutoAddGoldTime, InitGold, DroneGetGoldTime, FloorStartQuest, ClassroomStarRevenue1,
                ClassroomStarRevenue2, ClassroomStarRevenue3, StudyRevenue, RestRevenue, DecorateRevenue,
                ClassroomRevenueTotal, OfflineTime, Energyprobability, InvestmentCD, InvestmentRevenue,
                RoleLevelUpRevenue, ClassStarUpRevenue, SpecialCDTime, BossCDTime, GuaranteedAmount, OfflineRevenue,
                BallonBaseAttack, BallonBaseSkillAttack, BallonEnergyTrough, BallonReleaseConditions)

  // loading

  /// Sets `out` to the defaults, then reads `text` (the JSON object of the file
  /// `fileName`) over them. Malformed text, or a value that is not an object,
  /// logs one error naming the file and the parser's position and leaves the
  /// defaults; returns false then. Members of the wrong type keep their default.
  static bool Load(std::string_view text, std::string_view fileName, SystemConfigData& out);
};

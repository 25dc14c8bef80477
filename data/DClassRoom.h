#pragma once
// Stand-in until the game data is built: no field is used so far.
// The save record of one classroom of a floor.

struct DClassRoom {};

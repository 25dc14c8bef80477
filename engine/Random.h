#pragma once
// The one random source of the game. Seeded; tests may replace it with a
// scripted sequence of uniform values.

#include <cstdint>
#include <vector>

namespace engine {

class Random {
 public:
  /// Integer in [min, max): the upper end is excluded. min when max <= min, drawing nothing.
  static int Range(int min, int max);
  /// Float in [min, max]: both ends included.
  static float Range(float min, float max);
  /// Float in [0, 1], both ends included.
  static float value();

  /// Reseeds the generator; a script, while set, still takes precedence.
  static void Seed(std::uint64_t seed);
  /// From now on every draw takes the next value of `uniforms` (each in [0, 1]) in
  /// order, wrapping around at the end; an empty list returns to the seeded generator.
  /// An int draw is min + floor(u * (max - min)), at most max - 1; a float draw is
  /// min + u * (max - min).
  static void Script(std::vector<double> uniforms);
  /// Back to an unscripted generator with the default seed.
  static void Reset();
};

}  // namespace engine

#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

namespace engine {

namespace {

constexpr std::uint64_t kDefaultSeed = 0x5eed'5c00'1ull;

// The engine's own mapping from raw bits to numbers: the standard distributions
// give different sequences on different standard libraries, mt19937_64 does not.
struct RandomState {
  std::mt19937_64 generator{kDefaultSeed};
  std::vector<double> script;
  std::size_t next = 0;
};

RandomState& state() {
  static RandomState instance;
  return instance;
}

// The next uniform value in [0, 1], both ends included.
double nextUniform() {
  RandomState& s = state();
  if (!s.script.empty()) {
    double u = s.script[s.next];
    s.next = (s.next + 1) % s.script.size();
    // A scripted value outside [0, 1] (or NaN) would break the range promises.
    return std::isnan(u) ? 0.0 : std::clamp(u, 0.0, 1.0);
  }
  // 53 bits over 2^53 - 1, so that both 0 and 1 are reachable.
  constexpr double kScale = 1.0 / 9007199254740991.0;
  return static_cast<double>(s.generator() >> 11) * kScale;
}

}  // namespace

int Random::Range(int min, int max) {
  if (max <= min) return min;
  double u = nextUniform();
  // In 64 bits: max - min overflows int for wide ranges.
  auto span = static_cast<std::int64_t>(max) - min;
  auto offset = static_cast<std::int64_t>(std::floor(u * static_cast<double>(span)));
  offset = std::min(offset, span - 1);
  return static_cast<int>(min + offset);
}

float Random::Range(float min, float max) {
  double u = nextUniform();
  double value = static_cast<double>(min) + u * (static_cast<double>(max) - min);
  // Keeps both ends reachable and never past them after rounding to float.
  auto result = static_cast<float>(value);
  return std::clamp(result, std::min(min, max), std::max(min, max));
}

float Random::value() { return Range(0.0f, 1.0f); }

void Random::Seed(std::uint64_t seed) { state().generator.seed(seed); }

void Random::Script(std::vector<double> uniforms) {
  RandomState& s = state();
  s.script = std::move(uniforms);
  s.next = 0;
}

void Random::Reset() {
  RandomState& s = state();
  s.generator.seed(kDefaultSeed);
  s.script.clear();
  s.next = 0;
}

}  // namespace engine

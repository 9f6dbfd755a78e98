/*
 * Draws uniform integers and floats from a generator that each world creates on first request.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace eng {

Random& Random::Of(World& world) {
  if (auto* r = world.Get<Random>()) return *r;
  return world.Install<Random>(std::random_device{}());
}

int Random::Range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  // The distribution includes both ends, so Range(0, 3) draws 0, 1 or 2.
  return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(dice_);
}

float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(dice_);
}

}  // namespace eng

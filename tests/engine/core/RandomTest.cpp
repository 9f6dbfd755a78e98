/*
 * Tests that a world keeps one random source, that a seed repeats its draws, and that ranges keep
 * their bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace {

TEST(Random, ASeedRepeatsItsDrawsAndRangesHoldTheirBounds) {
  eng::World world;
  eng::Random& dice = eng::Random::Of(world);
  EXPECT_EQ(&dice, &eng::Random::Of(world));
  auto draw = [&] {
    std::vector<int> v;
    for (int i = 0; i < 50; ++i) v.push_back(dice.Range(0, 23));
    return v;
  };
  dice.Seed(42);
  std::vector<int> first = draw();
  dice.Seed(42);
  EXPECT_EQ(draw(), first);
  for (int v : first) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 23);
  }
  for (int i = 0; i < 200; ++i) {
    float f = dice.Range(-1.0f, 0.75f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 0.75f);
  }
  // Whole-number ranges leave out the upper bound, so 5 to 5 is empty; it and the reversed range
  // give back the first argument.
  EXPECT_EQ(dice.Range(5, 5), 5);
  EXPECT_EQ(dice.Range(2.f, 1.f), 2.f);
}

}  // namespace

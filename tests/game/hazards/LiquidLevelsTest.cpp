// The liquid levels played through the pointer: the right order of pins wins, a wrong one
// lets the hazard reach the hero.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/level/Playercontroller.h"
#include "tests/game/hazards/LiquidLevelScene.h"

namespace {

struct Move {
  const char* pin;
  eng::Vec2 direction;
  float waitAfter;  // seconds
};

struct LevelCase {
  const char* level;
  std::vector<Move> wins;
  std::vector<Move> kills;
  bool gas;            // the hazard is a gas cloud rather than drops
  const char* gone;    // what the right order has taken away by the time the hero is sent
};

// Found by gtest, so that a failing case shows its level name instead of raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.level; }

const eng::Vec2 kUp{0, 2}, kRight{2, 0}, kLeft{-2, 0};

class LiquidLevel : public test::LiquidLevelTest, public ::testing::WithParamInterface<LevelCase> {
 protected:
  void Run(const std::vector<Move>& moves) {
    for (const Move& m : moves) {
      Pull(m.pin, m.direction);
      rt->StepSeconds(m.waitAfter);
    }
  }
};

TEST_P(LiquidLevel, RightPinOrderBringsTheHeroToTheExit) {
  Play(GetParam().level);
  ASSERT_FALSE(Playercontroller::Isdead);
  Run(GetParam().wins);
  if (*GetParam().gone) {
    // A destroyed object is not found and a switched-off one is inactive; either counts as gone.
    eng::Object* taken = rt->Find("Levels/" + std::string(GetParam().level) + "/" + GetParam().gone);
    EXPECT_FALSE(taken && taken->activeInHierarchy()) << GetParam().gone;
  }
  // Death ends the wait as well, so a killed hero fails the next check at once instead of after 6
  // s.
  ASSERT_TRUE(rt->StepUntil([] { return Playercontroller::Obj->Stopnow || Playercontroller::Isdead; }, 6));
  EXPECT_TRUE(Playercontroller::Obj->Stopnow) << "the hero reached the exit";
  // Gas kills 0.2 s after its contact, so the hero is watched a little longer for a death that
  // comes after the arrival.
  rt->StepSeconds(2);
  EXPECT_FALSE(Playercontroller::Isdead) << Witness().killer;
  EXPECT_EQ(Witness().firstGasAt, -1);
}

TEST_P(LiquidLevel, WrongPinOrderKillsTheHeroByTheHazard) {
  Play(GetParam().level);
  Run(GetParam().kills);
  ASSERT_TRUE(rt->StepUntil([] { return Playercontroller::Isdead; }, 6));
  EXPECT_FALSE(Playercontroller::Obj->Stopnow);
  if (GetParam().gas) {
    EXPECT_GE(Witness().firstGasAt, 0);
    // A gas death must follow the first particle by the poison delay; a death at the touch itself
    // would give 0 and fail.
    EXPECT_NEAR(Witness().diedAt - Witness().firstGasAt, 0.2f, 0.03f);
  } else {
    EXPECT_TRUE(Witness().killerIsDrop) << "killed by " << Witness().killer;
  }
}

// The last move in each list waits 0 s because the tests do their own waiting for the exit or the
// death. An empty last field skips the check for something taken away. The level names double as
// test-name suffixes, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, LiquidLevel,
    ::testing::Values(
        LevelCase{"LavaPour", {{"DrainPin", kUp, 4}, {"GatePin", kRight, 0}}, {{"GatePin", kRight, 0}}, false, ""},
        LevelCase{"LavaSmoke", {{"DrainPin", kUp, 6}, {"GatePin", kLeft, 0}}, {{"GatePin", kLeft, 0}}, false, "Water"},
        LevelCase{"AcidLevel",
                  {{"DrainPin", kUp, 1}, {"KeyPin", kLeft, 1}, {"DrainPin", kUp, 4}, {"GatePin", kRight, 0}},
                  {{"KeyPin", kLeft, 1}, {"GatePin", kRight, 0}}, false, ""},
        LevelCase{"GasLevel", {{"VentPin", kUp, 4}, {"GatePin", kRight, 0}}, {{"GatePin", kRight, 0}}, true, "GasCloud"}),
    [](const auto& info) { return std::string(info.param.level); });

}  // namespace

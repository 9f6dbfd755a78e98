// The first chapter played as a player plays it: the real level scene, each piece moved through
// the pointer, and the hero's fate left to the physics. Every level has a winning order; from
// the fourth on, a careless order lets the hazard reach the hero.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Runtime.h"
#include "game/core/StoreManager.h"
#include "game/hazards/AngryFishControler.h"
#include "game/hazards/CheckStoneCollision.h"
#include "game/hazards/CrocodileControler.h"
#include "game/hazards/LaserBeam.h"
#include "game/hazards/SharkControler.h"
#include "game/hazards/TreeController.h"
#include "game/level/Levelshandler.h"
#include "game/level/Playercontroller.h"
#include "game/pieces/DragTheObject.h"
#include "game/pieces/DragThePin.h"
#include "game/pieces/MoveThePin.h"
#include "game/pieces/PullAndBackPin.h"
#include "tests/support/GameSession.h"

namespace input = eng::input;

namespace {

enum class Fate { Won, Lava, Gas, Blades, Shark, Fish, Crocodile, Laser, Bomb, Stone, Plant };

const char* Name(Fate f) {
  switch (f) {
    case Fate::Won: return "won";
    case Fate::Lava: return "lava";
    case Fate::Gas: return "gas";
    case Fate::Blades: return "blades";
    case Fate::Shark: return "shark";
    case Fate::Fish: return "angry fish";
    case Fate::Crocodile: return "crocodile";
    case Fate::Laser: return "laser";
    case Fate::Bomb: return "bomb";
    case Fate::Stone: return "stone";
    case Fate::Plant: return "plant";
  }
  return "?";
}

struct Play {
  int level;
  std::vector<std::string> moves;  // pieces under the level's root, in the order moved
  Fate fate;
};

void PrintTo(const Play& p, std::ostream* os) {
  *os << "level " << p.level << ":";
  for (auto& m : p.moves) *os << " " << m;
  *os << " -> " << Name(p.fate);
}

class ChapterPlay : public test::GameSession {
 protected:
  void Load(int level) {
    GameSession::Load(level);
    root_ = "Levels/Level" + std::to_string(level) + "/";
  }
  bool Ended() const { return hero() && (hero()->Stopnow || Playercontroller::Isdead); }

  // Waits until the hero stands and the pieces have done what they were asked, or the level ended.
  void Settle(float seconds) {
    rt().StepUntil([&] { return Ended(); }, seconds);
  }

  void Move(const std::string& name) {
    eng::Object& o = rt().Get(root_ + name);
    eng::Vec3 at = o.position();
    if (auto* pin = o.GetComponent<MoveThePin>()) {
      input::Swipe(rt(), at, at + MoveThePin::Direction(pin->CurrentMoveType) * 2.f);
    } else if (auto* spring = o.GetComponent<PullAndBackPin>()) {
      input::Swipe(rt(), at, at + MoveThePin::Direction(spring->CurrentMoveType) * 2.f);
    } else if (o.GetComponent<DragThePin>()) {
      input::Tap(rt(), at);
    } else if (eng::Object* pipe = o.Find("Pipe"); pipe && pipe->GetComponent<DragTheObject>()) {
      auto* turn = pipe->GetComponent<DragTheObject>();
      eng::Vec3 pivot = pipe->position();
      eng::Vec3 dir = (turn->targetpoint->position() - pivot).Normalized();
      eng::Vec3 from = pivot + pipe->up() * 1.5f;
      input::Press(rt(), from);
      for (int i = 1; i <= 6; ++i) {
        float t = float(i) / 6.f;
        input::Drag(rt(), pivot + ((pipe->up() * (1 - t) + dir * t).Normalized()) * 1.5f);
      }
      input::Release(rt(), pivot + dir * 1.5f);
    } else {
      FAIL() << name << " is no piece a finger moves";
    }
  }

  // What killed the hero: a deadly drop or pool at its side, blades, a bomb, stones, a plant, or gas.
  Fate Killer() {
    if (hero()->burnStarted) return Fate::Gas;
    eng::Vec3 at = hero()->object().position();
    Fate found = Fate::Won;
    for (auto& r : rt().world().roots())
      Visit(*r, [&](eng::Object& o) {
        if (!o.activeInHierarchy()) return;
        float d = eng::Distance(o.position(), at + eng::Vec3{0, 0.75f, 0});
        if (o.tag == "Lava" && d < 2.2f) found = Fate::Lava;
        if (o.tag == "Obstacle" && d < 2.f && found != Fate::Lava) found = Fate::Blades;
        // A plant stands in its pit: only its head reaches the hero.
        if (o.GetComponent<TreeController>() && d < 2.5f) found = Fate::Plant;
        if (o.tag == "Bomb" && d < 2.f) found = Fate::Bomb;
        if (o.tag == "stones" && d < 2.f) found = Fate::Stone;
        // A creature that caught the hero lies on him; a beam that struck him still ends on him.
        if (d < 2.5f && o.GetComponent<SharkControler>()) found = Fate::Shark;
        if (d < 2.5f && o.GetComponent<AngryFishControler>()) found = Fate::Fish;
        if (d < 2.5f && o.GetComponent<CrocodileControler>() && !o.GetComponent<CrocodileControler>()->Isdead)
          found = Fate::Crocodile;
      });
    // A laser leaves no touch: a hero killed by nothing else in a level with a beam met it.
    if (found == Fate::Won)
      for (auto& r : rt().world().roots())
        Visit(*r, [&](eng::Object& o) {
          if (o.activeInHierarchy() && o.GetComponent<LaserBeam>()) found = Fate::Laser;
        });
    return found;
  }

  template <class F>
  void Visit(eng::Object& o, const F& f) {
    f(o);
    for (auto& c : o.children()) Visit(*c, f);
  }

  std::string root_;
};

class Chapter : public ChapterPlay, public ::testing::WithParamInterface<Play> {};

TEST_F(ChapterPlay, TheFirstLevelsHandShowsTheSwipeUntilThePinMoves) {
  Load(1);
  Settle(2.f);
  eng::Object& hand = rt().Get(root_ + "Help/SwipeUp");
  EXPECT_TRUE(hand.activeInHierarchy());
  Move("GatePin");
  rt().StepSeconds(0.7f);
  EXPECT_FALSE(hand.activeInHierarchy());
}

TEST_F(ChapterPlay, TheSecondLevelsFloorPinHoldsUntilItsKeyPinIsOut) {
  Load(2);
  Settle(2.f);
  Move("FloorPin");
  EXPECT_EQ(rt().Get<MoveThePin>(root_ + "FloorPin").Anim->currentState(), "lock");
  Settle(2.f);
  EXPECT_FALSE(hero()->Movetonextpoint);
  Move("KeyPin");
  Settle(1.f);
  Move("FloorPin");
  Settle(8.f);
  EXPECT_TRUE(hero()->Stopnow);
}

TEST_P(Chapter, PlayedThroughThePointerEndsAsThePhysicsDecides) {
  const Play& p = GetParam();
  Load(p.level);
  ASSERT_TRUE(rt().StepUntil([&] { return hero() && hero()->Movetonextpoint; }, 2.f));
  Settle(3.f);
  ASSERT_FALSE(Ended()) << "the level ended before the first move";
  for (const auto& m : p.moves) {
    if (Ended()) break;
    Move(m);
    Settle(5.f);
  }
  Settle(10.f);
  if (p.fate == Fate::Won) {
    EXPECT_TRUE(hero()->Stopnow) << "the hero did not reach the exit";
    EXPECT_FALSE(Playercontroller::Isdead) << "killed by " << Name(Killer());
  } else {
    ASSERT_TRUE(Playercontroller::Isdead) << "the hero survived";
    EXPECT_FALSE(hero()->Stopnow);
    EXPECT_EQ(Name(Killer()), std::string(Name(p.fate)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    FirstChapter, Chapter,
    ::testing::Values(
        Play{1, {"GatePin"}, Fate::Won}, Play{2, {"KeyPin", "FloorPin"}, Fate::Won},
        Play{3, {"GatePin"}, Fate::Won}, Play{3, {"BridgePin", "GatePin"}, Fate::Lava},
        Play{4, {"PlugPin", "GatePin"}, Fate::Won}, Play{4, {"GatePin"}, Fate::Lava},
        Play{5, {"TankPin", "GatePin"}, Fate::Won}, Play{5, {"GatePin"}, Fate::Lava},
        Play{6, {"LidPin", "GatePin"}, Fate::Won}, Play{6, {"GatePin"}, Fate::Lava},
        Play{7, {"FilterPin", "GatePin"}, Fate::Won}, Play{7, {"GatePin"}, Fate::Gas},
        Play{8, {"DoorPin", "DoorPin", "TankPin", "ExitPin"}, Fate::Won},
        Play{8, {"TankPin"}, Fate::Lava}, Play{8, {"DoorPin", "TankPin"}, Fate::Lava},
        Play{9, {"DrainPin", "Trapdoor"}, Fate::Won}, Play{9, {"Trapdoor"}, Fate::Lava},
        Play{10, {"Nozzle", "GatePin"}, Fate::Won}, Play{10, {"GatePin"}, Fate::Gas},
        Play{11, {"StonePin", "GatePin"}, Fate::Won}, Play{11, {"GatePin"}, Fate::Blades},
        Play{12, {"TankPin", "GatePin"}, Fate::Won}, Play{12, {"GatePin"}, Fate::Lava},
        Play{12, {"ShelfPin", "TankPin", "GatePin"}, Fate::Lava},
        Play{13, {"FilterPin", "PlugPin", "GatePin"}, Fate::Won}, Play{13, {"GatePin"}, Fate::Gas},
        Play{13, {"FilterPin", "GatePin"}, Fate::Lava}, Play{13, {"PlugPin", "GatePin"}, Fate::Gas},
        Play{14, {"StonePin", "GatePin"}, Fate::Won}, Play{14, {"GatePin"}, Fate::Lava},
        Play{15, {"VentPin", "DoorPin", "DoorPin", "TankPin", "ExitPin"}, Fate::Won},
        Play{15, {"DoorPin", "DoorPin", "TankPin", "ExitPin"}, Fate::Gas},
        Play{15, {"VentPin", "DoorPin", "TankPin"}, Fate::Lava}),
    [](const auto& info) {
      std::string name = "Level" + std::to_string(info.param.level);
      for (auto& m : info.param.moves) name += m;
      return name + (info.param.fate == Fate::Won ? "Wins" : "Loses");
    });

// The creature and laser levels: each has a way past its hazard and an order that lets the
// hazard reach the hero.
INSTANTIATE_TEST_SUITE_P(
    CreatureLevels, Chapter,
    ::testing::Values(
        Play{16, {"GatePin"}, Fate::Won}, Play{16, {"SharkPin"}, Fate::Shark},
        Play{17, {"GatePin"}, Fate::Won}, Play{17, {"ShieldPin", "GatePin"}, Fate::Laser},
        Play{18, {"GatePin"}, Fate::Won}, Play{18, {"FishPin"}, Fate::Fish},
        Play{19, {"ShieldPin", "GatePin"}, Fate::Won}, Play{19, {"GatePin"}, Fate::Crocodile},
        Play{20, {"GatePin"}, Fate::Won}, Play{20, {"SharkPin"}, Fate::Shark},
        Play{21, {"LavaPin", "GatePin"}, Fate::Won}, Play{21, {"SharkPin"}, Fate::Shark}),
    [](const auto& info) {
      std::string name = "Level" + std::to_string(info.param.level);
      for (auto& m : info.param.moves) name += m;
      return name + (info.param.fate == Fate::Won ? "Wins" : "Loses");
    });

// The bomb, stone, blade, plant, wood and trigger-zone levels: each has a way past its hazards
// and an order that lets one reach the hero.
INSTANTIATE_TEST_SUITE_P(
    HazardLevels, Chapter,
    ::testing::Values(
        Play{22, {"StonePin", "GatePin"}, Fate::Won}, Play{22, {"GatePin"}, Fate::Shark},
        Play{23, {"BombPin", "GatePin"}, Fate::Won}, Play{23, {"TrapPin"}, Fate::Bomb},
        Play{23, {"GatePin"}, Fate::Crocodile},
        Play{24, {"BombPin", "GatePin"}, Fate::Won}, Play{24, {"GatePin"}, Fate::Laser},
        Play{25, {"StonePin", "GatePin"}, Fate::Won}, Play{25, {"TrapPin"}, Fate::Stone},
        Play{25, {"GatePin"}, Fate::Crocodile},
        Play{26, {"StonePin", "GatePin"}, Fate::Won}, Play{26, {"GatePin"}, Fate::Blades},
        Play{26, {"FanPin"}, Fate::Blades},
        Play{27, {"LavaPin", "GatePin"}, Fate::Won}, Play{27, {"GatePin"}, Fate::Plant},
        Play{28, {"BombPin", "GatePin"}, Fate::Won}, Play{28, {"GatePin"}, Fate::Shark},
        Play{29, {"StonePin", "GatePin"}, Fate::Won}, Play{29, {"GatePin"}, Fate::Laser}),
    [](const auto& info) {
      std::string name = "Level" + std::to_string(info.param.level);
      for (auto& m : info.param.moves) name += m;
      return name + (info.param.fate == Fate::Won ? "Wins" : "Loses");
    });

// The finale: chambers of several stretches, each hazard answered by another in its turn, with a
// piece that looks helpful and is not.
INSTANTIATE_TEST_SUITE_P(
    Levels54To60, Chapter,
    ::testing::Values(
        Play{54, {"StonePin", "LavaPin", "GatePin", "Trapdoor"}, Fate::Won},
        Play{54, {"GatePin"}, Fate::Crocodile}, Play{54, {"StonePin", "GatePin", "TrapPin"}, Fate::Stone},
        Play{54, {"TrapPin", "StonePin", "GatePin", "LavaPin", "Trapdoor"}, Fate::Stone},
        Play{54, {"StonePin", "GatePin", "Trapdoor"}, Fate::Plant},
        Play{55, {"BombPin", "StonePin", "GatePin", "DoorPin"}, Fate::Won},
        Play{55, {"GatePin"}, Fate::Shark}, Play{55, {"BombPin", "GatePin", "DoorPin"}, Fate::Laser},
        Play{55, {"BombPin", "StonePin", "GatePin", "LavaPin"}, Fate::Lava},
        Play{55, {"LavaPin", "BombPin", "StonePin", "GatePin"}, Fate::Lava},
        Play{56, {"StonePin", "Trapdoor", "DrainPin", "Hatch"}, Fate::Won}, Play{56, {"Trapdoor"}, Fate::Crocodile},
        Play{56, {"StonePin", "Trapdoor", "Hatch"}, Fate::Lava}, Play{56, {"StonePin", "Trapdoor", "TrapPin"}, Fate::Stone},
        Play{56, {"TrapPin", "StonePin", "Trapdoor", "DrainPin", "Hatch"}, Fate::Stone},
        Play{57, {"Tap", "LavaPin", "GatePin", "DropPin"}, Fate::Won}, Play{57, {"Tap", "GatePin"}, Fate::Fish},
        Play{57, {"LavaPin", "GatePin", "DropPin"}, Fate::Lava}, Play{57, {"FishPin", "GatePin"}, Fate::Fish},
        Play{57, {"Tap", "LavaPin", "GatePin", "FishPin"}, Fate::Lava},
        Play{58, {"PlanterPin", "PoolPin", "GatePin", "StairPin"}, Fate::Won}, Play{58, {"GatePin"}, Fate::Shark},
        Play{58, {"PoolPin", "GatePin", "StairPin"}, Fate::Plant},
        Play{58, {"TrapPin", "PlanterPin", "PoolPin", "GatePin", "StairPin"}, Fate::Stone},
        Play{59, {"DoorPin", "DoorPin", "TankPin", "StonePin", "GatePin"}, Fate::Won},
        Play{59, {"TankPin"}, Fate::Lava}, Play{59, {"DoorPin", "TankPin"}, Fate::Lava},
        Play{59, {"DoorPin", "ShieldPin"}, Fate::Laser}, Play{59, {"ShieldPin", "DoorPin"}, Fate::Laser},
        Play{59, {"DoorPin", "DoorPin", "TankPin", "GatePin"}, Fate::Crocodile},
        Play{60, {"ShieldPin", "ShieldPin", "DoorPin", "DoorPin", "TankPin", "GatePin"}, Fate::Won},
        Play{60, {"DoorPin", "DoorPin", "TankPin", "GatePin"}, Fate::Crocodile},
        Play{60, {"ShieldPin", "DoorPin"}, Fate::Laser}, Play{60, {"DoorPin", "ShieldPin"}, Fate::Laser},
        Play{60, {"ShieldPin", "ShieldPin", "DoorPin", "TankPin"}, Fate::Lava},
        Play{60, {"FishPin", "DoorPin"}, Fate::Fish}),
    [](const auto& info) {
      std::string name = "Level" + std::to_string(info.param.level);
      for (auto& m : info.param.moves) name += m;
      return name + (info.param.fate == Fate::Won ? "Wins" : "Loses");
    });

// A boulder sets off the bomb in the shark's tank: the blast kills the shark and slides the slab
// away from the exit, so the zone on the way out has no shark left to send.
TEST_F(ChapterPlay, ABombSetOffByAStoneKillsTheSharkAndOpensTheWay) {
  Load(22);
  ASSERT_TRUE(rt().StepUntil([&] { return hero() && hero()->Movetonextpoint; }, 2.f));
  Settle(3.f);
  eng::Object& slab = rt().Get(root_ + "Slab");
  const float closed = slab.position().y;
  Move("StonePin");
  Settle(3.f);
  auto& shark = *rt().Get(root_ + "Shark").GetComponent<SharkControler>();
  EXPECT_TRUE(shark.Isdead);
  EXPECT_TRUE(shark.Effect->activeSelf());  // burnt by the blast
  EXPECT_TRUE(rt().Get(root_ + "Bomb/Blast").activeSelf());
  EXPECT_NEAR(slab.position().y, rt().Get(root_ + "SlabUp").position().y, 0.05f);
  EXPECT_GT(slab.position().y - closed, 1.f);
  Move("GatePin");
  Settle(8.f);
  EXPECT_TRUE(hero()->Stopnow);
  EXPECT_FALSE(Playercontroller::Isdead);
}

// Stones let go over the crocodile's pen crush it, and land low enough for the hero to walk over.
TEST_F(ChapterPlay, ACrocodileDiesUnderAStone) {
  Load(25);
  ASSERT_TRUE(rt().StepUntil([&] { return hero() && hero()->Movetonextpoint; }, 2.f));
  Settle(3.f);
  Move("StonePin");
  Settle(3.f);
  auto& croc = *rt().Get(root_ + "Croc").GetComponent<CrocodileControler>();
  EXPECT_TRUE(croc.Isdead);
  EXPECT_TRUE(croc.BloodEffect->activeSelf());
  EXPECT_FALSE(Playercontroller::Isdead);
}

// A stone let down into the laser cuts the beam short and switches it off as a body; resting in
// front of the emitter it shields the way out.
TEST_F(ChapterPlay, AStoneCutsTheLaserShort) {
  Load(29);
  ASSERT_TRUE(rt().StepUntil([&] { return hero() && hero()->Movetonextpoint; }, 2.f));
  Settle(3.f);
  eng::Object& laser = rt().Get(root_ + "LaserGun/Laser");
  Move("StonePin");
  Settle(3.f);
  EXPECT_FLOAT_EQ(laser.localScale().y, CheckStoneCollision::kCutLength);
  EXPECT_FALSE(laser.GetComponent<eng::Collider2D>()->enabled());
  EXPECT_FALSE(rt().Get(root_ + "LaserGun/Laser/Spark").activeSelf());
  EXPECT_TRUE(laser.activeSelf());  // cut, not gone: the stone in front of it shields the hero
}

// Lava poured on a shark burns it where it swims.
TEST_F(ChapterPlay, LavaPouredOnASharkBurnsIt) {
  Load(21);
  ASSERT_TRUE(rt().StepUntil([&] { return hero() && hero()->Movetonextpoint; }, 2.f));
  Settle(3.f);
  Move("LavaPin");
  Settle(4.f);
  auto& shark = *rt().Get(root_ + "Shark").GetComponent<SharkControler>();
  EXPECT_TRUE(shark.Isdead);
  EXPECT_TRUE(shark.Effect->activeSelf());  // the burn
}

// The beam is drawn to the very edge of the pin bar that shields the hero, not to the pin's
// wider touch area.
TEST_F(ChapterPlay, TheShieldedBeamEndsOnThePinsBar) {
  Load(17);
  ASSERT_TRUE(rt().StepUntil([&] { return hero() && hero()->Movetonextpoint; }, 2.f));
  eng::Object& beamObj = rt().Get(root_ + "Laser/Beam");
  auto& beam = *beamObj.GetComponent<LaserBeam>();
  eng::Object& bar = rt().Get(root_ + "ShieldPin/Bar");
  const float barTop = bar.position().y + 0.3f * bar.lossyScale().y;  // the drawn bar is 0.6 high
  const eng::Vec3 from = beamObj.position();
  EXPECT_NEAR(beam.beamLength, from.y - barTop, 1e-3f);
  // What the line renderer draws, in the world, ends there too.
  const auto* line = beamObj.GetComponent<eng::LineRenderer>();
  eng::Vec3 end = beamObj.TransformPoint(line->GetPosition(1));
  EXPECT_NEAR(end.y, barTop, 1e-3f);
  EXPECT_NEAR(end.x, from.x, 1e-3f);
  EXPECT_FALSE(Playercontroller::Isdead);
}

// A laser let through by its shield pin finishes the crocodile in its beam.
TEST_F(ChapterPlay, ALaserFinishesTheCrocodileInItsBeam) {
  Load(19);
  ASSERT_TRUE(rt().StepUntil([&] { return hero() && hero()->Movetonextpoint; }, 2.f));
  Settle(3.f);
  Move("ShieldPin");
  Settle(2.f);
  EXPECT_TRUE(rt().Get(root_ + "Croc").GetComponent<CrocodileControler>()->Isdead);
  EXPECT_FALSE(Playercontroller::Isdead);
}

}  // namespace

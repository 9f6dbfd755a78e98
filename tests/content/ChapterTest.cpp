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
        Play{5, {"TankPin"}, Fate::Won}, Play{5, {"LavaPin"}, Fate::Lava},
        Play{6, {"StonePin", "LidPin", "GatePin"}, Fate::Won}, Play{6, {"StonePin", "GatePin"}, Fate::Lava},
        Play{6, {"GatePin"}, Fate::Lava},
        Play{7, {"FilterPin", "GatePin"}, Fate::Won}, Play{7, {"GatePin"}, Fate::Gas},
        Play{7, {"FilterPin", "AtticPin"}, Fate::Gas},
        Play{8, {"DoorPin", "DoorPin", "TankPin", "ExitPin"}, Fate::Won},
        Play{8, {"TankPin"}, Fate::Lava}, Play{8, {"DoorPin", "TankPin"}, Fate::Lava},
        Play{9, {"WaterPin", "Trapdoor"}, Fate::Won}, Play{9, {"Trapdoor"}, Fate::Lava},
        Play{9, {"GuidePin", "WaterPin", "Trapdoor"}, Fate::Lava},
        Play{10, {"Nozzle", "GatePin"}, Fate::Won}, Play{10, {"GatePin"}, Fate::Gas},
        Play{10, {"Nozzle", "StonePin"}, Fate::Blades},
        Play{11, {"StonePin", "GatePin"}, Fate::Won}, Play{11, {"GatePin"}, Fate::Blades},
        Play{11, {"LavaPin"}, Fate::Lava},
        Play{12, {"TankPin", "ShelfPin", "GatePin"}, Fate::Won}, Play{12, {"GatePin"}, Fate::Lava},
        Play{12, {"TankPin", "GatePin"}, Fate::Lava}, Play{12, {"ShelfPin", "TankPin", "GatePin"}, Fate::Lava},
        Play{12, {"LavaPin"}, Fate::Lava}, Play{12, {"TankPin", "LavaPin"}, Fate::Lava},
        Play{13, {"HatchPin", "HatchPin", "GatePin"}, Fate::Won}, Play{13, {"GatePin"}, Fate::Gas},
        Play{13, {"HatchPin", "GatePin"}, Fate::Lava}, Play{13, {"VentPin", "GatePin"}, Fate::Gas},
        Play{14, {"StonePin", "GatePin"}, Fate::Won}, Play{14, {"GatePin"}, Fate::Lava},
        Play{14, {"ShelfPin"}, Fate::Blades}, Play{14, {"StonePin", "ShelfPin"}, Fate::Blades},
        Play{15, {"BridgePin", "BridgePin", "GatePin"}, Fate::Won}, Play{15, {"GatePin"}, Fate::Gas},
        Play{15, {"LavaPin"}, Fate::Lava}, Play{15, {"BridgePin", "GatePin"}, Fate::Blades}),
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
        Play{16, {"BombPin", "GatePin"}, Fate::Won}, Play{16, {"GatePin"}, Fate::Shark},
        Play{16, {"TrapPin"}, Fate::Bomb}, Play{16, {"BombPin", "TrapPin"}, Fate::Bomb},
        Play{17, {"StonePin", "GatePin"}, Fate::Won}, Play{17, {"GatePin"}, Fate::Laser},
        Play{17, {"ShieldPin"}, Fate::Laser}, Play{17, {"StonePin", "ShieldPin"}, Fate::Laser},
        Play{18, {"BoulderPin", "GatePin"}, Fate::Won}, Play{18, {"GatePin"}, Fate::Fish},
        Play{18, {"FanPin"}, Fate::Blades}, Play{18, {"BoulderPin", "FanPin"}, Fate::Blades},
        Play{19, {"ShieldPin", "GatePin"}, Fate::Won}, Play{19, {"GatePin"}, Fate::Crocodile},
        Play{19, {"TrapPin"}, Fate::Stone}, Play{19, {"ShieldPin", "TrapPin"}, Fate::Stone},
        Play{20, {"BoulderPin", "GatePin"}, Fate::Won}, Play{20, {"GatePin"}, Fate::Shark},
        Play{20, {"TrapPin"}, Fate::Stone}, Play{20, {"BoulderPin", "TrapPin"}, Fate::Stone},
        Play{21, {"LavaPin", "GatePin"}, Fate::Won}, Play{21, {"GatePin"}, Fate::Shark},
        Play{21, {"VentPin", "GatePin"}, Fate::Lava}, Play{21, {"TrapPin"}, Fate::Stone},
        Play{21, {"LavaPin", "TrapPin"}, Fate::Stone}),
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
        Play{22, {"TrapPin"}, Fate::Bomb}, Play{22, {"StonePin", "TrapPin"}, Fate::Bomb},
        Play{23, {"BombPin", "GatePin"}, Fate::Won}, Play{23, {"GatePin"}, Fate::Crocodile},
        Play{23, {"TrapPin", "GatePin"}, Fate::Bomb}, Play{23, {"FanPin"}, Fate::Blades},
        Play{23, {"BombPin", "FanPin"}, Fate::Blades},
        Play{24, {"BombPin", "GatePin"}, Fate::Won}, Play{24, {"GatePin"}, Fate::Laser},
        Play{24, {"TrapPin", "GatePin"}, Fate::Stone}, Play{24, {"FanPin"}, Fate::Blades},
        Play{25, {"StonePin", "GatePin"}, Fate::Won}, Play{25, {"TrapPin"}, Fate::Stone},
        Play{25, {"GatePin"}, Fate::Crocodile},
        Play{26, {"StonePin", "GatePin"}, Fate::Won}, Play{26, {"GatePin"}, Fate::Blades},
        Play{26, {"FanPin"}, Fate::Blades}, Play{26, {"DecoyPin", "GatePin"}, Fate::Blades},
        Play{26, {"StonePin", "DecoyPin", "GatePin"}, Fate::Stone},
        Play{27, {"StonePin", "LavaPin", "GatePin"}, Fate::Won}, Play{27, {"GatePin"}, Fate::Laser},
        Play{27, {"StonePin", "GatePin"}, Fate::Plant},
        Play{27, {"LavaPin", "StonePin", "GatePin"}, Fate::Lava}, Play{27, {"FanPin"}, Fate::Blades},
        Play{28, {"BombPin", "GatePin"}, Fate::Won}, Play{28, {"GatePin"}, Fate::Shark},
        Play{28, {"TrapPin"}, Fate::Stone}, Play{28, {"BombPin", "TrapPin"}, Fate::Stone},
        Play{29, {"StonePin", "CrocPin", "GatePin"}, Fate::Won}, Play{29, {"GatePin"}, Fate::Laser},
        Play{29, {"StonePin", "GatePin"}, Fate::Crocodile}, Play{29, {"TrapPin"}, Fate::Stone},
        Play{29, {"CrocPin", "TrapPin"}, Fate::Stone}),
    [](const auto& info) {
      std::string name = "Level" + std::to_string(info.param.level);
      for (auto& m : info.param.moves) name += m;
      return name + (info.param.fate == Fate::Won ? "Wins" : "Loses");
    });

// The end of the second chapter: a laser by the exit, a crocodile's pen on the way to it and two
// pieces that only hurt the hero, played in the order that wins and in the careless ones.
INSTANTIATE_TEST_SUITE_P(
    Levels16To30, Chapter,
    ::testing::Values(
        Play{30, {"StonePin", "CrocPin", "GatePin"}, Fate::Won}, Play{30, {"GatePin"}, Fate::Laser},
        Play{30, {"StonePin", "GatePin"}, Fate::Crocodile}, Play{30, {"TrapPin"}, Fate::Stone},
        Play{30, {"StonePin", "CrocPin", "TrapPin"}, Fate::Stone},
        Play{30, {"FanPin", "GatePin"}, Fate::Blades}),
    [](const auto& info) {
      std::string name = "Level" + std::to_string(info.param.level);
      for (auto& m : info.param.moves) name += m;
      return name + (info.param.fate == Fate::Won ? "Wins" : "Loses");
    });

// The third chapter's first chambers: two hazards or more each, a way past them, and at
// least two orders that lose for the one that wins (often through a piece that only looks useful).
INSTANTIATE_TEST_SUITE_P(
    Levels31To37, Chapter,
    ::testing::Values(
        Play{31, {"TankPin", "GatePin"}, Fate::Won}, Play{31, {"GatePin"}, Fate::Lava},
        Play{31, {"LavaPin"}, Fate::Lava}, Play{31, {"TankPin", "LavaPin"}, Fate::Lava},
        Play{32, {"ShieldPin", "ShieldPin", "GatePin"}, Fate::Won}, Play{32, {"GatePin"}, Fate::Crocodile},
        Play{32, {"ShieldPin", "GatePin"}, Fate::Laser},
        Play{33, {"CrocPin", "LavaPin", "GatePin"}, Fate::Won},
        Play{33, {"LavaPin", "CrocPin", "GatePin"}, Fate::Won}, Play{33, {"TrapPin"}, Fate::Stone},
        Play{33, {"LavaPin", "GatePin"}, Fate::Crocodile}, Play{33, {"CrocPin", "GatePin"}, Fate::Plant},
        Play{34, {"Nozzle", "Trapdoor"}, Fate::Won}, Play{34, {"Trapdoor"}, Fate::Gas},
        Play{34, {"AcidPin"}, Fate::Lava}, Play{34, {"Nozzle", "AcidPin"}, Fate::Lava},
        Play{35, {"LavaPin", "TankPin", "GatePin"}, Fate::Won}, Play{35, {"TankPin"}, Fate::Fish},
        Play{35, {"LavaPin", "GatePin"}, Fate::Lava}, Play{35, {"DripPin"}, Fate::Lava},
        Play{36, {"BombPin", "StonePin", "DoorPin"}, Fate::Won},
        Play{36, {"StonePin", "BombPin", "DoorPin"}, Fate::Won}, Play{36, {"DoorPin"}, Fate::Blades},
        Play{36, {"BombPin", "DoorPin"}, Fate::Blades}, Play{36, {"StonePin", "DoorPin"}, Fate::Shark},
        Play{36, {"TrapPin"}, Fate::Bomb},
        Play{37, {"AcidPin", "DoorPin"}, Fate::Won}, Play{37, {"DoorPin"}, Fate::Plant},
        Play{37, {"VentPin"}, Fate::Gas}, Play{37, {"Hatch"}, Fate::Lava},
        Play{37, {"AcidPin", "VentPin"}, Fate::Gas}, Play{37, {"AcidPin", "Hatch"}, Fate::Lava}),
    [](const auto& info) {
      std::string name = "Level" + std::to_string(info.param.level);
      for (auto& m : info.param.moves) name += m;
      return name + (info.param.fate == Fate::Won ? "Wins" : "Loses");
    });

// The second half of the third chapter: each chamber sets one hazard on another, and most hold a
// piece that only looks useful.
INSTANTIATE_TEST_SUITE_P(
    Levels38To45, Chapter,
    ::testing::Values(
        Play{38, {"ShieldPin", "AcidPin", "GatePin"}, Fate::Won}, Play{38, {"GatePin"}, Fate::Laser},
        Play{38, {"ShieldPin", "GatePin"}, Fate::Crocodile}, Play{38, {"AcidPin", "GatePin"}, Fate::Lava},
        Play{38, {"TrapPin"}, Fate::Stone},
        Play{39, {"LavaPin", "GatePin", "BombPin", "FloorPin"}, Fate::Won}, Play{39, {"GatePin"}, Fate::Plant},
        Play{39, {"LavaPin", "GatePin", "FloorPin"}, Fate::Crocodile}, Play{39, {"LavaPin", "GatePin", "FanPin"}, Fate::Blades},
        Play{40, {"BombPin", "ButtonPin", "GatePin"}, Fate::Won}, Play{40, {"ButtonPin", "BombPin", "GatePin"}, Fate::Won},
        Play{40, {"ButtonPin", "GatePin"}, Fate::Crocodile}, Play{40, {"BombPin", "GatePin"}, Fate::Blades},
        Play{40, {"TrapPin"}, Fate::Blades},
        Play{41, {"TankPin", "GatePin", "Nozzle", "FloorPin"}, Fate::Won},
        Play{41, {"Nozzle", "TankPin", "GatePin", "FloorPin"}, Fate::Won}, Play{41, {"GatePin"}, Fate::Lava},
        Play{41, {"TankPin", "GatePin", "FloorPin"}, Fate::Gas}, Play{41, {"TrapPin", "TankPin", "GatePin"}, Fate::Lava},
        Play{42, {"BladePin", "ShieldPin", "GatePin", "Trapdoor"}, Fate::Won},
        Play{42, {"GatePin", "ShieldPin", "BladePin", "Trapdoor"}, Fate::Won},
        Play{42, {"GatePin", "Trapdoor"}, Fate::Laser}, Play{42, {"ShieldPin", "GatePin", "Trapdoor"}, Fate::Blades},
        Play{42, {"TrapPin", "GatePin"}, Fate::Stone},
        Play{43, {"AcidPin", "FanPin", "GatePin"}, Fate::Won}, Play{43, {"FanPin", "AcidPin", "GatePin"}, Fate::Won},
        Play{43, {"AcidPin", "GatePin"}, Fate::Shark}, Play{43, {"FanPin", "GatePin"}, Fate::Plant},
        Play{43, {"SharkPin", "AcidPin", "GatePin"}, Fate::Shark},
        Play{43, {"TrapPin", "AcidPin", "FanPin", "GatePin"}, Fate::Lava},
        Play{44, {"LavaPin", "ShieldPin", "ShieldPin", "GatePin"}, Fate::Won}, Play{44, {"GatePin"}, Fate::Fish},
        Play{44, {"LavaPin", "GatePin"}, Fate::Crocodile}, Play{44, {"LavaPin", "ShieldPin", "GatePin"}, Fate::Laser},
        Play{44, {"CrocPin", "LavaPin", "GatePin"}, Fate::Lava},
        Play{45, {"FishPin", "ShieldPin", "TankPin", "Trapdoor"}, Fate::Won},
        Play{45, {"ShieldPin", "TankPin", "Trapdoor"}, Fate::Fish},
        Play{45, {"FishPin", "ShieldPin", "Trapdoor"}, Fate::Lava}, Play{45, {"TrapPin"}, Fate::Stone}),
    [](const auto& info) {
      std::string name = "Level" + std::to_string(info.param.level);
      for (auto& m : info.param.moves) name += m;
      return name + (info.param.fate == Fate::Won ? "Wins" : "Loses");
    });

// The first chambers of the last chapter: one hazard turned on another, orders that matter and
// pins that tempt.
INSTANTIATE_TEST_SUITE_P(
    Levels46To53, Chapter,
    ::testing::Values(
        Play{46, {"LavaPin", "GatePin"}, Fate::Won}, Play{46, {"GatePin"}, Fate::Plant},
        Play{46, {"TrapPin"}, Fate::Lava}, Play{46, {"LavaPin", "TrapPin"}, Fate::Lava},
        Play{47, {"StonePin", "BoulderPin", "GatePin"}, Fate::Won},
        Play{47, {"BoulderPin", "GatePin"}, Fate::Crocodile}, Play{47, {"FanPin"}, Fate::Blades},
        Play{48, {"ShieldPin", "StonePin", "GatePin"}, Fate::Won},
        Play{48, {"ShieldPin", "GatePin"}, Fate::Laser},
        Play{48, {"StonePin", "ShieldPin", "GatePin"}, Fate::Crocodile},
        Play{48, {"GatePin"}, Fate::Crocodile}, Play{48, {"ShieldPin", "BombPin"}, Fate::Bomb},
        Play{49, {"BombPin", "DoorPin", "ExitPin"}, Fate::Won},
        Play{49, {"DoorPin", "ExitPin"}, Fate::Shark},
        Play{49, {"DoorPin", "BombPin", "ExitPin"}, Fate::Shark},
        Play{49, {"BombPin", "DoorPin", "LavaPin"}, Fate::Lava},
        Play{50, {"FloorPin", "DrainPin", "Nozzle", "GatePin"}, Fate::Won},
        Play{50, {"FloorPin", "GatePin"}, Fate::Lava},
        Play{50, {"FloorPin", "DrainPin", "GatePin"}, Fate::Gas}, Play{50, {"TrapPin"}, Fate::Lava},
        Play{51, {"WaterPin", "BombPin", "DoorPin", "ExitPin"}, Fate::Won},
        Play{51, {"DoorPin", "ExitPin"}, Fate::Lava},
        Play{51, {"WaterPin", "DoorPin", "ExitPin"}, Fate::Crocodile}, Play{51, {"LavaPin"}, Fate::Lava},
        Play{52, {"StonePin", "LavaPin", "GatePin"}, Fate::Won},
        Play{52, {"StonePin", "GatePin"}, Fate::Fish}, Play{52, {"LavaPin", "GatePin"}, Fate::Crocodile},
        Play{52, {"FishPin"}, Fate::Fish},
        Play{53, {"TankPin", "VentPin", "GatePin", "ExitPin"}, Fate::Won}, Play{53, {"GatePin"}, Fate::Lava},
        Play{53, {"TankPin", "GatePin", "ExitPin"}, Fate::Gas},
        Play{53, {"StonePin", "TankPin", "VentPin", "GatePin", "ExitPin"}, Fate::Stone}),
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

/*
 * Builds a playable scene as JSON text by joining raw strings, with nothing parsed on the way.
 * Level wraps a level's own pieces in the parts the four share, WrongOrder and Drops write pieces
 * for it, and FixtureChapter sets the results into one scene. Objects refer to each other by path,
 * such as "Levels/OnlyOrder/GatePin", so a renamed level or pin must be renamed in those paths
 * too.
 */
#include "tests/tools/FixtureChapter.h"

namespace test {

namespace {

// `pieces` follows the exit's trailing comma, so it must hold at least one JSON object and must
// not begin with a comma; an empty string would leave the list malformed.
std::string Level(const std::string& name, int colour, const std::string& pieces) {
  std::string at = "Levels/" + name;
  return R"({"name": ")" + name + R"(", "active": false,
    "components": [
      {"type": "LevelData", "PlayerPosi": {"ref": ")" + at + R"(/PlayerPosi"}, "ChangeAcidColor": )" +
         std::to_string(colour) + R"(},
      {"type": "Pointhandler", "Allpoints": [{"ref": ")" + at + R"(/Checkpoint0"}, {"ref": ")" + at +
         R"(/Checkpoint1"}]}],
    "children": [
      {"name": "PlayerPosi", "position": [-3.5, -3]},
      {"name": "Pins", "components": [{"type": "PinContrloller"}]},
      {"prefab": "prefabs/level/WallSand", "name": "Floor", "position": [0, -3.5], "scale": [11, 1]},
      {"prefab": "prefabs/level/Checkpoint", "name": "Checkpoint0",
       "children": [{"name": "W0", "position": [-3.5, -3]}, {"name": "W1", "position": [-1.9, -3]}]},
      {"prefab": "prefabs/level/Checkpoint", "name": "Checkpoint1",
       "children": [{"name": "W0", "position": [-1.9, -3]}, {"name": "W1", "position": [3.4, -3]}]},
      {"prefab": "prefabs/level/Exit", "position": [3.4, -3]},
      )" + pieces + "]}";
}

// Fifteen drops in three rows of five. The 0.42 step is just over a drop's 0.4 width, so none
// overlap at the start, and the middle row is shifted by half a step. Each entry begins with a
// comma, so the result can only follow another piece.
std::string Drops(float x0, float y0) {
  std::string s;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 5; ++col) {
      float x = x0 + 0.42f * float(col) + (row % 2 ? 0.21f : 0.f), y = y0 + 0.42f * float(row);
      s += R"(,{"name": "Drop", "tag": "Lava", "layer": 9, "position": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(],
        "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2},
                       {"type": "LiquidDrop", "radius": 0.2}]})";
    }
  return s;
}

const std::string kGate = R"({"prefab": "prefabs/pieces/Pin", "name": "GatePin", "position": [-0.8, -1.4],
       "rotation": 90, "components": {"MoveThePin": {"CurrentMoveType": 0, "Moveindexvalue": 1, "PlayerAnim": 2}}})";

// Both lava and acid levels come from here and differ just in name and `colour`; the drops keep
// the tag "Lava" in either.
std::string WrongOrder(const std::string& name, int colour) {
  // The lava sits in a cup above the hero's start, on a pin that slides left out of it.
  return Level(name, colour, kGate + R"(,
      {"prefab": "prefabs/level/WallSand", "name": "CupLeft", "position": [-4.9, 1.6], "scale": [0.4, 2.6]},
      {"prefab": "prefabs/level/WallSand", "name": "CupRight", "position": [-2.1, 1.6], "scale": [0.4, 2.6]},
      {"prefab": "prefabs/pieces/Pin", "name": "LavaPin", "position": [-3.5, 0.3],
       "components": {"MoveThePin": {"CurrentMoveType": 2, "Moveindexvalue": 100}}})" +
                                  Drops(-4.35f, 0.8f));
}

}  // namespace

// The order of Alllevels gives the levels their numbers, 1 to 4. Tests also lean on the layout:
// one reads "Levels" as the third object, and another adds objects before the last "]}", which
// must go on closing the object list.
std::string FixtureChapter() {
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 10}]},
    {"name": "Sound", "components": [{"type": "AudioSource"},
      {"type": "SoundManager", "OtherSource": {"ref": "Sound"}, "PinSound": "PinSound"}]},
    {"name": "Levels",
     "components": [{"type": "Levelshandler", "Alllevels": [{"ref": "Levels/OnlyOrder"},
       {"ref": "Levels/WrongOrder"}, {"ref": "Levels/NoWay"}, {"ref": "Levels/WrongOrderAcid"}]}],
     "children": [)" +
         Level("OnlyOrder", 1, kGate + R"(,
      {"prefab": "prefabs/pieces/Pin", "name": "KeyPin", "position": [0.8, 2.2],
       "components": {"MoveThePin": {"CurrentMoveType": 3, "Moveindexvalue": 100,
                                     "Lockthispinref": {"ref": "Levels/OnlyOrder/GatePin"}}}})") +
         "," + WrongOrder("WrongOrder", 1) + "," +
         Level("NoWay", 1, R"(
      {"prefab": "prefabs/level/LavaPool", "position": [0.8, -2.6]},
      {"prefab": "prefabs/pieces/Pin", "name": "TrapPin", "position": [-0.8, -1.4], "rotation": 90,
       "components": {"MoveThePin": {"CurrentMoveType": 0, "Moveindexvalue": 1}}},
      {"prefab": "prefabs/pieces/Pin", "name": "IdlePin", "position": [0.8, 2.2],
       "components": {"MoveThePin": {"CurrentMoveType": 3, "Moveindexvalue": 100}}})") +
         "," + WrongOrder("WrongOrderAcid", 0) + R"(]},
    {"name": "CharacterHandler",
     "components": [{"type": "CharacterHandler", "AllPlayers": [{"asset": "prefabs/heroes/Hero1"}]}]}]})";
}

}  // namespace test

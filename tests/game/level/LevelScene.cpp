/*
 * Writes the small level scene as JSON text, loads it into a runtime and gives tests a way to step
 * it and look inside. Load joins three levels from one template with the camera, HUD and character
 * handler, then runs one frame; LoadAndFinishFirstWalk goes on from there until the hero stands
 * still. The accessors search the current runtime at each call, so they need a loaded scene, and
 * references taken from them end with the next Load.
 */
#include "tests/game/level/LevelScene.h"

#include "engine/audio/Audio.h"
#include "game/core/StoreManager.h"
#include "game/level/Camfollow.h"
#include "game/level/Playercontroller.h"

namespace test {

namespace {

// References are full paths from the scene root, such as Levels/Level1/Points/C0, so the level
// number has to go into each of them. An empty colour leaves the field out, and the component
// keeps its own default.
std::string Level(int n, const std::string& colour) {
  std::string root = "Levels/Level" + std::to_string(n);
  std::string data = R"({"type": "LevelData", "PlayerPosi": {"ref": ")" + root + R"(/Start"})";
  if (!colour.empty()) data += R"(, "ChangeAcidColor": ")" + colour + R"(")";
  data += "}";
  return R"({"name": "Level)" + std::to_string(n) + R"(", "active": false, "components": [)" + data +
         R"(], "children": [
      {"name": "Start", "position": [-1, 0]},
      {"name": "Points", "components": [{"type": "Pointhandler", "Allpoints": [
          {"ref": ")" + root + R"(/Points/C0"}, {"ref": ")" + root + R"(/Points/C1"},
          {"ref": ")" + root + R"(/Points/C2"}]}],
       "children": [
        {"name": "C0", "components": [{"type": "Checkpoint", "Assignspeedtoplayer": 2}],
         "children": [{"name": "W0", "position": [0, 0]}, {"name": "W1", "position": [2, 0]}]},
        {"name": "C1", "components": [{"type": "Checkpoint", "Assignspeedtoplayer": 3,
            "CameraXoffsetvalue": 2, "Cameraorthographicvalue": 8, "Yvalue": 1}],
         "children": [{"name": "W0", "position": [8, 0]}]},
        {"name": "C2", "components": [{"type": "Checkpoint"}],
         "children": [{"name": "W0", "active": false, "position": [0, 5]}]}]}]})";
}

}  // namespace

void LevelTest::SetUp() {
  // The selection is static and outlives the runtime. It is saved here and put back in TearDown so
  // that no test passes its choice on to the next.
  savedSelected_ = StoreManager::Characterselected;
  StoreManager::Characterselected = 1;
}

void LevelTest::TearDown() {
  // The scene goes first, while the selection it ran with still stands.
  rt.reset();
  StoreManager::Characterselected = savedSelected_;
}

void LevelTest::Load(const std::string& more) {
  // Assigning the new runtime alone would construct it while the old one is still alive; the reset
  // makes sure the two never overlap.
  rt.reset();
  rt = std::make_unique<eng::Runtime>();
  std::string scene = R"({"objects": [
    {"name": "SoundManager", "prefab": "prefabs/SoundManager"},
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -20],
     "components": [{"type": "Camera"},
       {"type": "Camfollow", "Thiscamera": {"ref": "Camera"}, "Watercamera": {"ref": "Camera/Water"},
        "Meshforlavaparticle": {"ref": "Camera/Liquid"}, "Lavasmokemat": "lava", "AcidMat": "acid",
        "Water": "water", "CelebrationEffect": {"ref": "Camera/Celebration"},
        "Cameraorthographicsizevalue": 10}],
     "children": [{"name": "Water", "components": [{"type": "Camera"}]},
                  {"name": "Liquid", "components": [{"type": "MeshRenderer"}]},
                  {"name": "Celebration"}]},
    {"name": "HUD", "components": [{"type": "IngameUIhandler"}]},
    {"name": "Levels", "components": [{"type": "Levelshandler", "Alllevels": [
        {"ref": "Levels/Level1"}, {"ref": "Levels/Level2"}, {"ref": "Levels/Level3"}]}],
     "children": [)" + Level(1, "geen") + "," + Level(2, "") + "," + Level(3, "water") + R"(]},
    {"name": "Characters", "components": [{"type": "CharacterHandler", "AllPlayers": [
        {"asset": "prefabs/heroes/Hero1"}, {"asset": "prefabs/heroes/Hero2"}]}]})";
  // The object list is still open here and is closed in the next line. `more` must be JSON objects
  // parted by commas, with no comma before the first or after the last.
  if (!more.empty()) scene += ",\n" + more;
  rt->LoadSceneJson(scene + "]}");
  rt->Step(1, 0.02f);
}

void LevelTest::LoadAndFinishFirstWalk(const std::string& more) {
  Load(more);
  // The order of the two waits matters: Movetonextpoint is also false before the walk begins, so
  // waiting for it alone would end at once. The walk from x = 0 to x = 2 at speed 2 takes about 1
  // s, inside the limit of 3.
  ASSERT_TRUE(rt->StepUntil(
      [] { return Playercontroller::Obj && Playercontroller::Obj->Nextpoint; }, 2, 0.02f));
  ASSERT_TRUE(rt->StepUntil([] { return !Playercontroller::Obj->Movetonextpoint; }, 3, 0.02f));
}

Playercontroller& LevelTest::Hero() {
  // The hero is spawned some frames after the load, so an early call throws and fails the test
  // with a clear message instead of following a null pointer.
  if (!Playercontroller::Obj) throw std::logic_error("no hero in the level");
  return *Playercontroller::Obj;
}

Camfollow& LevelTest::Cam() { return rt->Get<Camfollow>("Camera"); }

eng::AudioSource& LevelTest::Voice() { return rt->Get<eng::AudioSource>("SoundManager/Voice"); }

int LevelTest::VoicePlays(const std::string& clip) {
  auto* rec = eng::AudioService::Of(rt->world())->recording();
  int n = 0;
  // Filtering by the voice's own id keeps the same clip played by another source out of the count.
  for (const auto& call : rec->CallsOf(eng::AudioCallKind::Play, Voice().id()))
    if (call.clip == clip) ++n;
  return n;
}

}  // namespace test

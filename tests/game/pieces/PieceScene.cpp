/*
 * Builds the common stage for the piece tests and answers what happened on it. A test passes its
 * own objects as JSON to Load, which joins them to the fixed stage, starts the scene and runs one
 * frame; afterwards the query methods read the audio recording, the hero and the point handler.
 * The level number is static, so it is saved before each test and restored after it.
 */
#include "tests/game/pieces/PieceScene.h"

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "game/level/Levelshandler.h"
#include "game/level/Playercontroller.h"
#include "game/level/Pointhandler.h"

namespace test {

std::string PieceScene(const std::string& objects) {
  std::string scene = R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 10}]},
    {"name": "Sound", "components": [{"type": "AudioSource"},
      {"type": "SoundManager", "OtherSource": {"ref": "Sound"}, "PinSound": "PinSound"}]},
    {"name": "Pins", "components": [{"type": "PinContrloller"}]},
    {"name": "Points", "components": [{"type": "Pointhandler", "Allpoints": [
        {"ref": "Points/C0"}, {"ref": "Points/C1"}, {"ref": "Points/C2"}, {"ref": "Points/C3"}]}],
     "children": [
      {"name": "C0", "components": [{"type": "Checkpoint"}], "children": [{"name": "W", "position": [-4, -8]}]},
      {"name": "C1", "components": [{"type": "Checkpoint"}], "children": [{"name": "W", "position": [-2, -8]}]},
      {"name": "C2", "components": [{"type": "Checkpoint"}], "children": [{"name": "W", "position": [0, -8]}]},
      {"name": "C3", "components": [{"type": "Checkpoint"}], "children": [{"name": "W", "position": [2, -8]}]}]},
    {"name": "Hero", "tag": "Player", "position": [-4, -8], "components": [{"type": "Playercontroller"}]})";
  // The comma is added here, so `objects` must not begin with one; an empty string leaves just the
  // stage.
  if (!objects.empty()) scene += ",\n" + objects;
  return scene + "]}";
}

void PieceTest::SetUp() {
  savedLevel_ = Levelshandler::Levelnumber;
  SetLevel(2);
}

void PieceTest::TearDown() {
  Levelshandler::Levelnumber = savedLevel_;
}

void PieceTest::SetLevel(int level) { Levelshandler::Levelnumber = level; }

void PieceTest::Load(const std::string& objects) {
  rt.LoadSceneJson(PieceScene(objects));
  // Drops whatever was recorded while loading, so PinSounds counts from zero for each Load. Sounds
  // made in the first frame below still count.
  if (auto* rec = eng::AudioService::Of(rt.world())->recording()) rec->Clear();
  rt.Step();
}

int PieceTest::PinSounds() {
  auto* rec = eng::AudioService::Of(rt.world())->recording();
  // Without a recording there is nothing to count; -1 makes a test that expects 0 sounds fail
  // instead of passing by accident.
  if (!rec) return -1;
  int n = 0;
  for (const auto& call : rec->calls())
    if (call.kind == eng::AudioCallKind::Play && call.clip == "PinSound") ++n;
  return n;
}

std::string PieceTest::HeroSentTo() {
  auto& hero = rt.Get<Playercontroller>("Hero");
  return hero.Nextpoint ? hero.Nextpoint->name : "";
}

int PieceTest::WalksStarted() { return rt.Get<Pointhandler>("Points").Currentindexvalue; }

}  // namespace test

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/InMemoryPrefs.h"

class Playercontroller;
class Camfollow;

namespace test {

// The level scene in small: sound manager, level camera with its second camera, liquid mesh and
// celebration effect, the HUD, three levels (acid, lava, water) of one layout, and the character
// handler with the game's first two heroes.
//
// Layout of every level: start marker at (-1, 0); checkpoint C0 (speed 2) walks (0, 0) then
// (2, 0); C1 (speed 3, camera x offset 2, size 8, y offset 1) walks to (8, 0); C2's only
// waypoint is inactive. The heroes' trigger box spans 0.15 to 1.35 above their feet. The jumps
// to the start marker and to the first waypoint stay short: a kinematic body moved further
// than 2 units in one step is pulled back by the physics world today.
class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the scene (a fresh runtime each time) with `more` objects after the level's own.
  void Load(const std::string& more = "");
  // Loads and runs until the hero has finished its first walk, standing at (2, 0).
  void LoadAndFinishFirstWalk(const std::string& more = "");
  void StoreLevel(int level) { store->SetInt("LEVELSUNLOCK", level); }

  Playercontroller& Hero();
  Camfollow& Cam();
  eng::Object& Get(const std::string& path) { return rt->Get(path); }
  // One frame holding exactly one physics step.
  void Steps(int n = 1) { rt->Step(n, 0.02f); }
  void Run(float seconds) { rt->StepSeconds(seconds, 0.02f); }

  eng::AudioSource& Voice();
  // How often the hero's voice started `clip`.
  int VoicePlays(const std::string& clip);
  int Vibrations() const { return int(platform.vibration.Calls().size()); }

  test::InMemoryPrefs store;
  eng::StandInServices platform;
  std::unique_ptr<eng::Runtime> rt;

 private:
  int savedSelected_ = -1;
};

}  // namespace test

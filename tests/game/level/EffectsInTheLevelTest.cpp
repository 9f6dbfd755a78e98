/*
 * Checks two effects in a running level scene: a trigger zone that makes the passing hero cheer,
 * and a tuning object that passes its settings to the blur on the level camera.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "game/hazards/BlurController.h"
#include "game/hazards/HeroLink.h"
#include "game/level/Camfollow.h"
#include "tests/game/level/LevelScene.h"

namespace {

using test::LevelTest;

// A reaction zone on the first walk, between (0, 0) and (2, 0).
const char* kZone = R"({"name": "Cheer", "position": [1, 0.75], "components": [
  {"type": "BoxCollider2D", "isTrigger": true, "size": [0.5, 1.5]}, {"type": "SetPlayerAnimation", "PlayerAnim": 3}]})";

// The zone spans x from 0.75 to 1.25, inside the walk from 0 to 2; its collider is off afterwards,
// so a second pass cannot trigger it.
TEST_F(LevelTest, TheHeroWalkingThroughAReactionZoneCheersOnce) {
  LoadAndFinishFirstWalk(kZone);
  Run(1);
  EXPECT_EQ(VoicePlays("Happy2"), 1) << "the finish cheer's voice";
  EXPECT_FALSE(Get("Cheer").GetComponent<eng::Collider2D>()->enabled());
}

TEST_F(LevelTest, ALevelTunesTheBlurOfTheLevelCamera) {
  Load(R"({"name": "Tune", "active": false, "components": [{"type": "SetParticleOutLine", "SetOutLine": 1.2, "iterations": 5}]})");
  ASSERT_EQ(hazards::LevelCamera(), Cam().Thiscamera.get());
  // The camera carries a blur when the level's tuning starts.
  auto* blur = Get("Camera").AddComponent<BlurController>();
  Get("Tune").SetActive(true);
  Steps(2);
  EXPECT_EQ(blur->blurSpread, 1.2f);
  EXPECT_EQ(blur->iterations, 5);
}

}  // namespace

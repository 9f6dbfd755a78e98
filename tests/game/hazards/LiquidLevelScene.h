#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/InMemoryPrefs.h"

namespace test {

// The level scene in small around one level file: sound manager, the level camera with its
// liquid layer, the level handler holding only that level, and the character handler with the
// first hero. The hero is spawned and walks its first checkpoint as in the game.
std::string LiquidLevelScene(const std::string& level);

// On the hero: what touched it last before it died, and when it died.
class DeathWitness : public eng::Component {
 public:
  std::string killer;        // the object whose contact or particle came just before the death
  bool killerIsDrop = false;  // that object was a physics drop (a body with a liquid drop)
  float diedAt = -1;
  float firstGasAt = -1;

  void TriggerEnter(eng::Collider2D& other) override;
  void ParticleCollision(eng::Object& other) override;

 protected:
  void AfterFrame() override;
  void PhysicsStep() override;

 private:
  void Note(eng::Object& other);
  std::string last_;
  bool lastIsDrop_ = false;
};

class LiquidLevelTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the level and runs until the hero stands at the end of its first walk and the
  // camera has settled on the level.
  void Play(const std::string& level);
  // Swipes the pin of the level by its name, from its middle along `direction`.
  void Pull(const std::string& pin, eng::Vec2 direction);
  eng::Object& Level() { return rt->Get("Levels/" + level_); }
  eng::Object& InLevel(const std::string& path) { return rt->Get("Levels/" + level_ + "/" + path); }
  // Drops of that tag still in play.
  int Drops(const std::string& tag);
  DeathWitness& Witness() { return *witness_; }

  test::InMemoryPrefs store;
  eng::StandInServices platform;
  std::unique_ptr<eng::Runtime> rt;

 private:
  std::string level_;
  DeathWitness* witness_ = nullptr;
  int savedSelected_ = -1;
};

}  // namespace test

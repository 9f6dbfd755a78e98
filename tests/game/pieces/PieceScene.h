#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "tests/support/InMemoryPrefs.h"

namespace test {

// A level stage for the pieces: a camera showing 20 units top to bottom (world (0, 0) is
// screen (540, 960), one unit is 96 pixels), the sound manager, the pin registry and a hero
// with four checkpoints C0 to C3, each of one waypoint.
std::string PieceScene(const std::string& objects);

class PieceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Load(const std::string& objects);
  // How often the pin sound has been started.
  int PinSounds();
  // The checkpoint the hero was last sent to, or "" while it has not been sent.
  std::string HeroSentTo();
  int WalksStarted();
  void SetLevel(int level);

  eng::Runtime rt;
  test::InMemoryPrefs prefs;

 private:
  int savedLevel_ = 1;
};

}  // namespace test

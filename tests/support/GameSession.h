#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/core/StoreManager.h"
#include "game/level/Playercontroller.h"
#include "tests/support/InMemoryPrefs.h"

namespace test {

// The real level scene "Game" at a chosen level, with the first hero, progress kept in memory
// and stand-ins for the platform services.
class GameSession : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreManager::Characterselected = 1;
  }
  void TearDown() override {
    rt_.reset();
  }

  void Load(int level) {
    store_->SetInt(StoreManager::LEVELS_UNLOCK, level);
    rt_ = std::make_unique<eng::Runtime>();
    rt_->LoadScene("Game");
  }

  eng::Runtime& rt() { return *rt_; }
  Playercontroller* hero() const { return Playercontroller::Obj.get(); }

  test::InMemoryPrefs store_;
  eng::StandInServices services_;
  std::unique_ptr<eng::Runtime> rt_;
};

}  // namespace test

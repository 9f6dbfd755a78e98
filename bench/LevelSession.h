#pragma once

#include <memory>

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "game/core/StoreManager.h"

namespace bench {

// What a level benchmark plays in: an in-memory store that opens the level asked with the first
// hero, and stand-ins for every platform service.
struct LevelSession {
  std::unique_ptr<eng::Prefs> store = eng::Prefs::OpenInMemory();
  eng::ScopedPrefs usingStore{*store};
  eng::StandInServices services;
  explicit LevelSession(int level) {
    store->SetInt(StoreManager::LEVELS_UNLOCK, level);
    StoreManager::Characterselected = 1;
  }
};

}  // namespace bench

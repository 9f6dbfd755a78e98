/*
 * Swaps global play state for one object's lifetime.
 */
#include "tools/levelcheck/PlayStage.h"

#include "game/core/StoreManager.h"

namespace levelcheck {

// The old selection is saved here, before the body overwrites it.
PlayStage::PlayStage(int level)
    : store_(eng::Prefs::OpenInMemory()), usingStore_(*store_), character_(StoreManager::Characterselected) {
  store_->SetInt(StoreManager::LEVELS_UNLOCK, level);
  StoreManager::Characterselected = 1;
}

// Overlapping stages must end in reverse order, as each restores the selection it found.
PlayStage::~PlayStage() {
  StoreManager::Characterselected = character_;
}

}  // namespace levelcheck

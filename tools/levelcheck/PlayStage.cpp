#include "tools/levelcheck/PlayStage.h"

#include "game/core/StoreManager.h"

namespace levelcheck {

PlayStage::PlayStage(int level)
    : previous_(&eng::prefs()), store_(eng::Prefs::OpenInMemory()), character_(StoreManager::Characterselected) {
  eng::SetCurrentPrefs(store_.get());
  store_->SetInt(StoreManager::LEVELS_UNLOCK, level);
  StoreManager::Characterselected = 1;
}

PlayStage::~PlayStage() {
  StoreManager::Characterselected = character_;
  eng::SetCurrentPrefs(previous_);
}

}  // namespace levelcheck

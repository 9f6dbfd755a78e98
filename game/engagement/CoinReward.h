#pragma once

#include "game/session/AdManager.h"

// Pays an engagement reward (the welcome gift, a reminder's gift) through the session's reward
// operation, whose coin claim popup thanks the player; credited directly where there is none.
void GrantCoinReward(int coins, AdManager::RewardDescType desc, AdManager::RewardType type);

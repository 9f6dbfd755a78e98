#pragma once

#include "game/session/AdManager.h"

// Pays an engagement reward (the welcome gift, a reminder's gift). The coin claim popup that
// thanks the player for a reward is not part of the game yet, so the coins are only credited.
void GrantCoinReward(int coins, AdManager::RewardDescType desc, AdManager::RewardType type);

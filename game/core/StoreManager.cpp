/*
 * Keeps the wallet, the character roster and the level count in the preferences, reading them
 * afresh at each call. Coin changes take the balance from GET_COINS and write the result back
 * through SET_COINS. The roster is one string of '0' and '1', in which character n sits at
 * position n - 1.
 */
#include "game/core/StoreManager.h"

#include <climits>

#include "engine/prefs/Prefs.h"

const std::array<std::string, 15> StoreManager::BikeUnlock = {
    "Bike1", "Bike2",  "Bike3",  "Bike4",  "Bike5",  "Bike6",  "Bike7", "Bike8",
    "Bike9", "Bike10", "Bike11", "Bike12", "Bike13", "Bike14", "Bike15"};

void StoreManager::init() {
  if (!eng::prefs().HasKey(KEY_COINS)) eng::prefs().SetInt(KEY_COINS, 0);
}

int StoreManager::GET_COINS() {
  init();
  return eng::prefs().GetInt(KEY_COINS, 0);
}

void StoreManager::SET_COINS(int coins) { eng::prefs().SetInt(KEY_COINS, coins); }

void StoreManager::ADDCOINS(int coins) {
  // A balance that wrapped past the largest int would turn into a debt; it stops at the top.
  long long sum = static_cast<long long>(GET_COINS()) + coins;
  SET_COINS(sum > INT_MAX ? INT_MAX : static_cast<int>(sum));
}

// Pays only when the balance covers the whole cost: with 5000 coins a cost of 5000 leaves 0, while
// 5001 returns false and writes nothing.
bool StoreManager::CHECK_AND_DEDUCTCOINS(int cost) {
  int balance = GET_COINS();
  if (balance < cost) return false;
  SET_COINS(balance - cost);
  return true;
}

std::string StoreManager::Getcharacterstring() {
  return eng::prefs().GetString(Characterstatus, kDefaultCharacterStatus);
}

bool StoreManager::GetcharacterStatus(int index) {
  std::string s = Getcharacterstring();
  return index >= 1 && index <= int(s.size()) && s[index - 1] == '1';
}

void StoreManager::Unlockcharacter(int index) {
  if (index < 1) return;
  std::string s = Getcharacterstring();
  // A shorter string (edited or from an older build) is padded rather than written past its end.
  if (int(s.size()) < index) s.resize(index, '0');
  s[index - 1] = '1';
  eng::prefs().SetString(Characterstatus, s);
}

// The search starts from 1, so a string without any '1' still gives character 1. Gaps don't
// matter: "101000" gives 3.
int StoreManager::Gethighestcharacterunlocked() {
  std::string s = Getcharacterstring();
  int highest = 1;
  for (int i = 0; i < int(s.size()); ++i)
    if (s[i] == '1') highest = i + 1;
  return highest;
}

int StoreManager::Totallevelsunlocked() { return eng::prefs().GetInt(LEVELS_UNLOCK, 1); }

void StoreManager::SetTotallevelsunlocked(int level) { eng::prefs().SetInt(LEVELS_UNLOCK, level); }

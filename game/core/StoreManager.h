#pragma once

#include <array>
#include <string>

// The player's saved progress and wallet: key names and the operations every page uses.
class StoreManager {
 public:
  static inline const std::string KEY_COINS = "STORECOINS";
  static inline const std::string LEVELS_UNLOCK = "LEVELSUNLOCK";
  static inline const std::string KEYS = "GameKeys";
  static inline const std::string ISPLAYING_SOUND = "IsPlayingSound";
  static inline const std::array<int, 15> BikeCost = {
      0, 5000, 10000, 15000, 25000, 35000, 45000, 60000, 75000, 850000, 1000000, 1150000,
      1250000, 1350000, 1500000};
  static const std::array<std::string, 15> BikeUnlock;
  // 1-based; -1 until a roster page picks one. Held in memory only.
  static inline int Characterselected = -1;
  static inline const std::string Characterstatus = "Characterstatus";
  static inline const std::string kDefaultCharacterStatus = "100000000000000";

  static void init();
  static int GET_COINS();
  static void SET_COINS(int coins);
  static void ADDCOINS(int coins);
  static bool CHECK_AND_DEDUCTCOINS(int cost);

  static std::string Getcharacterstring();
  static bool GetcharacterStatus(int index);
  static void Unlockcharacter(int index);
  static int Gethighestcharacterunlocked();

  static int Totallevelsunlocked();
  static void SetTotallevelsunlocked(int level);
};

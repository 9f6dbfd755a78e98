/*
 * Checks coins and character unlocks through StoreManager's static functions, whose results are
 * read back from the preferences store. The fixture is built anew for each test, so each one
 * begins as a fresh install.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/Prefs.h"
#include "game/core/StoreManager.h"
#include "tests/support/InMemoryPrefs.h"

namespace {

class Wallet : public ::testing::Test {
 protected:
  test::InMemoryPrefs store;
};

TEST_F(Wallet, FreshInstallShowsZeroAndStoresItOnTheFirstRead) {
  EXPECT_FALSE(store->HasKey("STORECOINS"));
  EXPECT_EQ(StoreManager::GET_COINS(), 0);
  EXPECT_TRUE(store->HasKey("STORECOINS"));
  EXPECT_EQ(StoreManager::Totallevelsunlocked(), 1);
  // The two defaults differ: reading the coins stores the 0, while reading the levels answers 1
  // and stores nothing.
  EXPECT_FALSE(store->HasKey("LEVELSUNLOCK"));
}

TEST_F(Wallet, CheckAndDeductAtTheBalanceAndOneAbove) {
  StoreManager::SET_COINS(500);
  EXPECT_FALSE(StoreManager::CHECK_AND_DEDUCTCOINS(501));
  EXPECT_EQ(StoreManager::GET_COINS(), 500);
  EXPECT_TRUE(StoreManager::CHECK_AND_DEDUCTCOINS(500));
  EXPECT_EQ(StoreManager::GET_COINS(), 0);
}

TEST_F(Wallet, AddingPastTheLargestBalanceStopsThere) {
  StoreManager::SET_COINS(INT_MAX - 100);
  // Only 100 fit below the limit, so a plain sum would overflow the int.
  StoreManager::ADDCOINS(1000);
  EXPECT_EQ(StoreManager::GET_COINS(), INT_MAX);
}

TEST_F(Wallet, HighestUnlockedCharacterScan) {
  struct Case {
    const char* status;
    int highest;
  };
  // The result is the position, counted from 1, of the last '1': "101..." gives 3 although 2 is
  // locked. With no '1' at all the answer is still 1.
  for (Case c : {Case{"100000000000000", 1}, Case{"101000000000000", 3}, Case{"000000000000000", 1},
                 Case{"111111111111111", 15}}) {
    store->SetString("Characterstatus", c.status);
    EXPECT_EQ(StoreManager::Gethighestcharacterunlocked(), c.highest) << c.status;
  }
}

TEST_F(Wallet, UnlockingWritesTheWholeStatusString) {
  EXPECT_EQ(StoreManager::Getcharacterstring(), "100000000000000");
  StoreManager::Unlockcharacter(15);
  EXPECT_EQ(store->GetString("Characterstatus"), "100000000000001");
  EXPECT_TRUE(StoreManager::GetcharacterStatus(15));
  EXPECT_FALSE(StoreManager::GetcharacterStatus(2));
  store->SetString("Characterstatus", "1");  // damaged: too short
  StoreManager::Unlockcharacter(3);
  // The gap before position 3 is filled with '0', and the string is not padded out to fifteen.
  EXPECT_EQ(store->GetString("Characterstatus"), "101");
}

}  // namespace

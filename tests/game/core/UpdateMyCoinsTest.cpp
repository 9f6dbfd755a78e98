/*
 * Checks the label that shows the coin balance, both when it is set at once and when it counts up
 * through a tween. Load steps once so that the labels have started and written the stored balance;
 * after that the tests call the update methods themselves and read the text back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/StoreManager.h"
#include "game/core/UpdateMyCoins.h"
#include "tests/support/InMemoryPrefs.h"

namespace {

class CoinLabel : public ::testing::Test {
 protected:

  void Load() {
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Coins", "components": [{"type": "Text"},
          {"type": "UpdateMyCoins", "CoinsTxt": {"ref": "Canvas/Coins"}}]},
        {"name": "Bare", "components": [{"type": "UpdateMyCoins"}]}]}]})");
    rt.Step();
  }
  std::string Shown() { return rt.Get<eng::Text>("Canvas/Coins").text; }

  test::InMemoryPrefs store;
  eng::Runtime rt;
};

TEST_F(CoinLabel, ShowsTheBalanceWhenItStartsAndAFreshStoreAsZero) {
  Load();
  EXPECT_EQ(Shown(), "0");
  // The fallback of -1 tells a stored zero from a missing key, so this proves that showing the
  // balance also wrote it.
  EXPECT_EQ(store->GetInt("STORECOINS", -1), 0);
  StoreManager::SET_COINS(12345);
  rt.Get<UpdateMyCoins>("Canvas/Coins").UpdateCoins();
  EXPECT_EQ(Shown(), "12345");
  // The label created last is the one other pages reach; one without a text does nothing.
  ASSERT_TRUE(UpdateMyCoins::Obj);
  EXPECT_EQ(&UpdateMyCoins::Obj->object(), &rt.Get("Canvas/Bare"));
  UpdateMyCoins::Obj->UpdateCoins();
  UpdateMyCoins::Obj->OnUpdateProcess(7);
}

TEST_F(CoinLabel, CountUpStartsFromZeroAfterHalfASecondAndEndsOnTheValue) {
  // INT_MAX is there to catch a count that overflows or loses its exact end value on the way up.
  for (int value : {2500, INT_MAX}) {
    Load();
    auto& label = rt.Get<UpdateMyCoins>("Canvas/Coins");
    label.OnUpdateProcess(0);
    label.UpdateCoinsWithTween(value);
    // The count waits 0.5 s and then runs for 1 s: at 0.45 s it still shows 0, at 1 s it is
    // halfway, and at 1.55 s it has ended. For 2500 the halfway text must lie between 1000 and
    // 1500.
    rt.StepSeconds(0.45f);
    EXPECT_EQ(Shown(), "0") << value;
    rt.StepSeconds(0.55f);  // halfway through the count
    long long mid = std::stoll(Shown());
    EXPECT_GT(mid, value * 0.4) << value;
    EXPECT_LT(mid, value * 0.6) << value;
    rt.StepSeconds(0.55f);
    EXPECT_EQ(Shown(), std::to_string(value));
  }
}

}  // namespace

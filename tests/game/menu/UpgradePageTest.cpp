/*
 * Tests the roster page, both in the shipped menu scene and in a small scene with three items.
 * Opening the page fills in missing lock states under the keys Bike1, Bike2 and so on; paging then
 * moves Index through the items and updates the play button's caption to PLAY or a price. Stored
 * states are respected, and only an unlocked item lets the play button lead to level selection.
 * The preferences must be made current before the scene loads and released after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/UpgradePage.h"

namespace {

// The menu scene as shipped, with its roster page of fifteen heroes.
class MenuRoster : public ::testing::Test {
 protected:
  // SetCurrentPrefs is given a raw pointer while the fixture keeps ownership, so TearDown clears
  // it before the store is destroyed.
  void SetUp() override { eng::SetCurrentPrefs(store.get()); }
  void TearDown() override { eng::SetCurrentPrefs(nullptr); }

  void Load() {
    rt.LoadScene("Menu");
    rt.Step();
  }
  void Press(const std::string& path) { rt.Get<eng::Button>("Canvas/" + path).Click(); }
  bool Shown(const std::string& page) { return rt.Get("Canvas/" + page).activeSelf(); }
  UpgradePage& page() { return rt.Get<UpgradePage>("Canvas/UpgradePage"); }
  std::string Play() { return rt.Get<eng::Text>("Canvas/UpgradePage/PlayBtn/Caption").text; }
  // The default "none" tells a key that was never written apart from a stored "Lock".
  std::string Lock(int item) { return store->GetString("Bike" + std::to_string(item), "none"); }

  std::unique_ptr<eng::Prefs> store = eng::Prefs::OpenInMemory();
  // Declared after the store, so it is destroyed first and the scene's objects never outlive the
  // preferences.
  eng::Runtime rt;
};

TEST_F(MenuRoster, FirstOpeningStoresTheFirstTimeLocksOnlyTheFirstUnlocked) {
  Load();
  Press("MenuPage/HeroesBtn");
  ASSERT_TRUE(Shown("UpgradePage"));
  EXPECT_FALSE(Shown("MenuPage"));
  // The keys count from 1 while Index counts from 0, so Bike1 belongs to Index 0. It alone starts
  // unlocked, which is why the caption reads PLAY instead of a price.
  EXPECT_EQ(Lock(1), "Unlock");
  for (int i = 2; i <= 15; ++i) EXPECT_EQ(Lock(i), "Lock") << i;
  EXPECT_EQ(Play(), "PLAY");
  EXPECT_TRUE(rt.Get<eng::Button>("Canvas/UpgradePage/Stage/Item1").interactable);
  EXPECT_FALSE(rt.Get<eng::Button>("Canvas/UpgradePage/Stage/Item2").interactable);
}

TEST_F(MenuRoster, PagingShowsOneItemWithItsPriceAndStopsAtTheEnds) {
  Load();
  Press("MenuPage/HeroesBtn");
  // Going back from the first item must leave Index at 0, neither wrapping round to the last item
  // nor turning negative.
  Press("UpgradePage/PrevBtn");
  EXPECT_EQ(page().Index, 0);
  Press("UpgradePage/NextBtn");
  EXPECT_EQ(Play(), "$ 5000");
  EXPECT_TRUE(rt.Get("Canvas/UpgradePage/Stage/Item2").activeSelf());
  EXPECT_FALSE(rt.Get("Canvas/UpgradePage/Stage/Item1").activeSelf());
  EXPECT_TRUE(rt.Get("Canvas/UpgradePage/Stage/Lock").activeSelf());
  Press("UpgradePage/NextBtn");
  EXPECT_EQ(Play(), "$ 10000");
  // Index is 2 here, so 20 more presses would reach 22 without a limit. The page holds at 14, the
  // last of fifteen.
  for (int i = 0; i < 20; ++i) Press("UpgradePage/NextBtn");
  EXPECT_EQ(page().Index, 14);
  EXPECT_EQ(Play(), "$ 1500000");
  // Locked: the play button takes no press and nothing happens.
  EXPECT_FALSE(rt.Get<eng::Button>("Canvas/UpgradePage/PlayBtn").interactable);
  Press("UpgradePage/PlayBtn");
  EXPECT_TRUE(Shown("UpgradePage"));
  EXPECT_FALSE(Shown("LevelSelection"));
}

TEST_F(MenuRoster, PlayOnAnUnlockedItemAndTheLevelsButtonLeadToLevelSelection) {
  Load();
  Press("MenuPage/HeroesBtn");
  Press("UpgradePage/PlayBtn");
  EXPECT_TRUE(Shown("LevelSelection"));
  EXPECT_FALSE(Shown("UpgradePage"));

  Press("MenuPage/HeroesBtn");
  Press("UpgradePage/NextBtn");
  // Item 2 is still locked in a fresh store, yet this button leads on: only the play button
  // depends on the lock.
  Press("UpgradePage/LevelsBtn");
  EXPECT_TRUE(Shown("LevelSelection"));
}

TEST_F(MenuRoster, StoredStatesAreReadAndNeverRewritten) {
  store->SetString("Bike3", "Unlock");
  // This is the opposite of what a first opening writes for item 1, so an overwrite would show.
  // The item stays locked and its caption is its price, "$ 0".
  store->SetString("Bike1", "Lock");
  Load();
  Press("MenuPage/HeroesBtn");
  EXPECT_EQ(Lock(1), "Lock");
  EXPECT_EQ(Play(), "$ 0");
  // Two presses reach Index 2, whose state is stored under Bike3, so the caption turns to PLAY
  // without any purchase.
  Press("UpgradePage/NextBtn");
  Press("UpgradePage/NextBtn");
  EXPECT_EQ(Play(), "PLAY");
  Press("UpgradePage/BackBtn");
  EXPECT_TRUE(Shown("MenuPage"));
  EXPECT_FALSE(Shown("UpgradePage"));
}

TEST(MenuRosterItems, ThreeItemsStoreOnlyTheirThreeKeys) {
  auto store = eng::Prefs::OpenInMemory();
  eng::SetCurrentPrefs(store.get());
  {
    // The inner block destroys the runtime and its page while the store is still current. Only
    // after that is the pointer cleared.
    eng::Runtime rt;
    rt.LoadSceneJson(R"({"objects": [{"name": "Page", "components": [{"type": "UpgradePage",
        "AllUpgrades": [{"ref": "Page/A"}, {"ref": "Page/B"}, {"ref": "Page/C"}]}],
      "children": [{"name": "A", "components": [{"type": "Button"}]}, {"name": "B", "components": [{"type": "Button"}]},
                   {"name": "C", "components": [{"type": "Button"}]}]}]})");
    rt.Step();
    // The number of keys follows the AllUpgrades list and not a fixed fifteen, so Bike4 must not
    // appear.
    rt.Get<UpgradePage>("Page").Open();
    EXPECT_EQ(store->GetString("Bike1", ""), "Unlock");
    EXPECT_EQ(store->GetString("Bike2", ""), "Lock");
    EXPECT_EQ(store->GetString("Bike3", ""), "Lock");
    EXPECT_FALSE(store->HasKey("Bike4"));
  }
  eng::SetCurrentPrefs(nullptr);
}

}  // namespace

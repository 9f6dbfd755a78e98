/*
 * Exercises the menu scene's page switching and level selection on a fresh runtime and in-memory
 * preferences. Pages are changed either through UIManager or by clicking buttons by path, and the
 * result is read back as the list of active pages. The LEVELSUNLOCK key decides how many level
 * buttons open and where the strip sits; selecting an open level leads through the loading page to
 * the InGame scene. CurrentLevel is static, so it is reset before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "game/menu/LevelselectionPage.h"
#include "game/core/LoadingPage.h"
#include "game/menu/SettingPage.h"
#include "game/menu/UIManager.h"
#include "tests/support/InMemoryPrefs.h"

namespace {

// The menu-template scene as shipped: page manager, menu, level selection with fifteen
// buttons, settings and loading pages.
class MenuScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // A level chosen in one test would survive into the next, and the locked-level test relies on
    // 0 meaning that nothing was started.
    LevelselectionPage::CurrentLevel = 0;
  }

  void Load() {
    rt.LoadScene("Menu");
    rt.Step();
  }
  // The pages shown, by object name.
  std::vector<std::string> Shown() {
    // Names come out in the fixed order of this list, not in the order the pages were opened, so
    // expected lists must follow it too.
    std::vector<std::string> on;
    for (const char* page : {"MenuPage", "LevelSelection", "SettingsPage", "LoadingPage"})
      if (rt.Get(std::string("Canvas/") + page).activeSelf()) on.push_back(page);
    return on;
  }
  UIManager& pages() { return rt.Get<UIManager>("Canvas/UIManager"); }
  LevelselectionPage& levels() { return rt.Get<LevelselectionPage>("Canvas/LevelSelection"); }
  eng::Object& strip() { return rt.Get("Canvas/LevelSelection/Strip"); }
  int OpenButtons() {
    int open = 0;
    // Adds each button's flag as 0 or 1. Every child of the strip must carry a Button, since the
    // result of GetComponent is used unchecked.
    for (auto& b : strip().children()) open += b->GetComponent<eng::Button>()->interactable;
    return open;
  }
  void Press(const std::string& path) { rt.Get<eng::Button>("Canvas/" + path).Click(); }

  test::InMemoryPrefs store;
  eng::Runtime rt;
};

using Names = std::vector<std::string>;

TEST_F(MenuScene, StartsOnTheMenuAndEachSwitchShowsOnePage) {
  Load();
  EXPECT_EQ(Shown(), Names{"MenuPage"});
  EXPECT_EQ(UIManager::Obj.get(), &pages());

  pages().ShowLevelSelectionPage();
  EXPECT_EQ(Shown(), Names{"LevelSelection"});
  pages().ShowSettingPage();
  EXPECT_EQ(Shown(), Names{"SettingsPage"});
  pages().ShowMenuPage();
  EXPECT_EQ(Shown(), Names{"MenuPage"});
  pages().ShowUpgradePage();  // no roster page in this set: everything gives way to nothing
  EXPECT_EQ(Shown(), Names{});
  pages().ShowMenuPage();
  pages().ShowLoadingPage();  // over the page it covers
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(Shown(), (Names{"MenuPage", "LoadingPage"}));
}

TEST_F(MenuScene, ButtonsWalkFromMenuToLevelsAndSettingsAndBack) {
  Load();
  Press("MenuPage/PlayBtn");
  EXPECT_EQ(Shown(), Names{"LevelSelection"});
  EXPECT_EQ(OpenButtons(), 1);  // laid out on the way in
  Press("LevelSelection/BackBtn");
  EXPECT_EQ(Shown(), Names{"MenuPage"});
  Press("MenuPage/SettingsBtn");
  EXPECT_EQ(Shown(), Names{"SettingsPage"});
  Press("SettingsPage/PopUp/BackBtn");
  EXPECT_EQ(Shown(), Names{"MenuPage"});
  Press("MenuPage/PlayBtn");
  EXPECT_EQ(Shown(), Names{"LevelSelection"});
}

TEST_F(MenuScene, LeavingTheSceneUnhooksTheSettingsWayBack) {
  Load();
  // The hook is static and would outlive the page manager. Loading an empty scene destroys the
  // menu, after which the hook must be empty, so nothing can call into a destroyed page.
  ASSERT_TRUE(SettingPage::ShowMenuPage);
  rt.LoadSceneJson(R"({"objects": []})");
  EXPECT_FALSE(SettingPage::ShowMenuPage);
}

TEST_F(MenuScene, FreshInstallStoresOneOpenLevelAndOpensOnlyTheFirstButton) {
  Load();
  ASSERT_FALSE(store->HasKey("LEVELSUNLOCK"));
  // Opening the page is what writes the first value; loading the scene alone leaves the key
  // absent. One button is open afterwards, although unlokedlevelcount stays 0.
  levels().Open();
  EXPECT_EQ(store->GetInt("LEVELSUNLOCK"), 1);
  EXPECT_EQ(levels().totallevels, 15);
  EXPECT_EQ(OpenButtons(), 1);
  EXPECT_TRUE(strip().children().front()->GetComponent<eng::Button>()->interactable);
  EXPECT_EQ(levels().unlokedlevelcount, 0);
}

TEST_F(MenuScene, StoredLevelOpensThatManyButtonsAndScrollsTheStrip) {
  struct Case {
    int stored;
    int open;
    float x;
  };
  Load();
  const eng::Vec3 home = strip().localPosition();
  // The values sit on both sides of each jump: 4 to 5 and 10 to 11. Going from 5 to 10 keeps
  // -1212, so the offset is set and not added up. With 16, one more than there are buttons, all 15
  // open and the strip returns to 0.
  for (Case c : {Case{4, 4, 0}, Case{5, 5, -1212}, Case{10, 10, -1212}, Case{11, 11, -2400},
                 Case{15, 15, -2400}, Case{16, 15, 0}}) {
    SCOPED_TRACE(c.stored);
    store->SetInt("LEVELSUNLOCK", c.stored);
    levels().Open();
    EXPECT_EQ(OpenButtons(), c.open);
    EXPECT_FLOAT_EQ(strip().localPosition().x, c.x);
    EXPECT_FLOAT_EQ(strip().localPosition().y, home.y);
    EXPECT_FLOAT_EQ(strip().localPosition().z, home.z);
    // The button's place within the strip plus the strip's offset must lie within 540 either side
    // of the centre. 16 is left out because the strip has no sixteenth child.
    if (c.stored <= 15) {  // the furthest open level is on screen
      const float at = strip().Child(c.stored - 1)->localPosition().x + c.x;
      EXPECT_GE(at, -540.f);
      EXPECT_LE(at, 540.f);
    }
  }
}

TEST_F(MenuScene, SelectingAnOpenLevelShowsTheLoadingPageAndSwitchesToInGame) {
  store->SetInt("LEVELSUNLOCK", 3);
  Load();
  Press("MenuPage/PlayBtn");
  Press("LevelSelection/Strip/Level2");
  EXPECT_EQ(LevelselectionPage::CurrentLevel, 2);
  EXPECT_TRUE(rt.Get("Canvas/LoadingPage").activeSelf());
  // The press shows the loading page at once, but the scene changes only with the next frame.
  rt.Step();
  EXPECT_EQ(rt.scenes().activeScene(), "InGame");
}

TEST_F(MenuScene, LockedLevelIsNotStarted) {
  store->SetInt("LEVELSUNLOCK", 3);
  Load();
  levels().Open();
  // Calls SelectLevel directly instead of pressing the disabled button, so the refusal has to come
  // from the method itself. With 3 stored, level 4 is the first locked one.
  levels().SelectLevel(4);
  rt.Step();
  EXPECT_EQ(LevelselectionPage::CurrentLevel, 0);
  EXPECT_FALSE(rt.Get("Canvas/LoadingPage").activeSelf());
  EXPECT_EQ(rt.scenes().activeScene(), "Menu");
}

}  // namespace

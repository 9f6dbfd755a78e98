/*
 * Runs the game's start from launch to the first level scene and checks what it counts, shows and
 * loads on the way: the session count, the welcome page, the overlay and a single load of the
 * level scene, whichever routine gets there first. Most tests prepare the store, launch and then
 * step the clock to either side of a known wait. Some build a small scene of their own, for a
 * missing splash video or the popup list, or open the level scene directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/core/StoreManager.h"
#include "game/engagement/ExitPopHandler.h"
#include "game/engagement/NotificationRewardHandler.h"
#include "game/engagement/WelcomePageHandler.h"
#include "game/level/Levelshandler.h"
#include "game/session/AdManager.h"
#include "game/session/AllAdsHandler.h"
#include "tests/support/StartUpScene.h"

namespace {

using test::StartUp;

TEST_F(StartUp, FirstRunWaitsOnTheWelcomePageAndLoadsTheLevelSceneOnceAccepted) {
  Launch();
  EXPECT_TRUE(WelcomeShown());
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(Ads().SessionCount, 1);
  EXPECT_EQ(store->GetInt(AdManager::kSessionCount), 1);
  // The default of -1 tells a stored 0 from a missing key, so the first run must really write both
  // counts.
  EXPECT_EQ(store->GetInt(AdManager::kLevelsPageNavigationCount, -1), 0);
  EXPECT_EQ(store->GetInt(AdManager::kUpgradePageNavigationCount, -1), 0);
  EXPECT_TRUE(platform.app.ScreenKeptAwake());

  // Far longer than the 5 s the start takes once accepted, so only the welcome page can be holding
  // it back.
  rt->StepSeconds(20);
  EXPECT_EQ(GameLoads(), 0) << "nothing loads before the player has accepted";

  WelcomePageHandler::instance->Acceptbuttonclicked();
  EXPECT_EQ(store->GetString(AdManager::kIsGotWelcomeGift), "true");
  EXPECT_FALSE(WelcomeShown());
  // The configuration has been dealt with (it is not fetched), so the routine starts at once:
  // its 4 s wait, then its 1 s settle.
  EXPECT_TRUE(OverlayShown());
  // 4.8 s falls just short of the 5 s in total, and the next 0.4 s passes it.
  rt->StepSeconds(4.8f);
  EXPECT_EQ(GameLoads(), 0);
  rt->StepSeconds(0.4f);
  EXPECT_EQ(GameLoads(), 1);
  rt->Step();
  EXPECT_FALSE(OverlayShown());
  EXPECT_TRUE(Levelshandler::Obj);
  EXPECT_TRUE(Ads().IsMenuLoaded);
}

TEST_F(StartUp, AReturningPlayerGoesFromTheSplashToTheLevelScene) {
  Returning();
  store->SetInt(AdManager::kSessionCount, 41);
  Launch();
  EXPECT_FALSE(WelcomeShown());
  EXPECT_TRUE(OverlayShown());
  EXPECT_EQ(Ads().SessionCount, 42);
  // The embedded documents are read at once: the first menu-ad picture is in on the first frame
  // and starts the configuration's routine (4 s and 1 s), ahead of the first-scene call the
  // common document moved to 0.3 s.
  rt->StepSeconds(4.9f);
  EXPECT_EQ(GameLoads(), 0);
  rt->StepSeconds(0.2f);
  EXPECT_EQ(GameLoads(), 1);
  rt->Step();
  EXPECT_FALSE(OverlayShown());
  // Leaves time for start-up calls that are still pending; none of them may load the scene again.
  rt->StepSeconds(15);
  EXPECT_EQ(GameLoads(), 1);
}

// The number and the text are alternatives for the same key; with neither set the key stays
// absent.
struct StoredCount {
  const char* name;
  std::optional<int> number;
  const char* text;  // stored as a string instead, when set
  int session;
};

class SessionCount : public StartUp, public ::testing::WithParamInterface<StoredCount> {};

TEST_P(SessionCount, CountsOnFromWhatIsStored) {
  const StoredCount& c = GetParam();
  if (c.number) store->SetInt(AdManager::kSessionCount, *c.number);
  if (c.text) store->SetString(AdManager::kSessionCount, c.text);
  Returning();
  Launch();
  EXPECT_EQ(Ads().SessionCount, c.session);
  EXPECT_EQ(store->GetInt(AdManager::kSessionCount), c.session);
}

// A stored count goes up by one. A missing, negative or non-numeric one starts again at 1, so -7
// gives 1 and not -6, and INT_MAX stays as it is because adding one would overflow.
INSTANTIATE_TEST_SUITE_P(Stored, SessionCount,
                         ::testing::Values(StoredCount{"Absent", std::nullopt, nullptr, 1},
                                           StoredCount{"FortyOne", 41, nullptr, 42},
                                           StoredCount{"Negative", -7, nullptr, 1},
                                           StoredCount{"NotANumber", std::nullopt, "many", 1},
                                           StoredCount{"Largest", INT_MAX, nullptr, INT_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUp, TheSessionManagerAndItsPopupsOutliveEveryLevelLoad) {
  Returning();
  Launch();
  AdManager* first = AdManager::instance.get();
  // The welcome page, the reminder reward, the menu ad, the more-games panel, the exit popup and
  // the rate and share popups.
  ASSERT_EQ(first->Allpopups.size(), 7u);
  ASSERT_TRUE(rt->StepUntil([&] { return Levelshandler::Obj.get() != nullptr; }, 10));
  // The first pass checks the scene the start loaded, the second the one reloaded at the end of
  // the first.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE("level load " + std::to_string(load + 1));
    rt->Step(2);
    // The level scene's own copy of the session manager has stepped aside.
    EXPECT_EQ(AdManager::instance.get(), first);
    EXPECT_EQ(AdManagersInWorld(), 1);
    ASSERT_TRUE(AllAdsHandler::instance);
    // The surviving ads handler must be the one on the surviving session manager's object, not the
    // one that came with the level scene.
    EXPECT_EQ(&AllAdsHandler::instance->object(), &first->object());
    EXPECT_TRUE(WelcomePageHandler::instance);
    EXPECT_TRUE(ExitPopHandler::instance);
    EXPECT_TRUE(NotificationRewardHandler::Instance);
    for (const auto& popup : first->Allpopups) EXPECT_TRUE(popup);
    rt->LoadScene("Game");
  }
}

TEST_F(StartUp, FirstSceneRoutinesRacingEachOtherLoadTheSceneOnce) {
  Returning();
  Launch();
  Ads().StartRoutine(Ads().OpenMenuScene(1.0f, true));
  Ads().StartRoutine(Ads().OpenMenuScene(2.6f, true));
  // Stops after the first routine's 1 s wait and before the second's 2.6 s, so the direct calls
  // below arrive while a routine is still waiting.
  rt->StepSeconds(2.1f);
  Ads().CheckWelcomepageClose();
  Ads().LoadFirstScene();
  rt->StepSeconds(12);
  EXPECT_EQ(GameLoads(), 1);
}

TEST_F(StartUp, OnlyTheFirstGameSceneHidesTheOverlay) {
  Returning();
  Launch();
  ASSERT_TRUE(OverlayShown());
  // The handler is called directly and no scene is loaded, so the name passed in is all that
  // decides.
  Ads().OnSceneLoaded("Sample");
  EXPECT_TRUE(OverlayShown());
  Ads().OnSceneLoaded("Game");
  EXPECT_FALSE(OverlayShown());
}

TEST_F(StartUp, AMissingSplashVideoDoesNotStopTheStart) {
  Returning();
  rt = std::make_unique<eng::Runtime>();
  rt->LoadSceneJson(R"({"objects": [{"name": "Ads", "components": [
      {"type": "AdManager", "RunsStartUp": true, "SplashVideo": "video/no_such_splash.mp4"},
      {"type": "XMLLoadHandler"}]}]})");
  rt->Step();
  EXPECT_EQ(Ads().SessionCount, 1);
  EXPECT_TRUE(rt->StepUntil([&] { return Ads().IsMenuLoaded; }, 6));
}

struct PopupCanvas {
  const char* name;
  int children;
  size_t popups;
};

class PopupRegistry : public StartUp, public ::testing::WithParamInterface<PopupCanvas> {};

// The last three children of the canvas are not popups. Five children give two entries, P0 and P1,
// in canvas order; three or none give an empty list, so the count must not drop below zero.
TEST_P(PopupRegistry, TakesEveryChildOfTheCanvasButTheLastThree) {
  std::string children;
  for (int i = 0; i < GetParam().children; ++i)
    children += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"("})";
  Returning();
  rt = std::make_unique<eng::Runtime>();
  rt->LoadSceneJson(R"({"objects": [{"name": "Ads", "components": [
      {"type": "AdManager", "RunsStartUp": true, "Canvasobj": {"ref": "Ads/Canvas"}}],
      "children": [{"name": "Canvas", "children": [)" + children + "]}]}]}");
  rt->Step();
  ASSERT_EQ(Ads().Allpopups.size(), GetParam().popups);
  for (size_t i = 0; i < GetParam().popups; ++i) EXPECT_EQ(Ads().Allpopups[i]->name, "P" + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(Canvases, PopupRegistry,
                         ::testing::Values(PopupCanvas{"Empty", 0, 0}, PopupCanvas{"ThreeChildren", 3, 0},
                                           PopupCanvas{"FiveChildren", 5, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionManagerCategory, NamesTheCategoryDocument) {
  using C = AdManager::GameCategory;
  // Other is the one category whose document is not named after it. The two casts stand for values
  // that name no category, and these give an empty document name.
  const std::vector<std::pair<C, std::string>> cases = {
      {C::Driving, "Driving.xml"}, {C::Simulation, "Simulation.xml"}, {C::Action, "Action.xml"},
      {C::Racing, "Racing.xml"},   {C::Casual, "Casual.xml"},         {C::Tapping, "Tapping.xml"},
      {C::Match3, "Match3.xml"},   {C::Other, "Innovative.xml"},      {static_cast<C>(8), ""},
      {static_cast<C>(-1), ""}};
  for (const auto& [category, document] : cases)
    EXPECT_EQ(AdManager::CategoryDocument(category), document) << int(category);
}

TEST_F(StartUp, ALevelSceneOpenedByItselfServesItsPagesWithoutStartingUp) {
  rt = std::make_unique<eng::Runtime>();
  // Registered before LoadScene so that opening the scene is itself counted; it is the single load
  // expected at the end.
  rt->scenes().OnSceneLoaded([this](const std::string& scene) { loaded.push_back(scene); });
  store->SetString(AdManager::kIsGotWelcomeGift, "true");
  rt->LoadScene("Game");
  rt->StepSeconds(12);
  ASSERT_TRUE(AdManager::instance);
  EXPECT_FALSE(Ads().RunsStartUp);
  // With RunsStartUp off no session is counted, so the key is never written.
  EXPECT_FALSE(store->HasKey(AdManager::kSessionCount));
  EXPECT_EQ(GameLoads(), 1) << "the copy never loads the first game scene again";
}

}  // namespace

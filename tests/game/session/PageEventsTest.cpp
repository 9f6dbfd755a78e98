/*
 * Drives the session manager's page events through RunActions and checks what each leaves behind:
 * a first-occurrence marker in the store, an analytics report, a scheduled rate or share popup, or
 * a menu ad. The PageEvents fixture launches as a returning player, waits until the configuration
 * has been read and then empties the popup settings, so a test must set what it needs after SetUp.
 * Tables of cases cover the page types and the popup configurations. Tests that replace a hook in
 * AdManager::Parts put the old one back at the end, because the hooks are shared between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/core/Settingspagehandler.h"
#include "game/engagement/ExitPopHandler.h"
#include "game/remote/MenuAdPageHandler.h"
#include "game/remote/XMLLoadHandler.h"
#include "game/session/AdManager.h"
#include "game/session/Firebasesetup.h"
#include "tests/support/StartUpScene.h"

namespace {

using test::StartUp;

class PageEvents : public StartUp {
 protected:
  // Returning comes before Launch so that the start does not stop at the welcome page. The
  // settings are cleared only after the wait, since reading the configuration later would fill
  // them in again.
  void SetUp() override {
    StartUp::SetUp();
    Returning();
    Launch();
    eng::PollServices();  // the analytics service answers its dependency check
    // The shipped configuration is read first; each test then sets the levels and switches it needs.
    ASSERT_TRUE(rt->StepUntil([] { return XMLLoadHandler::instance && XMLLoadHandler::instance->IsXmlDataLoaded; }, 2));
    // Each test sets the levels and switches it needs.
    Ads().RatingPopInLevels.clear();
    Ads().SharingPopInLevels.clear();
    Ads().IsAppReviewOn = 0;
  }
  void Event(int page, int level) { Ads().RunActions(page, level, 0); }
  // Collects the level name and content type of the reported events, in the order they were sent.
  // Starts, failures and completions all go out under the level-start event name and differ only
  // in content type, as in Level4 with "Level Fail". A parameter that was not sent comes out as an
  // empty string.
  std::vector<std::pair<std::string, std::string>> Reported() {
    std::vector<std::pair<std::string, std::string>> reports;
    for (const auto& record : platform.analytics.Events()) {
      EXPECT_EQ(record.name, eng::kAnalyticsEventLevelStart);
      std::string level, content;
      for (const auto& [name, value] : record.parameters) {
        if (name == eng::kAnalyticsParamLevelName) level = value;
        if (name == eng::kAnalyticsParamContentType) content = value;
      }
      reports.emplace_back(level, content);
    }
    return reports;
  }
};

struct MarkerCase {
  const char* name;
  int page, level;
  std::string key;  // empty: no marker
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of its raw bytes.
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class Markers : public PageEvents, public ::testing::WithParamInterface<MarkerCase> {};

// The event first runs on a store without markers and must leave the value 1 under the expected
// key. The value is then changed to 7 and the event repeated: reading 7 again shows that a marker
// is written only when it is absent.
TEST_P(Markers, FirstOccurrenceIsStoredOnceAndNeverOverwritten) {
  const MarkerCase& c = GetParam();
  // Holds every key the table below can name, so a marker written under the wrong key is caught
  // too, and a case with an empty key proves that none was written.
  const std::vector<std::string> all = {"MenuEvent", "LevelSelectionEvent", "UpgradeEvent", "StartEvent",
                                        "CompleteEvent", "FailEvent", "3_Start", "9_Complete", "1_Fail"};
  Event(c.page, c.level);
  for (const std::string& key : all) EXPECT_EQ(store->HasKey(key), key == c.key) << key;
  if (c.key.empty()) return;
  EXPECT_EQ(store->GetInt(c.key, 0), 1);
  store->SetInt(c.key, 7);  // a marker already there is left as it is
  Event(c.page, c.level);
  EXPECT_EQ(store->GetInt(c.key, 0), 7);
}

// Low levels get a key of their own and later ones share one: level 9 completed gives 9_Complete,
// level 10 gives CompleteEvent. Level 0 has no key of its own and falls to the shared FailEvent.
// LC, LF and PreLF leave no marker at all.
INSTANTIATE_TEST_SUITE_P(
    PageTypes, Markers,
    ::testing::Values(MarkerCase{"Menu", AdManager::Menu, 0, "MenuEvent"},
                      MarkerCase{"LevelSelection", AdManager::LvlSelection, 0, "LevelSelectionEvent"},
                      MarkerCase{"Upgrade", AdManager::Upgrade, 0, "UpgradeEvent"},
                      MarkerCase{"Level3Starts", AdManager::InGame, 3, "3_Start"},
                      MarkerCase{"Level12Starts", AdManager::InGame, 12, "StartEvent"},
                      MarkerCase{"Level9Completed", AdManager::LCPage, 9, "9_Complete"},
                      MarkerCase{"Level10Completed", AdManager::LCPage, 10, "CompleteEvent"},
                      MarkerCase{"Level1Failed", AdManager::LFPage, 1, "1_Fail"},
                      MarkerCase{"Level0FailedCountsAsLater", AdManager::LFPage, 0, "FailEvent"},
                      MarkerCase{"LeavingTheCompletePage", AdManager::LC, 3, ""},
                      MarkerCase{"Restart", AdManager::LF, 3, ""},
                      MarkerCase{"ContinueOffer", AdManager::PreLF, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnalyticsCase {
  const char* name;
  int page, level;
  std::string levelName, contentType;  // empty: nothing reported
};

void PrintTo(const AnalyticsCase& c, std::ostream* os) { *os << c.name; }

class Analytics : public PageEvents, public ::testing::WithParamInterface<AnalyticsCase> {};

TEST_P(Analytics, LevelStartsFailuresAndCompletionsAreReported) {
  const AnalyticsCase& c = GetParam();
  Event(c.page, c.level);
  if (c.levelName.empty()) {
    EXPECT_TRUE(Reported().empty());
    return;
  }
  using Report = std::pair<std::string, std::string>;
  // Compares the whole list, so an event reported twice fails as well.
  EXPECT_EQ(Reported(), (std::vector<Report>{{c.levelName, c.contentType}}));
}

// Failures and completions are reported on LF and LC, when the player moves on, and not when
// LFPage or LCPage opens; the markers work the other way round. The level number is passed through
// unchanged: the next button after level 7 sends 8, and Level8 is reported.
INSTANTIATE_TEST_SUITE_P(
    PageTypes, Analytics,
    ::testing::Values(AnalyticsCase{"Start12", AdManager::InGame, 12, "Level12", "Level Start"},
                      AnalyticsCase{"Restart4", AdManager::LF, 4, "Level4", "Level Fail"},
                      AnalyticsCase{"NextAfter7", AdManager::LC, 8, "Level8", "Level Complete"},
                      AnalyticsCase{"ContinueOffer", AdManager::PreLF, 1, "", ""},
                      AnalyticsCase{"CompletePageOpens", AdManager::LCPage, 3, "", ""},
                      AnalyticsCase{"FailPageOpens", AdManager::LFPage, 3, "", ""},
                      AnalyticsCase{"Menu", AdManager::Menu, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageEvents, AnalyticsIsReadyWithTheGamesUserAndOfflineStillReports) {
  ASSERT_NE(Firebasesetup::Instance(), nullptr);
  EXPECT_TRUE(Firebasesetup::Instance()->firebaseInitialized);
  // The user id is a record of its own kind and not an event, so it is looked for in Records and
  // not in Events.
  bool userId = false;
  for (const auto& record : platform.analytics.Records())
    if (record.kind == eng::AnalyticsRecord::Kind::UserId) userId = record.name == "Pin EscapeAndroid";
  EXPECT_TRUE(userId);
  platform.reachability.SetOnline(false);
  Event(AdManager::InGame, 2);
  EXPECT_EQ(Reported().size(), 1u);
}

// Derives from StartUp and not from PageEvents because the failed dependency check must be set up
// before Launch, and PageEvents has already launched by the end of its SetUp.
class AnalyticsUnavailable : public StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    platform.analytics.SetDependenciesAvailable(false);
    Returning();
    Launch();
    eng::PollServices();
  }
};

TEST_F(AnalyticsUnavailable, ReportsAreDroppedAndTheLevelGoesOn) {
  Ads().RunActions(AdManager::InGame, 2, 0);
  EXPECT_FALSE(Firebasesetup::Instance()->firebaseInitialized);
  EXPECT_TRUE(platform.analytics.Events().empty());
  // The marker shows that RunActions did the rest of its work although the report was dropped.
  EXPECT_TRUE(store->HasKey("2_Start"));
}

// What follows a level left with the next button, one popup delay later.
enum class Follows { Nothing, Rate, Share };

// The two lists name the levels on which each popup may come; rated and shared say whether the
// player has already done so in an earlier run.
struct PopupCase {
  const char* name;
  int reviewOn;
  bool online;
  std::vector<int> rating, sharing;
  bool rated, shared;
  int level;
  Follows follows;
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

class AfterALevel : public PageEvents, public ::testing::WithParamInterface<PopupCase> {};

// The event only schedules a popup, so the test looks for the pending call by name and need not
// wait out the delay. CheckAndDisplayPopUp must agree with it, returning true exactly when one of
// the two popups follows.
TEST_P(AfterALevel, RateOrShareIsScheduledOnTheConfiguredLevels) {
  const PopupCase& c = GetParam();
  AdManager& ads = Ads();
  ads.IsAppReviewOn = c.reviewOn;
  ads.RatingPopInLevels = c.rating;
  ads.SharingPopInLevels = c.sharing;
  platform.reachability.SetOnline(c.online);
  // Both flags are stored as the text "true"; a missing key means the player has not done it yet.
  if (c.rated) store->SetString(AdManager::kIsRated, "true");
  if (c.shared) store->SetString(AdManager::kIsFBShared, "true");
  Event(AdManager::LC, c.level);
  EXPECT_EQ(ads.IsInvoking(AdManager::kShowRatePopUp), c.follows == Follows::Rate);
  EXPECT_EQ(ads.IsInvoking(AdManager::kShowSharePopUp), c.follows == Follows::Share);
  EXPECT_EQ(ads.CheckAndDisplayPopUp(c.level), c.follows != Follows::Nothing);
}

// Rating goes before sharing: with level 8 in both lists the share popup comes only if the player
// has rated or review is off. Offline, or on a level in neither list, nothing follows. The lists
// need no order, and entries are compared with their sign, so -8 does not match level 8.
INSTANTIATE_TEST_SUITE_P(
    Configurations, AfterALevel,
    ::testing::Values(
        PopupCase{"RateOnItsLevel", 1, true, {8}, {8}, false, false, 8, Follows::Rate},
        PopupCase{"RatedSoShare", 1, true, {8}, {8}, true, false, 8, Follows::Share},
        PopupCase{"RatedAndShared", 1, true, {8}, {8}, true, true, 8, Follows::Nothing},
        PopupCase{"ReviewOffOnlyShares", 0, true, {8}, {8}, false, false, 8, Follows::Share},
        PopupCase{"ReviewOffNoShareLevel", 0, true, {8}, {}, false, false, 8, Follows::Nothing},
        PopupCase{"OtherLevel", 1, true, {8}, {9}, false, false, 7, Follows::Nothing},
        PopupCase{"Offline", 1, false, {8}, {8}, false, false, 8, Follows::Nothing},
        PopupCase{"EmptyLists", 1, true, {}, {}, false, false, 8, Follows::Nothing},
        PopupCase{"UnsortedWithNegatives", 1, true, {-3, 12, 8, 2}, {}, false, false, 8, Follows::Rate},
        PopupCase{"NegativeLevelNeverMatchesAPositive", 1, true, {-8}, {-8}, false, false, 8,
                  Follows::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

// With a delay of 1 s nothing opens by 0.9 s. At 1.1 s the popup is due, but the exit popup is on
// screen and it is put off. Once that is closed it has opened by 2.2 s, and three more seconds
// bring no second opening.
TEST_F(PageEvents, ThePopupOpensOneDelayLaterAndWaitsForAnotherPopupToClose) {
  AdManager& ads = Ads();
  int opened = 0;
  // The replacement captures a local counter by reference, so it must not stay in Parts after the
  // test; the last line puts the saved hook back.
  auto before = AdManager::Parts.OpenRatePopUp;
  AdManager::Parts.OpenRatePopUp = [&] { ++opened; };
  ads.IsAppReviewOn = 1;
  ads.RatingPopInLevels = {8};
  ads.PopUpDelayTime = 1.0f;
  ASSERT_FALSE(ads.Allpopups.empty());
  eng::Object* other = ExitPopHandler::instance->ExitInNoNet.get();
  ASSERT_NE(other, nullptr);
  other->SetActive(true);
  Event(AdManager::LC, 8);
  rt->StepSeconds(0.9f);
  EXPECT_EQ(opened, 0);
  rt->StepSeconds(0.2f);
  EXPECT_EQ(opened, 0) << "another popup is on screen";
  other->SetActive(false);
  rt->StepSeconds(1.1f);
  EXPECT_EQ(opened, 1);
  rt->StepSeconds(3.0f);
  EXPECT_EQ(opened, 1);
  AdManager::Parts.OpenRatePopUp = before;
}

TEST_F(PageEvents, OfflineNoPopupFollowsButTheLevelsAreStillReported) {
  AdManager& ads = Ads();
  ads.IsAppReviewOn = 1;
  // Level 4 is in both lists and review is on, so only the lost connection can keep a popup away.
  ads.RatingPopInLevels = {4};
  ads.SharingPopInLevels = {4};
  platform.reachability.SetOnline(false);
  Event(AdManager::InGame, 3);
  Event(AdManager::LC, 4);
  rt->StepSeconds(2.0f);
  EXPECT_FALSE(ads.Checkanyactivepopupmethod());
  EXPECT_FALSE(platform.review.HasPending());
  EXPECT_EQ(Reported(), (std::vector<std::pair<std::string, std::string>>{{"Level3", "Level Start"},
                                                                           {"Level4", "Level Complete"}}));
}

// With the shipped configuration and its embedded promotion pictures, the first level-complete
// page of the run brings the menu-ad popup; later ones do not.
TEST_F(PageEvents, TheShippedMenuAdFollowsTheFirstCompletePageOfTheRun) {
  // An index of -1 means there is no picture to show yet, and a complete page reached before one
  // arrives would bring no popup.
  ASSERT_TRUE(rt->StepUntil([&] { return Ads().CurrentMenuAdIndex != -1; }, 5)) << "no promotion picture arrived";
  ASSERT_TRUE(MenuAdPageHandler::instance);
  eng::Object& popup = MenuAdPageHandler::instance->object();
  Event(AdManager::LCPage, 3);
  rt->StepSeconds(1.5f);
  ASSERT_TRUE(popup.activeSelf());
  // Closed first, so that an active popup after the second complete page could only be a new one.
  MenuAdPageHandler::instance->Close();
  Event(AdManager::LCPage, 4);
  rt->StepSeconds(1.5f);
  EXPECT_FALSE(popup.activeSelf());
}

TEST_F(PageEvents, ANegativeDelayOpensAtTheNextFrame) {
  AdManager& ads = Ads();
  ads.SharingPopInLevels = {2};
  ads.PopUpDelayTime = -5.0f;
  int opened = 0;
  auto before = AdManager::Parts.OpenSharePopUp;
  AdManager::Parts.OpenSharePopUp = [&] { ++opened; };
  Event(AdManager::LC, 2);
  // A delay below zero counts as no wait, so two frames are enough for the popup to open.
  rt->Step(2);
  EXPECT_EQ(opened, 1);
  AdManager::Parts.OpenSharePopUp = before;
}

TEST_F(PageEvents, MenuAdShowsOncePerRunOnEndPagesAndEveryTimeOnMenusWhenAllowed) {
  AdManager& ads = Ads();
  std::vector<int> shown;
  bool pictureReady = false;
  auto before = AdManager::Parts.ShowMenuAd;
  // The hook's result says whether the ad was really shown. A false leaves IsMenuAdOpenedInLC
  // unset, so a picture that has not arrived does not use up the run's one showing.
  AdManager::Parts.ShowMenuAd = [&](int index) {
    if (pictureReady) shown.push_back(index);
    return pictureReady;
  };
  ads.MenuAdInPages = {1, 0, 0, 1, 0};
  // Zero lets the menu show the ad again and again; the complete page still shows it only once.
  ads.IsMenuAdOnlyOnce = 0;
  ads.CurrentMenuAdIndex = -1;
  Event(AdManager::LCPage, 3);
  EXPECT_TRUE(shown.empty()) << "no picture index yet";
  ads.CurrentMenuAdIndex = 2;
  Event(AdManager::LCPage, 3);
  EXPECT_FALSE(ads.IsMenuAdOpenedInLC) << "the picture has not arrived";
  pictureReady = true;
  Event(AdManager::LCPage, 3);
  Event(AdManager::LCPage, 4);
  Event(AdManager::LFPage, 4);
  Event(AdManager::Menu, 0);
  Event(AdManager::Menu, 0);
  // The first complete page with a picture gives one 2, the next complete page and the fail page
  // add nothing, and the two menu events give one each.
  EXPECT_EQ(shown, (std::vector<int>{2, 2, 2}));
  EXPECT_TRUE(ads.IsMenuAdOpenedInLC);
  EXPECT_FALSE(ads.IsMenuAdOpenedInMenu);
  AdManager::Parts.ShowMenuAd = before;
}

// Level 4 has no popup, so the callback runs during the call. Level 5 is listed, so its callback
// is held until RatePopupCheckDone, and a second such call finds nothing left to run. The popup is
// scheduled here even though the fixture left IsAppReviewOn at 0.
TEST_F(PageEvents, TheRateCallbackWaitsOnlyForAScheduledPopup) {
  AdManager& ads = Ads();
  ads.RatingPopInLevels = {5};
  int calls = 0;
  ads.ShowRatePopWithCallback(4, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  ads.ShowRatePopWithCallback(5, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ads.IsInvoking(AdManager::kShowRatePopUp));
  ads.RatePopupCheckDone();
  ads.RatePopupCheckDone();
  EXPECT_EQ(calls, 2);
}

}  // namespace

namespace {

TEST_F(PageEvents, TheSettingsPrivacyButtonOpensThePrivacyPage) {
  // The start must have filled in this hook; the test stops here if it has not, because the next
  // line calls it.
  ASSERT_TRUE(Settingspagehandler::SessionManager.Privacypolicybuttonfunction);
  Settingspagehandler::SessionManager.Privacypolicybuttonfunction();
  EXPECT_EQ(platform.links.Opened(), std::vector<std::string>{Ads().Privacypolicyurl});
}

TEST_F(PageEvents, MoreGamesOpensTheMakersStorePage) {
  Ads().ShowMoreGames();
  EXPECT_EQ(platform.links.Opened(), std::vector<std::string>{Ads().MoreGamesUrl});
}

}  // namespace

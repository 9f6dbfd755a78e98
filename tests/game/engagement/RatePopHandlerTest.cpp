/*
 * Follows the rating popup from opening to reward: star choice, store page, delayed coins, the
 * stored rating, and the platform review that can take the popup's place. The fixture waits for
 * the shipped configuration before a case sets AdManager fields, since a later load would
 * overwrite them. Cases open the popup through AdManager, press its methods directly, step time
 * for the delayed reward, and read the result from coins, prefs, opened links and the review
 * service.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/core/Settingspagehandler.h"
#include "game/core/StoreManager.h"
#include "game/engagement/RateBtnHandler.h"
#include "game/engagement/RatePopHandler.h"
#include "game/remote/XMLLoadHandler.h"
#include "game/rewards/CoinsClaimPopHandler.h"
#include "game/session/AdManager.h"
#include "tests/support/StartUpScene.h"

namespace {

using test::StartUp;

const std::string kStoreLink = "market://details?id=com.quorbel.pinescape";

class RatePopup : public StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    Returning();
    Launch();
    // The shipped configuration is read first; the cases then set their own values over it.
    ASSERT_TRUE(rt->StepUntil([] { return XMLLoadHandler::instance && XMLLoadHandler::instance->IsXmlDataLoaded; }, 2));
    // With 1 here ShowRatePopUp() asks the platform's review service and the popup stays closed,
    // as the review cases below rely on.
    Ads().IsAppReviewOn = 0;  // the game's own popup
  }
  RatePopHandler& Rate() { return *RatePopHandler::instance; }
  // Looks at the object's own active flag, not its parents', and counts an empty handle as hidden.
  bool Shown(const eng::Handle<eng::Object>& o) { return o && o->activeSelf(); }
  int FilledStars() {
    int n = 0;
    for (auto& star : Rate().FillStars) n += Shown(star) ? 1 : 0;
    return n;
  }
  bool ClaimPopupShown() {
    return CoinsClaimPopHandler::instance && CoinsClaimPopHandler::instance->object().activeInHierarchy();
  }
  // An absent key reads as "false", so this cannot tell a rating never stored from one stored as
  // "false".
  bool Rated() { return store->GetString(AdManager::kIsRated, "false") == "true"; }
};

// The presses are made in order on one opened popup; the other fields describe the popup after the
// last of them.
struct StarsCase {
  const char* name;
  std::vector<int> presses;
  int filled;
  bool rateShown, thanksShown;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const StarsCase& c, std::ostream* os) { *os << c.name; }

class Stars : public RatePopup, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(Stars, TheLastChoiceDecidesTheFinishingButton) {
  const StarsCase& c = GetParam();
  // A freshly opened popup shows no filled star and neither finishing button; both depend on a
  // press.
  Ads().ShowRatePopUp();
  ASSERT_TRUE(Rate().IsShown());
  EXPECT_EQ(FilledStars(), 0);
  EXPECT_FALSE(Shown(Rate().RateBtn));
  EXPECT_FALSE(Shown(Rate().ThankYouBtn));
  for (int n : c.presses) Rate().StarClick(n);
  EXPECT_EQ(FilledStars(), c.filled);
  EXPECT_EQ(Shown(Rate().RateBtn), c.rateShown);
  EXPECT_EQ(Shown(Rate().ThankYouBtn), c.thanksShown);
}

// Four stars is the border: 3 brings up the thank-you button, 4 the rate button. A lower choice
// takes stars back, so {4, 2} ends with 2 filled and the buttons swapped, while 9 is taken as 5.
INSTANTIATE_TEST_SUITE_P(Choices, Stars,
                         ::testing::Values(StarsCase{"Three", {3}, 3, false, true},
                                           StarsCase{"Four", {4}, 4, true, false},
                                           StarsCase{"Five", {5}, 5, true, false},
                                           StarsCase{"FourThenTwo", {4, 2}, 2, false, true},
                                           StarsCase{"TwoPressedTwice", {2, 2}, 2, false, true},
                                           StarsCase{"OutOfRangeIsClamped", {9}, 5, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// `paid` is the total gain after both rounds, not the gain of each round.
struct RateCase {
  const char* name;
  int rateCoins;
  int paid;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class RateUs : public RatePopup, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateUs, OpensTheStorePageAndPaysOnceTwoSecondsLater) {
  Ads().RateCoins = GetParam().rateCoins;
  const int before = StoreManager::GET_COINS();
  int raised = 0;
  // The callback captures `raised` by reference and the list is static, so it has to be removed
  // before this function returns; `this` is the key for that.
  RatePopHandler::RateSuccessCallBack.Add(this, [&] { ++raised; });
  // The second round repeats the whole path to show what happens again and what does not: the
  // store page opens and the callback runs both times, the coins come once. With 50 coins the gain
  // reads 0 then 50 in the first round, and 50 at both checks in the second.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    Ads().ShowRatePopUp();
    Rate().StarClick(4);
    Rate().RateClick();
    Rate().RateClick();  // a second press on the closed popup does nothing
    EXPECT_FALSE(Rate().IsShown());
    rt->StepSeconds(1.9f);
    EXPECT_EQ(StoreManager::GET_COINS(), before + (round == 0 ? 0 : GetParam().paid));
    rt->StepSeconds(0.2f);
    EXPECT_EQ(StoreManager::GET_COINS(), before + GetParam().paid);
    // The claim popup belongs to a payment, so it stays away in the second round and when
    // RateCoins is 0.
    EXPECT_EQ(ClaimPopupShown(), round == 0 && GetParam().paid > 0);
    // Closed so that a popup left from the first round cannot be mistaken for one opened by the
    // second.
    if (CoinsClaimPopHandler::instance) CoinsClaimPopHandler::instance->Close();
  }
  RatePopHandler::RateSuccessCallBack.Remove(this);
  EXPECT_TRUE(Rated());
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(platform.links.Opened(), (std::vector<std::string>{kStoreLink, kStoreLink}));
}

INSTANTIATE_TEST_SUITE_P(Rewards, RateUs,
                         ::testing::Values(RateCase{"NoCoins", 0, 0}, RateCase{"FiftyCoins", 50, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatePopup, ThankYouStoresTheRatingWithoutTheStoreOrCoins) {
  Ads().RateCoins = 50;
  const int before = StoreManager::GET_COINS();
  Ads().ShowRatePopUp();
  Rate().StarClick(2);
  Rate().RateClick();  // hidden button: ignored
  EXPECT_TRUE(Rate().IsShown());
  Rate().ThankYouClick();
  // Longer than the two-second reward delay, so a payment on its way would show up in the coin
  // count.
  rt->StepSeconds(3);
  EXPECT_FALSE(Rate().IsShown());
  EXPECT_TRUE(Rated());
  EXPECT_EQ(StoreManager::GET_COINS(), before);
  EXPECT_TRUE(platform.links.Opened().empty());
}

// The review runs in two stages, and each answer has to be polled before the next stage can be
// seen: first "request", then "launch". The first opening ends well and the second is cancelled,
// and neither writes the rating.
TEST_F(RatePopup, TheStoresOwnReviewReplacesThePopupAndStoresNothing) {
  Ads().IsAppReviewOn = 1;
  for (int opening = 0; opening < 2; ++opening) {
    Ads().ShowRatePopUp();
    EXPECT_FALSE(Rate().IsShown());
    ASSERT_EQ(platform.review.PendingKind(), "request");
    platform.review.Answer(true);
    eng::PollServices();
    ASSERT_EQ(platform.review.PendingKind(), "launch");
    platform.review.Answer(opening == 0, eng::kReviewCancelled);
    eng::PollServices();
    EXPECT_FALSE(platform.review.HasPending());
  }
  EXPECT_FALSE(Rated());
}

// The desktop store's own dialog: a review submitted there opens the store page but is the
// store's business; the game stores nothing and pays nothing for it.
TEST_F(RatePopup, ADesktopStoreReviewPaysNothingAndLeavesTheRatingUnset) {
  // This local hides the fixture's `store` within the case; Rated() is a member and still reads
  // the prefs.
  eng::DesktopStoreReview store;
  // Puts the previous review service back on leaving the case, also when an ASSERT returns early.
  // It is declared after `store` and so destroyed before it, which keeps the services from
  // pointing at a destroyed object.
  struct Use {
    eng::StoreReview* previous;
    ~Use() { eng::services().review = previous; }
  } use{std::exchange(eng::services().review, &store)};
  Ads().IsAppReviewOn = 1;
  Ads().RateCoins = 50;
  const int before = StoreManager::GET_COINS();
  Ads().ShowRatePopUp();
  eng::PollServices();
  ASSERT_TRUE(store.DialogShowing());
  EXPECT_FALSE(Rate().IsShown());
  store.SetStars(5);
  ASSERT_TRUE(store.Submit());
  rt->StepSeconds(3);
  eng::PollServices();
  EXPECT_EQ(platform.links.Opened(), std::vector<std::string>{kStoreLink});
  EXPECT_FALSE(Rated());
  EXPECT_EQ(StoreManager::GET_COINS(), before);
  Ads().ShowRatePopUp();
  eng::PollServices();
  EXPECT_FALSE(store.DialogShowing()) << "the store does not ask twice";
}

TEST_F(RatePopup, AReviewRequestErrorIsOnlyLogged) {
  Ads().IsAppReviewOn = 1;
  Ads().ShowRatePopUp();
  platform.review.Answer(false, eng::kReviewServiceUnavailable);
  eng::PollServices();
  EXPECT_FALSE(platform.review.HasPending());
  Ads().ShowRatePopUp();
  EXPECT_EQ(platform.review.PendingKind(), "request") << "a later opening asks again";
}

// The callback waits for the popup to close, not to open: calls is still 0 while it is shown. A
// second close finds nothing waiting and leaves the count at 1.
TEST_F(RatePopup, ClosingRunsTheWaitingCallbackOnce) {
  Ads().RatingPopInLevels = {6};
  int calls = 0;
  Ads().ShowRatePopWithCallback(6, [&] { ++calls; });
  // The popup follows its level after a delay, so it is not there in the frame of the call.
  rt->StepSeconds(1.1f);
  ASSERT_TRUE(Rate().IsShown());
  EXPECT_EQ(calls, 0);
  Ads().CloseAllactivepopups();
  EXPECT_FALSE(Rate().IsShown());
  EXPECT_EQ(calls, 1);
  Ads().CloseAllactivepopups();
  EXPECT_EQ(calls, 1);
}

TEST_F(RatePopup, TheSettingsRateButtonOpensThePopup) {
  // The settings page reaches the popup through this hook, which has to be set by the time the
  // launch is over.
  ASSERT_TRUE(Settingspagehandler::SessionManager.ShowRatePopUp);
  Settingspagehandler::SessionManager.ShowRatePopUp();
  EXPECT_TRUE(Rate().IsShown());
}

// Covers both ways a button learns of the rating: one that exists already is told when RateClick()
// runs, and one loaded afterwards has to start out grey.
TEST_F(RatePopup, RateButtonsGreyOutOnceRated) {
  rt->LoadSceneJson(R"({"name": "RateButtons", "objects": [
    {"name": "Early", "components": [{"type": "Button"}, {"type": "RateBtnHandler"}]}]})");
  rt->Step();
  eng::Object* early = rt->world().Find("Early");
  ASSERT_NE(early, nullptr);
  auto* button = early->GetComponent<eng::Button>();
  EXPECT_TRUE(button->interactable);
  button->Click();
  ASSERT_TRUE(Rate().IsShown());
  Rate().StarClick(5);
  Rate().RateClick();
  EXPECT_FALSE(button->interactable) << "greyed out at once";
  rt->LoadSceneJson(R"({"name": "RateButtonsAgain", "objects": [
    {"name": "Late", "components": [{"type": "Button"}, {"type": "RateBtnHandler"}]}]})");
  rt->Step();
  eng::Object* late = rt->world().Find("Late");
  ASSERT_NE(late, nullptr);
  EXPECT_FALSE(late->GetComponent<eng::Button>()->interactable);
}

}  // namespace

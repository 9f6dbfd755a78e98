/*
 * Covers the ways of earning coins through social networks: the share popup that follows a level,
 * the panel that offers one network after another, and the single-network buttons. The fixture
 * waits for the shipped configuration before a case overrides AdManager fields. A share stays
 * pending until the case answers it, whereas a page link opens at the press. Coins arrive about
 * two seconds later in both, so cases step past that delay before they compare totals. Prefs hold
 * what is already shared or used, and which network comes next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/StoreManager.h"
#include "engine/ui/Button.h"
#include "game/engagement/FBLikeNewHandler.h"
#include "game/engagement/SharePopHandler.h"
#include "game/engagement/SocialBtnsController.h"
#include "game/remote/XMLLoadHandler.h"
#include "game/rewards/CoinsClaimPopHandler.h"
#include "game/session/AdManager.h"
#include "tests/support/StartUpScene.h"

namespace {

using test::StartUp;

class Sharing : public StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    Returning();
    Launch();
    // The shipped configuration is read first; the cases then set their own values over it.
    ASSERT_TRUE(rt->StepUntil([] { return XMLLoadHandler::instance && XMLLoadHandler::instance->IsXmlDataLoaded; }, 2));
    Ads().RatingPopInLevels.clear();  // the share popup alone follows its levels here
  }
  SharePopHandler& Share() { return *SharePopHandler::instance; }
  // Stored as the text "true"; a missing key counts as not shared.
  bool Shared() { return store->GetString(AdManager::kIsFBShared, "false") == "true"; }
  // The social network's answer to the waiting share.
  void Answer(bool ok) {
    // A failed ASSERT leaves only this helper, so the calling case carries on and may report
    // further failures that follow from it. The poll at the end lets service callbacks run before
    // the caller checks the outcome.
    ASSERT_EQ(platform.social.PendingKind(), "share");
    EXPECT_EQ(platform.social.PendingDetail(), Ads().ShareUrl);
    platform.social.Answer(ok, ok ? eng::kSocialNoError : eng::kSocialFailed);
    eng::PollServices();
  }
};

TEST_F(Sharing, TheShareLevelOpensThePopupAndASharePaysOnce) {
  Ads().SharingPopInLevels = {4};
  Ads().ShareCoins = 75;
  Ads().ShareDesc = "Share and win 75 coins!";
  const int before = StoreManager::GET_COINS();
  // The popup opens after a delay rather than at once, hence the step of 1.1 seconds before the
  // check.
  Ads().RunActions(AdManager::LC, 4, 0);
  rt->StepSeconds(1.1f);
  ASSERT_TRUE(Share().IsShown());
  EXPECT_EQ(Share().Desc->text, "Share and win 75 coins!");
  Share().ShareClick();
  // Had this press started a second share, one would still be pending after the single answer
  // below.
  Share().ShareClick();  // waiting for the answer: one share only
  Answer(true);
  EXPECT_FALSE(platform.social.HasPending());
  EXPECT_FALSE(Share().IsShown());
  EXPECT_TRUE(Shared());
  rt->StepSeconds(2.1f);
  EXPECT_EQ(StoreManager::GET_COINS(), before + 75);
  // Running the same level again must not even schedule the popup, so the waiting call is checked
  // at once, without stepping time.
  Ads().RunActions(AdManager::LC, 4, 0);
  EXPECT_FALSE(Ads().IsInvoking(AdManager::kShowSharePopUp)) << "the offer is used up";
}

// A refusal leaves the popup open, so the same opening can be used for a second try, and only that
// one pays.
TEST_F(Sharing, AFailedShareKeepsTheOfferAndPaysNothing) {
  Ads().ShareCoins = 75;
  const int before = StoreManager::GET_COINS();
  Ads().ShowSharePopUp();
  Share().ShareClick();
  Answer(false);
  EXPECT_TRUE(Share().IsShown());
  EXPECT_FALSE(Shared());
  EXPECT_EQ(platform.toast.History().back(), SharePopHandler::kShareFailed);
  Share().ShareClick();
  Answer(true);
  rt->StepSeconds(2.1f);
  EXPECT_TRUE(Shared());
  EXPECT_EQ(StoreManager::GET_COINS(), before + 75);
}

// The share itself still goes through and closes the popup; only the payment is left out.
TEST_F(Sharing, NoShareCoinsClosesWithoutPaying) {
  Ads().ShareCoins = 0;
  const int before = StoreManager::GET_COINS();
  Ads().ShowSharePopUp();
  Share().ShareClick();
  Answer(true);
  rt->StepSeconds(3);
  EXPECT_FALSE(Share().IsShown());
  EXPECT_EQ(StoreManager::GET_COINS(), before);
}

TEST_F(Sharing, OfflineNoPopupFollowsALevel) {
  Ads().SharingPopInLevels = {4};
  platform.reachability.SetOnline(false);
  Ads().RunActions(AdManager::LC, 4, 0);
  // Well past the 1.1 seconds within which the popup opens when online, so its absence is not just
  // the delay.
  rt->StepSeconds(2);
  EXPECT_FALSE(Share().IsShown());
}

// The social panel over a small page, as the level-complete page carries it.
class SocialPanel : public Sharing {
 protected:
  // The references are paths from the scene root, so the children have to keep these names. The
  // rewards differ, and the last is 0, so a wrong or missing payment changes the sum.
  void Load() {
    rt->LoadSceneJson(R"({"name": "Social", "objects": [{"name": "Panel", "components": [
      {"type": "SocialBtnsController", "FacebookBtn": {"ref": "Panel/F"}, "YoutubeBtn": {"ref": "Panel/Y"},
       "TwitterBtn": {"ref": "Panel/T"}, "InstagramBtn": {"ref": "Panel/I"},
       "FBRewardCoins": 10, "YoutubeRewardCoins": 20, "TwitterRewardCoins": 30, "InstagramRewardCoins": 0}],
      "children": [{"name": "F"}, {"name": "Y"}, {"name": "T"}, {"name": "I"}]}]})");
    rt->Step();
  }
  SocialBtnsController& Panel() { return *SocialBtnsController::instance; }
};

// These follow the panel's rotation order, and the stored number counts the same way: 1 stands for
// YouTube. -1 means that no button is shown.
constexpr int kNone = -1, kFacebook = 0, kYoutube = 1, kTwitter = 2, kInstagram = 3;

// The stored number is where the search for an unused network begins. `storedAfter` is not
// compared when `shows` is kNone.
struct PanelCase {
  const char* name;
  std::vector<std::string> used;
  int storedType;  // -1: absent
  int shows;
  int storedAfter;
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class SocialRotation : public SocialPanel, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(SocialRotation, ShowsTheNextUnusedNetwork) {
  const PanelCase& c = GetParam();
  for (const std::string& key : c.used) store->SetString(key, "true");
  // -1 leaves the key absent, so a damaged negative value has to be another number, such as -7.
  if (c.storedType != -1) store->SetInt(SocialBtnsController::kScocialBtnType, c.storedType);
  Load();  // the panel opens as it becomes active
  EXPECT_EQ(Panel().Shown(), c.shows);
  EXPECT_EQ(Panel().IsFoundPossibility, c.shows != kNone);
  if (c.shows != kNone) {
    // The fallback -9 matches no expected value, so a key that was never written fails the check.
    EXPECT_EQ(store->GetInt(SocialBtnsController::kScocialBtnType, -9), c.storedAfter);
  }
}

// The search starts at the stored number, skips used networks and stores the one after its find.
// With 1 stored and YouTube and Twitter used, it passes 1 and 2, shows 3 and stores 4. A stored 4
// or -7 starts again at Facebook and stores 1.
INSTANTIATE_TEST_SUITE_P(
    Stored, SocialRotation,
    ::testing::Values(PanelCase{"NothingUsed", {}, -1, kFacebook, 1},
                      PanelCase{"YoutubeAndTwitterUsed", {AdManager::kYoutubeUsed, AdManager::kTwitterUsed}, 1,
                                kInstagram, 4},
                      PanelCase{"StoredFourWrapsToFacebook", {}, 4, kFacebook, 1},
                      PanelCase{"DamagedNegative", {}, -7, kFacebook, 1},
                      PanelCase{"AllUsed",
                                {AdManager::kFacebookUsed, AdManager::kYoutubeUsed, AdManager::kTwitterUsed,
                                 AdManager::kInstagramUsed},
                                0, kNone, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each press marks its network as used and brings up the next, until nothing is left after the
// fourth.
TEST_F(SocialPanel, EachPressOpensThePagePaysItsRewardAndMovesOn) {
  const int before = StoreManager::GET_COINS();
  Load();
  ASSERT_EQ(Panel().Shown(), kFacebook);
  Panel().FacebookBtnClick();
  EXPECT_EQ(Panel().Shown(), kYoutube);
  Panel().YoutubeBtnClick();
  Panel().TwitterBtnClick();
  EXPECT_EQ(Panel().Shown(), kInstagram);
  Panel().InstagramBtnClick();
  EXPECT_EQ(Panel().Shown(), kNone);
  EXPECT_EQ(platform.links.Opened(),
            (std::vector<std::string>{Ads().FacebookPageUrl, Ads().YoutubeChannelUrl, Ads().TwitterPageUrl,
                                      Ads().InstagramPageUrl}));
  // The rewards are still on their way here. After 2.1 seconds all have arrived together: 10 + 20
  // + 30 + 0 = 60.
  EXPECT_EQ(StoreManager::GET_COINS(), before);
  rt->StepSeconds(2.1f);
  EXPECT_EQ(StoreManager::GET_COINS(), before + 60);
  Ads().HideSocialBtns();
  EXPECT_FALSE(Panel().object().activeSelf());
}

// Opening alone moves the rotation on: the first opening shows Facebook and stores 1, so the
// second starts at YouTube although nothing was pressed.
TEST_F(SocialPanel, EachOpeningOffersTheFollowingNetwork) {
  Load();
  ASSERT_EQ(Panel().Shown(), kFacebook);
  Ads().HideSocialBtns();
  Ads().ShowSocialBtns();
  EXPECT_TRUE(Panel().object().activeSelf());
  EXPECT_EQ(Panel().Shown(), kYoutube);
  EXPECT_TRUE(platform.links.Opened().empty()) << "showing a button opens nothing";
}

}  // namespace

namespace {

// `reward` is written into the scene and `paid` is the gain expected from one press.
struct SingleCase {
  const char* type;
  int reward;
  std::string usedKey;  // empty: a share
  int paid;
};

void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.type << " " << c.reward; }

class SingleNetworkButton : public Sharing, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(SingleNetworkButton, APressRunsItsNetworksActionAndPaysItsReward) {
  const SingleCase& c = GetParam();
  const int before = StoreManager::GET_COINS();
  // The component type is spliced into the JSON, so every case gets a scene with one button and
  // one handler, and the press goes through the real Button.
  rt->LoadSceneJson(std::string(R"({"name": "Single", "objects": [{"name": "Btn", "components": [{"type": "Button"}, {"type": ")") +
                    c.type + R"(", "RewardCoins": )" + std::to_string(c.reward) + "}]}]}");
  rt->Step();
  eng::Object* button = rt->world().Find("Btn");
  ASSERT_NE(button, nullptr);
  button->GetComponent<eng::Button>()->Click();
  // A share has to be answered before it pays. The other buttons are done at the press, which has
  // already marked the network as used and opened exactly one page.
  if (c.usedKey.empty()) {
    Answer(true);
  } else {
    EXPECT_EQ(store->GetString(c.usedKey, "false"), "true");
    EXPECT_EQ(platform.links.Opened().size(), 1u);
  }
  rt->StepSeconds(2.1f);
  EXPECT_EQ(StoreManager::GET_COINS(), before + c.paid);
  // No claim popup may appear for a reward of 0.
  EXPECT_EQ(CoinsClaimPopHandler::instance && CoinsClaimPopHandler::instance->object().activeInHierarchy(),
            c.paid > 0);
}

INSTANTIATE_TEST_SUITE_P(Networks, SingleNetworkButton,
                         ::testing::Values(SingleCase{"FBLikeHandler", 40, AdManager::kFacebookUsed, 40},
                                           SingleCase{"YoutubeSubscribeHandler", 0, AdManager::kYoutubeUsed, 0},
                                           SingleCase{"TwitterFollowHandler", 25, AdManager::kTwitterUsed, 25},
                                           SingleCase{"InstagramFollowHandler", 10, AdManager::kInstagramUsed, 10},
                                           SingleCase{"FBShareHandler", 30, "", 30}),
                         [](const auto& info) { return std::string(info.param.type); });

// The stored value is a mark, not a counter: it is 1 after the first press and still 1 after the
// second. Each press starts its own share, which has to be answered before the next one.
TEST_F(Sharing, TheRewardlessLikeMarksItsFirstPressAndShares) {
  const int before = StoreManager::GET_COINS();
  rt->LoadSceneJson(R"({"name": "Like", "objects": [{"name": "Like", "components": [{"type": "FBLikeNewHandler"}]}]})");
  rt->Step();
  auto* like = rt->world().Find("Like")->GetComponent<FBLikeNewHandler>();
  for (int press = 0; press < 2; ++press) {
    like->LikeBtnClick();
    EXPECT_EQ(store->GetInt(FBLikeNewHandler::kFBlikeEvent, 0), 1);
    Answer(true);
  }
  rt->StepSeconds(2.1f);
  EXPECT_EQ(StoreManager::GET_COINS(), before);
}

}  // namespace

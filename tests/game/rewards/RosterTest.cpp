/*
 * Plays the hero roster page and the new hero reveal through taps and stepped time, then checks
 * the wallet, the stored status string, the selected character and what is drawn. The store has to
 * be filled before the level scene loads, because the selection is made while that scene is built.
 * StoreManager::Characterselected is static, so tests that depend on the starting choice set it
 * before loading. Video rewards and the counting coin label need later frames, which is why many
 * checks follow a Run or a Frame.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StoreManager.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Levelcompletehandler.h"
#include "game/level/Levelshandler.h"
#include "game/rewards/Characterupgradestatus.h"
#include "game/rewards/UnlockNewCharacter.h"
#include "game/rewards/Upgradepagehandler.h"
#include "tests/game/level/PagesScene.h"

namespace {

using test::PagesTest;

// Uses a case's name field as the test name, for all the case structs here. GoogleTest takes just
// letters, digits and underscores, and the names within one suite must differ.
const auto ByName = [](const auto& info) { return info.param.name; };

const std::string kRoster = "Canvas/RosterPage";
const std::string kReveal = "Canvas/NewCharacter";

std::string Card(int n) { return kRoster + "/PopUp/Card" + std::to_string(n); }

class RosterTest : public PagesTest {
 protected:
  // An empty status writes nothing, so the game falls back on its default string; this helper
  // can't set up a stored empty string.
  void OpenRoster(int coins, const std::string& status = "") {
    Store(StoreManager::KEY_COINS, coins);
    if (!status.empty()) store->SetString(StoreManager::Characterstatus, status);
    Load(1);
    Roster().Open();
    Run(1);  // the panel has slid in
  }
  Upgradepagehandler& Roster() { return rt->Get<Upgradepagehandler>(kRoster); }
  Characterupgradestatus& CardOf(int n) { return rt->Get<Characterupgradestatus>(Card(n)); }
  // Which of the card's three groups shows: "owned", "coins", "video" or "" for none or more.
  std::string CardShows(int n) {
    // The flags add up as ints, so two groups showing at once give 2 and return "" just as none
    // does. Callers compare with a real group name, so both faults fail the test.
    bool owned = Shown(Card(n) + "/Owned"), coins = Shown(Card(n) + "/Coinset"), video = Shown(Card(n) + "/Videoset");
    if (owned + coins + video != 1) return "";
    return owned ? "owned" : coins ? "coins" : "video";
  }
  // Reads the drawn text, which counts towards the balance over time. Compare it with the wallet
  // only after a Run long enough for the count to end.
  std::string CoinLabel() { return rt->Get<eng::Text>(kRoster + "/PopUp/Coins/Amount").text; }
  std::string Preview() { return rt->Get<eng::Image>(kRoster + "/PopUp/Preview/Hero").sprite.picture; }
};

// An empty price skips the price check, as owned and video cards have none to show.
struct CardCase {
  std::string name, status;
  int card;
  std::string shows, price;
};

class CardLook : public RosterTest, public ::testing::WithParamInterface<CardCase> {};

// What a stored status string, well-formed or not, makes a card show. Only '1' owns; anything
// else, or a position past the end of a short string, is locked; character 1 is always owned.
TEST_P(CardLook, ShowsOwnedPriceOrVideoByTheStoredStatus) {
  const CardCase& c = GetParam();
  OpenRoster(0, c.status);
  EXPECT_EQ(CardShows(c.card), c.shows);
  if (!c.price.empty()) {
    EXPECT_EQ(rt->Get<eng::Text>(Card(c.card) + "/Coinset/Price").text, c.price);
  }
  // A locked portrait is dimmed; an owned one is drawn as it is.
  float tint = rt->Get<eng::Image>(Card(c.card) + "/Portrait").color.r;
  if (c.shows == "owned") {
    EXPECT_FLOAT_EQ(tint, 1);
  } else {
    EXPECT_LT(tint, 0.5f);
  }
}

// Card n reads character n of the string, counting from 1. In "1x1000000000000" card 2 meets 'x'
// and stays locked at 1000 coins, while card 3 meets '1' and is owned, so a strange character
// doesn't spoil those after it. "11" has no fourth character, so card 4 is locked at 1500.
INSTANTIATE_TEST_SUITE_P(
    Roster, CardLook,
    ::testing::Values(CardCase{"DefaultFirstOwned", "", 1, "owned", ""},
                      CardCase{"DefaultSecondForCoins", "", 2, "coins", "1000"},
                      CardCase{"DefaultThirdForAVideo", "", 3, "video", ""},
                      CardCase{"UnlockedSecondOwned", "110000000000000", 2, "owned", ""},
                      CardCase{"AllZerosStillOwnFirst", "000000000000000", 1, "owned", ""},
                      CardCase{"ShortStringLocksTheRest", "11", 4, "coins", "1500"},
                      CardCase{"StrangeCharacterIsLocked", "1x1000000000000", 2, "coins", "1000"},
                      CardCase{"OneAfterStrangeCharacterOwned", "1x1000000000000", 3, "owned", ""}),
    ByName);

// The choice in before is what an earlier scene would have left, with -1 for a fresh run; after is
// the one expected once the scene is built.
struct SelectionCase {
  std::string name, status;
  int before, after;
};

class FirstSelection : public RosterTest, public ::testing::WithParamInterface<SelectionCase> {};

// The roster picks the character of a fresh run when the level scene is built: the highest
// owned among its fifteen; a choice that is not owned is replaced the same way.
TEST_P(FirstSelection, IsTheHighestOwnedCharacter) {
  const SelectionCase& c = GetParam();
  if (!c.status.empty()) store->SetString(StoreManager::Characterstatus, c.status);
  StoreManager::Characterselected = c.before;
  Load(1);
  EXPECT_EQ(StoreManager::Characterselected, c.after);
  EXPECT_EQ(Preview(), "hero/hero" + std::to_string(c.after) + "_happy");
}

// In "101000000010000" characters 1, 3 and 11 are owned, so 11 wins despite the gaps. With
// "110100000000000" a choice of 2 stays although 4 is owned too: the highest is taken only when
// the current choice can't be used. Choice 16 has no card, so it falls back to 1.
INSTANTIATE_TEST_SUITE_P(
    Roster, FirstSelection,
    ::testing::Values(SelectionCase{"FreshInstall", "", -1, 1},
                      SelectionCase{"FirstAndFourthOwned", "100100000000000", -1, 4},
                      SelectionCase{"GapsDoNotMatter", "101000000010000", -1, 11},
                      SelectionCase{"NoneOwnedPlaysTheFirst", "000000000000000", -1, 1},
                      SelectionCase{"PositionsPastFifteenIgnored", "1000000000000000001", -1, 1},
                      SelectionCase{"ShortString", "11", -1, 2},
                      SelectionCase{"OwnedChoiceKept", "110100000000000", 2, 2},
                      SelectionCase{"LockedChoiceReplaced", "110000000000000", 5, 2},
                      SelectionCase{"ChoiceWithNoCardReplaced", "", 16, 1}),
    ByName);

struct PurchaseCase {
  std::string name;
  int coins;
  bool unlocked;
  int coinsAfter;
};

class CoinPurchase : public RosterTest, public ::testing::WithParamInterface<PurchaseCase> {};

// Card 2 costs 1000 under the default status. A refused purchase must leave the wallet, the card
// and the selection as they were, while a successful one also selects the new character.
TEST_P(CoinPurchase, UnlocksOnlyWhenTheWalletCoversThePrice) {
  const PurchaseCase& c = GetParam();
  OpenRoster(c.coins);
  Tap(Card(2));
  Run(1);  // the coin label has counted
  EXPECT_EQ(StoreManager::GetcharacterStatus(2), c.unlocked);
  EXPECT_EQ(StoreManager::GET_COINS(), c.coinsAfter);
  EXPECT_EQ(CoinLabel(), std::to_string(c.coinsAfter));
  EXPECT_EQ(CardShows(2), c.unlocked ? "owned" : "coins");
  EXPECT_EQ(StoreManager::Characterselected, c.unlocked ? 2 : 1);
  // Either way the preview shows the card's character and the highlight comes up.
  EXPECT_EQ(Preview(), "hero/hero2_happy");
  EXPECT_TRUE(Shown(kRoster + "/PopUp/Preview/Effect"));
}

// 1000 and 999 sit on either side of the price check: an exact balance buys and ends at 0, one
// coin less buys nothing. INT_MAX checks that the subtraction holds at the top of the range.
INSTANTIATE_TEST_SUITE_P(Roster, CoinPurchase,
                         ::testing::Values(PurchaseCase{"ExactlyThePrice", 1000, true, 0},
                                           PurchaseCase{"OneShort", 999, false, 999},
                                           PurchaseCase{"Empty", 0, false, 0},
                                           PurchaseCase{"LargestBalance", INT_MAX, true, INT_MAX - 1000}),
                         ByName);

// Calls the button handler directly so that no frame runs between the presses. The first must
// record the unlock at once: if the second still saw a locked card, the wallet would end at 3000
// instead of 4000.
TEST_F(RosterTest, TwoPressesInOneFrameChargeOnceAndTheSecondSelects) {
  OpenRoster(5000);
  CardOf(2).Unlockcharacterfunc();
  CardOf(2).Unlockcharacterfunc();
  Frame();
  EXPECT_EQ(StoreManager::GET_COINS(), 4000);
  EXPECT_EQ(StoreManager::Getcharacterstring(), "110000000000000");
  EXPECT_EQ(StoreManager::Characterselected, 2);
}

// The stored string is longer than the roster's fifteen characters. Rebuilding it at fifteen would
// lose the final '1', so the unlock has to change position 2 in place.
TEST_F(RosterTest, UnlockWritesOnlyItsOwnPositionAndKeepsALongerString) {
  OpenRoster(1000, "1000000000000000001");
  Tap(Card(2));
  EXPECT_EQ(StoreManager::Getcharacterstring(), "1100000000000000001");
}

TEST_F(RosterTest, OwnedCardSelectsWithoutTouchingTheWallet) {
  OpenRoster(700, "101000000000000");
  // Makes sure the tap below really changes the selection: 3 is the highest owned character, so
  // the level starts with it.
  ASSERT_EQ(StoreManager::Characterselected, 3);
  Tap(Card(1));
  EXPECT_EQ(StoreManager::Characterselected, 1);
  EXPECT_EQ(StoreManager::GET_COINS(), 700);
  EXPECT_TRUE(Shown(Card(1) + "/Selected"));
  EXPECT_FALSE(Shown(Card(3) + "/Selected"));
}

// VideosShown counts up over the whole test, so the second tap has to reach 2: an early close
// leaves the card ready to ask again. The unlock itself neither costs nor pays coins.
TEST_F(RosterTest, VideoCardUnlocksOnTheFrameAfterAWatchedVideoOnly) {
  OpenRoster(0);
  Tap(Card(3));
  ASSERT_EQ(VideosShown(), 1);
  EndVideo(false);
  Frame();
  EXPECT_FALSE(StoreManager::GetcharacterStatus(3));
  EXPECT_EQ(CardShows(3), "video");

  Tap(Card(3));
  ASSERT_EQ(VideosShown(), 2);
  EndVideo(true);
  EXPECT_FALSE(StoreManager::GetcharacterStatus(3));  // the callback only raises the flag
  Frame();
  EXPECT_TRUE(StoreManager::GetcharacterStatus(3));
  EXPECT_EQ(CardShows(3), "owned");
  EXPECT_EQ(StoreManager::Characterselected, 3);
  EXPECT_EQ(StoreManager::GET_COINS(), 0);
}

TEST_F(RosterTest, NoVideoReadyUnlocksNothing) {
  OpenRoster(0);
  NoVideoReady();
  Tap(Card(3));
  Run(1);
  EXPECT_FALSE(StoreManager::GetcharacterStatus(3));
  EXPECT_FALSE(platform.toast.History().empty());
}

// The wallet goes 300, 2300, 2300, 4300: the skipped video in the middle pays nothing and doesn't
// stop the next one from paying.
TEST_F(RosterTest, EachWatchedRosterVideoPaysTwoThousand) {
  OpenRoster(300);
  Tap(kRoster + "/PopUp/VideoBtn");
  EndVideo(true);
  Run(1);
  EXPECT_EQ(StoreManager::GET_COINS(), 2300);
  EXPECT_EQ(CoinLabel(), "2300");
  Tap(kRoster + "/PopUp/VideoBtn");
  EndVideo(false);
  Run(1);
  EXPECT_EQ(StoreManager::GET_COINS(), 2300);
  Tap(kRoster + "/PopUp/VideoBtn");
  EndVideo(true);
  Run(1);
  EXPECT_EQ(StoreManager::GET_COINS(), 4300);
}

// Adding 2000 to INT_MAX - 100 would pass the int range by 1900, so the balance must be held at
// INT_MAX rather than wrap.
TEST_F(RosterTest, RosterVideoNearTheLargestBalanceStopsAtTheTop) {
  OpenRoster(INT_MAX - 100);
  Tap(kRoster + "/PopUp/VideoBtn");
  EndVideo(true);
  Run(1);
  EXPECT_EQ(StoreManager::GET_COINS(), INT_MAX);
}

// A quarter of a second catches the count between the old 1000 and the new 3000. A label that
// jumped straight to the new balance would fail the upper bound.
TEST_F(RosterTest, CoinLabelCountsUpFromWhatItShowed) {
  OpenRoster(1000);
  Tap(kRoster + "/PopUp/VideoBtn");
  EndVideo(true);
  Run(0.25f);
  int midway = std::stoi(CoinLabel());
  EXPECT_GT(midway, 1000);
  EXPECT_LT(midway, 3000);
  Run(1);
  EXPECT_EQ(CoinLabel(), "3000");
}

// The balance changes after the scene is built and before the page opens, so a label filled just
// once at build time would show the old amount.
TEST_F(RosterTest, OpeningShowsTheWalletAsItIsNow) {
  Load(1);
  StoreManager::SET_COINS(1500);  // the level award came in after the page was built
  Tap("Canvas/HUD/RosterBtn");
  Run(1);
  EXPECT_TRUE(Shown(kRoster));
  EXPECT_EQ(CoinLabel(), "1500");
  Tap(kRoster + "/PopUp/CloseBtn");
  EXPECT_FALSE(Shown(kRoster));
}

struct RevealCase {
  std::string name;
  int level;
  bool reveal;
};

class Reveal : public RosterTest, public ::testing::WithParamInterface<RevealCase> {};

// The complete page is up by 1.6 s, and the next checks fall at 3.4 s and 3.8 s, on either side of
// the end of the two second wait. Changing the page's own delay means moving all three.
TEST_P(Reveal, OpensTwoSecondsAfterTheCompletePageOnEveryFifthLevel) {
  Load(GetParam().level, 20);
  Hud().ShowLevelCompletePage();
  Run(1.6f);
  ASSERT_TRUE(Shown("Canvas/LevelComplete"));
  Run(1.8f);
  EXPECT_FALSE(Shown(kReveal));
  Run(0.4f);
  EXPECT_EQ(Shown(kReveal), GetParam().reveal);
}

INSTANTIATE_TEST_SUITE_P(Roster, Reveal,
                         ::testing::Values(RevealCase{"Level4", 4, false}, RevealCase{"Level5", 5, true},
                                           RevealCase{"Level6", 6, false}, RevealCase{"Level10", 10, true},
                                           RevealCase{"Level15", 15, true}),
                         ByName);

TEST_F(RosterTest, LeavingTheCompletePageEarlyCancelsTheReveal) {
  Load(5, 20);
  Hud().ShowLevelCompletePage();
  // At 2 s the complete page is open and the reveal still pending. The 3 s run below then goes
  // well past the moment it would have opened.
  Run(2);
  Complete().Nextbuttonfunc();
  Run(3);
  EXPECT_FALSE(Shown(kReveal));
}

TEST_F(RosterTest, RevealLeadsToTheRosterOrBackToTheCompletePage) {
  Load(5, 20);
  WinAndOpenPage();
  ASSERT_TRUE(Shown(kReveal));
  Run(1);
  Tap(kReveal + "/PopUp/ContinueBtn");
  EXPECT_FALSE(Shown(kReveal));
  EXPECT_TRUE(Shown("Canvas/LevelComplete"));
  EXPECT_FALSE(Shown(kRoster));

  // Opened directly, without winning again, to try the other button.
  rt->Get<UnlockNewCharacter>(kReveal).Open();
  Run(1);
  Tap(kReveal + "/PopUp/HeroesBtn");
  EXPECT_FALSE(Shown(kReveal));
  EXPECT_TRUE(Shown(kRoster));
  EXPECT_EQ(StoreManager::Getcharacterstring(), StoreManager::kDefaultCharacterStatus);  // a teaser only
}

// The first opening is closed at 0.5 s and watched until 1.5 s, so a wake-up left pending would
// show. The second opening then has to wait a full second of its own: still off at 0.9 s, on at
// 1.1 s.
TEST_F(RosterTest, RevealContinueAnimationWakesAfterOneSecondUnlessClosedFirst) {
  Load(1);
  auto& reveal = rt->Get<UnlockNewCharacter>(kReveal);
  reveal.Open();
  Run(0.5f);
  reveal.ShowLevelComplete();
  Run(1);
  EXPECT_FALSE(reveal.NextButton->enabled());
  reveal.Open();
  Run(0.9f);
  EXPECT_FALSE(reveal.NextButton->enabled());
  Run(0.2f);
  EXPECT_TRUE(reveal.NextButton->enabled());
}

// With 200 openings per picture, each is expected about 200 times and may range from 101 to 299.
// The spread of a fair pick is about 14, so chance alone practically never breaks these bounds. No
// frame runs in between, so Open must set Index and the sprite before it returns.
TEST_F(RosterTest, RevealPicksEveryPictureAboutEquallyOften) {
  Load(1);
  auto& reveal = rt->Get<UnlockNewCharacter>(kReveal);
  const int pictures = int(reveal.UnlockCharImage.size());
  ASSERT_GT(pictures, 1);
  std::map<int, int> seen;
  const int perPicture = 200;
  for (int i = 0; i < pictures * perPicture; ++i) {
    reveal.Open();
    ++seen[reveal.Index];
    EXPECT_EQ(reveal.Character->sprite, reveal.UnlockCharImage[size_t(reveal.Index)]);
  }
  // A picture that is never picked has no entry in the map, so the loop below couldn't notice it;
  // this count does.
  ASSERT_EQ(int(seen.size()), pictures);
  for (auto [index, n] : seen) {
    EXPECT_GT(n, perPicture / 2) << "picture " << index;
    EXPECT_LT(n, perPicture * 3 / 2) << "picture " << index;
  }
}

}  // namespace

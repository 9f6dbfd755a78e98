/*
 * Plays the chest round and the boss card from a level's complete page, by tapping objects and
 * letting scene time run, and checks the prize draw and the coins' path without a scene. The round
 * is reached step by step: store keys and coins, load, win, open the page, tap the chest button. A
 * press on a closed box spends a key at once and the prize follows a moment later, so tests choose
 * their waits to look before, during or after the draw and the coins' flight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StoreManager.h"
#include "game/core/StoredSwitches.h"
#include "game/level/Levelcompletehandler.h"
#include "game/level/Levelshandler.h"
#include "game/rewards/Bossfighthandler.h"
#include "game/rewards/Chestboxhandler.h"
#include "tests/game/level/PagesScene.h"

namespace {

using test::PagesTest;

const std::string kRound = "Canvas/ChestRound";
// Built from kRound when the program starts, so it has to stay below it in this file.
const std::string kBoxes = kRound + "/PopUp/Boxes/";
const std::string kPanel = "Canvas/LevelComplete/PopUp";

std::string Box(int n) { return kBoxes + "Box_" + std::to_string(n); }

bool IsPrize(int coins) {
  return std::ranges::count(Chestboxhandler::RewardScore, coins) > 0;
}

class ChestRound : public PagesTest {
 protected:
  // The complete page of level 2 (no key of its own) with `keys` stored and `coins` in the wallet, then the
  // round opened through its button.
  void OpenRound(int keys, int coins = 0) {
    // Both amounts are stored before Load, so the level and its pages start from them.
    Store(StoreManager::KEYS, keys);
    Store(StoreManager::KEY_COINS, coins);
    Load(2);
    // Seeded after Load, so that draws made while loading do not shift the sequence and a test
    // sees the same prizes on each run.
    eng::Random::Of(rt->world()).Seed(7);
    WinAndOpenPage();
    // Read from the wallet and not taken from `coins`, so that whatever the win itself paid is
    // left out when the boxes' prizes are measured.
    paid = StoreManager::GET_COINS();
    Tap(kPanel + "/Chest/ChestBtn");
    Run(0.6f);  // slid in
  }
  Chestboxhandler& Round() { return rt->Get<Chestboxhandler>(kRound); }
  std::string PrizeText(int n) {
    return Get(Box(n) + "/Prize/Amount").GetComponent<eng::Text>()->text;
  }
  // Skips the one sign in front of the digits, as in "$200". An empty text would throw, so call it
  // only once the prize is shown.
  int PrizeOf(int n) { return std::stoi(PrizeText(n).substr(1)); }
  bool Pressable(int n) { return Get(Box(n)).GetComponent<eng::Button>()->interactable; }
  int KeysShown() {
    int n = 0;
    for (int i = 1; i <= 3; ++i) n += Shown(kRound + "/PopUp/Keys/Key" + std::to_string(i));
    return n;
  }
  int CoinSounds() {
    auto* rec = eng::AudioService::Of(rt->world())->recording();
    int n = 0;
    for (const auto& call : rec->CallsOf(eng::AudioCallKind::PlayOneShot))
      if (call.clip == "Coins") ++n;
    return n;
  }
  int paid = 0;  // the wallet when the round opened
};

TEST_F(ChestRound, ThreeKeysOpenThreeBoxesThatPayWhatTheyShow) {
  OpenRound(3);
  ASSERT_TRUE(Shown(kRound));
  EXPECT_EQ(KeysShown(), 3);
  int won = 0;
  // Boxes that are neither the first three nor in a row show that the prize goes to the pressed
  // box and not to the next one in line.
  for (int n : {2, 5, 6}) {
    Tap(Box(n));
    EXPECT_FALSE(Pressable(n));
    EXPECT_FALSE(Shown(Box(n) + "/Prize"));  // drawn 0.3 s after the press
    Run(0.35f);
    ASSERT_TRUE(Shown(Box(n) + "/Prize"));
    EXPECT_TRUE(IsPrize(PrizeOf(n))) << PrizeText(n);
    won += PrizeOf(n);
    // Long enough for the coins to land before the next press; presses that overlap have a test of
    // their own.
    Run(2.5f);
  }
  EXPECT_EQ(Stored(StoreManager::KEYS), 0);
  EXPECT_EQ(KeysShown(), 0);
  EXPECT_TRUE(Shown(kRound + "/PopUp/WatchVideo"));
  EXPECT_EQ(StoreManager::GET_COINS(), paid + won);
  EXPECT_EQ(Round().TopPrize->text, "$" + std::to_string(won));
  EXPECT_EQ(Round().Availablecoinstext->text, std::to_string(paid + won));  // counted up
  EXPECT_TRUE(Round().CoinsList.empty());  // the flying coins are gone
  for (int n : {1, 3, 4}) EXPECT_TRUE(Pressable(n)) << n;
}

TEST_F(ChestRound, KeyIconsGoFromTheLastAndABoxWithoutKeysStaysClosed) {
  OpenRound(3);
  Tap(Box(1));
  // No time passes between the tap and these checks: the key goes with the press itself, not with
  // the prize that follows it.
  EXPECT_TRUE(Shown(kRound + "/PopUp/Keys/Key1"));
  EXPECT_TRUE(Shown(kRound + "/PopUp/Keys/Key2"));
  EXPECT_FALSE(Shown(kRound + "/PopUp/Keys/Key3"));
  EXPECT_FALSE(Shown(kRound + "/PopUp/WatchVideo"));
  Tap(Box(2));
  Tap(Box(3));
  Run(3);
  // Read when the three paid boxes have settled, so a later change could only come from the fourth
  // tap.
  int coins = StoreManager::GET_COINS();
  Tap(Box(4));
  Run(1);
  EXPECT_TRUE(Pressable(4));
  EXPECT_FALSE(Shown(Box(4) + "/Prize"));
  EXPECT_EQ(StoreManager::GET_COINS(), coins);
  EXPECT_EQ(Stored(StoreManager::KEYS), 0);
}

// The prize goes to the box pressed last; both presses are paid all the same.
TEST_F(ChestRound, TwoBoxesPressedWithinTheDrawBothPay) {
  OpenRound(3);
  Tap(Box(1));
  Tap(Box(2));
  Run(0.5f);
  EXPECT_TRUE(Shown(Box(2) + "/Prize"));
  int total = std::stoi(Round().TopPrize->text.substr(1));
  // Two paid presses give 400 at the least, 200 for each.
  EXPECT_GE(total, 2 * 200);
  EXPECT_EQ(StoreManager::GET_COINS(), paid + total);
  EXPECT_EQ(Stored(StoreManager::KEYS), 1);
}

TEST_F(ChestRound, ClosingDuringTheFlightStillPaysAndClearsTheCoins) {
  OpenRound(3);
  Tap(Box(1));
  // Shorter than the 0.3 s until the draw, so the round is closed while its prize is still to
  // come.
  Run(0.1f);
  Tap(kRound + "/PopUp/CloseBtn");
  EXPECT_FALSE(Shown(kRound));
  Run(1);
  EXPECT_GT(StoreManager::GET_COINS(), paid);
  // The prize arrives with the round already hidden, so the counter of the page beneath has to be
  // brought up to date as well.
  EXPECT_EQ(Complete().Availablecoinstext->text, std::to_string(StoreManager::GET_COINS()));
  EXPECT_TRUE(Round().CoinsList.empty());
  // Two keys left: the meter shows two thirds and the chest button has gone.
  EXPECT_NEAR(Complete().ChestBoxImg->fillAmount(), 2.f / 3.f, 1e-5f);
  EXPECT_FALSE(Shown(kPanel + "/Chest/ChestBtn"));
  // The page under the round is still there to go on from.
  EXPECT_TRUE(Shown(kPanel + "/NextBtn"));
}

TEST_F(ChestRound, CoinsFlyToTheCounterWithAChimeEachUnlessSoundIsOff) {
  struct Case {
    const char* name;
    bool sound;
    int chimes;
  };
  for (const Case& c : {Case{"sound on", true, Chestboxhandler::kCoinsPerBurst}, Case{"sound off", false, 0}}) {
    SCOPED_TRACE(c.name);
    store->SetString(StoredSwitches::Soundstatus, c.sound ? StoredSwitches::kOn : StoredSwitches::kOff);
    OpenRound(3);
    // Taken before the press, as the fixed point that the coins' distances are measured to.
    eng::Vec3 counter = Get(kRound + "/Coins/Coin").position();
    Tap(Box(1));
    // About 0.3 s for the draw and 0.3 s of flight: the whole burst is in the list and no coin has
    // left it yet.
    Run(0.6f);
    ASSERT_EQ(Round().CoinsList.size(), size_t(Chestboxhandler::kCoinsPerBurst));
    // Comparing sums over the burst lets a single coin lag or sag along its path without failing
    // the test.
    float before = 0;
    for (auto& coin : Round().CoinsList) before += eng::Distance(coin->position(), counter);
    Run(0.3f);
    float after = 0;
    for (auto& coin : Round().CoinsList) after += eng::Distance(coin->position(), counter);
    EXPECT_LT(after, before);
    Run(1.5f);
    EXPECT_EQ(CoinSounds(), c.chimes);
  }
}

TEST_F(ChestRound, WatchedRefillClosesEveryBoxAndKeepsTheTotal) {
  OpenRound(3);
  // Three presses use up the three keys, which is what brings up the video offer tapped below.
  for (int n : {1, 2, 3}) Tap(Box(n));
  Run(3);
  std::string total = Round().TopPrize->text;
  Tap(kRound + "/PopUp/WatchVideo/Button");
  ASSERT_EQ(VideosShown(), 1);
  EndVideo(true);
  Frame();
  EXPECT_EQ(Stored(StoreManager::KEYS), 3);
  EXPECT_EQ(KeysShown(), 3);
  EXPECT_FALSE(Shown(kRound + "/PopUp/WatchVideo"));
  // Goes over all six boxes, so the three that were opened must be closed again and the other
  // three must have stayed pressable.
  for (int n = 1; n <= 6; ++n) {
    EXPECT_TRUE(Pressable(n)) << n;
    EXPECT_FALSE(Shown(Box(n) + "/Prize")) << n;
  }
  EXPECT_EQ(Round().TopPrize->text, total);
}

TEST_F(ChestRound, RefillWithoutAVideoToastsAndGivesNoKeys) {
  OpenRound(3);
  for (int n : {1, 2, 3}) Tap(Box(n));
  Run(3);
  NoVideoReady();
  Tap(kRound + "/PopUp/WatchVideo/Button");
  Run(1);
  EXPECT_EQ(Stored(StoreManager::KEYS), 0);
  EXPECT_TRUE(Shown(kRound + "/PopUp/WatchVideo"));
  EXPECT_FALSE(platform.toast.History().empty());
  // A video that ends unwatched must not give keys either.
  EndVideo(false);
  Run(1);
  EXPECT_EQ(Stored(StoreManager::KEYS), 0);
}

TEST_F(ChestRound, StoredKeysOutsideZeroToThree) {
  struct Case {
    const char* name;
    int stored;
    bool button;
    int icons;
  };
  // Seven stored keys count as three: three icons show, three boxes open, and the store then holds
  // 0 and not 4, so the fourth box stays closed. With -4 the button is missing, no box opens, and
  // the stored value is left as it was.
  for (const Case& c : {Case{"above three", 7, true, 3}, Case{"negative", -4, false, 0}}) {
    SCOPED_TRACE(c.name);
    OpenRound(c.stored);
    EXPECT_EQ(Shown(kRound), c.button);
    if (!c.button) {
      Round().Open();  // even opened another way, no box pays
      Tap(Box(1));
      Run(1);
      EXPECT_TRUE(Pressable(1));
      EXPECT_EQ(StoreManager::GET_COINS(), paid);
      EXPECT_EQ(Stored(StoreManager::KEYS), c.stored);
      continue;
    }
    EXPECT_EQ(KeysShown(), c.icons);
    for (int n : {1, 2, 3, 4}) Tap(Box(n));
    Run(1);
    EXPECT_EQ(Stored(StoreManager::KEYS), 0);
    EXPECT_TRUE(Pressable(4));
  }
}

TEST(ChestPrizes, DrawsFollowTheTable) {
  eng::World world;
  // A bare object is enough here, since DrawPrize works without the round's scene around it.
  auto& round = *world.CreateObject("Round")->AddComponent<Chestboxhandler>();
  eng::Random::Of(world).Seed(20261225);
  std::map<int, int> seen;
  // 230000 draws over 23 table entries make 10000 for each entry, so a value standing in the table
  // twice is expected 20000 times.
  constexpr int kDraws = 230000;
  long long sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    int prize = round.DrawPrize();
    ++seen[prize];
    sum += prize;
  }
  std::map<int, int> weight;
  for (int v : Chestboxhandler::RewardScore) ++weight[v];
  ASSERT_EQ(seen.size(), weight.size());  // nothing outside the table
  for (auto [value, entries] : weight) {
    double expected = double(kDraws) * entries / 23.0;
    // Within five standard deviations of a binomial count.
    double sd = std::sqrt(expected * (1 - entries / 23.0));
    // For a value with one entry the deviation is about 97.8, so a count may be up to 489 away
    // from 10000. The fixed seed keeps the outcome the same from run to run.
    EXPECT_NEAR(seen[value], expected, 5 * sd) << value;
  }
  // The 23 entries add up to 9045, a mean of about 393.3 coins. Both numbers are written out here
  // and must follow a change to RewardScore.
  EXPECT_NEAR(double(sum) / kDraws, 9045.0 / 23.0, 3.0);
}

TEST(ChestPrizes, PathSagsAtMostOneAndAHalfOnTheWayUp) {
  struct Case {
    const char* name;
    eng::Vec3 from, to;
    bool changeZ;
    eng::Vec3 mid;
  };
  // With changeZ the middle point lies a twelfth of the way across and sags by a twelfth of the
  // climb, at most 1.5: a climb of 36 would give 3 and is cut to 1.5, a climb of 6 gives 0.5.
  // Going down there is no sag, so y stays at 6. Without changeZ halves are used: 4 across gives x
  // 2, 2 up gives y -1, and z is the target's own.
  const Case cases[] = {
      {"up and far", {0, 0, 3}, {12, 36, 5}, true, {1, -1.5f, -1}},
      {"up a little", {0, 0, 3}, {12, 6, 5}, true, {1, -0.5f, -1}},
      {"downwards", {0, 6, 0}, {12, 0, 0}, true, {1, 6, -1}},
      {"flat halves", {0, 0, 3}, {4, 2, 1}, false, {2, -1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Chestboxhandler::Path(c.from, c.to, c.changeZ);
    EXPECT_FLOAT_EQ(p[1].x, c.mid.x);
    EXPECT_FLOAT_EQ(p[1].y, c.mid.y);
    EXPECT_FLOAT_EQ(p[1].z, c.mid.z);
    EXPECT_FLOAT_EQ(p[0].x, c.from.x);
    EXPECT_FLOAT_EQ(p[2].y, c.to.y);
    EXPECT_FLOAT_EQ(p[2].z, c.changeZ ? -1.f : c.to.z);
  }
}

class BossCard : public PagesTest {
 protected:
  // The boss button is tapped on the complete page of level 4, so going on from the card means
  // level 5.
  void OpenCard() {
    Load(4);
    WinAndOpenPage();
    Tap(kPanel + "/BossFightBtn");
  }
  const std::string kCard = "Canvas/BossFight";
};

TEST_F(BossCard, TitleThenEffectThenTheNextLevelLoads) {
  OpenCard();
  ASSERT_TRUE(Shown(kCard));
  EXPECT_FALSE(Shown(kCard + "/Title"));
  // The waits add up from the opening: the title shows by 0.12 s, the effect by 0.52 s, nothing
  // loads yet at 1.82 s, and the game is loading at 2.02 s.
  Run(0.12f);
  EXPECT_TRUE(Shown(kCard + "/Title"));
  EXPECT_TRUE(Shown(kCard + "/Crab"));
  EXPECT_FALSE(Shown(kCard + "/Effect"));
  Run(0.4f);
  EXPECT_TRUE(Shown(kCard + "/Effect"));
  Run(1.3f);
  EXPECT_EQ(Loading(), "");
  Run(0.2f);
  EXPECT_EQ(Loading(), "Game");
  EXPECT_FALSE(Shown(kCard));
  EXPECT_EQ(Levelshandler::Levelnumber, 5);
}

TEST_F(BossCard, ATapGoesOnAtOnceAndOnlyOnce) {
  OpenCard();
  // Well before the card goes on by itself at about 2 s, so it is the tap that starts the loading.
  Run(1);
  Tap(kCard);
  EXPECT_EQ(Loading(), "Game");
  EXPECT_FALSE(Shown(kCard));
  // The tap has to cancel the card's own pending call, which would otherwise go on a second time.
  EXPECT_FALSE(rt->Get<Bossfighthandler>(kCard).IsInvoking("Taptocontinuebuttonfunc"));
}

}  // namespace

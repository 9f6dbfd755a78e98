/*
 * Drives the three desktop ad networks, codes 2, 3 and 4, and the one advert screen they share,
 * and checks which events a listener hears and in what order. Load and Show change state at once,
 * but their answers reach the listener only when posted calls are run, so the tests step at least
 * one frame between a call and what they expect to hear. The fixture collects the events per
 * network code; the screen is closed by hand, as a player would do it.
 */
#include "engine/ads/DesktopAdNetworks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Deferred.h"
#include "tests/engine/platform/TestFolder.h"

namespace eng {
namespace {

// What a listener heard, one word per event: "loaded", "closed+" (played to its end),
// "closed-" (closed before), and so on; network 4's events carry their video's number.
std::string Word(const AdEvent& e) {
  switch (e.kind) {
    case AdEventKind::Loaded: return "loaded";
    case AdEventKind::LoadFailed: return "load-failed:" + e.message;
    case AdEventKind::Opened: return "opened";
    case AdEventKind::Started: return "started";
    case AdEventKind::Impression: return "impression";
    case AdEventKind::Clicked: return "clicked";
    case AdEventKind::LeftApplication: return "left";
    case AdEventKind::Rewarded: return "rewarded";
    case AdEventKind::Closed: return e.completed ? "closed+" : "closed-";
    case AdEventKind::ShowFailed: return "show-failed";
  }
  return "?";
}

class DesktopNetworks : public ::testing::Test {
 protected:
  // Posted calls are held outside the fixture, so they are cleared before and after each test. The
  // listeners capture this fixture, and a call left over from one test must not turn up in the
  // next.
  void SetUp() override { ClearPostedCalls(); }
  void TearDown() override { ClearPostedCalls(); }

  // Installs the desktop networks as `readiness` says and listens to all three.
  void Open(const AdReadinessSettings& readiness, const HouseAdFiles& files = {}) {
    ads = std::make_unique<DesktopAdNetworks>(readiness, files);
    for (int code = 2; code <= 4; ++code)
      AdNetwork(code)->SetListener([this, code](const AdEvent& e) {
        heard[code].push_back(Word(e));
        videos[code].push_back(e.video);
      });
  }

  // One frame of the desktop loop: the networks and the advert move on, then the events posted
  // in earlier frames arrive.
  void Frame(double dt = 1.0 / 30) {
    ads->Update(dt);
    RunPostedCalls();
  }
  // Runs at least `seconds` of game time, rounded up to whole frames: Frames(0.05) steps at t = 0
  // and t = 0.033, so twice. No real time is waited for.
  void Frames(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 30) Frame();
  }

  HouseAdScreen& Screen() { return ads->screen(); }

  ScopedLogCapture log;
  // Held by pointer so that a test can destroy the networks while an advert is still running.
  std::unique_ptr<DesktopAdNetworks> ads;
  // Indexed by network code, so slots 0 and 1 stay empty.
  std::vector<std::string> heard[5];
  std::vector<int> videos[5];
};

using Words = std::vector<std::string>;

// Takes network 2 through one whole show. The load is spent as soon as Show succeeds, so another
// show would need another Load. Reaching the end does not take the advert down: the screen stays
// up until Close, and "closed+" follows "rewarded".
TEST_F(DesktopNetworks, SharedVideoReportsRewardedBeforeClosedAndNothingInsideTheCall) {
  Open({});
  auto two = AdNetwork(2);
  two->Initialize("app");
  two->Load("unit", {});
  EXPECT_TRUE(heard[2].empty());  // never inside the call
  Frame();
  EXPECT_EQ(heard[2], Words{"loaded"});
  ASSERT_TRUE(two->IsLoaded());
  two->Show("unit");
  EXPECT_TRUE(Screen().IsShowing());
  EXPECT_FALSE(two->IsLoaded());  // used up by its show
  EXPECT_EQ(heard[2], Words{"loaded"});
  Frames(6);  // the advert runs five seconds
  ASSERT_TRUE(Screen().HasEnded());
  EXPECT_TRUE(Screen().IsShowing());  // the last picture waits for the close button
  Screen().Close();
  Frame();
  EXPECT_EQ(heard[2], (Words{"loaded", "opened", "started", "rewarded", "closed+"}));
  EXPECT_FALSE(Screen().IsShowing());
}

// The networks share one screen, so each advert has to be closed before the next turn of the loop
// can show its own. Two of the five seconds are played, which leaves time on the clock and makes
// the close a skip with no reward. Network 3 is given no Load, since here it needs only a game id
// to show.
TEST_F(DesktopNetworks, ClosingBeforeTheEndIsASkipOnEveryNetwork) {
  Open({});
  AdNetwork(2)->Initialize("app");
  AdNetwork(3)->Initialize("1234567");
  AdNetwork(4)->Initialize("");
  AdNetwork(2)->Load("unit", {});
  int video = AdNetwork(4)->Load("placement", {});
  Frame();
  for (int code = 2; code <= 4; ++code) {
    SCOPED_TRACE("network " + std::to_string(code));
    AdNetwork(code)->Show("placement");
    ASSERT_TRUE(Screen().IsShowing());
    Frames(2);
    EXPECT_GT(Screen().SecondsLeft(), 0);
    Screen().Close();
    Frame();
    EXPECT_EQ(heard[code].back(), "closed-");
    EXPECT_EQ(std::count(heard[code].begin(), heard[code].end(), "rewarded"), 0);
  }
  EXPECT_EQ(heard[3], Words{"closed-"});  // exactly one answer per show
  EXPECT_EQ(heard[4], (Words{"loaded", "impression", "closed-"}));
  // All three events of network 4 carry the number its Load returned, which is how a game tells
  // one video from another.
  EXPECT_EQ(videos[4], (std::vector<int>{video, video, video}));
}

// One mode given to all three networks. Only 2 and 4 are checked, because network 3 is never asked
// to load here.
struct ReadinessCase {
  const char* name;
  AdReadiness mode;
  double wait;           // seconds after the load
  Words two, four;       // what networks 2 and 4 have said by then
  bool loaded;
};

void PrintTo(const ReadinessCase& c, std::ostream* os) { *os << c.name; }

class Readiness : public DesktopNetworks, public ::testing::WithParamInterface<ReadinessCase> {};

TEST_P(Readiness, DecidesWhenALoadIsAnswered) {
  const ReadinessCase& c = GetParam();
  Open({c.mode, c.mode, c.mode});
  AdNetwork(2)->Initialize("app");
  AdNetwork(4)->Initialize("");
  AdNetwork(2)->Load("unit", {});
  AdNetwork(4)->Load("placement", {});
  Frames(c.wait);
  EXPECT_EQ(heard[2], c.two);
  EXPECT_EQ(heard[4], c.four);
  EXPECT_EQ(AdNetwork(2)->IsLoaded(), c.loaded);
  EXPECT_EQ(AdNetwork(4)->IsLoaded(), c.loaded);
}

// The two Slow rows lie half a second either side of kSlowLoadSeconds, so they follow the constant
// if it changes, and half a second is far more than one frame of 1/30 s. The Never row runs 60
// seconds of game time to show that neither an answer nor a failure comes.
INSTANTIATE_TEST_SUITE_P(
    Modes, Readiness,
    ::testing::Values(
        ReadinessCase{"ReadyAnswersInTheNextFrame", AdReadiness::Ready, 0.05, {"loaded"}, {"loaded"}, true},
        ReadinessCase{"SlowIsStillLoadingBeforeItsTime", AdReadiness::Slow, kSlowLoadSeconds - 0.5, {}, {}, false},
        ReadinessCase{"SlowLoadsInItsTime", AdReadiness::Slow, kSlowLoadSeconds + 0.5, {"loaded"}, {"loaded"}, true},
        ReadinessCase{"NeverAnswers", AdReadiness::Never, 60, {}, {}, false},
        ReadinessCase{"FailingSaysNoFill", AdReadiness::Failing, 0.05, {"load-failed:no fill"},
                      {"load-failed:no fill"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Networks 2 and 4 have asked for a video that never arrives, and network 3 has a valid game id
// but is held back by its mode. The single "show-failed" for each also proves that the loads
// themselves were never answered.
TEST_F(DesktopNetworks, ShowsWithoutAVideoFailWithoutComingOnScreen) {
  Open({AdReadiness::Never, AdReadiness::Never, AdReadiness::Never});
  for (int code = 2; code <= 4; ++code) AdNetwork(code)->Initialize("1234567");
  AdNetwork(2)->Load("unit", {});
  AdNetwork(4)->Load("placement", {});
  Frames(1);
  for (int code = 2; code <= 4; ++code) {
    AdNetwork(code)->Show("placement");
    EXPECT_FALSE(Screen().IsShowing()) << code;
  }
  Frame();
  for (int code = 2; code <= 4; ++code) EXPECT_EQ(heard[code], Words{"show-failed"}) << code;
}

// Three shows are refused for three reasons: no Initialize yet, an empty game id, and an empty
// placement. Each one posts its own "show-failed", and all three arrive in the same frame. A
// refusal does no lasting harm, since the next show with a valid id and placement runs to its end.
TEST_F(DesktopNetworks, NetworkThreeShowsOnlyOnceInitialisedWithAGameId) {
  Open({});
  auto three = AdNetwork(3);
  three->Show("rewardedVideo");
  three->Initialize("");
  three->Show("rewardedVideo");
  EXPECT_FALSE(Screen().IsShowing());
  three->Initialize("1234567");
  three->Show("");  // no placement
  EXPECT_FALSE(Screen().IsShowing());
  Frame();
  EXPECT_EQ(heard[3], (Words{"show-failed", "show-failed", "show-failed"}));
  three->Show("rewardedVideo");
  EXPECT_TRUE(Screen().IsShowing());
  Frames(6);
  Screen().Close();
  Frame();
  EXPECT_EQ(heard[3].back(), "closed+");
}

// An empty id is reported through the listener in the next frame, like any other load failure, and
// the message says which id is lacking. The empty text given to network 4's Initialize is
// accepted; only its placement id matters here.
TEST_F(DesktopNetworks, EmptyIdsFailTheLoad) {
  Open({});
  AdNetwork(2)->Initialize("app");
  AdNetwork(4)->Initialize("");
  AdNetwork(2)->Load("", {});
  AdNetwork(4)->Load("", {});
  Frame();
  EXPECT_EQ(heard[2], Words{"load-failed:no ad unit id"});
  EXPECT_EQ(heard[4], Words{"load-failed:no placement id"});
}

// Network 2 has a video loaded when it is refused, so the busy screen is the only reason left for
// the failure. The file name at the end shows that the refused Show did not replace network 3's
// advert.
TEST_F(DesktopNetworks, OneAdvertAtATime) {
  Open({});
  AdNetwork(2)->Initialize("app");
  AdNetwork(3)->Initialize("1234567");
  AdNetwork(2)->Load("unit", {});
  Frame();
  AdNetwork(3)->Show("rewardedVideo");
  ASSERT_TRUE(Screen().IsShowing());
  AdNetwork(2)->Show("unit");  // the screen is taken
  Frame();
  EXPECT_EQ(heard[2], (Words{"loaded", "show-failed"}));
  EXPECT_EQ(Screen().file(), HouseAdFiles{}.three);
}

// Two loads of the same placement get different numbers, so one can be disposed without touching
// the other. The first is dropped before its answer is delivered, and only the second is heard.
TEST_F(DesktopNetworks, NetworkFourForgetsADisposedVideo) {
  Open({});
  auto four = AdNetwork(4);
  four->Initialize("");
  int first = four->Load("placement", {});
  int second = four->Load("placement", {});
  EXPECT_NE(first, second);
  four->Dispose(first);
  Frame();
  EXPECT_EQ(videos[4], std::vector<int>{second});  // the disposed one's answer is not sent
  four->Show("placement");
  // Disposed while its advert is on screen: the impression is still heard, but the close that
  // follows is not.
  four->Dispose(second);
  Frames(6);
  Screen().Close();
  Frame();
  EXPECT_EQ(heard[4], (Words{"loaded", "impression"}));
}

// The load still answers "loaded" for a file that is no video; the fault comes out only at Show.
// The screen then stays down, keeps an error naming the file, and the listener hears an ordinary
// "show-failed".
TEST_F(DesktopNetworks, AVideoThatCannotBeDecodedFailsTheShow) {
  platform_test::TestFolder folder;
  std::filesystem::path bad = folder.path() / "broken.mp4";
  // The unnamed stream is destroyed at the end of the statement, so the file is written out and
  // closed before anything reads it.
  std::ofstream(bad) << "not a video at all";
  Open({}, {bad.string(), bad.string(), bad.string()});
  AdNetwork(2)->Initialize("app");
  AdNetwork(2)->Load("unit", {});
  Frame();
  AdNetwork(2)->Show("unit");
  EXPECT_FALSE(Screen().IsShowing());
  EXPECT_NE(Screen().error().find("broken.mp4"), std::string::npos);
  Frame();
  EXPECT_EQ(heard[2], (Words{"loaded", "show-failed"}));
}

TEST_F(DesktopNetworks, TheWindowClosingDuringAnAdvertTellsNoOne) {
  Open({});
  AdNetwork(2)->Initialize("app");
  AdNetwork(2)->Load("unit", {});
  Frame();
  AdNetwork(2)->Show("unit");
  Frame();
  ads.reset();  // the desktop loop ends with the advert on screen
  // Runs whatever is still queued, since destroying the networks must neither deliver a close or a
  // reward nor leave one waiting to be delivered.
  RunPostedCalls();
  EXPECT_EQ(heard[2], (Words{"loaded", "opened", "started"}));
  EXPECT_EQ(HouseAdScreen::Current(), nullptr);
}

}  // namespace
}  // namespace eng

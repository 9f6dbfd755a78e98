#include "engine/sdl/Overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/HouseAd.h"
#include "engine/platform/Platform.h"
#include "tests/engine/sdl/Canvas.h"
#include "tests/support/CaseName.h"

namespace eng::sdl {
namespace {

using testing::Canvas;

// The overlays over a 270 x 480 view, with the stand-in services and a log of what the web
// view sends.
class OverlaysTest : public ::testing::Test {
 protected:
  OverlaysTest() {
    // Message and argument are joined by a space, so a message with an empty argument is recorded
    // with a trailing space, as in "ExitApp ".
    stand.webView.SetListener([this](const std::string& m, const std::string& a) { sent.push_back(m + " " + a); });
  }

  void Draw() { overlays.Draw(view); }

  // Presses and releases the button of that label; false when there is none.
  bool Click(const std::string& label) {
    // The buttons are looked up after a fresh draw, so the list matches what the services show
    // now.
    Draw();
    for (const Overlays::Button& b : overlays.buttons())
      if (b.label == label) {
        Vec2 centre{b.screenRect.x + b.screenRect.w / 2, b.screenRect.y + b.screenRect.h / 2};
        overlays.Press(centre);
        overlays.Release(centre);
        // Returns at once, since the release may have closed the dialog whose buttons the loop
        // walks.
        return true;
      }
    return false;
  }

  StandInServices stand;
  // The order matters: the painter needs the canvas's renderer and the overlays need the painter,
  // and members are built in the order they are declared.
  Canvas canvas{270, 480};
  Painter painter{canvas.Renderer()};
  Overlays overlays{painter};
  SDL_Rect view{0, 0, 270, 480};
  std::vector<std::string> sent;
};

// One button of a page: what it sends, and whether the page is still up afterwards.
struct PageCase {
  WebPageKind kind;
  const char* label;
  const char* message;
  bool stillShowing;
};

const char* PageName(WebPageKind kind) { return kind == WebPageKind::Exit ? "ExitPage" : "MoreGamesPage"; }

void PrintTo(const PageCase& c, std::ostream* os) { *os << PageName(c.kind) << " " << c.label; }

class WebPageButtons : public OverlaysTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(WebPageButtons, SendTheirMessage) {
  const PageCase& c = GetParam();
  stand.webView.Show(c.kind, "https://example.org/page", "com.example.game");
  ASSERT_TRUE(Click(c.label));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], c.message);
  // Exit and Get it leave the page showing, while Play on and Close hide it.
  EXPECT_EQ(stand.webView.IsShowing(), c.stillShowing);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, WebPageButtons,
    ::testing::Values(PageCase{WebPageKind::Exit, "Exit", "ExitApp ", true},
                      PageCase{WebPageKind::Exit, "Play on", "WebViewHidden ", false},
                      PageCase{WebPageKind::MoreGames, "Get it", "OpenLink com.example.game", true},
                      PageCase{WebPageKind::MoreGames, "Close", "WebViewHidden ", false}),
    [](const auto& info) { return PageName(info.param.kind) + ::test::CaseName(info.param.label); });

TEST_F(OverlaysTest, APageTakesEveryPressButOnlyAReleaseOverThePressedButtonActs) {
  // With no page up the press is not taken, so it stays with the game.
  EXPECT_FALSE(overlays.Press({10, 10}));
  overlays.Release({10, 10});
  stand.webView.Show(WebPageKind::Exit, "https://example.org/exit");
  Draw();
  // The reference is used for the rest of the case, so nothing is drawn again in between.
  const Overlays::Button& exit = overlays.buttons().at(0);
  EXPECT_TRUE(overlays.Press({exit.screenRect.x + 2, exit.screenRect.y + 2}));
  overlays.Release({5, 470});  // dragged off the button
  EXPECT_TRUE(overlays.Press({5, 470}));
  overlays.Release({exit.screenRect.x + 2, exit.screenRect.y + 2});  // pressed elsewhere
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(stand.webView.IsShowing());
}

// The desktop store's review dialog, installed over the stand-in for the case.
class ReviewDialog : public OverlaysTest {
 protected:
  // The service table is shared by the whole process, so the pointer is put back in the
  // destructor; otherwise it would outlive the dialog it points to.
  ReviewDialog() : previous_(services().review) { services().review = &store; }
  ~ReviewDialog() override { services().review = previous_; }

  // Requests and launches the flow; the launch's answers land in `launched`.
  void Launch() {
    // The launch is made inside the request's answer, because it needs the ticket that answer
    // brings.
    store.RequestReviewFlow([this](bool, int, ReviewTicket ticket) {
      store.LaunchReviewFlow(ticket, [this](bool ok, int code) { launched.push_back({ok, code}); });
    });
    PollServices();
  }
  std::vector<std::string> Labels() {
    Draw();
    std::vector<std::string> labels;
    for (const Overlays::Button& b : overlays.buttons()) labels.push_back(b.label);
    return labels;
  }

  DesktopStoreReview store;
  std::vector<std::pair<bool, int>> launched;

 private:
  StoreReview* previous_;
};

TEST_F(ReviewDialog, FiveStarsSubmitAndNotNow) {
  Launch();
  ASSERT_TRUE(overlays.Modal());
  // The order is checked too: the stars rise from one to five, then Not now stands before Submit.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1 star", "2 stars", "3 stars", "4 stars", "5 stars", "Not now",
                                                "Submit"}));
  EXPECT_TRUE(overlays.Press({135, 5})) << "a press outside the panel is kept from the game";
  overlays.Release({135, 5});
  EXPECT_TRUE(overlays.Modal());
}

TEST_F(ReviewDialog, SubmitWaitsForAStarThenFourStarsOpenTheStore) {
  Launch();
  ASSERT_TRUE(Click("Submit"));
  EXPECT_TRUE(overlays.Modal()) << "a dimmed submit does nothing";
  ASSERT_TRUE(Click("2 stars"));
  // A second choice replaces the first, so four stars count, not two.
  ASSERT_TRUE(Click("4 stars"));
  EXPECT_EQ(store.Stars(), 4);
  ASSERT_TRUE(Click("Submit"));
  PollServices();
  EXPECT_FALSE(overlays.Modal());
  // A single entry also shows that the earlier press on the dimmed Submit gave no answer.
  EXPECT_EQ(launched, (std::vector<std::pair<bool, int>>{{true, kReviewNoError}}));
  EXPECT_EQ(stand.links.Opened(), std::vector<std::string>{"market://details?id=com.quorbel.pinescape"});
  Launch();
  EXPECT_FALSE(overlays.Modal()) << "reviewed: the store shows nothing again";
}

TEST_F(ReviewDialog, NotNowLeavesTheStoreClosed) {
  Launch();
  ASSERT_TRUE(Click("5 stars"));
  ASSERT_TRUE(Click("Not now"));
  PollServices();
  EXPECT_FALSE(overlays.Modal());
  // The answer is the same as after a submitted review, so the caller cannot tell from it whether
  // stars were given.
  EXPECT_EQ(launched, (std::vector<std::pair<bool, int>>{{true, kReviewNoError}}));
  EXPECT_TRUE(stand.links.Opened().empty());
  Launch();
  EXPECT_TRUE(overlays.Modal()) << "not reviewed: it may come again";
}

TEST_F(ReviewDialog, TheChosenStarsLightUp) {
  Launch();
  Draw();
  // Copied out, because Click draws again and the button list may change under a reference.
  SDL_FRect fifth{};
  for (const Overlays::Button& b : overlays.buttons())
    if (b.label == "5 stars") fifth = b.screenRect;
  // The star's middle, in canvas pixels of the 270 x 480 view (screen origin bottom left).
  const int x = int(fifth.x + fifth.w / 2), y = int(480 - fifth.y - fifth.h / 2);
  // The same pixel is read before and after the choice, so the difference comes from the star and
  // not from where it is sampled.
  EXPECT_LT(canvas.At(x, y).r, 120) << "an empty star is dark";
  ASSERT_TRUE(Click("5 stars"));
  Draw();
  EXPECT_GT(canvas.At(x, y).r, 200) << "a chosen star is gold";
}

// One way out of the share dialog and the answer its caller gets.
struct DialogCase {
  const char* label;
  bool ok;
  int errorCode;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.label; }

class SocialDialog : public OverlaysTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(SocialDialog, AnswersTheShare) {
  // The clipboard is the video system's; a test run has no window, so the dummy driver serves.
  const bool startedVideo = SDL_WasInit(SDL_INIT_VIDEO) == 0;
  // Started here only if nobody else has, and the same flag decides on stopping it below, so the
  // video system is left as it was found.
  if (startedVideo) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  std::vector<std::pair<bool, int>> answers;
  stand.social.ShareLink("https://example.org/game", "Pin Escape", "Pull the pins",
                         [&](bool ok, int code) { answers.push_back({ok, code}); });
  ASSERT_TRUE(Click(GetParam().label));
  PollServices();
  // One answer per share: a second callback would fail here before its content is compared.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(GetParam().ok, GetParam().errorCode));
  if (GetParam().ok) {
    // The desktop's share: the link is on the clipboard and a toast says so.
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "https://example.org/game");
    // SDL hands over a copy that the caller has to free.
    SDL_free(copied);
    EXPECT_EQ(stand.toast.History(), std::vector<std::string>{Overlays::kLinkCopied});
  }
  if (startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

INSTANTIATE_TEST_SUITE_P(Answers, SocialDialog,
                         ::testing::Values(DialogCase{"Copy link", true, kSocialNoError},
                                           DialogCase{"Cancel", false, kSocialCancelled}),
                         [](const auto& info) { return ::test::CaseName(info.param.label); });

TEST_F(OverlaysTest, TheLogInDialogAsksConsentAndSaysWhenItWentThrough) {
  std::vector<std::pair<bool, int>> answers;
  // Cancel comes first, so the log-in state and the toast checked after the loop can only come
  // from Allow.
  for (const char* label : {"Cancel", "Allow"}) {
    stand.social.LogIn({"public_profile", "email"}, [&](bool ok, int code) { answers.push_back({ok, code}); });
    ASSERT_TRUE(overlays.Modal());
    ASSERT_TRUE(Click(label));
    EXPECT_FALSE(overlays.Modal());
  }
  EXPECT_EQ(answers, (std::vector<std::pair<bool, int>>{{false, kSocialCancelled}, {true, kSocialNoError}}));
  EXPECT_TRUE(stand.social.IsLoggedIn());
  // One toast for two dialogs: cancelling says nothing.
  EXPECT_EQ(stand.toast.History(), std::vector<std::string>{Overlays::kLoggedIn});
}

TEST_F(OverlaysTest, ToastShowsNearTheBottomForItsTime) {
  stand.toast.ShowToast("Hello!");
  stand.toast.Update(0.5f);
  Draw();
  // The toast has to lie between rows 380 and 440 of 480, and nothing may show above row 360.
  EXPECT_GT(canvas.CountLit({0, 380, 270, 60}), 100);
  EXPECT_EQ(canvas.CountLit({0, 0, 270, 360}), 0);
  EXPECT_FALSE(overlays.Modal());  // a toast does not stop the game's presses
  // With the half second above, this goes past the full show time.
  stand.toast.Update(ToastModel::kShowSeconds);
  // Cleared by hand, or the toast drawn before would still be counted.
  canvas.Clear({0, 0, 0, 255});
  Draw();
  EXPECT_EQ(canvas.CountLit({0, 0, 270, 480}), 0);
}

// A house advert covers the whole view with its video, counts down to the reward and closes by
// its button; closing it before the end is a skip.
TEST_F(OverlaysTest, HouseAdvertCoversTheViewAndItsCloseButtonSkipsIt) {
  HouseAdScreen screen;
  // The overlay finds the advert through this shared pointer. It points to a local, so it is reset
  // before the case ends.
  HouseAdScreen::SetCurrent(&screen);
  std::vector<bool> closed;
  ASSERT_TRUE(screen.Open("video/house_ad_pins.mp4", nullptr, [&](bool completed) { closed.push_back(completed); }));
  screen.Update(1.0);
  // One second in, four remain, so the reward is due five seconds after the start.
  EXPECT_EQ(HouseAdOverlay::CountdownText(screen), "Reward in 4 s");
  canvas.Clear({0, 0, 0, 255});
  Draw();
  EXPECT_TRUE(overlays.Modal());
  // A quarter of the 270 x 240 band, 16200 pixels, is enough to prove a picture without tying the
  // case to one frame.
  EXPECT_GT(canvas.CountLit({0, 120, 270, 240}), 270 * 240 / 4);  // the video's picture
  EXPECT_TRUE(overlays.Press({135, 240}));  // taken from the game; the picture itself does nothing
  overlays.Release({135, 240});
  EXPECT_TRUE(closed.empty());
  ASSERT_TRUE(Click(HouseAdOverlay::kCloseLabel));
  // False tells the caller the advert was skipped, so no reward is due.
  EXPECT_EQ(closed, std::vector<bool>{false});
  EXPECT_FALSE(overlays.Modal());
  HouseAdScreen::SetCurrent(nullptr);
}

TEST_F(OverlaysTest, HouseAdvertSaysTheRewardIsEarnedAtItsEnd) {
  HouseAdScreen screen;
  HouseAdScreen::SetCurrent(&screen);
  int ended = 0;
  std::vector<bool> closed;
  ASSERT_TRUE(screen.Open("video/house_ad_rescue.mp4", [&] { ++ended; }, [&](bool c) { closed.push_back(c); }));
  // At most 200 steps of 1/30 s, about 6.7 s, so a video that never ends fails the next line
  // instead of hanging the run.
  for (int i = 0; i < 200 && !screen.HasEnded(); ++i) screen.Update(1.0 / 30);
  ASSERT_TRUE(screen.HasEnded());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(HouseAdOverlay::CountdownText(screen), "Reward earned!");
  EXPECT_EQ(screen.SecondsLeft(), 0);
  ASSERT_TRUE(Click(HouseAdOverlay::kCloseLabel));
  // The same button as in the skip, but after the end it reports completion.
  EXPECT_EQ(closed, std::vector<bool>{true});
  HouseAdScreen::SetCurrent(nullptr);
}

}  // namespace
}  // namespace eng::sdl


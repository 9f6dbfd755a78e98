#include "engine/sdl/Overlays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    stand.webView.SetListener([this](const std::string& m, const std::string& a) { sent.push_back(m + " " + a); });
  }

  void Draw() { overlays.Draw(view); }

  // Presses and releases the button of that label; false when there is none.
  bool Click(const std::string& label) {
    Draw();
    for (const Overlays::Button& b : overlays.buttons())
      if (b.label == label) {
        Vec2 centre{b.screenRect.x + b.screenRect.w / 2, b.screenRect.y + b.screenRect.h / 2};
        overlays.Press(centre);
        overlays.Release(centre);
        return true;
      }
    return false;
  }

  StandInServices stand;
  Canvas canvas{270, 480};
  Painter painter{canvas.Renderer()};
  Overlays overlays{painter};
  SDL_Rect view{0, 0, 270, 480};
  std::vector<std::string> sent;
};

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
  EXPECT_FALSE(overlays.Press({10, 10}));
  overlays.Release({10, 10});
  stand.webView.Show(WebPageKind::Exit, "https://example.org/exit");
  Draw();
  const Overlays::Button& exit = overlays.buttons().at(0);
  EXPECT_TRUE(overlays.Press({exit.screenRect.x + 2, exit.screenRect.y + 2}));
  overlays.Release({5, 470});  // dragged off the button
  EXPECT_TRUE(overlays.Press({5, 470}));
  overlays.Release({exit.screenRect.x + 2, exit.screenRect.y + 2});  // pressed elsewhere
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(stand.webView.IsShowing());
}

struct DialogCase {
  const char* label;
  bool ok;
  int errorCode;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.label; }

class ReviewDialog : public OverlaysTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(ReviewDialog, AnswersTheWaitingRequest) {
  std::vector<std::pair<bool, int>> answers;
  stand.review.RequestReviewFlow([&](bool ok, int code, ReviewTicket) { answers.push_back({ok, code}); });
  ASSERT_TRUE(overlays.Modal());
  ASSERT_TRUE(Click(GetParam().label));
  PollServices();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(GetParam().ok, GetParam().errorCode));
  EXPECT_FALSE(overlays.Modal());
}

INSTANTIATE_TEST_SUITE_P(Answers, ReviewDialog,
                         ::testing::Values(DialogCase{"Ready", true, kReviewNoError},
                                           DialogCase{"Not now", false, kReviewCancelled},
                                           DialogCase{"Fail", false, kReviewServiceUnavailable}),
                         [](const auto& info) { return ::test::CaseName(info.param.label); });

class SocialDialog : public OverlaysTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(SocialDialog, AnswersTheShare) {
  std::vector<std::pair<bool, int>> answers;
  stand.social.ShareLink("https://example.org/game", "Pin Escape", "Pull the pins",
                         [&](bool ok, int code) { answers.push_back({ok, code}); });
  ASSERT_TRUE(Click(GetParam().label));
  PollServices();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(GetParam().ok, GetParam().errorCode));
}

INSTANTIATE_TEST_SUITE_P(Answers, SocialDialog,
                         ::testing::Values(DialogCase{"Post", true, kSocialNoError},
                                           DialogCase{"Cancel", false, kSocialCancelled},
                                           DialogCase{"Fail", false, kSocialFailed}),
                         [](const auto& info) { return ::test::CaseName(info.param.label); });

TEST_F(OverlaysTest, ToastShowsNearTheBottomForItsTime) {
  stand.toast.ShowToast("Hello!");
  stand.toast.Update(0.5f);
  Draw();
  EXPECT_GT(canvas.CountLit({0, 380, 270, 60}), 100);
  EXPECT_EQ(canvas.CountLit({0, 0, 270, 360}), 0);
  EXPECT_FALSE(overlays.Modal());  // a toast does not stop the game's presses
  stand.toast.Update(ToastModel::kShowSeconds);
  canvas.Clear({0, 0, 0, 255});
  Draw();
  EXPECT_EQ(canvas.CountLit({0, 0, 270, 480}), 0);
}

}  // namespace
}  // namespace eng::sdl

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/WebView.h"
#include "game/engagement/ExitPopHandler.h"
#include "game/engagement/WebViewController.h"
#include "game/session/AdManager.h"
#include "tests/support/StartUpScene.h"

namespace {

using test::StartUp;
using Kind = eng::WebPageKind;

class BackButton : public StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    Returning();
    Launch();
  }
  ExitPopHandler& Exit() { return *ExitPopHandler::instance; }
  // The pointer is tested first, so a popup that is not set counts as not shown.
  bool OwnPopupShown() { return Exit().ExitInNoNet && Exit().ExitInNoNet->activeInHierarchy(); }
};

// What shows after a press of the back button.
struct Shown {
  bool ownPopup;
  Kind page;
};

struct BackCase {
  const char* name;
  bool online;
  // An empty link means there is no exit page to show, even online.
  std::string exitLink;
  bool moreGamesFirst;
  // The expected state after each press, in order; its length decides how many presses are made.
  std::vector<Shown> presses;
};

class BackPresses : public BackButton, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackPresses, ShowTheExitPageOrTheGamesOwnPopupInTurn) {
  const BackCase& c = GetParam();
  platform.reachability.SetOnline(c.online);
  Ads().ExitLink = c.exitLink;
  Ads().MgLink = "https://games.example/more";
  // Opened before the first press, so that press has a page to close.
  if (c.moreGamesFirst) WebViewController::instance->ShowMoreGames();
  for (size_t i = 0; i < c.presses.size(); ++i) {
    SCOPED_TRACE("press " + std::to_string(i + 1));
    Exit().BackPressed();
    rt->Step();
    EXPECT_EQ(OwnPopupShown(), c.presses[i].ownPopup);
    // The flag has to follow the popup on every press, including those that close it.
    EXPECT_EQ(Exit().isNativeExtiOpened, c.presses[i].ownPopup);
    EXPECT_EQ(platform.webView.Showing(), c.presses[i].page);
  }
  // Presses alone never leave the game, however many are made.
  EXPECT_FALSE(platform.app.QuitRequested());
}

const std::string kExit = "https://games.example/exit";

// In the last case the first press only closes the more-games page, so the popup waits for the
// second. The name of each case becomes part of the test's name, so it has to be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    States, BackPresses,
    ::testing::Values(
        BackCase{"OnlineWithAnExitPage", true, kExit, false,
                 {{false, Kind::Exit}, {false, Kind::None}, {false, Kind::Exit}}},
        BackCase{"Offline", false, kExit, false, {{true, Kind::None}, {false, Kind::None}, {true, Kind::None}}},
        BackCase{"OnlineWithoutAnExitPage", true, "", false, {{true, Kind::None}, {false, Kind::None}}},
        BackCase{"MoreGamesShowingOffline", false, kExit, true, {{false, Kind::None}, {true, Kind::None}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackButton, EscapeOpensThePopupAndASecondEscapeClosesIt) {
  platform.reachability.SetOnline(false);
  eng::Input& input = *rt->world().Get<eng::Input>();
  for (bool shown : {true, false, true}) {
    // Down and up are fed with a step after each, so every round is a separate press and not one
    // key held down.
    input.FeedKeyDown(eng::Key::Escape);
    rt->Step();
    input.FeedKeyUp(eng::Key::Escape);
    rt->Step();
    EXPECT_EQ(OwnPopupShown(), shown);
  }
  EXPECT_FALSE(platform.app.QuitRequested());
}

TEST_F(BackButton, NoKeepsTheGameAndYesLeavesIt) {
  platform.reachability.SetOnline(false);
  Exit().BackPressed();
  Exit().NoClick();
  EXPECT_FALSE(OwnPopupShown());
  // No has to clear the flag as well as hide the popup, and the press that follows opens it again.
  EXPECT_FALSE(Exit().isNativeExtiOpened);
  EXPECT_FALSE(platform.app.QuitRequested());
  Exit().BackPressed();
  Exit().YesClick();
  EXPECT_TRUE(platform.app.QuitRequested());
}

TEST_F(BackButton, ThePopupComesUpOverAPausedGame) {
  platform.reachability.SetOnline(false);
  // With the time scale at 0 the popup can only finish opening if its animations run on unscaled
  // time.
  rt->time().timeScale = 0;
  Exit().BackPressed();
  rt->StepSeconds(1.5f);
  // These are exact comparisons, so each animation has to end on its target value and not just
  // near it.
  EXPECT_EQ(Exit().PopUp->localPosition().y, 0.f);
  EXPECT_EQ(Exit().YesBtn->localScale().x, 1.f);
  EXPECT_EQ(Exit().NoBtn->localScale().x, 1.f);
}

struct StoreLink {
  const char* name;
  std::string id;
  bool opened;
};

class WebViewStoreLink : public BackButton, public ::testing::WithParamInterface<StoreLink> {};

// The identifier comes from a web page, so only a plain package name reaches the store link.
TEST_P(WebViewStoreLink, OpensTheStorePageOfAPlainPackageName) {
  WebViewController::instance->OnWebViewMessage(eng::kWebViewOpenLink, GetParam().id);
  if (GetParam().opened) {
    ASSERT_EQ(platform.links.Opened().size(), 1u);
    EXPECT_EQ(platform.links.Opened()[0], "market://details?id=" + GetParam().id);
  } else {
    // A refused identifier opens nothing at all; it is not trimmed or repaired into a usable one.
    EXPECT_TRUE(platform.links.Opened().empty());
  }
}

// The refused ones each break the form in their own way: an ampersand would add a second parameter
// to the store link, a slash or colon belongs to an address, two dots leave an empty segment, and
// a space has no place in a package name.
INSTANTIATE_TEST_SUITE_P(Ids, WebViewStoreLink,
                         ::testing::Values(StoreLink{"Package", "com.quorbel.othergame", true},
                                           StoreLink{"Underscores", "com.quorbel.pin_escape2", true},
                                           StoreLink{"Empty", "", false},
                                           StoreLink{"Query", "com.x&referrer=evil", false},
                                           StoreLink{"Address", "https://evil.example/", false},
                                           StoreLink{"DoubleDot", "com..x", false},
                                           StoreLink{"Spaces", "com.x y", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackButton, TheWebViewsMessagesLeaveOrForgetItsPage) {
  platform.reachability.SetOnline(true);
  // Being online with a link makes BackPressed choose the web page, which is what sets
  // showExitView.
  Ads().ExitLink = kExit;
  Exit().BackPressed();
  ASSERT_TRUE(WebViewController::instance->showExitView);
  // The hidden message only forgets the page and the game goes on; it takes the exit message below
  // to request a quit.
  WebViewController::instance->OnWebViewMessage(eng::kWebViewHidden, "");
  EXPECT_FALSE(WebViewController::instance->showExitView);
  EXPECT_FALSE(platform.app.QuitRequested());
  WebViewController::instance->OnWebViewMessage(eng::kWebViewExitApp, "");
  EXPECT_TRUE(platform.app.QuitRequested());
}

TEST_F(BackButton, ToastsGoThroughTheWebViewBridge) {
  AdManager::ShowToast("Hello");
  // Asserted and not just expected, because calling back on an empty history would be undefined.
  ASSERT_FALSE(platform.toast.History().empty());
  EXPECT_EQ(platform.toast.History().back(), "Hello");
}

}  // namespace

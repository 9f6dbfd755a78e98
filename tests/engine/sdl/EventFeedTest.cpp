/*
 * Feeds hand-made SDL events to an EventFeed and checks what the game then sees through Input. A
 * PointerSpace tells Handle how window positions map to the game view, and the tests run a frame
 * between sending an event and reading its effect. When Overlays are passed along, a page, advert
 * or dialog on screen takes events before the game does. Some of those tests put local objects
 * behind shared pointers and must take them out again before they end.
 */
#include "engine/sdl/EventFeed.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Runtime.h"
#include "engine/ads/HouseAd.h"
#include "engine/sdl/Overlays.h"
#include "tests/engine/sdl/Canvas.h"

namespace eng::sdl {
namespace {

// SDL_Event is a union, so only the member that belongs to the type is filled in. Types other than
// motion are taken for button events, with the left button.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x, e.motion.y = y;
  } else {
    e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels, with y running
// down.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

class EventFeedTest : public ::testing::Test {
 protected:
  Input& input() { return *rt.world().Get<Input>(); }
  // Sends without overlays, so the event goes to the game's input.
  void Send(const SDL_Event& e, const PointerSpace& s) { feed.Handle(e, input(), s); }

  Runtime rt;
  EventFeed feed;
  // A 540 x 960 window drawn with twice as many pixels.
  PointerSpace hiDpi{{0, 0, 1080, 1920}, {1080, 1920}, {540, 960}};
};

// The space holds the game view's rectangle in drawn pixels, then the size of the whole drawing
// and that of the window. The window point counts down from the top, the expected screen point up
// from the bottom of the view.
struct PlaceCase {
  const char* name;
  PointerSpace space;
  SDL_Point window;
  Vec2 screen;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PointerPlace : public EventFeedTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PointerPlace, MouseBecomesThePointerInGameViewPixelsFromTheBottomLeft) {
  const PlaceCase& c = GetParam();
  // In HighDpi (100, 900) doubles to (200, 1800), and 1920 - 1800 gives 120. In BarsBeside the
  // view starts at 230, so x is 284 - 230 = 54 and y is 960 - 96 = 864. In BarsAbove y is 1050 -
  // 100 = 950 down the view, which is 10 from its bottom.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, c.window.x, c.window.y), c.space);
  rt.Step(1);
  EXPECT_TRUE(input().held());
  EXPECT_TRUE(input().wentDown());
  EXPECT_FLOAT_EQ(input().pointer().x, c.screen.x);
  EXPECT_FLOAT_EQ(input().pointer().y, c.screen.y);
}

INSTANTIATE_TEST_SUITE_P(
    Spaces, PointerPlace,
    ::testing::Values(PlaceCase{"HighDpi", {{0, 0, 1080, 1920}, {1080, 1920}, {540, 960}}, {100, 900}, {200, 120}},
                      PlaceCase{"BarsBeside", {{230, 0, 540, 960}, {1000, 960}, {1000, 960}}, {284, 96}, {54, 864}},
                      PlaceCase{"BarsAbove", {{0, 100, 540, 960}, {540, 1160}, {540, 1160}}, {10, 1050}, {10, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventFeedTest, PressInTheBarsIsIgnoredButAPressFromTheViewFollowsAnywhere) {
  PointerSpace bars{{230, 0, 540, 960}, {1000, 960}, {1000, 960}};
  // The view spans x from 230 to 770, so 100 lies in the left bar.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 500), bars);
  rt.Step(1);
  EXPECT_FALSE(input().held());
  Send(Mouse(SDL_MOUSEBUTTONUP, 100, 500), bars);
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 500, 500), bars);
  Send(Mouse(SDL_MOUSEMOTION, 900, 500), bars);
  rt.Step(1);
  EXPECT_TRUE(input().held());
  // 900 - 230 = 670 is past the view's width of 540: a press that began inside is followed without
  // being clamped.
  EXPECT_FLOAT_EQ(input().pointer().x, 670);
  Send(Mouse(SDL_MOUSEBUTTONUP, 990, 500), bars);
  rt.Step(1);
  EXPECT_TRUE(input().wentUp());
}

TEST_F(EventFeedTest, FirstFingerIsThePointerAndMouseCopiesOfTouchesAreDropped) {
  Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), hiDpi);
  Send(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), hiDpi);
  // The same spot as finger 7, since 0.5 * 540 = 270 and 0.25 * 960 = 240. SDL marks mouse events
  // it makes from touches with this id, and counting both would double the touch.
  SDL_Event copy = Mouse(SDL_MOUSEBUTTONDOWN, 270, 240);
  copy.button.which = SDL_TOUCH_MOUSEID;
  Send(copy, hiDpi);
  rt.Step(1);
  EXPECT_EQ(input().touches(), 1);
  EXPECT_FLOAT_EQ(input().pointer().x, 540);
  EXPECT_FLOAT_EQ(input().pointer().y, 1440);
  // Lifting the second finger must not end the hold, which belongs to the first.
  Send(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), hiDpi);
  rt.Step(1);
  EXPECT_TRUE(input().held());
  Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), hiDpi);
  rt.Step(1);
  EXPECT_FALSE(input().held());
}

TEST_F(EventFeedTest, EscapeAndThePlatformBackKeyAreTheBackButton) {
  for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    Send(KeyEvent(SDL_KEYDOWN, code), hiDpi);
    rt.Step(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << code;
    Send(KeyEvent(SDL_KEYDOWN, code, true), hiDpi);  // held: the system repeats it
    Send(KeyEvent(SDL_KEYUP, code), hiDpi);
    // The repeat and the release fall in one frame: the repeat must not count as a new press, nor
    // hide the release.
    rt.Step(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  }
}

TEST_F(EventFeedTest, ClosingTheWindowAsksToQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(feed.Handle(quit, input(), hiDpi), EventFeed::Result::Quit);
}

TEST_F(EventFeedTest, AnOverlayPageTakesThePressFromTheGame) {
  StandInServices stand;
  testing::Canvas canvas{270, 480};
  Painter painter{canvas.Renderer()};
  Overlays overlays{painter};
  stand.webView.Show(WebPageKind::Exit, "https://example.org/exit");
  feed.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480), input(), hiDpi, &overlays);
  // The release is withheld along with the press, or the game would see one that no press had
  // begun.
  feed.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 480), input(), hiDpi, &overlays);
  rt.Step(1);
  EXPECT_FALSE(input().wentDown());
  EXPECT_FALSE(input().wentUp());
}

// The back button does not leave an advert (nor reach the game under it); its close button does.
TEST_F(EventFeedTest, AnAdvertOnScreenKeepsTheBackButtonFromTheGame) {
  StandInServices stand;
  testing::Canvas canvas{270, 480};
  Painter painter{canvas.Renderer()};
  Overlays overlays{painter};
  HouseAdScreen screen;
  HouseAdScreen::SetCurrent(&screen);
  ASSERT_TRUE(screen.Open("video/house_ad_pins.mp4", nullptr, nullptr));
  feed.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), input(), hiDpi, &overlays);
  rt.Step(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(screen.IsShowing());
  screen.Close();
  // This release belongs to the press the advert took. The fresh press after it must reach the
  // game, now that the advert is closed.
  feed.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE), input(), hiDpi, &overlays);
  feed.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), input(), hiDpi, &overlays);
  rt.Step(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  // The screen is a local object, so the shared pointer to it is cleared before it goes away.
  HouseAdScreen::SetCurrent(nullptr);
}

// The back button closes the store's review dialog and cancels the social network's, as on a
// phone; neither its press nor its release reaches the game. With nothing up the game has it.
TEST_F(EventFeedTest, TheBackButtonClosesTheStoreAndSocialDialogs) {
  StandInServices stand;
  testing::Canvas canvas{270, 480};
  Painter painter{canvas.Renderer()};
  Overlays overlays{painter};
  DesktopStoreReview store;
  // The previous service is kept and put back at the end, as the store dies with this test.
  StoreReview* previous = std::exchange(services().review, &store);
  // Asking gives a ticket and launching with it opens the dialog. The callback is expected to run
  // by the time PollServices returns, so the dialog is checked after that.
  store.RequestReviewFlow([&](bool, int, ReviewTicket ticket) { store.LaunchReviewFlow(ticket, nullptr); });
  PollServices();
  ASSERT_TRUE(store.DialogShowing());
  std::optional<int> shareError;
  stand.social.ShareLink("https://example.org/game", "", "", [&](bool, int code) { shareError = code; });
  // Two dialogs are up and each press closes one. The loop does not say which goes first, and
  // checks just that neither press nor release gets through.
  for (int dialog = 0; dialog < 2; ++dialog) {
    feed.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), input(), hiDpi, &overlays);
    rt.Step(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    feed.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE), input(), hiDpi, &overlays);
    rt.Step(1);
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
  }
  EXPECT_FALSE(store.DialogShowing());
  // The optional stays empty until the share's callback runs, so this also proves that cancelling
  // reported back.
  EXPECT_EQ(shareError, kSocialCancelled);
  feed.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), input(), hiDpi, &overlays);
  rt.Step(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  services().review = previous;
}

}  // namespace
}  // namespace eng::sdl

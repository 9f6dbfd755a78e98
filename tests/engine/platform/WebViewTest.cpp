/*
 * Checks the messages between a web page and the game: what the page sends reaches the listener as
 * a name and an argument, while hiding the view from the game's side stays silent.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/platform/WebView.h"

namespace eng {
namespace {

TEST(WebViewModel, SendsTheThreeMessagesAndHidesWhenThePageClosesItself) {
  WebViewModel view;
  std::vector<std::pair<std::string, std::string>> messages;
  view.SetListener(
      [&](const std::string& m, const std::string& a) { messages.emplace_back(m, a); });

  view.Show(WebPageKind::Exit, "https://host.test/exit.html", "com.example.game");
  EXPECT_TRUE(view.IsShowing());
  EXPECT_EQ(view.Showing(), WebPageKind::Exit);
  EXPECT_EQ(view.Url(), "https://host.test/exit.html");

  view.SendOpenLink("com.example.other");
  view.SendExitApp();
  // Does two things: tells the listener and takes the view down, without a Hide from the game.
  view.SendHidden();
  EXPECT_FALSE(view.IsShowing());
  // Comparing the whole list also checks the order and rules out extra messages; those without
  // data carry an empty string.
  EXPECT_EQ(messages,
            (std::vector<std::pair<std::string, std::string>>{
                {"OpenLink", "com.example.other"}, {"ExitApp", ""}, {"WebViewHidden", ""}}));
}

TEST(WebViewModel, HideByTheGameSendsNothing) {
  WebViewModel view;
  int messages = 0;
  view.SetListener([&](const std::string&, const std::string&) { ++messages; });
  // Preloading keeps the address under its page kind, and the Show below takes it from there.
  view.Preload(WebPageKind::MoreGames, "https://host.test/more.html");
  view.Show(WebPageKind::MoreGames, view.PreloadedUrl(WebPageKind::MoreGames));
  view.Hide();
  EXPECT_FALSE(view.IsShowing());
  EXPECT_EQ(view.Url(), "");
  EXPECT_EQ(messages, 0);
}

}  // namespace
}  // namespace eng

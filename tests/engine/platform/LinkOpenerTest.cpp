/*
 * Feeds links to the desktop opener with a spawn function that only records its arguments, so no
 * browser starts. A link that passes the scheme check, rewritten if it is an app's store page,
 * goes to the spawn function, whose result Open returns; a refused one leaves a warning instead.
 * The real SpawnDetached is called too, with a program name that cannot be found.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"

namespace eng {
namespace {

struct SpawnRecorder {
  std::vector<std::vector<std::string>> calls;
  // The returned function holds this recorder's address, so the recorder must outlive the opener.
  // The tests declare it first, which destroys it last.
  SpawnFunction Function() {
    return [this](const std::vector<std::string>& arguments) {
      calls.push_back(arguments);
      return true;
    };
  }
};

TEST(DesktopLinkOpener, RefusesEverythingButWebAndStoreLinks) {
  // The entries with a leading space or dash show that a web scheme further along the string does
  // not count.
  for (const std::string link :
       {"file:///etc/passwd", "javascript:alert(document.cookie)", "JAVASCRIPT:alert(1)",
        "ftp://host/a", "", " https://x.test/", "-https://x.test/", "mailto:a@b.test"}) {
    SCOPED_TRACE(link);
    SpawnRecorder spawn;
    ScopedLogCapture log;
    DesktopLinkOpener opener(spawn.Function());
    EXPECT_FALSE(opener.Open(link));
    EXPECT_TRUE(spawn.calls.empty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    // The searched text includes the quotes, so even the empty link must show up in the warning,
    // as "".
    EXPECT_NE(log.Lines()[0].find("\"" + link + "\""), std::string::npos);
  }
}

TEST(DesktopLinkOpener, HandsTheLinkToXdgOpenAsOneUntouchedArgument) {
  for (const std::string link : {"https://x.test/a;rm -rf ~&b=$(id)", "http://x.test/`id`|sh 'q\"",
                                 "market://details?id=com.example;id", "HTTPS://X.TEST/"}) {
    SCOPED_TRACE(link);
    SpawnRecorder spawn;
    DesktopLinkOpener opener(spawn.Function());
    EXPECT_TRUE(opener.Open(link));
    ASSERT_EQ(spawn.calls.size(), 1u);
    // Comparing the whole vector shows that spaces, semicolons and backquotes stay inside one
    // element, where no shell gets to split or run them.
    EXPECT_EQ(spawn.calls[0], (std::vector<std::string>{"xdg-open", link}));
  }
}

TEST(DesktopLinkOpener, AnAppsStorePageOpensInTheBrowser) {
  struct Case {
    std::string link, opened;
  };
  for (const Case& c : {Case{"market://details?id=com.quorbel.pinescape",
                             "https://play.google.com/store/apps/details?id=com.quorbel.pinescape"},
                        Case{"MARKET://details?id=a_b.c1", "https://play.google.com/store/apps/details?id=a_b.c1"},
                        Case{"market://details?id=", "market://details?id="},
                        Case{"market://search?q=pins", "market://search?q=pins"}}) {
    SCOPED_TRACE(c.link);
    SpawnRecorder spawn;
    DesktopLinkOpener opener(spawn.Function());
    EXPECT_TRUE(opener.Open(c.link));
    ASSERT_EQ(spawn.calls.size(), 1u);
    EXPECT_EQ(spawn.calls[0], (std::vector<std::string>{"xdg-open", c.opened}));
  }
}

TEST(DesktopLinkOpener, ReportsAProgramThatCannotStart) {
  // The false result plays a program that did not start; Open has to pass it on.
  DesktopLinkOpener opener([](const std::vector<std::string>&) { return false; });
  EXPECT_FALSE(opener.Open("https://x.test/"));
}

TEST(SpawnDetached, MissingProgramIsAnErrorNotACrash) {
  ScopedLogCapture log;
  EXPECT_FALSE(SpawnDetached({"pe-no-such-program-here", "https://x.test/"}));
  EXPECT_TRUE(log.Contains("pe-no-such-program-here"));
  // An empty list names no program at all and is a failure too.
  EXPECT_FALSE(SpawnDetached({}));
}

TEST(RecordingLinkOpener, KeepsOpenedAndRefusedLinksApart) {
  RecordingLinkOpener opener;
  EXPECT_TRUE(opener.Open("market://details?id=a.b"));
  EXPECT_FALSE(opener.Open("file:///x"));
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"market://details?id=a.b"}));
  EXPECT_EQ(opener.Refused(), (std::vector<std::string>{"file:///x"}));
}

}  // namespace
}  // namespace eng

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

std::vector<std::string> Texts(const ScopedLogCapture& log) {
  std::vector<std::string> texts;
  for (const std::string& line : log.Lines()) texts.push_back(line);
  return texts;
}

// A capture that was cleared holds only the lines written since, each with its level, however
// long or short the lines cleared away were.
TEST(LogCapture, AClearedCaptureHoldsOnlyTheLinesWrittenSince) {
  ScopedLogCapture log;
  Log("a first line, long enough not to fit in a string's own bytes");
  LogWarning("w");
  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(log.Contains("first"));
  LogError("e");
  Log("the second line after the clearing");
  Log("and a third one, the first to need room of its own");
  EXPECT_EQ(Texts(log), (std::vector<std::string>{"e", "the second line after the clearing",
                                                  "and a third one, the first to need room of its own"}));
  ASSERT_EQ(log.Entries().size(), 3u);
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Entries()[1].level, LogLevel::Info);
  EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "e"), 1);
}

// The newest capture gets the lines; the one before gets them again once it is gone.
TEST(LogCapture, AnInnerCaptureTakesTheLinesWhileItLives) {
  ScopedLogCapture outer;
  Log("outer 1");
  {
    ScopedLogCapture inner;
    Log("inner");
    EXPECT_EQ(Texts(inner), std::vector<std::string>{"inner"});
  }
  Log("outer 2");
  EXPECT_EQ(Texts(outer), (std::vector<std::string>{"outer 1", "outer 2"}));
}

}  // namespace
}  // namespace eng

/*
 * Feeds ParseAdReadiness a table of texts, some accepted and some refused, and checks the settings
 * or the message that comes back. One bare mode goes to networks 2, 3 and 4 alike; a
 * comma-separated list of network=mode pairs sets the ones it names, and the rest come out Ready.
 * A refused text must leave the caller's settings as they were.
 */
#include "engine/ads/AdReadiness.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/CaseName.h"

namespace eng {
namespace {

using R = AdReadiness;

struct TextCase {
  const char* text;
  bool ok;
  AdReadinessSettings settings;  // when ok
  const char* errorNames;        // a piece of the message when not
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadinessText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadinessText, ReadsOneModeForAllOrOnePerNetwork) {
  const TextCase& c = GetParam();
  // Slow for all three is a result no accepted row expects, so a parser that left `out` alone
  // would fail every one of them. It also shows that "3=failing" resets networks 2 and 4 to Ready
  // instead of keeping what they had.
  AdReadinessSettings out{R::Slow, R::Slow, R::Slow};
  const AdReadinessSettings before = out;
  std::string error;
  ASSERT_EQ(ParseAdReadiness(c.text, out, error), c.ok) << error;
  if (c.ok) {
    EXPECT_EQ(out, c.settings);
  } else {
    EXPECT_EQ(out, before);  // nothing half applied
    EXPECT_NE(error.find(c.errorNames), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadinessText,
    ::testing::Values(TextCase{"ready", true, {R::Ready, R::Ready, R::Ready}, ""},
                      TextCase{"never", true, {R::Never, R::Never, R::Never}, ""},
                      TextCase{"failing", true, {R::Failing, R::Failing, R::Failing}, ""},
                      TextCase{"2=never,4=slow", true, {R::Never, R::Ready, R::Slow}, ""},
                      TextCase{"3=failing", true, {R::Ready, R::Failing, R::Ready}, ""},
                      TextCase{"sometimes", false, {}, "\"sometimes\""},
                      TextCase{"", false, {}, "ready, slow, never or failing"},
                      TextCase{"5=ready", false, {}, "2, 3 and 4"},
                      TextCase{"2=ready,3", false, {}, "\"3\""},
                      TextCase{"2=soon", false, {}, "\"2=soon\""}),
    [](const auto& info) {
      std::string name = test::CaseName(info.param.text);
      // A test name may not be empty, so the empty text gets a word of its own.
      return name.empty() ? std::string("Empty") : "Text" + name;
    });

}  // namespace
}  // namespace eng

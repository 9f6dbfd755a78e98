/*
 * Checks the command-line parser without starting the game. Refusal joins the two steps a command
 * line goes through, ParseOptions and then CheckLevelRange, into one text that is empty on
 * acceptance. The parameterised suites compare that text word for word, so a changed message needs
 * a changed row. The remaining tests look at the parsed Options, or hold the help text against a
 * table and the parser.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/support/CaseName.h"

namespace {

using Args = std::vector<std::string>;

// Gives a command line as one string for failure messages and test names: {"--level", "3"} becomes
// "--level 3", and an empty list becomes "(none)".
std::string Joined(const Args& args) {
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
  return s.empty() ? "(none)" : s;
}

// Why the command line is refused with a game of `levelCount` levels; empty when it is taken.
std::string Refusal(const Args& args, int levelCount = 15) {
  ParseResult r = ParseOptions(args);
  // A refusal that carries no message gets a text here, as an empty string would count as
  // acceptance.
  if (!r.options) return r.error.empty() ? "refused without a message" : r.error;
  // The range is a second step because it needs the number of levels, which the parser is not
  // given.
  return CheckLevelRange(*r.options, levelCount);
}

TEST(CommandLine, ReadsEveryOption) {
  ParseResult r = ParseOptions({"--data-dir", "/tmp/x", "--window", "720x1280", "--fullscreen", "--scene",
                                "Game", "--level", "3", "--frames", "30", "--screenshot", "a.png",
                                "--headless", "--notification", "gift", "--autoplay", "--levels", "1-15",
                                "--dev-keys", "--skip-by-video", "3,7", "--ads", "2=never,4=slow"});
  // Stops the test on a refusal, since the next line reads the options.
  ASSERT_TRUE(r.options) << r.error;
  const Options& o = *r.options;
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.windowWidth, 720);
  EXPECT_EQ(o.windowHeight, 1280);
  // One check for four switches: if it fails, the message does not tell which was missed.
  EXPECT_TRUE(o.fullscreen && o.headless && o.autoplay && o.devKeys);
  EXPECT_EQ(o.scene, "Game");
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.notification, "gift");
  EXPECT_EQ(o.firstLevel, 1);
  EXPECT_EQ(o.lastLevel, 15);
  EXPECT_EQ(o.skipByVideo, (std::vector<int>{3, 7}));
  // The three places stand for networks 2, 3 and 4. The argument "2=never,4=slow" leaves out 3,
  // which stays Ready.
  EXPECT_EQ(o.ads, (eng::AdReadinessSettings{eng::AdReadiness::Never, eng::AdReadiness::Ready, eng::AdReadiness::Slow}));
}

// Asks just for some message; the suites below pin down the wording. The rows cover missing
// values, trailing characters as in "3x", a backward range, empty list items, a stray word and a
// network number that is not taken.
TEST(CommandLine, RefusesMalformedOptionsWithAMessage) {
  const std::vector<Args> bad = {
      {"--bogus"}, {"--window", "540"}, {"--window", "axb"}, {"--window", "540x960x2"},
      {"--level", "0"}, {"--level", "3x"}, {"--frames"}, {"--screenshot", "a.png"},
      {"--levels", "5-2"}, {"--data-dir"}, {"play"}, {"--ads"}, {"--ads", "maybe"}, {"--ads", "6=ready"},
      {"--skip-by-video", "3,,4"}, {"--skip-by-video", "0"}, {"--skip-by-video", "3,"}};
  for (auto& args : bad) EXPECT_NE(Refusal(args), "") << Joined(args);
}

// A row of the suites below. An empty `said` means that the command line is accepted, so a suite
// can hold both sides of a limit.
struct Refused {
  Args args;
  std::string said;
};

// GoogleTest finds this by argument type and prints the command line in place of the raw bytes of
// the struct.
void PrintTo(const Refused& c, std::ostream* os) { *os << Joined(c.args); }

// The test's name is made from the command line, so two rows of one suite must not have the same
// arguments: GoogleTest needs unique names.
std::string CaseName(const ::testing::TestParamInfo<Refused>& info) { return test::CaseName(Joined(info.param.args)); }

class RefusedCommandLine : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLine, SaysWhatIsWrongAndWhatWouldDo) { EXPECT_EQ(Refusal(GetParam().args), GetParam().said); }

// Both ends belong to the range: 1 and 15 pass, 0 and 16 do not. The -2 row shows that a value
// starting with a minus sign is read as the number and not as another option.
INSTANTIATE_TEST_SUITE_P(
    Levels, RefusedCommandLine,
    ::testing::Values(Refused{{"--level", "0"}, "--level 0 is outside the levels 1 to 15"},
                      Refused{{"--level", "-2"}, "--level -2 is outside the levels 1 to 15"},
                      Refused{{"--level", "16"}, "--level 16 is outside the levels 1 to 15"},
                      Refused{{"--level", "99999"}, "--level 99999 is outside the levels 1 to 15"},
                      Refused{{"--autoplay", "--levels", "3-99"}, "--levels 3-99 is outside the levels 1 to 15"},
                      Refused{{"--level", "15"}, ""}, Refused{{"--level", "1"}, ""},
                      Refused{{"--autoplay", "--levels", "1-15"}, ""}),
    CaseName);

// The limits themselves are accepted: 100 and 8192 pass, 99 and 8193 do not, and one bad side is
// enough. A negative side is read as a number and called too small. The row with 99999999999,
// which does not fit a 32-bit int, gets the message about the form of the size instead.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, RefusedCommandLine,
    ::testing::Values(
        Refused{{"--window", "100000x100000"}, "--window 100000x100000 is too large: each side is 100 to 8192 pixels"},
        Refused{{"--window", "8193x960"}, "--window 8193x960 is too large: each side is 100 to 8192 pixels"},
        Refused{{"--window", "540x9000"}, "--window 540x9000 is too large: each side is 100 to 8192 pixels"},
        Refused{{"--window", "99x960"}, "--window 99x960 is too small: each side is 100 to 8192 pixels"},
        Refused{{"--window", "540x-960"}, "--window 540x-960 is too small: each side is 100 to 8192 pixels"},
        Refused{{"--window", "99999999999x2"}, "--window needs a size like 540x960"},
        Refused{{"--window", "8192x8192"}, ""}, Refused{{"--window", "100x100"}, ""}),
    CaseName);

// Both http and https pass, with or without a port. Another scheme, an address without the final
// slash and a missing value share one message.
INSTANTIATE_TEST_SUITE_P(
    ConfigurationHosts, RefusedCommandLine,
    ::testing::Values(
        Refused{{"--config-host", "https://example.org/"}, ""}, Refused{{"--config-host", "http://127.0.0.1:8080/"}, ""},
        Refused{{"--config-host", "file:///etc/"}, "--config-host needs a web address ending in /, like https://example.org/"},
        Refused{{"--config-host", "https://example.org/games"}, "--config-host needs a web address ending in /, like https://example.org/"},
        Refused{{"--config-host"}, "--config-host needs a web address ending in /, like https://example.org/"}),
    CaseName);

// Game options are refused together with the command even when their own values are good. A
// missing value is still reported as such after the command, as the --data-dir row shows.
INSTANTIATE_TEST_SUITE_P(
    WithTheCommand, RefusedCommandLine,
    ::testing::Values(Refused{{"--window", "540x960", "check-levels"}, "--window does not go with check-levels"},
                      Refused{{"--autoplay", "check-levels", "3"}, "--autoplay does not go with check-levels"},
                      Refused{{"check-levels", "--data-dir"}, "--data-dir needs a folder"},
                      Refused{{"check-level"}, "unknown command check-level (the one command is check-levels)"}),
    CaseName);

// The numbers must lie among the levels to be played. With 1-5, the list "2,7" fails on 7, while
// "1,5" passes because both ends count. Without --levels the game's own range decides, so 16 is
// refused and 4 is taken.
INSTANTIATE_TEST_SUITE_P(
    SkipsByVideo, RefusedCommandLine,
    ::testing::Values(Refused{{"--skip-by-video", "3"}, "--skip-by-video goes with --autoplay"},
                      Refused{{"--autoplay", "--levels", "1-5", "--skip-by-video", "2,7"},
                              "--skip-by-video 7 is not among --levels 1-5"},
                      Refused{{"--autoplay", "--levels", "1-5", "--skip-by-video", "1,5"}, ""},
                      Refused{{"--autoplay", "--skip-by-video", "16"}, "--skip-by-video 16 is outside the levels 1 to 15"},
                      Refused{{"--autoplay", "--skip-by-video", "4"}, ""}),
    CaseName);

// The parser takes --data-dir and its value out from either side of the command and hands on the
// other words after the command in their order. It does not judge them: --scene after check-levels
// is passed along to the checker.
TEST(CommandLine, DataDirGoesOnEitherSideOfTheCommandAndTheRestIsTheCheckers) {
  struct Case {
    Args args;
    std::string dataDir;
    Args commandArgs;
  };
  for (const Case& c : std::vector<Case>{
           {{"check-levels", "3", "4"}, "", {"3", "4"}},
           {{"--data-dir", "D", "check-levels"}, "D", {}},
           {{"--data-dir", "D", "check-levels", "3", "--jobs", "2"}, "D", {"3", "--jobs", "2"}},
           {{"check-levels", "3", "--data-dir", "D", "--json", "x.json"}, "D", {"3", "--json", "x.json"}},
           {{"check-levels", "--scene", "Game"}, "", {"--scene", "Game"}}}) {
    ParseResult r = ParseOptions(c.args);
    ASSERT_TRUE(r.options) << Joined(c.args) << ": " << r.error;
    EXPECT_EQ(r.options->command, "check-levels") << Joined(c.args);
    EXPECT_EQ(r.options->dataDir, c.dataDir) << Joined(c.args);
    EXPECT_EQ(r.options->commandArgs, c.commandArgs) << Joined(c.args);
  }
}

// One development option is enough, whatever stands beside it: --data-dir alone makes no
// development run, but with --level 4 it does. Replaying counts as development, recording does
// not. A new option needs a row here to fix which side it is on.
TEST(CommandLine, DevelopmentOptionsMakeADevelopmentRun) {
  struct Case {
    Args args;
    bool development;
  };
  for (const Case& c : std::vector<Case>{{{}, false},
                                         {{"--window", "720x1280", "--fullscreen"}, false},
                                         {{"--ads", "never"}, false},  // the player's own choice
                                         {{"--data-dir", "D"}, false},
                                         {{"--autoplay"}, true},
                                         {{"--level", "4"}, true},
                                         {{"--levels", "2-3"}, true},
                                         {{"--scene", "Sample"}, true},
                                         {{"--headless"}, true},
                                         {{"--frames", "5"}, true},
                                         {{"--notification", "gift"}, true},
                                         {{"--dev-keys"}, true},
                                         {{"--data-dir", "D", "--level", "4"}, true},
                                         {{"--record", "r.txt"}, false},
                                         {{"--content-dir", "C"}, false},
                                         {{"--replay", "r.txt"}, true},
                                         {{"--scene", "Sample", "--watch"}, true}}) {
    ParseResult r = ParseOptions(c.args);
    ASSERT_TRUE(r.options) << Joined(c.args) << ": " << r.error;
    EXPECT_EQ(r.options->Development(), c.development) << Joined(c.args);
  }
}

TEST(Help, ListsEachOptionOnceInItsGroup) {
  const std::string usage = Usage();
  std::map<std::string, std::string> groupOf;
  std::map<std::string, int> times;
  std::string group;
  std::istringstream lines(usage);
  // A header starts in the first column and ends in a colon; an entry has exactly two spaces
  // before its name and a space after it. Both patterns must fit the whole line, so other lines,
  // such as deeper indented text, are passed over.
  const std::regex header("^([^ ].*):$"), entry("^  (--[a-z-]+|LEVEL) .*");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, header))
      group = m[1];
    else if (std::regex_match(line, m, entry))
      ++times[m[1]], groupOf[m[1]] = group;
  }
  // The full table of options and their groups. An option added to the help, taken from it or
  // moved to another group fails the comparison until this table follows.
  const std::map<std::string, std::string> expected = {
      {"--help", "Game"},          {"--version", "Game"},         {"--data-dir", "Game"},
      {"--window", "Game"},        {"--fullscreen", "Game"},      {"--scene", "Development"},
      {"--level", "Development"},  {"--frames", "Development"},   {"--screenshot", "Development"},
      {"--headless", "Development"}, {"--notification", "Development"}, {"--autoplay", "Development"},
      {"--levels", "Development"}, {"--dev-keys", "Development"}, {"--ads", "Game"}, {"--config-host", "Game"},
      {"--skip-by-video", "Development"}, {"--content-dir", "Game"},   {"--record", "Game"},
      {"--replay", "Development"}, {"--watch", "Development"},   {"--watch-check", "Development"},
      {"LEVEL", "check-levels command"},
      {"--json", "check-levels command"},  {"--jobs", "check-levels command"},    {"--sheet", "check-levels command"},
      {"--chapter", "check-levels command"}};
  EXPECT_EQ(groupOf, expected) << usage;
  // The group map keeps one group for a name, the last one seen, so an option listed twice can go
  // unnoticed there; the counts catch it.
  for (const auto& [option, n] : times) EXPECT_EQ(n, 1) << option << " is listed " << n << " times";
  // Every game option listed is one the parser knows.
  for (const auto& [option, where] : expected) {
    // Words after the command are the checker's to judge, so the game's parser cannot be asked
    // about these.
    if (where == "check-levels command") continue;
    // The value "v" is wrong for some of these options, so other errors are fine here; what counts
    // is that the name is known.
    EXPECT_NE(ParseOptions({option, "v"}).error, "unknown option " + option);
  }
}

// Recording, replaying and watching each say where the run starts; the ones that cannot meet are
// refused with the reason.
TEST(Options, RecordReplayAndWatchGoOnlyWhereTheyMeanSomething) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: taken
  };
  // Conflicts are refused with a message that names the reason, and --watch without a level or
  // scene, or with --autoplay, gets the same text. The two rows with both --content-dir and
  // check-levels show that the folder may stand on either side of the command.
  for (const Case& c : std::vector<Case>{
           {{"--record", "r.txt"}, ""},
           {{"--record", "r.txt", "--level", "3", "--headless", "--frames", "9"}, ""},
           {{"--record"}, "--record needs a file name"},
           {{"--record", "r.txt", "--replay", "r.txt"}, "--record does not go with --replay"},
           {{"--record", "r.txt", "--autoplay"}, "--record does not go with --autoplay: it records a player's level"},
           {{"--record", "r.txt", "--scene", "Sample"}, "--record does not go with --scene: it records a player's level"},
           {{"--replay", "r.txt", "--headless"}, ""},
           {{"--replay", "r.txt", "--level", "2"},
            "--replay does not go with --autoplay, --watch, --level or --scene: the replay says where it starts"},
           {{"--watch", "--level", "2"}, ""},
           {{"--watch-check", "--scene", "Game"}, ""},
           {{"--watch"}, "--watch goes with --level N or --scene NAME"},
           {{"--watch", "--autoplay", "--level", "1"}, "--watch goes with --level N or --scene NAME"},
           {{"--content-dir"}, "--content-dir needs a folder"},
           {{"check-levels", "1", "--content-dir", "C"}, ""},
           {{"--content-dir", "C", "check-levels", "1"}, ""},
           {{"--record", "r.txt", "check-levels"}, "--record does not go with check-levels"},
       }) {
    ParseResult r = ParseOptions(c.args);
    // This is the parser's own answer, without the check of the level range.
    EXPECT_EQ(r.error, c.error) << Joined(c.args);
    // Accepted rows that start with either word carry the folder "C". The options are tested for
    // presence before they are read, so a wrong refusal fails above without a crash here.
    if (c.error.empty() && r.options && (c.args[0] == "check-levels" || c.args[0] == "--content-dir")) {
      EXPECT_EQ(r.options->contentDir, "C") << Joined(c.args);
    }
  }
}

}  // namespace

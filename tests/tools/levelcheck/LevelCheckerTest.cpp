/*
 * Tests the level checker from its report up to its command line, mostly on the four-level fixture
 * chapter, whose results are small enough to work out by hand. CheckOne gives the report of one
 * level and CheckLevels runs the whole command in this process with its output captured. Other
 * tests compare plays in a thinned scene with plays in the whole one, and read drawn sheets back
 * pixel by pixel. The last test alone plays the shipped levels, so it fails when content breaks a
 * rule even if the checker is unchanged.
 */
#include "tools/levelcheck/LevelChecker.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/tools/FixtureChapter.h"
#include "tools/levelcheck/LevelSetRules.h"
#include "tools/levelcheck/LevelSheet.h"

namespace {

namespace fs = std::filesystem;
using levelcheck::LevelChecker;
using levelcheck::LevelReport;
using levelcheck::Source;

Source Fixture() { return Source{"", test::FixtureChapter()}; }

// With 0 jobs the level is played in this process, which keeps most tests free of workers. The
// call to front() counts on a report coming back even for a level that does not exist.
LevelReport CheckOne(int level, int jobs = 0) {
  levelcheck::CheckSettings settings;
  settings.jobs = jobs;
  return LevelChecker(Fixture(), settings).Check({level}).front();
}

// What a level's report must hold. `still` counts the sequences that end in neither a win nor a
// loss, and `causes` splits `losses` by what killed the hero.
struct Expected {
  int level;
  long long wins, losses, still;
  std::map<std::string, long long> causes;
  std::vector<std::string> shortestWin;
};

// GoogleTest finds this by its name and parameter type; without it a failing case would be shown
// as the raw bytes of the struct.
void PrintTo(const Expected& e, std::ostream* os) { *os << "level " << e.level; }

class FixtureLevel : public ::testing::TestWithParam<Expected> {};

TEST_P(FixtureLevel, CountsItsWinsAndLossesByCauseAndFindsTheShortestWin) {
  const Expected& e = GetParam();
  LevelReport r = CheckOne(e.level);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.wins, e.wins);
  EXPECT_EQ(r.losses, e.losses);
  EXPECT_EQ(r.still, e.still);
  EXPECT_EQ(r.lossCauses, e.causes);
  EXPECT_EQ(r.shortestWinMoves, e.shortestWin);
  EXPECT_EQ(r.solvable(), e.wins > 0);
}

// Two pins give two orders at most. In level 2 the gate first wins and the lava pin first loses,
// so 1 and 1; in level 3 the trap pin kills whether it goes first or after the idle pin, so 0 and
// 2.
INSTANTIATE_TEST_SUITE_P(
    Chapter, FixtureLevel,
    ::testing::Values(
        // The gate is locked until the key has gone: swiping it first changes nothing.
        Expected{1, 1, 0, 0, {}, {"swipe KeyPin right", "swipe GatePin up"}},
        Expected{2, 1, 1, 0, {{"lava", 1}}, {"swipe GatePin up"}},
        Expected{3, 0, 2, 0, {{"lava", 2}}, {}},
        Expected{4, 1, 1, 0, {{"acid", 1}}, {"swipe GatePin up"}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// The 4.0 of level 2 is 1 move for the shortest win, 0.5 for the lava pin as a decoy, 4 x 1/2 for
// the losing order and 0.5 for the one way to lose.
TEST(LevelChecker, LineSaysSolvableOrUnsolvableWithTheFiguresAndCounts) {
  EXPECT_EQ(levelcheck::Describe(CheckOne(2)),
            "level 2: solvable, difficulty 4.0, 2 pieces, 2 orders (50% win), 1 way to lose; 1 winning and 1 losing "
            "sequences (lava 1); shortest win in 1 move: swipe GatePin up");
  EXPECT_EQ(levelcheck::Describe(CheckOne(3)),
            "level 3: UNSOLVABLE, 2 pieces, 2 orders (0% win), 1 way to lose; 0 winning and 2 losing sequences (lava 2)");
}

// difficulty = shortest win + 0.5 per decoy + 4 x share of orders that do not win + 0.5 per way to lose
TEST(LevelChecker, DifficultyWeighsTheShortestWinDecoysLosingShareAndWaysToLose) {
  struct Case {
    const char* what;
    int pieces;
    std::vector<int> shortestWin;
    long long wins, losses, still;
    std::map<std::string, long long> causes;
    int decoys;
    double difficulty;
  };
  // Worked through the formula, the second case is 3 moves + 0 decoys + 4 x 1/2 + 0.5 = 5.5:
  // pulling piece 0 twice costs two moves but leaves no decoy. In the fourth, three still orders
  // out of four count against the level as losses would, giving 2 + 4 x 3/4 = 5.
  const Case cases[] = {
      {"one pin that always wins", 1, {0}, 1, 0, 0, {}, 0, 1.0},
      {"a pin pulled twice is one piece", 2, {0, 0, 1}, 1, 1, 0, {{"lava", 1}}, 0, 5.5},
      {"an unused deadly pin is a decoy", 3, {0}, 1, 2, 0, {{"lava", 1}, {"shark", 1}}, 2, 1 + 1 + 4 * 2.0 / 3 + 1},
      {"standing still is not a win", 2, {1, 0}, 1, 0, 3, {}, 0, 2 + 3},
      {"no win, no score", 2, {}, 0, 2, 0, {{"acid", 2}}, 2, 0},
  };
  // The reports are filled in by hand, so this tests the arithmetic alone, without playing a
  // level.
  for (const Case& c : cases) {
    LevelReport r;
    for (int i = 0; i < c.pieces; ++i) r.pieces.push_back("piece " + std::to_string(i));
    r.shortestWin = c.shortestWin;
    r.shortestWinMoves.assign(c.shortestWin.size(), "move");
    r.wins = c.wins, r.losses = c.losses, r.still = c.still, r.lossCauses = c.causes;
    EXPECT_EQ(r.decoys(), c.decoys) << c.what;
    // Scores are rounded to one decimal: the third case comes to 5.666... and is expected as 5.7.
    EXPECT_NEAR(r.difficulty(), std::round(c.difficulty * 10) / 10, 1e-9) << c.what;
  }
}

// The number of simulations must agree as well, so sharing the work out may neither repeat a play
// nor drop one.
TEST(LevelChecker, WorkerProcessesFindWhatOneProcessFinds) {
  LevelReport alone = CheckOne(1, 0);
  LevelReport sideBySide = CheckOne(1, 2);
  EXPECT_EQ(sideBySide.error, "");
  EXPECT_EQ(sideBySide.wins, alone.wins);
  EXPECT_EQ(sideBySide.losses, alone.losses);
  EXPECT_EQ(sideBySide.shortestWinMoves, alone.shortestWinMoves);
  EXPECT_EQ(sideBySide.simulations, alone.simulations);
}

// The checker plays each level in the level scene with the other levels left out; every play
// must end as it does in the whole scene, to the frame.
TEST(LevelScenes, EachLevelPlaysAloneAsItPlaysAmongTheOthers) {
  levelcheck::LevelScenes scenes(Fixture());
  for (int level = 1; level <= 4; ++level) {
    const nlohmann::json* alone = scenes.For(level);
    ASSERT_NE(alone, nullptr) << "level " << level;
    // Index 2 is the "Levels" object of the fixture. The levels left out keep their slot in the
    // list and lose just their children, so the level numbers stay the same.
    const nlohmann::json& kept = (*alone)["objects"][2]["children"];
    ASSERT_EQ(kept.size(), 4u);
    for (int other = 1; other <= 4; ++other)
      EXPECT_EQ(kept[other - 1].contains("children"), other == level) << "level " << level << ", " << other;

    // A play with an empty plan, run just to learn how many pieces the level has.
    const int pieces = int(levelcheck::Simulate(Fixture(), level, {}, {}).pieces.size());
    // Covers doing nothing, each piece alone and each ordered pair, the same piece twice included:
    // two pieces make 1 + 2 + 4 = 7 plans.
    std::vector<std::vector<int>> plans = {{}};
    for (int a = 0; a < pieces; ++a) {
      plans.push_back({a});
      for (int b = 0; b < pieces; ++b) plans.push_back({a, b});
    }
    for (const auto& plan : plans) {
      levelcheck::Play whole = levelcheck::Simulate(Fixture(), level, plan, {});
      levelcheck::Play thin = levelcheck::Simulate(Fixture(), level, plan, {}, alone);
      std::string what = "level " + std::to_string(level) + ", plan of " + std::to_string(plan.size());
      EXPECT_EQ(thin.error, whole.error) << what;
      EXPECT_EQ(thin.outcome, whole.outcome) << what;
      EXPECT_EQ(thin.cause, whole.cause) << what;
      // Compared exactly, with no tolerance: a thinned scene that shifted the end by a single
      // frame would fail here.
      EXPECT_EQ(thin.seconds, whole.seconds) << what;
      EXPECT_EQ(thin.moves, whole.moves) << what;
      EXPECT_EQ(thin.usable, whole.usable) << what;
      EXPECT_EQ(thin.pieces, whole.pieces) << what;
    }
  }
}

TEST(LevelScenes, KeepWholeALevelTheSceneRefersIntoOrThatCannotBeToldByName) {
  // A refers only into itself; the camera refers into B.
  auto scene = [](const std::string& more) {
    // `more` lands right after level B in the list of children, so text passed in must bring its
    // own leading comma.
    return R"({"objects": [
      {"name": "Levels",
       "components": [{"type": "Levelshandler", "Alllevels": [{"ref": "Levels/A"}, {"ref": "Levels/B"}]}],
       "children": [
         {"name": "A", "active": false, "children": [{"name": "Door", "components": [{"type": "X", "Self": {"ref": "Levels/A/Door"}}]}]},
         {"name": "B", "active": false, "children": [{"name": "Spot"}]})" + more + R"(]},
      {"name": "Cam", "components": [{"type": "X", "Follow": {"ref": "Levels/B/Spot"}}]}]})";
  };
  levelcheck::LevelScenes scenes(Source{"", scene("")});
  EXPECT_EQ(scenes.For(1), nullptr);  // B is needed whole, and A is the level played
  const nlohmann::json* second = scenes.For(2);
  ASSERT_NE(second, nullptr);
  const nlohmann::json& levels = (*second)["objects"][0]["children"];
  // What is left of an omitted level is its name and its inactive state, enough for the reference
  // in Alllevels to find it still.
  EXPECT_EQ(levels[0], nlohmann::json({{"name", "A"}, {"active", false}}));
  EXPECT_TRUE(levels[1].contains("children"));
  // Beside a prefab instance whose prefab is not there to name it, no level can be told for sure.
  levelcheck::LevelScenes unsure(Source{"", scene(R"(, {"prefab": "levels/NotThere", "active": false})")});
  EXPECT_EQ(unsure.For(2), nullptr);
}

TEST(LevelChecker, ALevelThatIsNotThereIsAnErrorNotAPass) {
  LevelReport r = CheckOne(9);
  EXPECT_FALSE(r.solvable());
  EXPECT_NE(r.error.find("no level 9"), std::string::npos) << r.error;
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // line begins with the text; the tests below use the same form.
  EXPECT_EQ(levelcheck::Describe(r).rfind("level 9: UNSOLVABLE", 0), 0u);
}

// Arguments the command must refuse, and the text its error output must contain.
struct Case2 {
  std::vector<std::string> args;
  std::string said;
};

struct CommandRun {
  int status;
  std::string out, err;
};

// Runs the command on the fixture without starting a program, keeping its two streams apart so
// that tests can tell findings from complaints.
CommandRun CheckLevels(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = levelcheck::RunCheckLevels(args, out, err, Fixture());
  return {status, out.str(), err.str()};
}

// The command's exit status has three values in these tests: 0 when each level asked for can be
// won, 1 when one cannot, and 2 when the request or the content is bad.
TEST(CheckLevelsCommand, ExitsZeroOnlyWhenEveryLevelAskedHasAWin) {
  CommandRun good = CheckLevels({"1", "2", "--jobs", "0"});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(good.out.rfind("level 1: solvable", 0), 0u) << good.out;
  // The leading newline makes sure that level 2 starts a line of its own.
  EXPECT_NE(good.out.find("\nlevel 2: solvable"), std::string::npos) << good.out;

  CommandRun bad = CheckLevels({"2", "3", "--jobs", "0"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("\nlevel 3: UNSOLVABLE"), std::string::npos) << bad.out;
}

TEST(CheckLevelsCommand, WritesTheSameFindingsAsJson) {
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's file.
  fs::path file = fs::temp_directory_path() / ("pe-check-" + std::to_string(::getpid()) + ".json");
  CommandRun run = CheckLevels({"3", "--jobs", "0", "--json", file.string()});
  EXPECT_EQ(run.status, 1);
  std::ifstream in(file);
  nlohmann::json j = nlohmann::json::parse(in);
  fs::remove(file);
  ASSERT_EQ(j["levels"].size(), 1u);
  EXPECT_EQ(j["levels"][0]["level"], 3);
  EXPECT_EQ(j["levels"][0]["solvable"], false);
  EXPECT_EQ(j["levels"][0]["losing"], 2);
  EXPECT_EQ(j["levels"][0]["losses"]["lava"], 2);
  EXPECT_EQ(j["levels"][0]["pieceCount"], 2);
  EXPECT_EQ(j["levels"][0]["orders"], 2);
  EXPECT_EQ(j["levels"][0]["winShare"], 0.0);
  EXPECT_EQ(j["levels"][0]["lossCauseCount"], 1);
  EXPECT_FALSE(j["levels"][0].contains("difficulty")) << "a level that cannot be won has no score";
}

TEST(CheckLevelsCommand, AChapterIsItsFifteenLevelsAsFarAsTheSceneHasThem) {
  // The scene has four levels, so chapter 1 is cut to those four instead of failing over the
  // missing ones.
  CommandRun run = CheckLevels({"--chapter", "1", "--jobs", "0"});
  EXPECT_EQ(run.status, 1) << "fixture level 3 cannot be won";
  for (const char* line : {"level 1: solvable", "\nlevel 2: solvable", "\nlevel 3: UNSOLVABLE", "\nlevel 4: solvable"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  for (const Case2& c : std::vector<Case2>{{{"--chapter", "2"}, "there is no chapter 2; the scene has 4 levels"},
                                          {{"--chapter", "0"}, "--chapter needs a chapter number from 1"},
                                          {{"--chapter", "1", "2"}, "give level numbers or --chapter, not both"}}) {
    CommandRun bad = CheckLevels(c.args);
    EXPECT_EQ(bad.status, 2) << c.said;
    EXPECT_NE(bad.err.find(c.said), std::string::npos) << bad.err;
  }
}

TEST(CheckLevelsCommand, BadArgumentsAreNamedAndExitTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  for (const Case& c : std::vector<Case>{{{"0"}, "not a level number: 0"},
                                         {{"--jobs", "many"}, "--jobs needs a count"},
                                         {{"--json"}, "--json needs a file name"},
                                         {{"--fast"}, "unknown option --fast"},
                                         {{"7"}, "there is no level 7; the scene has 4 levels"}}) {
    CommandRun run = CheckLevels(c.args);
    EXPECT_EQ(run.status, 2) << c.said;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    // A refused request prints no findings, so a script reading the output cannot take part of a
    // run for a result.
    EXPECT_EQ(run.out, "");
  }
}

TEST(CheckLevelsCommand, BadContentIsALoadErrorNamingTheFileAndObject) {
  struct Case {
    const char* scene;
    std::string said;
  };
  // The numbers are valid JSON but do not fit their fields: 1e39 is beyond the largest float,
  // about 3.4e38, and 4294967307 is 2^32 + 11, which would quietly become layer 11 if cut to 32
  // bits. In the first case the child has no usable name, so its path shows "?".
  const Case cases[] = {
      {R"({"objects": [{"name": "Levels", "children": [{"name": 3}]}]})", "Levels/?: \"name\" must be a string"},
      {R"({"objects": [{"name": "Levels", "position": [0, 1e39]}]})", "Levels: \"position\""},
      {R"({"objects": [{"name": "Levels", "layer": 4294967307}]})", "Levels: \"layer\""},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    int status = levelcheck::RunCheckLevels({"--jobs", "0"}, out, err, Source{"", c.scene});
    EXPECT_EQ(status, 2) << c.said;
    EXPECT_NE(err.str().find("<inline scene>: " + c.said), std::string::npos) << err.str();
  }
}

TEST(CheckLevelsCommand, MoreJobsThanProcessorsAreCutToOnePerProcessorWithANote) {
  // The library may report 0 when it cannot tell the number of processors, hence the floor of one.
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  CommandRun run = CheckLevels({"1", "--jobs", "100000"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("level 1: solvable", 0), 0u) << run.out;
  EXPECT_NE(run.err.find("--jobs 100000 is more than the " + std::to_string(processors) + " processors; playing " +
                         std::to_string(processors) + " side by side"),
            std::string::npos)
      << run.err;
}

// Run in a child process that may start no process of its own (as a plain user: the limit does
// not bind the superuser).
TEST(CheckLevelsCommand, WorkersThatCannotStartAreAMessageAndExitTwo) {
  // The child has its own copy of memory, so what the command said comes back through this pipe
  // and its status through the exit code.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    // The superuser is not bound by the limit, so the child becomes an ordinary user first. The
    // group has to change before the user, since an ordinary user may no longer change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    // With a limit of zero, the next attempt to start a process fails with "Resource temporarily
    // unavailable", the text expected below.
    rlimit none{0, 0};
    if (setrlimit(RLIMIT_NPROC, &none) != 0) _exit(101);
    CommandRun run = CheckLevels({"1", "2", "--jobs", "2"});
    std::string said = run.err + "\n--out--\n" + run.out;
    if (write(pipeFds[1], said.data(), said.size()) < 0) _exit(102);
    // Leaves without running the exit handlers and static destructors copied from the test
    // program. Codes from 100 up mean the set-up failed, which keeps them apart from the command's
    // own 0 to 2.
    _exit(run.status);
  }
  // The parent must close its copy of the writing end, or the read loop would never see the end of
  // the data and would hang.
  close(pipeFds[1]);
  std::string said;
  char chunk[4096];
  // Reads to the end before waiting for the child; waiting first could lock both if the child
  // filled the pipe.
  for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;) said.append(chunk, size_t(n));
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the checker died on signal " << WTERMSIG(status) << "\n" << said;
  if (WEXITSTATUS(status) >= 100) GTEST_SKIP() << "cannot limit the processes of a child here";
  EXPECT_EQ(WEXITSTATUS(status), 2) << said;
  EXPECT_EQ(said.rfind("check-levels: cannot start a worker process: Resource temporarily unavailable "
                       "(0 of 2 started); --jobs 0 plays in this process\n",
                       0),
            0u)
      << said;
  EXPECT_NE(said.find("\n--out--\n"), std::string::npos);
  // The marker is 9 characters long with its two newlines, so this is whatever the command printed
  // as findings.
  EXPECT_EQ(said.substr(said.find("\n--out--\n") + 9), "") << "no level line without a check";
}

TEST(LevelSheet, DrawsOneNumberedThumbnailPerLevelInAGrid) {
  fs::path file = fs::temp_directory_path() / ("pe-sheet-" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(levelcheck::RenderLevelSheet(Fixture(), {1, 2, 3}, file.string(), {}, error)) << error;
  SDL_Surface* sheet = IMG_Load(file.c_str());
  // Deleted as soon as it is loaded, so a failing check further down leaves no file behind.
  fs::remove(file);
  ASSERT_NE(sheet, nullptr);
  // Three thumbnails of 270 x 480 in a row, 12 pixels apart and from the edges.
  EXPECT_EQ(sheet->w, 12 + 3 * (270 + 12));
  // Works out at 858 x 504 pixels for the three levels.
  EXPECT_EQ(sheet->h, 12 + 480 + 12);
  SDL_FreeSurface(sheet);
}

TEST(LevelSheet, TheCheckersSheetAddsEachLevelsScoreAndAPlotOfThem) {
  fs::path file = fs::temp_directory_path() / ("pe-sheet-plot-" + std::to_string(::getpid()) + ".png");
  CommandRun run = CheckLevels({"1", "2", "--jobs", "0", "--sheet", file.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("drew 2 levels and their difficulties into " + file.string()), std::string::npos) << run.out;
  SDL_Surface* sheet = IMG_Load(file.c_str());
  fs::remove(file);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->w, 12 + 2 * (270 + 12));
  EXPECT_EQ(sheet->h, 12 + 480 + 12 + 300) << "the plot runs under the thumbnails";
  // Level 2 (difficulty 4.0) stands in yellow over the plot's baseline, level 1 (1.0) in green.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(sheet, SDL_PIXELFORMAT_RGBA32, 0);
  // The copy has four bytes per pixel in the order red, green, blue, alpha whatever format the
  // file was loaded in. Rows are stepped by pitch, which may be larger than the width times four.
  auto at = [&](int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // For two levels the sheet is 576 wide, so the baseline is at 764 and a slot is 276 wide. The
  // samples are taken at x 150 and 426, the middle of each slot, 5 pixels above the baseline.
  const int baseline = 504 + 300 - 40, slot = (rgba->w - 24) / 2;
  EXPECT_EQ(at(12 + slot / 2, baseline - 5), (std::vector<int>{46, 160, 67}));
  EXPECT_EQ(at(12 + slot + slot / 2, baseline - 5), (std::vector<int>{196, 160, 0}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(sheet);
}

// The error has to name the path, so that the user can see which file failed.
TEST(LevelSheet, AFileThatCannotBeWrittenIsAnError) {
  std::string error;
  EXPECT_FALSE(levelcheck::RenderLevelSheet(Fixture(), {1}, "/nonexistent-folder/sheet.png", {}, error));
  EXPECT_NE(error.find("/nonexistent-folder/sheet.png"), std::string::npos) << error;
}

// Every level shipped in the level scene holds the level set's rules: each has a way to win; from
// level 4 on the wrong moves cost the hero too, from level 16 on twice as many orders lose as
// win; and each chapter opens gently, climbs with breathers and ends with its hardest levels.
TEST(ShippedLevels, HoldTheLevelSetsRules) {
  levelcheck::CheckSettings settings;
  settings.jobs = 2;
  LevelChecker checker({}, settings);
  std::string error;
  int count = checker.CountLevels(error);
  ASSERT_EQ(error, "");
  // Without this an empty scene would pass, since there would be no report to break a rule.
  ASSERT_GT(count, 0);
  std::vector<int> levels;
  for (int l = 1; l <= count; ++l) levels.push_back(l);
  std::vector<LevelReport> reports = checker.Check(levels);
  for (const LevelReport& r : reports) {
    // Stops at the first level that could not be checked, because its counts would say nothing
    // about the rules.
    ASSERT_EQ(r.error, "") << "level " << r.level;
    EXPECT_FALSE(r.pieces.empty()) << "level " << r.level << " has no pieces";
  }
  // Each broken rule is a failure of its own, so one run lists them all.
  for (const std::string& broken : levelcheck::RuleBreaks(reports)) ADD_FAILURE() << broken;
}

}  // namespace

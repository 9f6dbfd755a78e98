#include "app/Autoplay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/core/StoreManager.h"
#include "game/level/Playercontroller.h"
#include "game/rewards/Chestboxhandler.h"
#include "tests/tools/FixtureChapter.h"
#include "tests/support/InMemoryPrefs.h"

// Stands in for a complete page: shows its next-level button once the hero has won; the button
// stores the next level and loads the scene again, as the real page does through the loading page.
class NextLevelPageStandIn : public eng::Component {
 public:
  static inline eng::Runtime* runtime = nullptr;
  static inline std::string scene;
  static inline int presses = 0;
  eng::Handle<eng::Object> Button;

  void Nextbuttonfunc() {
    ++presses;
    StoreManager::SetTotallevelsunlocked(StoreManager::Totallevelsunlocked() + 1);
    world().AtEndOfFrame([] { runtime->LoadSceneJson(scene); });
  }

 protected:
  void Frame() override {
    if (Button && !Button->activeSelf() && Playercontroller::Obj && Playercontroller::Obj->Stopnow)
      Button->SetActive(true);
  }
};

PE_COMPONENT(NextLevelPageStandIn, eng::Component) {
  t.Field("Button", &NextLevelPageStandIn::Button);
  t.Method("Nextbuttonfunc", &NextLevelPageStandIn::Nextbuttonfunc);
}

namespace {

namespace fs = std::filesystem;

levelcheck::Source Fixture() { return {"", test::FixtureChapter()}; }

// The fixture chapter with a complete page whose next-level button shows after a win.
levelcheck::Source FixtureWithPage() {
  std::string json = test::FixtureChapter();
  json.insert(json.rfind("]}"), R"(,
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Page", "components": [{"type": "NextLevelPageStandIn", "Button": {"ref": "Canvas/Page/Next"}}],
       "children": [{"name": "Next", "active": false, "position": [0, -400],
         "components": [{"type": "UIRect", "size": [400, 160]}, {"type": "Image"},
                        {"type": "Button", "onClick": [{"target": {"ref": "Canvas/Page"}, "method": "Nextbuttonfunc"}]}]}]}]})");
  return {"", json};
}

class AutoplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreManager::Characterselected = 1;
  }

  // Plays as the desktop loop does, headless, until autoplay is over.
  std::string Play(std::vector<Autoplay::Level> levels, const levelcheck::Source& source) {
    std::ostringstream out;
    eng::Runtime rt;
    NextLevelPageStandIn::runtime = &rt;
    NextLevelPageStandIn::scene = source.json;
    NextLevelPageStandIn::presses = 0;
    Autoplay autoplay(std::move(levels), out, source);
    autoplay.Begin(rt);
    for (int frame = 0; frame < 60 * 120; ++frame) {
      autoplay.BeforeFrame(rt);
      rt.Step();
      if (!autoplay.AfterFrame(rt)) break;
    }
    status_ = autoplay.Status();
    return out.str();
  }

  std::vector<Autoplay::Level> Solved(const std::vector<int>& numbers) {
    std::vector<Autoplay::Level> levels;
    for (auto& r : levelcheck::LevelChecker(Fixture()).Check(numbers))
      levels.push_back({r.level, r.shortestWin, r.solvable() ? "" : "no winning sequence"});
    return levels;
  }

  test::InMemoryPrefs store_;
  eng::StandInServices services_;
  eng::ScopedLogCapture log_;
  int status_ = -1;
};

// The level lines of `out` begin with `starts`, one for one.
bool Matches(const std::string& out, const std::vector<std::string>& starts) {
  std::istringstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("level ", 0) == 0) lines.push_back(line);
  if (lines.size() != starts.size()) return false;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(starts[i], 0) != 0) return false;
  return true;
}

TEST_F(AutoplayRun, WinsLevelsInARowAndGoesOnAsTheNextLevelButtonWould) {
  std::string out = Play(Solved({1, 2, 4}), Fixture());
  EXPECT_TRUE(Matches(out, {"level 1: won in ", "level 2: won in ", "level 4: won in "})) << out;
  EXPECT_NE(out.find("autoplay: no next-level button showed after level 1; going on without it\n"), std::string::npos);
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(StoreManager::Totallevelsunlocked(), 5);
}

TEST_F(AutoplayRun, PressesTheCompletePagesNextLevelButtonThroughThePointer) {
  std::string out = Play(Solved({1, 2}), FixtureWithPage());
  EXPECT_TRUE(Matches(out, {"level 1: won in ", "level 2: won in "})) << out;
  EXPECT_EQ(out.find("autoplay:"), std::string::npos) << out;
  EXPECT_EQ(NextLevelPageStandIn::presses, 2);
  EXPECT_EQ(StoreManager::Totallevelsunlocked(), 3);
}

TEST_F(AutoplayRun, SaysHowALevelWasLostAndFailsTheRun) {
  // Level 3 has no win; its trap pin is the way it is lost.
  std::string out = Play({{3, {0}, ""}, {3, {}, "no winning sequence"}}, Fixture());
  EXPECT_TRUE(Matches(out, {"level 3: lost (lava)", "level 3: lost (no winning sequence)"})) << out;
  EXPECT_EQ(status_, 1);
}

// The game run as a player would start it, headless from a fresh data folder, with `args`.
struct GameRun {
  explicit GameRun(const std::string& args, const std::string& wrapper = "") {
    std::string pattern = (fs::temp_directory_path() / "pe-autoplay-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "pin-escape";
    std::string command = wrapper + "env SDL_AUDIODRIVER=dummy '" + game.string() + "' " + args + " --headless --data-dir '" +
                          (dir / "data").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    status = std::system(command.c_str());
    std::ifstream in(dir / "out.txt");
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("level ", 0) == 0) played.push_back(line);
  }
  ~GameRun() { fs::remove_all(dir); }
  int ExitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
  std::unique_ptr<eng::Prefs> Saved() const { return eng::Prefs::Open(dir / "data"); }

  fs::path dir;
  int status = -1;
  std::string out;
  std::vector<std::string> played;  // the level lines
};

// The game itself, headless from a fresh data folder, over the levels it ships.
TEST(AutoplayGame, PlaysEveryShippedLevelAndWinsThoseWithAWinningSequence) {
  levelcheck::CheckSettings settings;
  settings.jobs = 2;
  levelcheck::LevelChecker checker({}, settings);
  std::string error;
  int count = checker.CountLevels(error);
  ASSERT_EQ(error, "");
  std::vector<int> numbers;
  for (int n = 1; n <= count; ++n) numbers.push_back(n);
  std::vector<levelcheck::LevelReport> reports = checker.Check(numbers);

  GameRun run("--autoplay --levels 1-" + std::to_string(count));
  std::vector<std::string> expected;
  bool all = true;
  for (const auto& r : reports) {
    expected.push_back("level " + std::to_string(r.level) + (r.solvable() ? ": won in " : ": lost ("));
    all = all && r.solvable();
  }
  ASSERT_EQ(run.played.size(), expected.size()) << run.out;
  for (size_t i = 0; i < run.played.size(); ++i)
    EXPECT_EQ(run.played[i].rfind(expected[i], 0), 0u) << run.played[i];
  EXPECT_EQ(run.ExitCode(), all ? 0 : 1) << run.out;
  // Every fifth level won brings the new-hero reveal over its complete page.
  for (const auto& r : reports) {
    if (r.level % 5 != 0 || !r.solvable()) continue;
    std::string reveal = "autoplay: new hero revealed after level " + std::to_string(r.level) + "\n";
    EXPECT_NE(run.out.find(reveal), std::string::npos) << reveal;
  }
  // Boss levels lead through the boss card.
  for (const auto& r : reports) {
    if ((r.level + 1) % 5 != 0 || !r.solvable() || r.level == count) continue;
    std::string boss = "autoplay: boss fight after level " + std::to_string(r.level) + "\n";
    EXPECT_NE(run.out.find(boss), std::string::npos) << boss;
  }
  // A key every third level: the third opens the chest round, whose three boxes pay what they show.
  if (all && count >= 9) {
    const std::string chest = "autoplay: chest round after level 9: 3 boxes showed";
    size_t at = run.out.find(chest);
    ASSERT_NE(at, std::string::npos) << run.out;
    std::istringstream line(run.out.substr(at + chest.size(), run.out.find('\n', at) - at - chest.size()));
    int shown = 0;
    std::string word;
    for (int i = 0; i < 3 && line >> word; ++i) {
      ASSERT_EQ(word[0], '$') << word;
      int prize = std::stoi(word.substr(1));
      EXPECT_TRUE(std::ranges::count(Chestboxhandler::RewardScore, prize)) << prize;
      shown += prize;
    }
    std::string andWord, paidWord;
    int paid = 0;
    line >> andWord >> paidWord >> paid;
    EXPECT_EQ(paidWord, "paid");
    EXPECT_EQ(paid, shown) << run.out.substr(at, 200);
  }
  if (all) {
    // The last level is left through the congratulations panel's play again, which starts the
    // game again at level 1.
    EXPECT_EQ(run.Saved()->GetInt(StoreManager::LEVELS_UNLOCK, 0), 1);
  }
}

// A run that begins on a fifth level: the cross-promotion popup of the session's first complete
// page comes up over the new-hero reveal and takes its taps, so it is closed first, and the run
// goes on to the next level (it used to wait on the reveal for good; `timeout` ends such a run).
TEST(AutoplayGame, ClosesTheMenuAdOverTheNewHeroRevealAndGoesOn) {
  GameRun run("--autoplay --levels 5-6", "timeout 30 ");
  EXPECT_TRUE(Matches(run.out, {"level 5: won in ", "level 6: won in "})) << run.out;
  EXPECT_NE(run.out.find("autoplay: new hero revealed after level 5\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.ExitCode(), 0) << run.out;
}

// The HUD's skip button plays its reward video, closed at its end, and the level is skipped.
TEST(AutoplayGame, SkipsALevelThroughTheSkipButtonsRewardVideo) {
  GameRun run("--autoplay --levels 1-3 --skip-by-video 2");
  EXPECT_TRUE(Matches(run.out, {"level 1: won in ", "level 2: skipped by video", "level 3: won in "})) << run.out;
  EXPECT_EQ(run.ExitCode(), 0) << run.out;
  auto saved = run.Saved();
  EXPECT_EQ(saved->GetInt(StoreManager::LEVELS_UNLOCK, 0), 4);
  EXPECT_EQ(saved->GetInt("Admob_Reward", 0), 1);  // the first network-2 video was seen
}

// With no network able to fill, the skip button only says so and the level stays unskipped.
TEST(AutoplayGame, NoSkipWhenNoNetworkHasAVideo) {
  GameRun run("--autoplay --levels 2-2 --skip-by-video 2 --ads never");
  EXPECT_EQ(run.played, std::vector<std::string>{"level 2: lost (no reward video played to its end)"}) << run.out;
  EXPECT_EQ(run.ExitCode(), 1) << run.out;
  EXPECT_EQ(run.Saved()->GetInt(StoreManager::LEVELS_UNLOCK, 0), 2);
}

}  // namespace

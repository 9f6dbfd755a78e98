/*
 * Runs the built game as a separate process through the shell and judges it from outside, by its
 * exit status, its log, its data files and its screenshots. DesktopRun gives a test a fresh folder
 * that goes away with the fixture; PlayersHome adds a home with saved progress, to show which runs
 * leave it alone. RunGame passes --data-dir itself, so tests of runs without that option build
 * their command another way. The statuses expected here are 0 for success, 1 for a screenshot that
 * cannot be written and 2 for a refused level.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "game/core/StoreManager.h"
#include "tools/levelcheck/LevelChecker.h"

namespace {

namespace fs = std::filesystem;

// The game next to this test program, in the same build folder.
fs::path GameBinary() {
#ifdef PE_GAME_BINARY
  return PE_GAME_BINARY;
#else
  // This link leads to the running test program, so the game is found whatever the working
  // directory is.
  return fs::read_symlink("/proc/self/exe").parent_path() / "pin-escape";
#endif
}

// The shell's own lookup answers with status 0 when the program is on the path; its output is
// thrown away.
bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// A fresh folder for the run's saved progress and pictures.
class RunFolder {
 public:
  RunFolder() {
    // mkdtemp replaces the six X in place and makes the folder, so it needs a writable string that
    // this constructor owns.
    std::string pattern = (fs::temp_directory_path() / "pe-run-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~RunFolder() { fs::remove_all(path_); }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Runs the game with these arguments; its exit status (-1 when it did not exit normally).
int RunGame(const std::string& prefix, const std::string& args, const RunFolder& dir) {
  // The prefix stands before env, so a wrapper such as xvfb-run takes the whole game command as
  // its arguments. The dummy audio driver lets the game run without a sound device. Both output
  // streams go to log.txt, which the next run in the same folder overwrites.
  std::string command = prefix + "env SDL_AUDIODRIVER=dummy '" + GameBinary().string() + "' " + args +
                        " --data-dir '" + (dir / "data").string() + "' > '" + (dir / "log.txt").string() +
                        "' 2>&1";
  int status = std::system(command.c_str());
  // The status is that of the shell, which may report a game killed by a signal as 128 plus the
  // signal number instead of -1. Neither passes a check for 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the tests need of a screenshot: its size and how many different pixel values it has. A file
// that cannot be loaded gives all zeros, so the size checks fail.
struct Picture {
  int w = 0, h = 0;
  std::size_t colours = 0;
};

Picture Read(const fs::path& png) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return p;
  // One format of four bytes a pixel lets the loop below read a pixel as a single Uint32. Rows are
  // stepped by pitch, since a row may be longer than four times the width.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  std::set<Uint32> seen;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      seen.insert(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4));
  p = {s->w, s->h, seen.size()};
  SDL_FreeSurface(s);
  return p;
}

// A missing file reads as empty text, so a search in it finds nothing and the check for an
// expected line fails.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DesktopRun : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so a missing game is reported once with its path.
  void SetUp() override { ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary(); }
  RunFolder dir;
};

TEST_F(DesktopRun, AutoplayComesInThroughTheWelcomePageOfAFreshDataFolder) {
  // The log goes into the failure message, because the folder is removed when the test ends.
  ASSERT_EQ(RunGame("", "--headless --autoplay --levels 1-2", dir), 0) << ReadText(dir / "log.txt");
  const std::string log = ReadText(dir / "log.txt");
  EXPECT_NE(log.find("welcomegift open"), std::string::npos) << log;
  EXPECT_NE(log.find("level 1: won"), std::string::npos) << log;
  EXPECT_NE(log.find("level 2: won"), std::string::npos) << log;
  // The reminders of this launch are in the data folder.
  EXPECT_NE(ReadText(dir / "data" / "notifications.json").find("\"Reward\""), std::string::npos);
}

// Without --data-dir, a development run keeps its progress in a scratch folder of its own.
TEST_F(DesktopRun, DevelopmentRunsLeaveThePlayersDataFolderAlone) {
  for (const std::string run : {"--headless --level 2 --frames 30", "--headless --autoplay --levels 1-1"}) {
    SCOPED_TRACE(run);
    // Neither folder is made beforehand, so finding one after the run shows that the game wrote
    // there.
    std::string command = "env SDL_AUDIODRIVER=dummy HOME='" + (dir / "home").string() + "' XDG_DATA_HOME='" +
                          (dir / "xdg").string() + "' '" + GameBinary().string() + "' " + run + " > '" +
                          (dir / "log.txt").string() + "' 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadText(dir / "log.txt");
    EXPECT_FALSE(fs::exists(dir / "xdg")) << "the player's data folder was made";
    EXPECT_FALSE(fs::exists(dir / "home"));
  }
}

TEST_F(DesktopRun, WindowUnderAVirtualDisplayWritesAScreenshotOfTheGame) {
  // A machine without the virtual display skips this test; the headless ones still cover drawing.
  if (!HasProgram("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
  fs::path shot = dir / "out.png";
  // No --window is given, so the size checked below is the default 540 by 960. The virtual screen
  // is 1280 by 1024, large enough to hold it, and -a picks a free display number.
  ASSERT_EQ(RunGame("xvfb-run -a -s '-screen 0 1280x1024x24' ", "--frames 30 --screenshot '" + shot.string() + "'", dir), 0);
  Picture p = Read(shot);
  EXPECT_EQ(p.w, 540);
  EXPECT_EQ(p.h, 960);
  EXPECT_GT(p.colours, 200u) << "the frame looks blank";
}

TEST_F(DesktopRun, HeadlessRunDrawsOffScreenAtTheWindowSize) {
  fs::path shot = dir / "out.png";
  ASSERT_EQ(RunGame("", "--headless --window 360x640 --frames 10 --screenshot '" + shot.string() + "'", dir), 0);
  Picture p = Read(shot);
  EXPECT_EQ(p.w, 360);
  EXPECT_EQ(p.h, 640);
  EXPECT_GT(p.colours, 200u);
}

// The level's first frames, while the camera is zoomed in on the arriving hero, blow the
// chamber's pictures up far past the screen; the software renderer draws them at phone size.
TEST_F(DesktopRun, HeadlessRunAtPhoneSizeDrawsTheZoomedFirstFrames) {
  fs::path shot = dir / "out.png";
  ASSERT_EQ(RunGame("env SDL_RENDER_DRIVER=software ", "--headless --window 1080x1920 --frames 10 --screenshot '" + shot.string() + "'", dir), 0);
  Picture p = Read(shot);
  EXPECT_EQ(p.w, 1080);
  EXPECT_GT(p.colours, 200u);
}

TEST_F(DesktopRun, UnwritableScreenshotFailsTheRun) {
  // Status 1, unlike the 2 for a refused level: the options are accepted and the run fails on
  // writing the file.
  EXPECT_EQ(RunGame("", "--headless --frames 2 --screenshot /nonexistent-folder/out.png", dir), 1);
}

// A home of its own for the run: HOME and XDG_DATA_HOME, which decide the player's data folder,
// and TMPDIR, where a development run keeps its throw-away progress.
class PlayersHome : public DesktopRun {
 protected:
  void SetUp() override {
    // The base check comes first, so that nothing is prepared when the game is missing.
    DesktopRun::SetUp();
    fs::create_directories(dir / "tmp");
    // The folder comes from the engine's own rule, so the progress stored below lies where the
    // game would look for it in this home.
    players_ = DataFolderUnder(dir / "home");
    auto store = eng::Prefs::Open(players_);
    // These two values are the marks later read back: 7 and 1234 must survive the development
    // runs.
    store->SetInt(StoreManager::LEVELS_UNLOCK, 7);
    store->SetInt(StoreManager::KEY_COINS, 1234);
  }

  // Finds the data folder for another home by changing XDG_DATA_HOME in this process for one call.
  // The old value is copied first, since setenv may invalidate the pointer from getenv. A variable
  // that was not set is removed again, as an empty one is not the same as none.
  static fs::path DataFolderUnder(const fs::path& home) {
    const char* was = std::getenv("XDG_DATA_HOME");
    std::string saved = was ? was : "";
    setenv("XDG_DATA_HOME", (home / "xdg").c_str(), 1);
    fs::path folder = eng::DefaultDataDir();
    if (was)
      setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    return folder;
  }

  // The game run in this home; its exit status, with what it wrote in `log`.
  int Run(const std::string& args, std::string& log) {
    // The same home/xdg path as in DataFolderUnder, so the game and the test agree on the player's
    // folder.
    fs::path home = dir / "home";
    std::string command = "env HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / "xdg").string() +
                          "' TMPDIR='" + (dir / "tmp").string() + "' SDL_AUDIODRIVER=dummy '" +
                          GameBinary().string() + "' " + args + " > '" + (dir / "log.txt").string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(dir / "log.txt");
    log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Every file of the home with its bytes.
  std::map<std::string, std::string> Home() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir / "home")) {
      if (!e.is_regular_file()) {
        // Folders get an entry too, so a new empty one also makes the snapshots differ.
        files[e.path().string()] = "(folder)";
        continue;
      }
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
  }

  fs::path players_;
};

TEST_F(PlayersHome, DevelopmentRunsWithoutADataFolderLeaveThePlayersProgressAlone) {
  struct Case {
    std::string args;
    int status;
  };
  // Taken once, before the first run, and compared after each case. A change made by one case
  // therefore shows up in the later ones as well.
  const auto before = Home();
  // The last case is refused with status 2 and is held to the same rule: it may not touch the home
  // or leave scratch files.
  for (const Case& c : std::vector<Case>{{"--autoplay --headless --levels 1-2", 0},
                                         {"--level 9 --headless --frames 30", 0},
                                         {"--level 3 --dev-keys --headless --frames 30", 0},
                                         {"--scene Sample --headless --frames 5", 0},
                                         {"--headless --frames 20 --screenshot '" + (dir / "x.png").string() + "'", 0},
                                         {"--level 99999 --headless --frames 5", 2}}) {
    std::string log;
    EXPECT_EQ(Run(c.args, log), c.status) << c.args << "\n" << log;
    // Compared inside EXPECT_TRUE, so that a failure does not print the contents of both
    // snapshots.
    EXPECT_TRUE(Home() == before) << c.args << " changed the player's folder";
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << c.args << " left its throw-away progress behind";
  }
  auto store = eng::Prefs::Open(players_);
  EXPECT_EQ(store->GetInt(StoreManager::LEVELS_UNLOCK, 0), 7);
  EXPECT_EQ(store->GetInt(StoreManager::KEY_COINS, 0), 1234);
}

// With a folder named, --level does change stored progress: 4 is saved there, while the player's
// own store keeps its 7.
TEST_F(PlayersHome, LevelWithADataFolderIsStoredThereAsTheSavedLevel) {
  std::string log;
  ASSERT_EQ(Run("--level 4 --headless --frames 5 --data-dir '" + (dir / "data").string() + "'", log), 0) << log;
  EXPECT_EQ(eng::Prefs::Open(dir / "data")->GetInt(StoreManager::LEVELS_UNLOCK, 0), 4);
  EXPECT_EQ(eng::Prefs::Open(players_)->GetInt(StoreManager::LEVELS_UNLOCK, 0), 7);
}

TEST_F(DesktopRun, LevelOutsideTheGameIsRefusedWithTheRange) {
  std::string error;
  // The count is taken from the level checker, so the test holds when levels are added. With 15
  // levels the last case would be 16, the first number past the end.
  int count = levelcheck::LevelChecker().CountLevels(error);
  ASSERT_EQ(error, "");
  for (const std::string& level : std::vector<std::string>{"0", "99999", std::to_string(count + 1)}) {
    ASSERT_EQ(RunGame("", "--headless --frames 5 --level " + level, dir), 2) << level;
    std::ifstream in(dir / "log.txt");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole log is compared, so a refused run may print this one line and nothing else.
    EXPECT_EQ(log, "pin-escape: --level " + level + " is outside the levels 1 to " + std::to_string(count) + "\n");
  }
}

TEST_F(DesktopRun, PlayedLevelsLeaveNoDebugLinesInTheLog) {
  // Level 1 shows its hints, level 3 earns a key, every level ends in the exit zone; the store
  // is fresh, with no hero chosen yet.
  ASSERT_EQ(RunGame("", "--autoplay --headless --levels 1-3", dir), 0);
  std::ifstream in(dir / "log.txt");
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Shows that the log was written and the run got to level 3; without it an empty log would pass
  // the searches below.
  EXPECT_NE(log.find("level 3: won in "), std::string::npos) << log;
  for (const char* debug : {"[pe warning]", "Coll name", "KeyCount", "ShowHelp", "selected character", "Sound play",
                            "Current level number"})
    EXPECT_EQ(log.find(debug), std::string::npos) << debug << " in\n" << log;
}

// The shipped configuration asks for the store's review once level 3 follows: the dialog comes
// up, autoplay answers it as a player would and plays on. Each played level is in the analytics.
TEST_F(DesktopRun, TheReviewAfterItsLevelIsAnsweredAndTheLevelsReachTheAnalytics) {
  ASSERT_EQ(RunGame("", "--autoplay --headless --levels 2-3", dir), 0) << ReadText(dir / "log.txt");
  const std::string log = ReadText(dir / "log.txt");
  EXPECT_NE(log.find("Review Manager Handler OpenReview"), std::string::npos) << log;
  EXPECT_NE(log.find("level 3: won in "), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(dir / "data" / "store_review.txt")) << "\"Not now\" is no review";
  // The fragments below are matched as raw text, so they depend on content_type standing directly
  // before level_name and on there being no spaces between them.
  const std::string analytics = ReadText(dir / "data" / "analytics.jsonl");
  for (const char* line : {R"("content_type":"Level Start","level_name":"Level2")",
                           R"("content_type":"Level Complete","level_name":"Level3")",
                           R"("content_type":"Level Start","level_name":"Level3")"})
    EXPECT_NE(analytics.find(line), std::string::npos) << line << " in\n" << analytics;
}

}  // namespace

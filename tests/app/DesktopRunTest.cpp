#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The game next to this test program, in the same build folder.
fs::path GameBinary() {
#ifdef PE_GAME_BINARY
  return PE_GAME_BINARY;
#else
  return fs::read_symlink("/proc/self/exe").parent_path() / "pin-escape";
#endif
}

bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// A fresh folder for the run's saved progress and pictures.
class RunFolder {
 public:
  RunFolder() {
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
  std::string command = prefix + "env SDL_AUDIODRIVER=dummy '" + GameBinary().string() + "' " + args +
                        " --data-dir '" + (dir / "data").string() + "' > '" + (dir / "log.txt").string() +
                        "' 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
  int w = 0, h = 0;
  std::size_t colours = 0;
};

Picture Read(const fs::path& png) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return p;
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

class DesktopRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary(); }
  RunFolder dir;
};

TEST_F(DesktopRun, WindowUnderAVirtualDisplayWritesAScreenshotOfTheGame) {
  if (!HasProgram("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup.sh installs it)";
  fs::path shot = dir / "out.png";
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
  EXPECT_EQ(RunGame("", "--headless --frames 2 --screenshot /nonexistent-folder/out.png", dir), 1);
}

}  // namespace

/*
 * Checks that edits to content files are noticed and that a running game reloads after them. Both
 * tests work on a temporary copy of the content folder, which the copy object installs as the
 * game's content folder and later swaps back. The first asks the watch directly which files
 * changed. The second runs the game headless with a hook that rewrites a level file between
 * frames, moving to its next edit only once the previous reload has arrived, and then examines the
 * final screenshot for the error panel.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Desktop.h"
#include "app/Options.h"
#include "app/Watch.h"
#include "engine/core/ContentDir.h"
#include "engine/runtime/Runtime.h"
#include "tools/levelcheck/LevelPlayer.h"

namespace {

namespace fs = std::filesystem;

// A copy of the game's content that a test may edit; the game reads it while the copy lives.
class ContentCopy {
 public:
  ContentCopy() : before_(eng::ContentDir()) {
    std::string pattern = (fs::temp_directory_path() / "pe-watch-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directory(root_ / "content");
    for (const char* part : {"scenes", "prefabs", "levels", "animations", "materials", "physics", "pictures", "sounds",
                             "remote"})
      fs::copy(before_ / part, root_ / "content" / part, fs::copy_options::recursive);
    // The switch comes last, once the copy is complete; a folder missing from the source makes
    // fs::copy throw before the setting is touched.
    eng::SetContentDir(root_ / "content");
  }
  ~ContentCopy() {
    // The content folder is a setting outside this object, so it is put back before the copy is
    // deleted; otherwise later tests would look in a folder that is gone.
    eng::SetContentDir(before_);
    fs::remove_all(root_);
  }
  fs::path content() const { return root_ / "content"; }
  // Gives paths beside the content folder, not inside it, so files placed there are not reported
  // as content changes.
  fs::path operator/(const std::string& name) const { return root_ / name; }

 private:
  fs::path before_, root_;
};

std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ContentWatch, SeesContentFilesWrittenMovedInAndInNewFolders) {
  ContentCopy copy;
  // The watch starts after the copying is done, so the copied files don't show up as changes.
  ContentWatch watch(copy.content());
  ASSERT_EQ(watch.error(), "");
  EXPECT_TRUE(watch.Changes().empty());
  std::ofstream(copy.content() / "levels" / "Level2.json", std::ios::app) << "\n";
  std::ofstream(copy.content() / "levels" / "notes.txt") << "not content";
  // Asking for the changes also clears them, which is why the same question right after gives an
  // empty list. The text file written alongside is left out.
  EXPECT_EQ(watch.Changes(), std::vector<std::string>{"levels/Level2.json"});
  EXPECT_TRUE(watch.Changes().empty());
  // An editor that saves through a temporary file and renames it over the old one.
  std::ofstream(copy / "saved.json") << "{}";
  // A rename cannot cross file systems, so the temporary file is made in the same temporary folder
  // as the content.
  fs::rename(copy / "saved.json", copy.content() / "prefabs" / "Saved.json");
  // The new folder itself is not reported, but a file written into it afterwards is.
  fs::create_directory(copy.content() / "levels" / "drafts");
  EXPECT_EQ(watch.Changes(), std::vector<std::string>{"prefabs/Saved.json"});
  std::ofstream(copy.content() / "levels" / "drafts" / "Draft.json") << "{}";
  EXPECT_EQ(watch.Changes(), std::vector<std::string>{"levels/drafts/Draft.json"});
}

// A designer's session: the level is edited and comes back at once as edited; a slip that
// breaks the file is shown on screen while the window stays; mending it brings the level back.
class Designer : public FrameHook {
 public:
  // original_ reads the member level_, which is declared and so initialised first; the parameter
  // has been moved from by then.
  explicit Designer(fs::path level) : level_(std::move(level)), original_(Slurp(level_)) {}
  void Begin(eng::Runtime& rt) override {
    // Begin runs again for each reload. Counting before LoadScene means a load that fails is
    // counted too, and the steps below depend on that.
    ++loads_;
    rt.LoadScene("Game");
  }
  void BeforeFrame(eng::Runtime&) override {}
  bool AfterFrame(eng::Runtime&) override {
    ++frame_;
    eng::Object* level = levelcheck::RunningLevel();
    // step_ tells which edit was written last and loads_ whether the game has reacted to it: step
    // 1 waits for load 2, step 2 for load 3, and so on.
    if (step_ == 0 && frame_ == 3) {
      EXPECT_EQ(loads_, 1);
      std::string edited = original_;
      const std::string from = "\"position\": [3.3, 3]";
      size_t at = edited.find(from);
      EXPECT_NE(at, std::string::npos) << "Level1.json has no " << from;
      // EXPECT_NE doesn't stop the function, so the replacement needs its own check that the text
      // was found.
      if (at != std::string::npos) edited.replace(at, from.size(), "\"position\": [3.3, 4.5]");
      std::ofstream(level_) << edited;
      step_ = 1;
    } else if (step_ == 1 && loads_ == 2) {
      EXPECT_TRUE(level && std::abs(level->localPosition().y - 4.5f) < 1e-4f) << "the edit did not show";
      // Half of the file is cut off, which leaves its JSON unclosed. The unnamed stream closes at
      // once, so the game sees the finished write.
      std::ofstream(level_) << original_.substr(0, original_.size() / 2);
      step_ = 2;
    } else if (step_ == 2 && loads_ == 3) {
      EXPECT_EQ(level, nullptr) << "a level that did not load is running";
      std::ofstream(level_) << original_;
      step_ = 3;
    } else if (step_ == 3 && loads_ == 4) {
      EXPECT_TRUE(level && std::abs(level->localPosition().y - 3.f) < 1e-4f);
      std::ofstream(level_) << "{\"name\": ";
      step_ = 4;
    } else if (step_ == 4 && loads_ == 5) {
      // Returns true for two frames and false on the third.
      return ++shown_ < 3;  // the last frame, with its screenshot, shows the error
    }
    // Gives up at frame 200 if a reload never comes, so the test fails on its step check instead
    // of hanging.
    return frame_ < 200;
  }
  int Status() const override { return 0; }
  int step() const { return step_; }

 private:
  fs::path level_;
  std::string original_;
  int loads_ = 0, frame_ = 0, step_ = 0, shown_ = 0;
};

TEST(Watch, AnEditedLevelReloadsAndABrokenOneShowsItsErrorOnScreen) {
  ContentCopy copy;
  Designer designer(copy.content() / "levels" / "Level1.json");
  Options o;
  o.headless = true;
  o.level = 1;
  o.watch = true;
  // The pixel positions checked below belong to this window size.
  o.windowWidth = 270, o.windowHeight = 480;
  // Well above the hook's own limit of 200 frames, so the hook decides when the run ends.
  o.frames = 1000;
  o.screenshot = (copy / "error.png").string();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = RunGame(o, &designer);
  std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(designer.step(), 4) << out << err;
  EXPECT_NE(out.find("watch: levels/Level1.json changed, reloading\nwatch: reloaded\n"), std::string::npos) << out;
  // The broken file's message names it, from the loader.
  EXPECT_NE(err.find("Level1.json"), std::string::npos) << err;

  // The screenshot shows the error panel over the empty view.
  SDL_Surface* loaded = IMG_Load(o.screenshot.c_str());
  ASSERT_TRUE(loaded) << IMG_GetError();
  // RGBA32 puts the bytes in the order red, green, blue, alpha on every machine, four to a pixel.
  // Rows are stepped by pitch because they may be padded beyond width times four.
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  auto pixel = [&](int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
  };
  // A point left of the text area searched below, so it shows the panel's background; red, for
  // example, may lie between 44 and 72.
  SDL_Color panel = pixel(14, 345);
  EXPECT_NEAR(panel.r, 58, 14);
  EXPECT_NEAR(panel.g, 30, 14);
  EXPECT_NEAR(panel.b, 44, 14);
  int bright = 0;  // the message's text
  // The area is 230 by 240, or 55200 pixels, and more than 200 of them must be bright. The panel
  // colour is far below the threshold, so the background does not count.
  for (int y = 120; y < 360; ++y)
    for (int x = 20; x < 250; ++x) bright += pixel(x, y).r > 200 && pixel(x, y).g > 200;
  EXPECT_GT(bright, 200);
  SDL_FreeSurface(shot);
}

}  // namespace

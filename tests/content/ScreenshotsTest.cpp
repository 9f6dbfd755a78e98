// Every shipped scene and level drawn by SDL's software renderer, as a player without GPU
// acceleration (or a headless screenshot) gets it: every frame from the first through the level
// camera's opening zoom, then one once the view has settled. With PE_KEEP_SHOTS set the
// pictures are kept and their folder printed.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/Display.h"
#include "engine/sdl/SceneRenderer.h"
#include "game/core/StoreManager.h"
#include "tests/game/hazards/LiquidLevelScene.h"

namespace {

namespace fs = std::filesystem;

// The game's own window size, the one `--headless --screenshot` draws at.
constexpr int kW = 540, kH = 960;
// The hero arrives after 0.1 s and the level camera then opens from its smallest view; by this
// frame it has eased out to several times that.
constexpr int kZoomFrames = 14;
constexpr float kSettleSeconds = 3;

struct Screen {
  std::string name;
  std::string scene;      // a shipped scene file, or empty for `levelFile`
  int level = 0;          // the stored "LEVELSUNLOCK" the scene starts with, 0 for none
  std::string levelFile;  // a level file of its own, shown in the small level scene
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// Every scene file, every level of the scene "Game" and every other level file.
std::vector<Screen> ShippedScreens() {
  std::vector<Screen> screens;
  fs::path content = eng::build::kContentDir;
  std::vector<fs::path> scenes, levels;
  for (const auto& e : fs::directory_iterator(content / "scenes"))
    if (e.path().extension() == ".json" && e.path().stem() != "build") scenes.push_back(e.path());
  for (const auto& e : fs::directory_iterator(content / "levels"))
    if (e.path().extension() == ".json") levels.push_back(e.path());
  std::sort(scenes.begin(), scenes.end());
  std::sort(levels.begin(), levels.end());
  for (const fs::path& s : scenes) screens.push_back({"Scene" + s.stem().string(), s.stem().string(), 0, ""});
  for (const fs::path& l : levels) {
    // "LevelN" is level N of the scene "Game"; any other file is a level of its own.
    std::string stem = l.stem().string(), number = stem.substr(std::min<std::size_t>(stem.size(), 5));
    bool numbered = stem.rfind("Level", 0) == 0 && !number.empty() &&
                    std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (numbered)
      screens.push_back({"GameLevel" + number, "Game", std::stoi(number), ""});
    else
      screens.push_back({"Level" + stem, "", 0, stem});
  }
  return screens;
}

// Distinct colours in rows `top` to `bottom` (fractions of the height) of a PNG file; 0 when
// it cannot be read.
std::size_t ColoursIn(const fs::path& png, float top = 0, float bottom = 1) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return 0;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  std::set<Uint32> seen;
  for (int y = int(top * s->h); y < int(bottom * s->h); ++y)
    for (int x = 0; x < s->w; ++x)
      seen.insert(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4));
  SDL_FreeSurface(s);
  return seen.size();
}

class ShotFolder {
 public:
  ShotFolder() {
    std::string pattern = (fs::temp_directory_path() / "pe-shots-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ShotFolder() {
    if (getenv("PE_KEEP_SHOTS"))
      printf("screenshots kept in %s\n", path_.c_str());
    else
      fs::remove_all(path_);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

class SoftwareScreenshot : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    store_ = eng::Prefs::OpenInMemory();
    eng::SetCurrentPrefs(store_.get());
    savedSelected_ = StoreManager::Characterselected;
    StoreManager::Characterselected = 1;
  }
  void TearDown() override {
    rt_.reset();
    StoreManager::Characterselected = savedSelected_;
    eng::SetCurrentPrefs(nullptr);
    eng::Screen::width = eng::Screen::kReferenceWidth;
    eng::Screen::height = eng::Screen::kReferenceHeight;
  }

  std::unique_ptr<eng::Prefs> store_;
  eng::StandInServices services_;
  std::unique_ptr<eng::Runtime> rt_;
  int savedSelected_ = 0;
};

TEST_P(SoftwareScreenshot, EveryFrameDrawsAndTheShotsAreNotBlank) {
  const Screen& screen = GetParam();
  if (screen.level > 0) store_->SetInt(StoreManager::LEVELS_UNLOCK, screen.level);
  eng::sdl::OffscreenDisplay display(kW, kH);
  eng::sdl::SceneRenderer renderer(display.renderer());
  SDL_Rect view = display.View();
  eng::Screen::width = view.w, eng::Screen::height = view.h;
  rt_ = std::make_unique<eng::Runtime>();
  if (screen.scene.empty())
    rt_->LoadSceneJson(test::LiquidLevelScene(screen.levelFile));
  else
    rt_->LoadScene(screen.scene);

  ShotFolder shots;
  auto shoot = [&](const std::string& name) {
    fs::path file = shots / (name + ".png");
    EXPECT_TRUE(eng::sdl::SaveScreenshot(display.renderer(), file.string())) << name;
    return ColoursIn(file);
  };
  float smallestView = 1e9f, lastView = 0;
  int smallestFrame = 0;
  for (int frame = 1; frame <= kZoomFrames; ++frame) {
    rt_->Step(1);
    renderer.Draw(rt_->world(), view);
    if (eng::Camera* camera = eng::Camera::main()) {
      if (camera->orthographicSize < smallestView) smallestView = camera->orthographicSize, smallestFrame = frame;
      lastView = camera->orthographicSize;
    }
    if (frame == smallestFrame) {
      // Zoomed this far in, the view may be one stretch of the background, but it is drawn:
      // more than the one colour a cleared target has.
      EXPECT_GT(shoot("frame" + std::to_string(frame)), 1u) << "frame " << frame << " is blank";
    }
  }
  if (screen.level > 0 || !screen.levelFile.empty()) {
    EXPECT_LT(smallestView, lastView / 4) << "the opening zoom was not among the frames drawn";
  }
  rt_->StepSeconds(kSettleSeconds);
  renderer.Draw(rt_->world(), view);
  EXPECT_GT(shoot("settled"), 100u) << "the settled view looks blank";
}

INSTANTIATE_TEST_SUITE_P(Shipped, SoftwareScreenshot, ::testing::ValuesIn(ShippedScreens()),
                         [](const auto& info) { return info.param.name; });

}  // namespace

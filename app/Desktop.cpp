#include "app/Desktop.h"

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/ads/DesktopAdNetworks.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/Display.h"
#include "engine/sdl/EventFeed.h"
#include "engine/sdl/HapticVibration.h"
#include "engine/sdl/MixerAudioBackend.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/web/WebRequest.h"
#include "game/core/StoreManager.h"
#include "game/level/Playercontroller.h"
#include "game/session/AdManager.h"

namespace {

// A frame never counts for more than this, so a stall (a dragged window, a breakpoint) does not
// jump the game ahead.
constexpr float kMaxFrameSeconds = 0.1f;
constexpr float kHeadlessFrameSeconds = 1.f / 60.f;
constexpr const char* kLevelScene = "Game";

// A development run's saved progress and service files: a fresh temporary folder, removed at the
// end of the run.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "pin-escape-XXXXXX").string();
    if (mkdtemp(pattern.data()))
      path_ = pattern;
    else
      std::cerr << "pin-escape: cannot make a throw-away data folder in " << base.string() << ": "
                << std::strerror(errno) << " (--data-dir names one)\n";
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The folder named by --data-dir, else a throw-away one for a development run, else the
// player's own; empty (with the reason said) when there is none.
std::filesystem::path DataFolder(const Options& options, std::optional<ScratchFolder>& scratch) {
  if (!options.dataDir.empty()) return options.dataDir;
  if (options.Development()) return scratch.emplace().path();
  try {
    return eng::DefaultDataDir();
  } catch (const eng::PrefsError& e) {
    std::cerr << "pin-escape: " << e.what() << " (--data-dir names a folder)\n";
    return {};
  }
}

// Opens the saved progress; a damaged store is kept aside by the store itself.
std::unique_ptr<eng::Prefs> OpenProgress(const std::filesystem::path& dataDir) {
  try {
    return eng::Prefs::Open(dataDir);
  } catch (const eng::PrefsError& e) {
    std::cerr << "pin-escape: " << e.what() << "\n";
    return nullptr;
  }
}

// Where the frames go: the window, an off-screen picture for a headless screenshot, or nowhere.
std::unique_ptr<eng::sdl::Display> OpenDisplay(const Options& options) {
  if (options.headless) {
    if (options.screenshot.empty()) return nullptr;
    try {
      return std::make_unique<eng::sdl::OffscreenDisplay>(options.windowWidth, options.windowHeight);
    } catch (const std::runtime_error& e) {
      std::cerr << "pin-escape: " << e.what() << "\n";
      return nullptr;
    }
  }
  std::string why;
  auto window = eng::sdl::Window::Open(
      {options.windowWidth, options.windowHeight, options.fullscreen, true, "Pin Escape"}, why);
  if (!window) std::cerr << "pin-escape: " << why << " (--headless runs without a window)\n";
  return window;
}

float FrameSeconds(Uint64& last) {
  Uint64 now = SDL_GetPerformanceCounter();
  float dt = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
  last = now;
  return std::clamp(dt, 0.f, kMaxFrameSeconds);
}

}  // namespace

namespace {

// The development keys are on for one run only.
struct DevKeysForThisRun {
  explicit DevKeysForThisRun(bool on) { Playercontroller::Devkeys = on; }
  ~DevKeysForThisRun() { Playercontroller::Devkeys = false; }
  DevKeysForThisRun(const DevKeysForThisRun&) = delete;
  DevKeysForThisRun& operator=(const DevKeysForThisRun&) = delete;
};

// The first scene: the hook's, the one named on the command line, or the build list's first.
bool StartScene(eng::Runtime& runtime, const Options& options, FrameHook* hook) {
  try {
    if (hook)
      hook->Begin(runtime);
    else if (!options.scene.empty())
      runtime.LoadScene(options.scene);
    else if (options.level > 0)
      // Straight into the level scene, which serves its pages without the start-up scene.
      runtime.LoadScene(kLevelScene);
    else if (!runtime.scenes().buildList().empty())
      runtime.LoadScene(runtime.scenes().buildList().front());
  } catch (const eng::LoadError& e) {
    std::cerr << "pin-escape: " << e.what() << "\n";
    return false;
  }
  return true;
}

// The window's events into the game's input, and the screen saver held off while the game
// asks for it.
void PumpWindowEvents(eng::World& world, eng::sdl::Display& display, eng::sdl::EventFeed& feed,
                      eng::sdl::SceneRenderer& renderer) {
  eng::Input* input = world.Get<eng::Input>();
  for (SDL_Event e; SDL_PollEvent(&e);)
    if (input && feed.Handle(e, *input, display.Space(), &renderer.overlays()) ==
                     eng::sdl::EventFeed::Result::Quit)
      eng::services().app->Quit();
  if (eng::services().app->ScreenKeptAwake())
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

// Frames until the game quits, the hook ends the run or the asked number of frames has run; 1
// when the last frame's screenshot could not be saved.
int RunFrames(eng::Runtime& runtime, const Options& options, FrameHook* hook,
              eng::sdl::Display* display, eng::sdl::SceneRenderer* renderer,
              eng::sdl::HapticVibration& haptic, eng::DesktopAdNetworks& adverts) {
  eng::sdl::EventFeed feed;
  bool windowed = display && !options.headless;
  Uint64 clock = SDL_GetPerformanceCounter();
  for (int frame = 1; !eng::services().app->QuitRequested(); ++frame) {
    float dt = windowed ? FrameSeconds(clock) : kHeadlessFrameSeconds;
    eng::World& world = runtime.world();
    if (display) {
      SDL_Rect view = display->View();
      eng::Screen::width = std::max(view.w, 1), eng::Screen::height = std::max(view.h, 1);
    }
    if (windowed) PumpWindowEvents(world, *display, feed, *renderer);
    eng::web().Poll();
    eng::PollServices();
    eng::services().toast->Update(dt);
    adverts.Update(dt);
    haptic.Update(dt);
    if (hook) hook->BeforeFrame(runtime);
    // As on a phone, where the advert covers the game, the game stands still beneath it.
    if (!adverts.screen().IsShowing()) runtime.Step(1, dt);
    bool over = hook && !hook->AfterFrame(runtime);
    bool last = over || (options.frames > 0 && frame >= options.frames);
    int status = 0;
    if (renderer) {
      // A screenshot shows every picture at its own size, not a size standing in for it.
      if (last && !options.screenshot.empty()) renderer->painter().FinishRasterising();
      renderer->Draw(world, display->View());
      if (last && !options.screenshot.empty() && !eng::sdl::SaveScreenshot(display->renderer(), options.screenshot))
        status = 1;
      display->Present();
    }
    if (status != 0 || last) return status;
  }
  return 0;
}

}  // namespace

int RunGame(const Options& options, FrameHook* hook) {
  std::optional<ScratchFolder> scratch;
  std::filesystem::path dataDir = DataFolder(options, scratch);
  if (dataDir.empty()) return 1;
  auto progress = OpenProgress(dataDir);
  if (!progress) return 1;
  eng::ScopedPrefs usingProgress(*progress);
  // Development: play this level, as if the player had reached it.
  if (options.level) StoreManager::SetTotallevelsunlocked(*options.level);
  DevKeysForThisRun devKeys(options.devKeys);
  eng::InitServices(dataDir);
  AdManager::HostOverride = options.configHost;
  if (!options.notification.empty()) eng::services().notifications->SetLaunchCallbackText(options.notification);

  std::unique_ptr<eng::sdl::Display> display = OpenDisplay(options);
  if (!display && (!options.headless || !options.screenshot.empty())) return 1;
  std::function<std::unique_ptr<eng::AudioBackend>()> desktopSound;
  if (!options.headless) desktopSound = [] { return eng::sdl::OpenDesktopAudio(); };
  eng::ScopedAudioBackendFactory sound(std::move(desktopSound));
  eng::sdl::HapticVibration haptic;
  eng::ScopedVibration usingHaptic(haptic);
  std::unique_ptr<eng::sdl::SceneRenderer> renderer;
  if (display) renderer = std::make_unique<eng::sdl::SceneRenderer>(display->renderer());

  // The advertising networks and their house advert, installed before the scene's session
  // manager asks for them and gone only after the scene is.
  eng::DesktopAdNetworks adverts(options.ads);

  eng::Runtime runtime;
  if (!StartScene(runtime, options, hook)) return 1;
  return RunFrames(runtime, options, hook, display.get(), renderer.get(), haptic, adverts);
}

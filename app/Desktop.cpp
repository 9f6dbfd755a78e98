#include "app/Desktop.h"

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

#include "app/Replay.h"
#include "app/Watch.h"
#include "engine/ads/DesktopAdNetworks.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Random.h"
#include "engine/input/InputRecording.h"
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
#include "engine/video/VideoDecoder.h"
#include "engine/web/WebRequest.h"
#include "game/core/StoreManager.h"
#include "game/level/Playercontroller.h"
#include "game/session/AdManager.h"
#include "tools/levelcheck/LevelChecker.h"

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
// `loadError` gets the loader's message when it fails.
bool StartScene(eng::Runtime& runtime, const Options& options, FrameHook* hook, std::string& loadError) {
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
    loadError = e.what();
    return false;
  }
  return true;
}

// The window's events into the game's input (during a replay only its closing: the input is the
// recording's), and the screen saver held off while the game asks for it.
void PumpWindowEvents(eng::World& world, eng::sdl::Display& display, eng::sdl::EventFeed& feed,
                      eng::sdl::SceneRenderer& renderer, bool replaying) {
  eng::Input* input = world.Get<eng::Input>();
  static bool putAway = false;
  for (SDL_Event e; SDL_PollEvent(&e);) {
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        putAway = true;
      } else if (putAway && (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)) {
        putAway = false;
        eng::services().app->Resumed();
      }
    }
    if (replaying) {
      if (e.type == SDL_QUIT) eng::services().app->Quit();
    } else if (input && feed.Handle(e, *input, display.Space(), &renderer.overlays()) ==
                            eng::sdl::EventFeed::Result::Quit) {
      eng::services().app->Quit();
    }
  }
  if (eng::services().app->ScreenKeptAwake())
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

// A run's frames: the game, and around it what records, replays or reloads it.
struct Run {
  Run(const Options& o, FrameHook* h, eng::sdl::Display* d, eng::sdl::SceneRenderer* r, eng::sdl::HapticVibration& v,
      eng::DesktopAdNetworks& a)
      : options(o), hook(h), display(d), renderer(r), haptic(v), adverts(a) {}

  const Options& options;
  FrameHook* hook = nullptr;
  eng::sdl::Display* display = nullptr;
  eng::sdl::SceneRenderer* renderer = nullptr;
  eng::sdl::HapticVibration& haptic;
  eng::DesktopAdNetworks& adverts;
  std::unique_ptr<eng::Runtime> runtime;
  uint32_t seed = 0;
  std::unique_ptr<eng::InputRecorder> recorder;
  std::unique_ptr<Replay> replay;
  std::unique_ptr<ContentWatch> watch;
  std::string loadError;  // the scene of a watched run that did not load, shown on screen

  // A fresh world with the run's random seed, and its first scene; false (with the message said)
  // when the scene does not load.
  bool Load() {
    runtime.reset();
    if (watch && options.watchCheck && options.level) PrintCheck();
    runtime = std::make_unique<eng::Runtime>();
    eng::Random::Of(runtime->world()).Seed(seed);
    loadError.clear();
    if (StartScene(*runtime, options, hook, loadError)) return true;
    std::cerr << "pin-escape: " << loadError << "\n";
    return false;
  }

  // The level checker's verdict on the watched level, as the files stand now.
  void PrintCheck() {
    int chosen = StoreManager::Characterselected;
    try {
      levelcheck::CheckSettings settings;
      settings.jobs = 1;  // a worker process: the checker's worlds stay out of this one
      for (const auto& report : levelcheck::LevelChecker({}, settings).Check({*options.level}))
        std::cout << "check: " << levelcheck::Describe(report) << std::endl;
    } catch (const std::exception& e) {
      std::cout << "check: level " << *options.level << " could not be checked: " << e.what() << std::endl;
    }
    StoreManager::Characterselected = chosen;
  }

  // Frames until the game quits, the hook ends the run or the asked number of frames has run;
  // 1 when the last frame's screenshot could not be saved or a replay ended otherwise.
  int Frames() {
    eng::sdl::EventFeed feed;
    bool windowed = display && !options.headless;
    // A recorded or replayed run steps a fixed time each frame, paced to it in the window, so
    // that the replay meets every input in the same frame of the same game.
    bool fixedStep = !windowed || recorder || replay;
    long lastFrame = replay ? replay->endFrame() : options.frames;
    Uint64 clock = SDL_GetPerformanceCounter();
    for (long frame = 1; !eng::services().app->QuitRequested(); ++frame) {
      float dt = fixedStep ? kHeadlessFrameSeconds : FrameSeconds(clock);
      // A watched run waits for its designer without spinning, headless too.
      if ((windowed && fixedStep) || (watch && !windowed)) Pace(clock);
      if (watch) Reload();
      eng::World& world = runtime->world();
      if (display) {
        SDL_Rect view = display->View();
        eng::Screen::width = std::max(view.w, 1), eng::Screen::height = std::max(view.h, 1);
      }
      if (recorder) {
        recorder->SetFrame(frame);
        recorder->View(eng::Screen::width, eng::Screen::height);
      }
      if (eng::Input* input = world.Get<eng::Input>()) {
        input->SetObserver(recorder.get());
        if (replay) replay->Feed(frame, *input);
      }
      if (windowed) PumpWindowEvents(world, *display, feed, *renderer, replay != nullptr);
      eng::web().Poll();
      eng::PollServices();
      eng::services().toast->Update(dt);
      adverts.Update(dt);
      haptic.Update(dt);
      if (hook) hook->BeforeFrame(*runtime);
      // As on a phone, where the advert covers the game, the game stands still beneath it.
      if (!adverts.screen().IsShowing()) runtime->Step(1, dt);
      bool over = hook && !hook->AfterFrame(*runtime);
      bool last = over || (lastFrame > 0 && frame >= lastFrame);
      int status = 0;
      if (renderer) {
        // A screenshot shows every picture at its own size, not a size standing in for it.
        if (last && !options.screenshot.empty()) renderer->painter().FinishRasterising();
        renderer->Draw(runtime->world(), display->View());
        if (!loadError.empty())
          DrawLoadError(renderer->painter(), display->View(),
                        options.scene.empty() ? "This level did not load" : "This scene did not load", loadError);
        if (last && !options.screenshot.empty() && !eng::sdl::SaveScreenshot(display->renderer(), options.screenshot))
          status = 1;
        display->Present();
      }
      if (status != 0 || last) return status;
    }
    return 0;
  }

  // Waits out the rest of a fixed frame in the window.
  static void Pace(Uint64& clock) {
    const double frequency = double(SDL_GetPerformanceFrequency());
    double elapsed = double(SDL_GetPerformanceCounter() - clock) / frequency;
    if (elapsed < kHeadlessFrameSeconds) SDL_Delay(Uint32((kHeadlessFrameSeconds - elapsed) * 1000));
    clock = SDL_GetPerformanceCounter();
  }

  // A watched run loads its scene again once its content files have changed.
  void Reload() {
    std::vector<std::string> changed = watch->Changes();
    if (changed.empty()) return;
    std::string names;
    for (const std::string& c : changed) names += (names.empty() ? "" : ", ") + c;
    std::cout << "watch: " << names << " changed, reloading" << std::endl;
    if (Load()) std::cout << "watch: reloaded" << std::endl;
  }
};

// The seed of the world's random numbers: the replay's, else a fresh one.
uint32_t RunSeed(const Replay* replay) { return replay ? replay->seed() : std::random_device{}(); }

}  // namespace

int RunGame(const Options& given, FrameHook* hook) {
  // A replay starts where its recording did: its level, hero and view.
  std::unique_ptr<Replay> replay;
  if (!given.replay.empty()) {
    std::string why;
    replay = Replay::Open(given.replay, why);
    if (!replay) {
      std::cerr << "pin-escape: " << why << "\n";
      return 2;
    }
  }
  std::optional<ScratchFolder> scratch;
  std::filesystem::path dataDir = DataFolder(given, scratch);
  if (dataDir.empty()) return 1;
  auto progress = OpenProgress(dataDir);
  if (!progress) return 1;
  eng::ScopedPrefs usingProgress(*progress);
  Options options = given;
  if (replay) {
    // The embedded configuration documents, read in the frame they are asked for: a host on
    // the network would answer in whatever frame its answer comes.
    options.configHost.clear();
    options.level = replay->level();
    StoreManager::Characterselected = replay->character();
    if (replay->width() > 0) options.windowWidth = replay->width(), options.windowHeight = replay->height();
  } else if (!options.record.empty() && !options.level) {
    // A recording plays the player's own saved level, straight in the level scene: once the
    // welcome page's terms have been accepted, as the start-up scene asks on a first run.
    if (!eng::prefs().HasKey(AdManager::kIsGotWelcomeGift)) {
      std::cerr << "pin-escape: --record plays your saved level: start the game once and accept its terms first\n";
      return 1;
    }
    options.level = StoreManager::Totallevelsunlocked();
  }
  // Development: play this level, as if the player had reached it (a recording of the player's
  // own saved level leaves the store as it is).
  if (given.level || replay) StoreManager::SetTotallevelsunlocked(*options.level);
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
  // Nothing is drawn: the splash and the house adverts are timed without their pixels.
  if (!renderer) eng::SetVideoPicturesWanted(false);

  // The advertising networks and their house advert, installed before the scene's session
  // manager asks for them and gone only after the scene is.
  eng::DesktopAdNetworks adverts(options.ads);

  Run run(options, hook, display.get(), renderer.get(), haptic, adverts);
  run.seed = RunSeed(replay.get());
  run.replay = std::move(replay);
  if (options.watch) {
    run.watch = std::make_unique<ContentWatch>(eng::ContentDir());
    if (!run.watch->error().empty()) {
      std::cerr << "pin-escape: " << run.watch->error() << "\n";
      return 1;
    }
  }
  if (!options.record.empty()) {
    run.recorder = std::make_unique<eng::InputRecorder>(options.record);
    if (!run.recorder->ok()) {
      std::cerr << "pin-escape: cannot write the recording " << options.record << ": " << std::strerror(errno) << "\n";
      return 1;
    }
    run.recorder->Fact("level", std::to_string(*options.level));
    run.recorder->Fact("character", std::to_string(StoreManager::Characterselected));
    run.recorder->Fact("seed", std::to_string(run.seed));
  }
  // A watched scene that does not load stays on screen with its message until it is mended.
  if (!run.Load() && !run.watch) return 1;
  int status = run.Frames();
  std::string end = LevelEnd();
  if (run.recorder) run.recorder->End(end);
  if (run.replay) {
    const std::string& recorded = run.replay->recordedEnd();
    if (recorded.empty()) {
      std::cout << "replay: the recording stopped without an end line; at frame " << run.replay->endFrame()
                << ": " << end << "\n";
    } else if (SameEnd(end, recorded)) {
      std::cout << "replay: frame " << run.replay->endFrame() << ": " << end << ", as recorded\n";
    } else {
      std::cout << "replay: frame " << run.replay->endFrame() << ": " << end << ", but the recording ended "
                << recorded << "\n";
      if (status == 0) status = 1;
    }
  }
  return status;
}

#include "app/Desktop.h"

#include <iostream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "engine/web/WebRequest.h"

namespace {

// Opens the saved progress; a damaged store is kept aside by the store itself.
std::unique_ptr<eng::Prefs> OpenProgress(const std::filesystem::path& dataDir) {
  try {
    return eng::Prefs::Open(dataDir);
  } catch (const eng::PrefsError& e) {
    std::cerr << "pin-escape: " << e.what() << "\n";
    return nullptr;
  }
}

}  // namespace

int RunGame(const Options& options) {
  std::filesystem::path dataDir =
      options.dataDir.empty() ? eng::DefaultDataDir() : std::filesystem::path(options.dataDir);
  auto progress = OpenProgress(dataDir);
  if (!progress) return 1;
  eng::SetCurrentPrefs(progress.get());
  eng::InitServices(dataDir);
  if (!options.notification.empty()) eng::services().notifications->SetLaunchCallbackText(options.notification);

  eng::Runtime runtime;
  try {
    if (!options.scene.empty())
      runtime.LoadScene(options.scene);
    else if (!runtime.scenes().buildList().empty())
      runtime.LoadScene(runtime.scenes().buildList().front());
  } catch (const eng::LoadError& e) {
    std::cerr << "pin-escape: " << e.what() << "\n";
    return 1;
  }
  std::cout << "Pin Escape " << "running headless on scene \"" << runtime.scenes().activeScene()
            << "\" (the desktop window comes with the front end)\n";
  int frames = options.frames > 0 ? options.frames : 600;
  for (int i = 0; i < frames && !eng::services().app->QuitRequested(); ++i) {
    eng::web().Poll();
    eng::PollServices();
    runtime.Step();
  }
  eng::SetCurrentPrefs(nullptr);
  return 0;
}

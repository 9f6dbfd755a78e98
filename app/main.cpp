// pin-escape: the game on the desktop. Reads the command line, opens the saved progress and runs
// the start-up scene in a window (or headless), until closed or for the frames asked.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "BuildInfo.h"
#include "app/Autoplay.h"
#include "app/Desktop.h"
#include "app/Options.h"
#include "engine/core/ContentDir.h"
#include "tools/levelcheck/LevelChecker.h"

int main(int argc, char** argv) {
  ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::cerr << "pin-escape: " << parsed.error << "\n\n" << Usage();
    return 2;
  }
  const Options& options = *parsed.options;
  if (options.help) {
    std::cout << Usage();
    return 0;
  }
  if (options.version) {
    std::cout << "Pin Escape " << eng::build::kVersion << "\n";
    return 0;
  }
  if (!options.contentDir.empty()) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(options.contentDir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
      std::cerr << "pin-escape: --content-dir " << options.contentDir << " is not a folder\n";
      return 2;
    }
    if (!std::filesystem::is_directory(dir / "scenes", ec)) {
      std::cerr << "pin-escape: --content-dir " << options.contentDir
                << " holds no scenes/ folder: it is not the game's content\n";
      return 2;
    }
    eng::SetContentDir(dir.lexically_normal());
  } else if (std::string problem = eng::ContentDirProblem(); !problem.empty()) {
    std::cerr << "pin-escape: " << problem << " (--content-dir names it)\n";
    return 1;
  }
  if (options.command == "check-levels") return levelcheck::RunCheckLevels(options.commandArgs, std::cout, std::cerr);
  if (options.NamesLevels()) {
    std::string error;
    int count = levelcheck::LevelChecker().CountLevels(error);
    if (error.empty()) {
      if (std::string outside = CheckLevelRange(options, count); !outside.empty()) {
        std::cerr << "pin-escape: " << outside << "\n";
        return 2;
      }
    } else if (!options.watch) {
      // A watched level that does not load yet is shown with its error until it is mended.
      std::cerr << "pin-escape: " << error << "\n";
      return 1;
    }
  }
  if (options.autoplay) return RunAutoplay(options, std::cout, std::cerr);
  return RunGame(options);
}

/*
 * Finds the content folder by testing a few places around the running executable for a scenes/
 * folder, and keeps the answer. The first ContentDir() call searches unless a folder was set
 * before it; even an empty result is kept, so only SetContentDir changes it later. A folder set
 * that way is not tested.
 */
#include "engine/core/ContentDir.h"

#include <optional>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

// No value means not searched yet; an empty path means searched and not found.
std::optional<fs::path>& Chosen() {
  static std::optional<fs::path> chosen;
  return chosen;
}

bool HoldsContent(const fs::path& dir) {
  std::error_code ec;
  // The error_code form makes a missing or unreadable folder false instead of an exception.
  return fs::is_directory(dir / "scenes", ec);
}

}  // namespace

fs::path RunningProgram() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe;
}

std::vector<fs::path> ContentDirCandidates(const fs::path& exe) {
  fs::path bin = exe.parent_path();
  // For /opt/g/bin/game: /opt/g/share/pin-escape, /opt/g/bin/content, /opt/g/content.
  return {(bin.parent_path() / "share" / "pin-escape").lexically_normal(), bin / "content",
          (bin.parent_path() / "content").lexically_normal()};
}

fs::path FindContentDir(const fs::path& exe) {
  if (exe.empty()) return {};
  for (const fs::path& dir : ContentDirCandidates(exe))
    if (HoldsContent(dir)) return dir;
  return {};
}

const fs::path& ContentDir() {
  auto& chosen = Chosen();
  if (!chosen) chosen = FindContentDir(RunningProgram());
  return *chosen;
}

void SetContentDir(fs::path dir) { Chosen() = std::move(dir); }

std::string ContentDirProblem() {
  if (!ContentDir().empty()) return {};
  fs::path exe = RunningProgram();
  if (exe.empty()) return "cannot tell where the program is (no /proc/self/exe), so its content is not found";
  std::string looked;
  for (const fs::path& dir : ContentDirCandidates(exe)) looked += (looked.empty() ? "" : ", ") + dir.string();
  return "the game's content is not beside " + exe.string() + " (looked in " + looked + ")";
}

}  // namespace eng

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// The one place that knows where the game's content is. The installed game keeps it in
// ../share/pin-escape beside its bin/ folder; a build tree has a `content` link next to its
// programs (or one folder up, for programs in a subfolder). --content-dir names another.
//
// ContentDir() is the folder every loader reads from when no other root is given: the one set,
// else the one found next to the running program. Empty when there is none; ContentDirProblem()
// then says where it looked.
const std::filesystem::path& ContentDir();
// Fixes the content folder for the rest of the run (--content-dir, a test's copy).
void SetContentDir(std::filesystem::path dir);
// Why ContentDir() is empty, naming the places it looked; empty when it is found.
std::string ContentDirProblem();

// The candidates next to a program at `exe`, in the order they are tried.
std::vector<std::filesystem::path> ContentDirCandidates(const std::filesystem::path& exe);
// The first candidate that holds content (a scenes/ folder), or empty.
std::filesystem::path FindContentDir(const std::filesystem::path& exe);
// The running program's own file (/proc/self/exe), or empty.
std::filesystem::path RunningProgram();

}  // namespace eng

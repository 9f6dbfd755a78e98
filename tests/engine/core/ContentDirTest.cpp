#include "engine/core/ContentDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Tree {
 public:
  Tree() {
    std::string pattern = (fs::temp_directory_path() / "pe-content-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
  }
  ~Tree() { fs::remove_all(root_); }
  fs::path Make(const std::string& dir) const {
    fs::create_directories(root_ / dir);
    return root_ / dir;
  }
  fs::path operator/(const std::string& p) const { return root_ / p; }

 private:
  fs::path root_;
};

// The program finds its content beside itself wherever it stands: installed under a prefix, in
// a build tree, or in a subfolder of one; a folder without scenes is not content.
TEST(ContentDir, IsFoundBesideTheProgramInstalledOrBuilt) {
  struct Case {
    std::vector<std::string> dirs;  // made under the tree
    std::string exe;
    std::string found;  // empty: none
  };
  for (const Case& c : std::vector<Case>{
           {{"usr/bin", "usr/share/pin-escape/scenes"}, "usr/bin/pin-escape", "usr/share/pin-escape"},
           {{"build/content/scenes"}, "build/pin-escape", "build/content"},
           {{"build/content/scenes", "build/fuzz"}, "build/fuzz/fuzz_scene", "build/content"},
           // Installed content wins over a content folder that happens to lie beside the program.
           {{"opt/share/pin-escape/scenes", "opt/bin/content/scenes"}, "opt/bin/pin-escape", "opt/share/pin-escape"},
           {{"usr/bin", "usr/share/pin-escape/levels"}, "usr/bin/pin-escape", ""},
           {{"lonely"}, "lonely/pin-escape", ""},
       }) {
    Tree t;
    for (const std::string& d : c.dirs) t.Make(d);
    fs::path found = eng::FindContentDir(t / c.exe);
    EXPECT_EQ(found, c.found.empty() ? fs::path() : t / c.found) << c.exe;
  }
}

TEST(ContentDir, TheSetFolderIsTheOneEveryLoaderReads) {
  fs::path before = eng::ContentDir();
  ASSERT_FALSE(before.empty()) << eng::ContentDirProblem();
  EXPECT_TRUE(eng::ContentDirProblem().empty());
  Tree t;
  eng::SetContentDir(t.Make("elsewhere"));
  EXPECT_EQ(eng::ContentDir(), t / "elsewhere");
  eng::SetContentDir(before);
  EXPECT_EQ(eng::ContentDir(), before);
}

}  // namespace

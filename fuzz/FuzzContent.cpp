#include "fuzz/FuzzContent.h"

#include <unistd.h>

#include <fstream>

#include "BuildInfo.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// Links every entry of `from` into `to`, except `keep` (a relative path below both), whose
// folders become real ones holding links to their own entries.
void LinkAll(const fs::path& from, const fs::path& to, const fs::path& keep) {
  fs::create_directories(to);
  auto head = keep.begin();
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    fs::path name = e.path().filename();
    if (head != keep.end() && name == *head) {
      fs::path rest;
      for (auto it = std::next(head); it != keep.end(); ++it) rest /= *it;
      if (e.is_directory() && !rest.empty()) LinkAll(e.path(), to / name, rest);
      continue;  // the replaced file itself is written per input
    }
    fs::create_symlink(e.path(), to / name);
  }
}

}  // namespace

ContentCopy::ContentCopy(const fs::path& replaced) : replaced_(replaced) {
  root_ = fs::temp_directory_path() / ("pe_fuzz_content_" + std::to_string(::getpid()));
  fs::remove_all(root_);
  LinkAll(eng::build::kContentDir, root_, replaced);
  fs::create_directories((root_ / replaced).parent_path());
}

ContentCopy::~ContentCopy() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void ContentCopy::Write(const fs::path& relative, std::string_view text) const {
  std::ofstream(root_ / relative, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
}

}  // namespace fuzz

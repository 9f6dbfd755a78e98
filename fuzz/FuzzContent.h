#pragma once

// A copy of the game's content folder for one fuzz run: every entry is a link to the shipped
// one, except the file a fuzz input takes the place of, which is written for each input.
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

class ContentCopy {
 public:
  // `replaced` is relative to the content folder, as "levels/Level1.json".
  explicit ContentCopy(const std::filesystem::path& replaced);
  ~ContentCopy();
  const std::filesystem::path& root() const { return root_; }
  void Write(const std::filesystem::path& relative, std::string_view text) const;
  void Write(std::string_view text) const { Write(replaced_, text); }

 private:
  std::filesystem::path root_;
  std::filesystem::path replaced_;
};

}  // namespace fuzz

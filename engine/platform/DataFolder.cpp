/*
 * Joins a file name to the data folder if it passes a character check.
 */
#include "engine/platform/DataFolder.h"

#include <algorithm>

namespace eng {

std::optional<std::filesystem::path> FileInDataFolder(const std::filesystem::path& dataDir,
                                                      std::string_view name) {
  if (dataDir.empty() || name.empty() || name == "." || name == "..") return std::nullopt;
  const bool unsafe = std::any_of(name.begin(), name.end(), [](char c) {
    // Without the cast, a signed char would make UTF-8 bytes negative and so below 0x20.
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || u < 0x20 || u == 0x7f;
  });
  if (unsafe) return std::nullopt;
  return dataDir / std::filesystem::path(std::string(name));
}

}  // namespace eng

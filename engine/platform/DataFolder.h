#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {

// The path of `name` inside the data folder, or nothing when the name could lead elsewhere:
// names that come from outside (remote documents) must be one plain file name, without
// separators, "." or "..", and without control characters.
std::optional<std::filesystem::path> FileInDataFolder(const std::filesystem::path& dataDir,
                                                      std::string_view name);

}  // namespace eng
